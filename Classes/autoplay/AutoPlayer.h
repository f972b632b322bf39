#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "autoplay/PlanBoard.h"
#include "autoplay/PlayerSkill.h"
#include "autoplay/ShotPlanner.h"
#include "engine/base/Geometry.h"

// One touch of the player's finger (touch 0), at a point of the scene.
struct PlayerTouch {
    enum class Phase { Down, Move, Up };
    Phase phase = Phase::Down;
    engine::Vec2 point;
};

// Plays the running level the way a person does, through touches only: it holds a finger on the
// board while the board scrolls in (which speeds that up), reads the tutorial's pages, waits until
// the launcher can shoot and the board stands still, reads the board, lets the planner choose, and
// then taps the launcher to swap, a skill's picture to spend it, or presses, drags and lifts its
// finger to shoot. Its aim error
// comes from a random sequence of its own, so it never draws on the game's random numbers: a run
// replayed with the same touches plays the same.
//
// The player is asked once before every frame is stepped and answers with the touches for that
// frame; whoever hosts it sends them on as a platform sends its own.
class AutoPlayer {
  public:
    AutoPlayer(const PlayerSkill& skill, uint64_t seed);
    ~AutoPlayer();

    // The touches to make before the coming frame is stepped; empty on most frames.
    std::vector<PlayerTouch> beforeFrame();

    const PlayerSkill& skill() const { return planner_.skill(); }
    int shotsFired() const { return shots_; }
    // The level it plays; 0 before it has seen one.
    int level() const { return level_; }
    // The last plan it acted on, the board it read for it and the choices it had, for tests and
    // the decision bench.
    const ShotPlan& lastPlan() const { return lastPlan_; }
    const PlanBoard& lastBoard() const { return *board_; }
    const PlanChoices& lastChoices() const { return lastChoices_; }

  private:
    // Frames the board must stand still before a shot is planned.
    static constexpr int kStillFrames = 2;

    void decide(const class LevelView& view);
    void press(const engine::Vec2& point, bool drag);
    float noise();

    ShotPlanner planner_;
    std::unique_ptr<PlanBoard> board_;
    uint64_t random_;
    std::vector<std::vector<PlayerTouch>> pending_;  // one list per coming frame
    int level_ = 0;
    int shotsLeftSeen_ = -1;
    bool swappedThisTurn_ = false;
    bool skilledThisTurn_ = false;
    bool holding_ = false;  // a finger on the board while it scrolls in
    engine::Vec2 heldAt_;
    int tries_ = 0;
    int stillFrames_ = 0;
    float lastOffset_ = 0;
    int waitFrames_ = 0;
    int shots_ = 0;
    ShotPlan lastPlan_;
    PlanChoices lastChoices_;
};
