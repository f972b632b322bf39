/*
 * Answers the level controller's calls by passing them to the board layer held in parts_, with
 * completion going to the match logic instead. Cell and goal questions are worked out from the
 * layer's grid at the moment of the call, so nothing is cached here. canUseSkill tells whether a
 * skill may be used now, and the changeTo methods act on the bubble the layer holds as current.
 */
#include "level/AtlasMapLevelBoard.h"

#include "board/LevelLayout.h"
#include "board/qam_ShiftLogic.h"
#include "board/qam_atlasMapLayer.h"

AtlasMapLevelBoard::AtlasMapLevelBoard(const BoardParts& parts) : parts_(parts) {}

AtlasMapLevelBoard::~AtlasMapLevelBoard() = default;

engine::Node* AtlasMapLevelBoard::getNode() {
    return parts_.layer.get();
}

void AtlasMapLevelBoard::setLevelControl(BoardLevelControl* control) {
    parts_.layer->setLevelControl(control);
}

void AtlasMapLevelBoard::update(float dt) {
    parts_.layer->update(dt);
}

bool AtlasMapLevelBoard::ccTouchBegan(engine::Touch* touch) {
    return parts_.layer->ccTouchBegan(touch);
}

void AtlasMapLevelBoard::ccTouchMoved(engine::Touch* touch) {
    parts_.layer->ccTouchMoved(touch);
}

void AtlasMapLevelBoard::ccTouchEnded(engine::Touch* touch) {
    parts_.layer->ccTouchEnded(touch);
}

bool AtlasMapLevelBoard::getAimingAllowed() const {
    return parts_.layer->getAimingAllowed();
}

engine::Vec2 AtlasMapLevelBoard::getReadyPos(int slot) const {
    return parts_.layer->getReadyPos(slot);
}

void AtlasMapLevelBoard::addToLauncher(engine::Node* node) {
    parts_.layer->addToLauncher(node);
}

engine::Vec2 AtlasMapLevelBoard::getPosByRowAndCol(int row, int col) const {
    return parts_.layer->getPosByRowAndCol(row, col);
}

bool AtlasMapLevelBoard::hasBubbleAt(int row, int col) const {
    return !parts_.layer->getBoardGrid().bubbles().isEmpty(row, col);
}

bool AtlasMapLevelBoard::bottomPieceAt(int row, int col, engine::Vec2* at) const {
    // Returning here leaves `at` as the caller set it, so read it only after true; null is
    // accepted when only the answer matters.
    if (parts_.layer->getBoardGrid().bottomPieces().isEmpty(row, col)) return false;
    // A bottom piece sits centred under its cell.
    if (at) *at = parts_.layer->getPosByRowAndCol(row, col);
    return true;
}

int AtlasMapLevelBoard::countFreeBottomPieces() const {
    const BoardGrid& grid = parts_.layer->getBoardGrid();
    // Both grids are compared anew at each call, so the number follows bubbles that have gone or
    // landed since.
    return countUncovered(grid.bottomPieces(), grid.bubbles());
}

void AtlasMapLevelBoard::completiong() {
    parts_.logic->completiong();
}

void AtlasMapLevelBoard::ReadyBubbleinit() {
    parts_.layer->ReadyBubbleinit();
}

bool AtlasMapLevelBoard::canUseSkill() const {
    const qam_GameBubble* current = parts_.layer->getCurrentBubble();
    // The null test comes first because getIsMoving is called on the bubble; the other tests read
    // the layer's flags, and one failing is enough to refuse.
    return current && !current->getIsMoving() && parts_.layer->getReadyBubblesCreated() &&
           parts_.layer->getAimingAllowed() && !parts_.layer->getQueueBusy() &&
           !parts_.layer->getLevelCompleted();
}

void AtlasMapLevelBoard::changeToZhaDan() {
    // Without a current bubble nothing happens. canUseSkill is not consulted here, so the caller
    // has to ask it beforehand.
    if (qam_GameBubble* current = parts_.layer->getCurrentBubble()) current->changeToZhaDan();
}

void AtlasMapLevelBoard::changeToHuoQiu() {
    if (qam_GameBubble* current = parts_.layer->getCurrentBubble()) current->changeToHuoQiu();
}

void AtlasMapLevelBoard::changeToCaiQiu() {
    if (qam_GameBubble* current = parts_.layer->getCurrentBubble()) current->changeToCaiQiu();
}
