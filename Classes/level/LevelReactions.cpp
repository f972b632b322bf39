#include "level/LevelReactions.h"

#include "board/qam_ShiftLogic.h"
#include "board/qam_atlasMapLayer.h"
#include "board/qam_bottomLayer.h"
#include "board/qam_shiftLayer.h"
#include "level/qam_GameBubbleLayer.h"

namespace {

// The catch zone exists only once the board has scrolled in.
qam_bottomLayer* catchZoneOf(const qam_atlasMapLayer* board) {
    return dynamic_cast<qam_bottomLayer*>(board->getCatchZone());
}

}  // namespace

LevelReactions::LevelReactions(qam_GameBubbleLayer* controller, qam_atlasMapLayer* board)
    : controller_(controller), board_(board) {
    if (qam_ShiftLogic* logic = board_->getShiftLogic()) logic->setReactions(this);
    board_->setCatchZoneScores(this);
}

LevelReactions::~LevelReactions() {
    if (qam_ShiftLogic* logic = board_->getShiftLogic()) logic->setReactions(nullptr);
    board_->setCatchZoneScores(nullptr);
}

void LevelReactions::gameComb(int combo) {
    controller_->gameComb(combo);
}
void LevelReactions::musicShotNotRemove() {
    controller_->musicShotNotRemove();
}
void LevelReactions::popStarNumber() {
    controller_->popStarNumber();
}
void LevelReactions::gameOver() {
    controller_->gameOver();
}
void LevelReactions::musicComplete() {
    controller_->musicComplete();
}
void LevelReactions::musicFireEndBubbleSpark() {
    controller_->musicFireEndBubbleSpark();
}
int LevelReactions::getLaveBubbleNum() const {
    return controller_->getLaveBubbleNum();
}
void LevelReactions::reduceBubble(int shots) {
    controller_->reduceBubble(shots);
}
void LevelReactions::musicShotLaveBubble() {
    controller_->musicShotLaveBubble();
}
// The game has no sound for a bubble falling into a black hole, nor for a furball going.
void LevelReactions::DropInBlackHolemusicBubble() {}
void LevelReactions::musicMaoRemove() {}
void LevelReactions::musicCollodeBucket() {
    controller_->musicCollodeBucket();
}
void LevelReactions::BubbleHitWallmusic() {
    controller_->BubbleHitWallmusic();
}

void LevelReactions::tianjiaMaoQiu() {
    if (qam_bottomLayer* zone = catchZoneOf(board_.get())) zone->tianjiaMaoQiu();
}
void LevelReactions::shanchuMaoQiu() {
    if (qam_bottomLayer* zone = catchZoneOf(board_.get())) zone->shanchuMaoQiu();
}
void LevelReactions::playTubeBall(int bucketTag) {
    if (qam_bottomLayer* zone = catchZoneOf(board_.get())) zone->playTubeBall(bucketTag);
}
void LevelReactions::scoreFurballHit(engine::Node* furball, qam_GameBubble* bubble) {
    if (qam_bottomLayer* zone = catchZoneOf(board_.get())) zone->scoreFurballHit(furball, bubble);
}

int LevelReactions::getLowestRow() const {
    const qam_shiftLayer* scrolling = board_->getShiftLayer();
    return scrolling ? scrolling->getLowestRow() : 0;
}

void LevelReactions::addBigScore(int points, const engine::Vec2& at) {
    controller_->addBigScore(points, at);
}
int LevelReactions::getComboCount() const {
    const qam_ShiftLogic* logic = board_->getShiftLogic();
    return logic ? logic->getComboCount() : 0;
}
void LevelReactions::musicBubbleDownToBucket() {
    controller_->musicBubbleDownToBucket();
}
void LevelReactions::musicCollideMao() {
    controller_->musicCollideMao();
}
