/*
 * Passes events between a board and the controller running it. Sounds, shots, scores and the
 * game's end go to the controller, furball and tube calls to the catch zone, and two questions are
 * answered by the board's own scrolling layer and match logic. The constructor hooks this object
 * into the logic and the layer and the destructor unhooks it, so their calls arrive only in
 * between.
 */
#include "level/LevelReactions.h"

#include "board/BoardCatchZone.h"
#include "board/qam_ShiftLogic.h"
#include "board/qam_atlasMapLayer.h"
#include "board/qam_shiftLayer.h"
#include "level/qam_GameBubbleLayer.h"

LevelReactions::LevelReactions(qam_GameBubbleLayer* controller, const BoardParts& board)
    : controller_(controller), board_(board) {
    // One object serves both interfaces: the logic uses it as MatchReactions, the layer as
    // CatchZoneScores. Both get a bare pointer.
    board_.logic->setReactions(this);
    board_.layer->setCatchZoneScores(this);
}

LevelReactions::~LevelReactions() {
    // Without these resets the logic and the layer would keep pointers to a destroyed object.
    // board_ is a member, so it is still usable here.
    board_.logic->setReactions(nullptr);
    board_.layer->setCatchZoneScores(nullptr);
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

// The catch zone exists only once the board has scrolled in.
void LevelReactions::tianjiaMaoQiu() {
    // The zone is fetched anew at each call, and while it is null the call is dropped.
    if (BoardCatchZone* zone = board_.layer->getCatchZone()) zone->tianjiaMaoQiu();
}
void LevelReactions::shanchuMaoQiu() {
    if (BoardCatchZone* zone = board_.layer->getCatchZone()) zone->shanchuMaoQiu();
}
void LevelReactions::playTubeBall(int bucketTag) {
    if (BoardCatchZone* zone = board_.layer->getCatchZone()) zone->playTubeBall(bucketTag);
}
void LevelReactions::scoreFurballHit(engine::Node* furball, qam_GameBubble* bubble) {
    if (BoardCatchZone* zone = board_.layer->getCatchZone()) zone->scoreFurballHit(furball, bubble);
}

int LevelReactions::getLowestRow() const {
    return board_.scrolling->getLowestRow();
}

void LevelReactions::addBigScore(int points, const engine::Vec2& at) {
    controller_->addBigScore(points, at);
}
int LevelReactions::getComboCount() const {
    // Asked of the match logic, which keeps the count, not of the controller that is told it
    // through gameComb.
    return board_.logic->getComboCount();
}
void LevelReactions::musicBubbleDownToBucket() {
    controller_->musicBubbleDownToBucket();
}
void LevelReactions::musicCollideMao() {
    controller_->musicCollideMao();
}
