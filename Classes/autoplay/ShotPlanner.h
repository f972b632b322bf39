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
// range, follows each with the tracer, plays the distinct outcomes out on the board (undoing them
// after) and weighs what they do for the goal, what they pop and drop and what they leave behind.
// Where a direction leads does not depend on the bubble's colour, so one set of paths serves both
// launcher bubbles and the skills that stop at what they meet. By its skill it aims off the walls,
// swaps, spends skills and looks one shot ahead.
class ShotPlanner {
  public:
    explicit ShotPlanner(const PlayerSkill& skill);

    const PlayerSkill& skill() const { return skill_; }

    // The best shot on `board`; not valid when no direction can be fired. The board's shots are
    // tried on it and undone: it is left as it came.
    ShotPlan plan(PlanBoard& board, const PlanChoices& choices);

    // The launcher's range: a shot within about 14 degrees of horizontal is not fired.
    static float lowestAngle();
    static float highestAngle();

  private:
    // Where a run of neighbouring directions leads, and the middle of the widest such run.
    struct Outcome {
        float angle = 0;
        int samples = 0;  // directions in the run: how forgiving the aim is
        ShotPath path;
    };
    struct Candidate {
        const Outcome* outcome = nullptr;
        ShotEffect effect;
        double value = 0;
    };

    // Of `n` directions spread across the range, the middle of direction `i` (or between two).
    float directionAngle(float i, int n) const;
    // The distinct outcomes of shots on `board`: a fireball's burn through, others stop.
    void traceOutcomes(const PlanBoard& board, bool fireball, int directions, std::vector<Outcome>& out);
    // The distinct outcomes of the paths of `directions` directions across the range, in order.
    void groupOutcomes(const std::vector<const ShotPath*>& paths, std::vector<Outcome>& out) const;
    // The follow-up shots on the board the decision starts from, with the cells each depended on.
    void traceFollowUps(const PlanBoard& board);
    // Each outcome played out with a bubble of `kind` shot as `shot`, and weighed.
    void weighOutcomes(PlanBoard& board, const std::vector<Outcome>& outcomes, int kind, ShotKind shot,
                       std::vector<Candidate>& out);
    // How good the shot was, from the board it left, the last row before it and what it did.
    double weigh(const PlanBoard& after, int lastRowBefore, const ShotEffect& effect) const;
    // Whether a shot of `kind` along one of `outcomes` meets the goal.
    bool meetsGoal(PlanBoard& board, const std::vector<Outcome>& outcomes, int kind, ShotKind shot);
    // The best the bubble of `kind` can do next on `board`.
    double bestFollowUp(PlanBoard& board, int kind);
    // The best plan of shooting `first` along `outcomes` (and then `second`, looking ahead).
    ShotPlan best(PlanBoard& board, const std::vector<Outcome>& outcomes, int first, int second,
                  ShotKind shot);

    PlayerSkill skill_;
    BoardGrid geometry_;
    ShotRules rules_;
    float lowest_;  // the launcher's range
    float span_;
    std::vector<ShotPath> paths_;
    std::vector<const ShotPath*> pathsInOrder_;
    // A follow-up shot goes the same way as on the board the decision started from unless a shot
    // tried since moved one of the cells it depended on: only those are traced again.
    bool followUpsTraced_ = false;
    std::size_t followUpsMark_ = 0;
    std::vector<ShotPath> followPaths_;
    std::vector<ShotReads> followReads_;
    std::vector<ShotPath> retraced_;
    std::vector<const ShotPath*> followInOrder_;
    MovedCells moved_;
    std::vector<Outcome> outcomes_;
    std::vector<Outcome> fireballOutcomes_;
    std::vector<Outcome> followOutcomes_;
    std::vector<std::size_t> order_;
    std::vector<Candidate> candidates_;
    std::vector<Candidate> followCandidates_;
};
