/*
 * Turns the state of the running level into finger touches, one frame at a time. Each call first
 * plays out queued touches; with none left it looks the level up afresh, handles the scroll-in
 * hold and tutorial pages, and waits until the board is still. It then has the planner choose a
 * swap, a skill or a shot, which is queued as a press. Flags kept per turn are reset when the
 * number of shots left changes.
 */
#include "autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "autoplay/LevelView.h"
#include "engine/base/Log.h"

namespace {

constexpr float kStraightUp = 1.5707963f;
// Tries at one shot before the player gives up its plan and shoots straight up.
constexpr int kTriesBeforeStraightUp = 3;

}  // namespace

AutoPlayer::AutoPlayer(const PlayerSkill& skill, uint64_t seed)
    : planner_(skill), board_(std::make_unique<PlanBoard>()), random_(seed * 2685821657736338717ULL + 1) {}

AutoPlayer::~AutoPlayer() = default;

float AutoPlayer::noise() {
    // With no aim noise the random sequence is not advanced at all.
    const float sigma = planner_.skill().aimNoise;
    if (sigma <= 0) return 0;
    // xorshift64*, then Box-Muller: a normal error of its own, seeded once.
    const auto uniform = [this] {
        random_ ^= random_ >> 12;
        random_ ^= random_ << 25;
        random_ ^= random_ >> 27;
        // The top 53 bits plus a half, divided by 2 to the 53rd, can't be zero, so the logarithm
        // below stays finite.
        return (static_cast<double>((random_ * 2685821657736338717ULL) >> 11) + 0.5) / 9007199254740992.0;
    };
    const double u1 = uniform();
    const double u2 = uniform();
    return sigma * static_cast<float>(std::sqrt(-2 * std::log(u1)) * std::cos(2 * 3.141592653589793 * u2));
}

std::vector<PlayerTouch> AutoPlayer::beforeFrame() {
    // Queued touches go out one list per frame before anything else is looked at, so a press is
    // not broken off halfway.
    if (!pending_.empty()) {
        std::vector<PlayerTouch> touches = std::move(pending_.front());
        pending_.erase(pending_.begin());
        return touches;
    }
    const LevelView view = LevelView::find();
    if (!view.valid()) {
        level_ = 0;
        stillFrames_ = 0;
        return {};
    }
    if (view.level() != level_) {
        level_ = view.level();
        // No real count is -1, so the first look at a new level counts as a new turn.
        shotsLeftSeen_ = -1;
        holding_ = false;
    }
    // Lifted once the board is in, before the launcher takes aim: the lift fires nothing.
    if (holding_ != view.scrollingIn()) {
        holding_ = !holding_;
        if (holding_) heldAt_ = view.boardPoint();
        return {{holding_ ? PlayerTouch::Phase::Down : PlayerTouch::Phase::Up, heldAt_}};
    }
    if (view.shotsLeft() != shotsLeftSeen_) {
        shotsLeftSeen_ = view.shotsLeft();
        swappedThisTurn_ = false;
        skilledThisTurn_ = false;
        tries_ = 0;
    }
    if (waitFrames_ > 0) {
        --waitFrames_;
        return {};
    }
    engine::Vec2 next;
    bool hasNext = false;
    if (view.tutorialPage(next, hasNext)) {
        if (!hasNext) return {};
        press(next, false);
        // The press has just filled the queue, so this call returns its first touch and goes no
        // deeper.
        return beforeFrame();
    }
    // A changed offset restarts the count. With kStillFrames at 2, the second unchanged ready
    // frame in a row leads to a decision.
    if (!view.readyToShoot() || view.scrollOffset() != lastOffset_) {
        lastOffset_ = view.scrollOffset();
        stillFrames_ = 0;
        return {};
    }
    if (++stillFrames_ < kStillFrames) return {};
    stillFrames_ = 0;
    decide(view);
    return beforeFrame();
}

void AutoPlayer::decide(const LevelView& view) {
    view.read(*board_);
    lastChoices_ = view.choices();
    // A swap leaves the turn open, so without this the planner could swap back and forth
    // endlessly.
    lastChoices_.canSwap = lastChoices_.canSwap && !swappedThisTurn_;
    // One skill a turn: once spent, the bubble to shoot is the special one.
    if (skilledThisTurn_) lastChoices_.skillsOwned.fill(0);
    lastPlan_ = planner_.plan(*board_, lastChoices_);
    if (lastPlan_.valid && lastPlan_.swapFirst) {
        swappedThisTurn_ = true;
        press(view.launcherPoint(), false);
        return;
    }
    if (lastPlan_.valid && lastPlan_.skill >= 0) {
        skilledThisTurn_ = true;
        press(view.skillPoint(lastPlan_.skill), false);
        return;
    }
    float angle = lastPlan_.valid ? lastPlan_.angle + noise() : kStraightUp;
    // Tries one to three follow the plan; the fourth with the same number of shots left goes
    // straight up.
    if (++tries_ > kTriesBeforeStraightUp) {
        engine::log(
            "autoplay: level %d, %d shots left: the planned shot was not taken %d times; shooting "
            "straight up",
            view.level(), view.shotsLeft(), kTriesBeforeStraightUp);
        angle = kStraightUp;
    }
    // Noise may push the angle past what the launcher takes, so it is brought back into range.
    angle = std::clamp(angle, ShotPlanner::lowestAngle(), ShotPlanner::highestAngle());
    press(view.aimPoint(angle), true);
    ++shots_;
}

void AutoPlayer::press(const engine::Vec2& point, bool drag) {
    pending_.push_back({{PlayerTouch::Phase::Down, point}});
    // A shot takes three frames, down, move and up; a tap takes two. The wait below starts
    // counting only after they are sent.
    if (drag) pending_.push_back({{PlayerTouch::Phase::Move, point}});
    pending_.push_back({{PlayerTouch::Phase::Up, point}});
    // The shot or the swap begins as the finger lifts; until then the launcher looks ready.
    waitFrames_ = 2;
}
