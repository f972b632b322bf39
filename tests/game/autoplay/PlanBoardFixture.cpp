/*
 * Turns rows of letters into a planner board and reads a board back as letters, so tests can state
 * boards before and after a shot as text. One letter table serves both directions: the constructor
 * looks up each character, gets its kind index from kind() and loads the cell, while rows()
 * searches the table by key. The goal and its key must be set before the first kind() call, since
 * they decide which kinds are goal items.
 */
#include "PlanBoardFixture.h"

namespace {

struct Letter {
    char letter;
    const char* key;
    int code;
    int colour;
};

// As the game's kind table has them.
const Letter kLetters[] = {
    {'r', "hong", 0, 1},   {'y', "huang", 0, 2},    {'b', "lan", 0, 3},    {'c', "cat", 5, 0},
    {'a', "kongqi", 1, 0}, {'l', "shandian", 2, 0}, {'s', "shitou", 3, 0}, {'h', "heidong", 4, 0},
    {'G', "baoshi", 6, 0}, {'g', "baoshi", 6, 0},
};

// Gives null for a character outside the table, '.' among them, and the constructor leaves such a
// cell empty.
const Letter* letterOf(char c) {
    for (const Letter& l : kLetters) {
        if (l.letter == c) return &l;
    }
    return nullptr;
}

}  // namespace

PlanBoardFixture::PlanBoardFixture(const std::vector<std::string>& rows, GoalKind goal, int goalNumber,
                                   const char* goalKey)
    : goalKey(goalKey) {
    board.windowHeight = kHeight;
    board.visibleHeight = kHeight;
    board.launcher = engine::Vec2(365, 344);
    board.goal = goal;
    board.goalNumber = goalNumber;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t col = 0; col < rows[row].size(); ++col) {
            const Letter* letter = letterOf(rows[row][col]);
            if (!letter) continue;
            const RowCol cell(static_cast<int>(row), static_cast<int>(col));
            PlanCell content;
            content.kind = static_cast<int16_t>(kind(letter->letter));
            content.body = letter->letter != 'g';
            content.gemCentre = letter->letter == 'G';
            // Colour 1 is the table's red, so a drawn gem starts out red; other cells get 0.
            content.gemColour = letter->code == 6 ? 1 : 0;
            content.lives = 3;
            content.display = geometry.getPosByRowAndCol(cell.row, cell.col);
            board.load(cell, content);
            if (board.kind(content.kind).goalItem) ++board.goalOnBoard;
        }
    }
    board.keepChanges();
}

int PlanBoardFixture::kind(char letter) {
    const Letter* l = letterOf(letter);
    PlanKind kind;
    kind.key = l->key;
    kind.code = l->code;
    kind.colour = l->colour;
    kind.goalItem = board.goal == GoalKind::Bubbles && goalKey == l->key;
    return board.kindIndex(kind);
}

std::vector<std::string> PlanBoardFixture::rows() const {
    std::vector<std::string> out;
    for (int row = 0; row <= board.lastRow(); ++row) {
        std::string text;
        for (int col = 0; col < columnsInRow(row); ++col) {
            const PlanCell& cell = board.at(row, col);
            if (cell.empty()) {
                text += '.';
                continue;
            }
            const std::string& key = board.kind(cell.kind).key;
            char letter = '?';
            for (const Letter& l : kLetters) {
                // Both gem letters share a key, so the first match, 'G', is kept here and the
                // centre flag then tells centre from part.
                if (key == l.key && letter == '?') letter = l.letter;
            }
            if (letter == 'G' && !cell.gemCentre) letter = 'g';
            text += letter;
        }
        out.push_back(text);
    }
    return out;
}
