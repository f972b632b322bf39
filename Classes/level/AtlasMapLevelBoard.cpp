#include "level/AtlasMapLevelBoard.h"

#include "board/LevelLayout.h"
#include "board/qam_atlasMapLayer.h"
#include "engine/base/Log.h"

std::unique_ptr<AtlasMapLevelBoard> AtlasMapLevelBoard::create(int level, qam_BubbleGameScene* scene,
                                                               b2World* world) {
    qam_atlasMapLayer* board = qam_atlasMapLayer::create(level, scene, world);
    if (!board || !board->makeCompanions()) return nullptr;
    return std::make_unique<AtlasMapLevelBoard>(board);
}

AtlasMapLevelBoard::AtlasMapLevelBoard(qam_atlasMapLayer* board) : board_(board) {}

AtlasMapLevelBoard::~AtlasMapLevelBoard() = default;

engine::Node* AtlasMapLevelBoard::getNode() {
    return board_.get();
}

void AtlasMapLevelBoard::setLevelControl(BoardLevelControl* control) {
    board_->setLevelControl(control);
}

void AtlasMapLevelBoard::update(float dt) {
    board_->update(dt);
}

bool AtlasMapLevelBoard::ccTouchBegan(engine::Touch* touch) {
    return board_->ccTouchBegan(touch);
}

void AtlasMapLevelBoard::ccTouchMoved(engine::Touch* touch) {
    board_->ccTouchMoved(touch);
}

void AtlasMapLevelBoard::ccTouchEnded(engine::Touch* touch) {
    board_->ccTouchEnded(touch);
}

bool AtlasMapLevelBoard::getAimingAllowed() const {
    return board_->getAimingAllowed();
}

engine::Vec2 AtlasMapLevelBoard::getReadyPos(int slot) const {
    return board_->getReadyPos(slot);
}

void AtlasMapLevelBoard::addToLauncher(engine::Node* node) {
    board_->addToLauncher(node);
}

engine::Vec2 AtlasMapLevelBoard::getPosByRowAndCol(int row, int col) const {
    return board_->getPosByRowAndCol(row, col);
}

bool AtlasMapLevelBoard::hasBubbleAt(int row, int col) const {
    return !board_->getBoardGrid().bubbles().isEmpty(row, col);
}

bool AtlasMapLevelBoard::bottomPieceAt(int row, int col, engine::Vec2* at) const {
    if (board_->getBoardGrid().bottomPieces().isEmpty(row, col)) return false;
    // A bottom piece sits centred under its cell.
    if (at) *at = board_->getPosByRowAndCol(row, col);
    return true;
}

int AtlasMapLevelBoard::countFreeBottomPieces() const {
    const BoardGrid& grid = board_->getBoardGrid();
    return countUncovered(grid.bottomPieces(), grid.bubbles());
}

void AtlasMapLevelBoard::completiong() {
    if (completion_) {
        completion_();
        return;
    }
    engine::log("board: the level is complete but no completion sequence is installed");
}

void AtlasMapLevelBoard::ReadyBubbleinit() {
    board_->ReadyBubbleinit();
}
