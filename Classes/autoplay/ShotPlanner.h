#pragma once

#include <array>
#include <vector>

#include "autoplay/PlanBoard.h"
#include "autoplay/PlayerSkill.h"
#include "autoplay/ShotRules.h"
#include "autoplay/ShotTracer.h"
#include "board/BoardGrid.h"

// What the player may do before it shoots.
struct PlanChoices {
    static constexpr int kSkills = 3;  // bomb, fireball, rainbow: the HUD's skill buttons in order

    // A tap on the launcher would swap its two bubbles now.
    bool canSwap = false;
    // How many of each skill the player owns.
    std::array<int, kSkills> skillsOwned{};
};

// The shot the planner chose.
struct ShotPlan {
    bool valid = false;
    bool swapFirst = false;  // tap the launcher first; the plan is for the other bubble
    int skill = -1;          // spend this skill first (0 bomb, 1 fireball, 2 rainbow); -1: none
    float angle = 0;         // where to aim, radians counter-clockwise from +x
    ShotPath path;
    ShotEffect effect;
    double value = 0;
};

// Chooses a shot the way a player reads the board: it tries directions across the launcher's
// range, follows each with the tracer, plays the distinct outcomes out on a copy of the board and
// weighs what they do for the goal, what they pop and drop and what they leave behind. By its
// skill it aims off the walls, swaps, spends skills and looks one shot ahead.
class ShotPlanner {
  public:
    explicit ShotPlanner(const PlayerSkill& skill);

    const PlayerSkill& skill() const { return skill_; }

    // The best shot on `board`; not valid when no direction can be fired.
    ShotPlan plan(const PlanBoard& board, const PlanChoices& choices);

    // The launcher's range: a shot within about 14 degrees of horizontal is not fired.
    static float lowestAngle();
    static float highestAngle();

  private:
    struct Candidate {
        float angle = 0;
        int samples = 0;  // directions in its widest run: how forgiving the aim is
        ShotPath path;
        ShotEffect effect;
        double value = 0;
    };

    // The distinct outcomes of shots of `kind` on `board`, each with the middle of the widest run
    // of directions that leads to it, played out and weighed.
    void findCandidates(const PlanBoard& board, int kind, ShotKind shot, int directions,
                        std::vector<Candidate>& out);
    // How good the shot was, from the board before it, the board after it and what it did.
    double weigh(const PlanBoard& before, const PlanBoard& after, const ShotEffect& effect) const;
    // The best the bubble of `kind` can do next on `board`.
    double bestFollowUp(const PlanBoard& board, int kind);
    // The best plan of shooting `first` (and then `second`, when looking ahead).
    ShotPlan best(const PlanBoard& board, int first, int second, ShotKind shot);

    PlayerSkill skill_;
    BoardGrid geometry_;
    ShotRules rules_;
    PlanBoard after_;
    PlanBoard followUp_;
    std::vector<ShotPath> paths_;
    std::vector<Candidate> candidates_;
    std::vector<Candidate> followCandidates_;
};
