/*
 * Plays a level by touch: waits until a shot is possible, picks a bubble to aim at and sends the
 * touches through the director's dispatcher. Callers repeat waitForTurn, pickTarget and shootAt in
 * that order, since only the wait checks that the board is at rest. Time passes only through the
 * step callback, which waiting and tutorial taps call; picking and shooting run no frames. All
 * state is read from the controller and the map, so nothing is remembered between turns.
 */
#include "LevelPlayer.h"

#include <box2d/box2d.h>

#include <cmath>
#include <utility>

#include "board/qam_GameBubble.h"
#include "board/qam_atlasMapLayer.h"
#include "engine/base/Ref.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/Widget.h"
#include "level/qam_GameBubbleLayer.h"
#include "level/qam_LeadUi.h"

namespace {

constexpr int kLauncherSlot = 1;
constexpr int kFinger = 0;
// A launcher bubble's circle (18 points) plus a board bubble's (32): closer than this, they touch.
constexpr float kTouchingDistance = 50.f;

// Requiring a display here lets screenPosition dereference it without a check of its own.
bool onBoard(const qam_GameBubble& bubble) {
    return bubble.getDisplay() && bubble.getRowIndex() >= 0 && !bubble.getIsWaitRemove() &&
           !bubble.getIsRemoving();
}

// Clamping t keeps the nearest point on the segment: for a (0,0), b (0,100) and p (30,140), t is
// 1.4, becomes 1, and the distance to (0,100) is 50. A segment of no length measures to a.
float distanceToSegment(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b) {
    const engine::Vec2 ab = b - a;
    const float lengthSquared = ab.lengthSquared();
    float t = lengthSquared > 0 ? (p - a).dot(ab) / lengthSquared : 0.f;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return p.distance(a + ab * t);
}

}  // namespace

// Both pointers are borrowed and must outlive the player. The step should run one frame, because
// waitForTurn counts its calls as frames.
LevelPlayer::LevelPlayer(qam_GameBubbleLayer* controller, qam_atlasMapLayer* map, std::function<void()> step)
    : controller_(controller), map_(map), step_(std::move(step)) {}

bool LevelPlayer::canShoot() const {
    const qam_GameBubble* current = map_->getCurrentBubble();
    return map_->getAimingAllowed() && map_->getReadyBubblesCreated() && !map_->getQueueBusy() &&
           !map_->getLevelCompleted() && current && current->GetBody() && !current->getIsMoving();
}

bool LevelPlayer::boardQuiet() const {
    bool busy = false;
    map_->getState().forEachBubbleInWorld([&busy](const qam_GameBubble& bubble, const b2Body&) {
        busy = busy || bubble.getIsMoving() || bubble.getIsRemoving();
    });
    if (busy) return false;
    for (const engine::Node* node : map_->getState().container->getChildren()) {
        if (node->getTag() == qam_GameBubble::kPoppingTag) return false;
    }
    return true;
}

// True means a page still holds up the turn, even if its button is missing or still growing. A
// finger page returns false, so the shot can go ahead under it.
bool LevelPlayer::readTutorialPage() {
    auto* tutorial = dynamic_cast<qam_LeadUi*>(controller_->getChildByTag(qam_GameBubbleLayer::kGuideTag));
    if (!tutorial || tutorial->isFingerPage() || tutorial->isFinished()) return false;
    engine::Widget* next = tutorial->getUiLayer()->getWidgetByName("guid_skip_pic");
    // Its button grows in with the page: a person taps it once it is there.
    if (!next || next->getScale() < 1.f) return true;
    const engine::Size& size = next->getContentSize();
    const engine::Vec2 at = next->convertToWorldSpace({size.width / 2, size.height / 2});
    engine::TouchDispatcher& touches = engine::Director::getInstance().getTouchDispatcher();
    touches.handleTouchBegan(kFinger, at);
    step_();
    touches.handleTouchEnded(kFinger, at);
    return true;
}

// The end is tested first, so spending the last shot gives Over even while that bubble still
// flies. With maxFrames 0 the state is still checked once; the extra step inside a tutorial tap is
// not counted.
LevelPlayer::Turn LevelPlayer::waitForTurn(int maxFrames) {
    for (int frame = 0;; ++frame) {
        if (controller_->isCompleting() || controller_->getLaveBubbleNum() <= 0) return Turn::Over;
        if (!readTutorialPage() && canShoot() && boardQuiet()) return Turn::Ready;
        if (frame >= maxFrames) return Turn::TimedOut;
        step_();
    }
}

engine::Vec2 LevelPlayer::screenPosition(const qam_GameBubble& bubble) const {
    const engine::Node* display = bubble.getDisplay();
    const engine::Node* parent = display->getParent();
    return parent ? parent->convertToWorldSpace(display->getPosition()) : display->getPosition();
}

// Only bubbles with a greater row index can block, which also leaves out the target itself and its
// row neighbours. A distance of exactly 50 counts as clear.
bool LevelPlayer::exposed(const qam_GameBubble& target) const {
    const engine::Vec2 from = map_->convertToWorldSpace(map_->getReadyPos(kLauncherSlot));
    const engine::Vec2 to = screenPosition(target);
    for (const auto& other : map_->getState().bubbleList) {
        if (!onBoard(*other) || other->getRowIndex() <= target.getRowIndex()) continue;
        if (distanceToSegment(screenPosition(*other), from, to) < kTouchingDistance) return false;
    }
    return true;
}

qam_GameBubble* LevelPlayer::pickTarget() const {
    const qam_GameBubble* current = map_->getCurrentBubble();
    const float launcherX = map_->convertToWorldSpace(map_->getReadyPos(kLauncherSlot)).x;
    // Strict comparison keeps the earlier bubble in the list on a full tie, so the choice is
    // repeatable.
    auto better = [&](const qam_GameBubble* a, const qam_GameBubble* b) {
        if (!b) return true;
        if (a->getRowIndex() != b->getRowIndex()) return a->getRowIndex() > b->getRowIndex();
        return std::fabs(screenPosition(*a).x - launcherX) < std::fabs(screenPosition(*b).x - launcherX);
    };
    qam_GameBubble* sameKind = nullptr;
    qam_GameBubble* anyExposed = nullptr;
    qam_GameBubble* lowest = nullptr;
    for (const auto& bubble : map_->getState().bubbleList) {
        if (!onBoard(*bubble)) continue;
        // Recorded before the exposure test, so there is still a target when every bubble is
        // blocked. The result is null only when no bubble is on the board.
        if (better(bubble.get(), lowest)) lowest = bubble.get();
        if (!exposed(*bubble)) continue;
        if (better(bubble.get(), anyExposed)) anyExposed = bubble.get();
        if (current && bubble->getType().key == current->getType().key && better(bubble.get(), sameKind))
            sameKind = bubble.get();
    }
    if (sameKind) return sameKind;
    return anyExposed ? anyExposed : lowest;
}

bool LevelPlayer::shootAt(const qam_GameBubble& target) {
    // The reference keeps the bubble valid for the final check, whatever the touches make the map
    // do with its current bubble.
    const engine::RefPtr<qam_GameBubble> shot(map_->getCurrentBubble());
    if (!shot) return false;
    const int shotsBefore = controller_->getLaveBubbleNum();
    // Through the director's dispatcher, as a finger's touch comes: whatever lies over the board
    // is asked first.
    engine::TouchDispatcher& touches = engine::Director::getInstance().getTouchDispatcher();
    const engine::Vec2 at = screenPosition(target);
    touches.handleTouchBegan(kFinger, at);
    touches.handleTouchMoved(kFinger, at);
    touches.handleTouchEnded(kFinger, at);
    // A touch taken by something else leaves the bubble still or the count unchanged; a real shot
    // moves it and takes exactly one, such as 3 to 2.
    return shot->getIsMoving() && controller_->getLaveBubbleNum() == shotsBefore - 1;
}
