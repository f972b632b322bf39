/*
 * Reads a text script into a list of commands ordered by frame, and replays its touches and keys
 * through the native entry. Parsing splits each line into words, checks them strictly and stops at
 * the first mistake with a message naming the line. A command list is replaced only when the whole
 * text is valid, so a failed parse or load keeps the previous one.
 */
#include "engine/backend/InputScript.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/host/NativeEntry.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {
// Carriage returns count as separators, so scripts with Windows line ends parse the same way. A
// line of blanks gives an empty list.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

bool parseUnsigned(const std::string& word, unsigned long max, unsigned long& out) {
    // strtoul would accept leading blanks and a sign, turning "-1" into a huge value, so the first
    // character must be a digit.
    if (word.empty() || word[0] < '0' || word[0] > '9') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long value = std::strtoul(word.c_str(), &end, 10);
    // Rejects overflow (errno), trailing characters such as "12a", and values above `max`; `out`
    // is written only on success.
    if (errno != 0 || *end != '\0' || value > max) return false;
    out = value;
    return true;
}

bool parseCoordinate(const std::string& word, float& out) {
    errno = 0;
    char* end = nullptr;
    float value = std::strtof(word.c_str(), &end);
    // strtof also reads "inf" and "nan", which the finite check refuses. Negative and fractional
    // coordinates are accepted.
    if (word.empty() || errno != 0 || *end != '\0' || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// The rest of the line after the first `skip` words (a path may hold spaces).
std::string restOfLine(const std::string& line, size_t skip) {
    size_t i = 0;
    for (size_t word = 0; word < skip; ++word) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    }
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    // Trailing blanks and a carriage return are cut off, while spaces inside the path are kept.
    size_t end = line.size();
    while (end > i && (line[end - 1] == ' ' || line[end - 1] == '\t' || line[end - 1] == '\r')) --end;
    return line.substr(i, end - i);
}
}  // namespace

bool InputScript::parse(const std::string& text, const std::string& name, std::string& error) {
    // Collected locally and moved into the member at the very end, so an early return changes
    // nothing but `error`.
    std::vector<Command> parsed;
    size_t lineNumber = 0;
    size_t start = 0;
    // With `<=`, a text ending in a newline yields one last empty line, which is skipped. The loop
    // ends because the last line sets `start` to size + 1.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        std::vector<std::string> w = words(line);
        if (w.empty() || w[0][0] == '#') continue;
        // Returns false so that a check can report and leave in one statement.
        auto fail = [&](const std::string& what) {
            error = name + ":" + std::to_string(lineNumber) + ": " + what;
            return false;
        };
        Command command;
        // Frame 0 is refused separately, since parseUnsigned accepts it and frames count from 1.
        if (!parseUnsigned(w[0], kMaxFrame, command.frame) || command.frame == 0)
            return fail("a line starts with its frame number (1 to " + std::to_string(kMaxFrame) + ")");
        if (w.size() < 2) return fail("a command must follow the frame number");
        const std::string& verb = w[1];
        if (verb == "down" || verb == "move" || verb == "up" || verb == "tap") {
            if (w.size() != 4 && w.size() != 5)
                return fail("'" + verb + "' takes x y and an optional touch id");
            if (!parseCoordinate(w[2], command.point.x) || !parseCoordinate(w[3], command.point.y))
                return fail("'" + verb + "' needs numbers for x and y");
            unsigned long id = 0;
            if (w.size() == 5 && !parseUnsigned(w[4], kMaxTouchId, id))
                return fail("a touch id is a number from 0 to " + std::to_string(kMaxTouchId));
            command.touchId = static_cast<int>(id);
            if (verb == "tap") {
                // The release goes one frame later, which would pass the limit here.
                if (command.frame == kMaxFrame) return fail("a tap needs the frame after it");
                command.kind = Kind::Down;
                // A tap becomes two commands: the press is stored now, and the same command,
                // changed to a release on the next frame, is stored by the shared push below. "40
                // tap 100 200" gives a press at 40 and a release at 41.
                parsed.push_back(command);
                command.kind = Kind::Up;
                ++command.frame;
            } else {
                command.kind = verb == "down" ? Kind::Down : verb == "move" ? Kind::Move : Kind::Up;
            }
        } else if (verb == "key") {
            if (w.size() != 3 || (w[2] != "back" && w[2] != "menu"))
                return fail("'key' takes 'back' or 'menu'");
            command.kind = w[2] == "back" ? Kind::BackKey : Kind::MenuKey;
        } else if (verb == "background" || verb == "foreground" || verb == "quit") {
            if (w.size() != 2) return fail("'" + verb + "' takes nothing more");
            command.kind = verb == "background"   ? Kind::Background
                           : verb == "foreground" ? Kind::Foreground
                                                  : Kind::Quit;
        } else if (verb == "screenshot") {
            // Taken from the raw line rather than the word list, so "shot one.png" stays a single
            // name with its space.
            command.path = restOfLine(line, 2);
            if (command.path.empty()) return fail("'screenshot' needs a file name");
            command.kind = Kind::Screenshot;
        } else {
            return fail("unknown command '" + verb + "'");
        }
        parsed.push_back(command);
    }
    // Lines may come in any frame order, and a tap's release can land after commands that follow
    // it in the text. The sort must be stable to keep commands of the same frame in line order.
    // lastFrame also depends on it, as it reads the last element.
    std::stable_sort(parsed.begin(), parsed.end(),
                     [](const Command& a, const Command& b) { return a.frame < b.frame; });
    commands_ = std::move(parsed);
    return true;
}

bool InputScript::load(const std::string& path, std::string& error) {
    std::string text;
    if (!FileUtils::readWholeFile(path, text)) {
        error = path + ": cannot read the script";
        return false;
    }
    return parse(text, path, error);
}

void InputScript::applyInput(const Command& command) {
    NativeEntry& entry = NativeEntry::getInstance();
    // Each command carries one touch, so fingers moving together are sent as separate calls. Keys
    // ignore this list.
    const std::vector<TouchPoint> touch{TouchPoint{command.touchId, command.point}};
    switch (command.kind) {
        case Kind::Down:
            entry.touchesBegan(touch, TouchSpace::DesignPoints);
            break;
        case Kind::Move:
            entry.touchesMoved(touch, TouchSpace::DesignPoints);
            break;
        case Kind::Up:
            entry.touchesEnded(touch, TouchSpace::DesignPoints);
            break;
        case Kind::BackKey:
            entry.backKey();
            break;
        case Kind::MenuKey:
            entry.menuKey();
            break;
        // Background, foreground, screenshot and quit send nothing here.
        default:
            break;
    }
}

}  // namespace engine
