#include "autoplay/ShotPlanner.h"

#include <algorithm>
#include <cmath>

#include "board/ShotAim.h"

namespace {

// What a shot is worth, in one place so that the player can be tuned.
struct Weights {
    double goalItem = 120;          // each item counted towards the goal
    double goalMet = 4000;          // the shot meets the goal
    double goalItemLost = -70;      // each bubble of the goal's kind dropped, no longer to count
    double goalOutOfReach = -3000;  // too few of them left on the board to meet the goal
    double popped = 6;              // each bubble popped
    double fallen = 14;             // each bubble dropped (the buckets score them)
    double cleared = 20;            // the shot popped a group: the combo goes on
    double wasted = -25;            // it popped nothing and dropped nothing
    double sameNeighbour = 7;       // each bubble of its kind beside the shot left on the board
    double lowerRow = -6;           // each row the board grows downwards
    double narrowAim = -6;          // each direction short of three that leads to the shot
    double followUp = 0.6;          // share of the next shot's worth
    double skillSpent = 150;        // what spending a skill costs
};

constexpr Weights kWeights;
// The candidates of each bubble and skill weighed one shot further.
constexpr int kLookedAhead = 2;
constexpr int kFollowUpDirections = 40;
// A fireball weighed as a skill to spend: it burns through to the top, so a trace costs many
// steps, and its outcomes are few and wide. Once spent, its shot is planned over all directions.
constexpr int kFireballSkillDirections = 32;
// With this few shots left a skill may be spent on any shot.
constexpr int kSkillShotsLeft = 3;
constexpr float kPi = 3.14159265358979f;
// Just inside the range: at exactly the limit a release is not fired.
constexpr float kRangeMargin = 0.01f;

ShotKind skillShot(int skill) {
    switch (skill) {
        case 0:
            return ShotKind::Bomb;
        case 1:
            return ShotKind::Fireball;
        default:
            return ShotKind::Rainbow;
    }
}

}  // namespace

ShotPlanner::ShotPlanner(const PlayerSkill& skill)
    : skill_(skill), rules_(geometry_), lowest_(lowestAngle()), span_(highestAngle() - lowest_) {}

float ShotPlanner::directionAngle(float i, int n) const {
    return lowest_ + span_ * (i + 0.5f) / static_cast<float>(n);
}

float ShotPlanner::lowestAngle() {
    return std::acos(ShotAim::kFlatLimit) + kRangeMargin;
}

float ShotPlanner::highestAngle() {
    return kPi - lowestAngle();
}

void ShotPlanner::traceOutcomes(const PlanBoard& board, bool fireball, int directions,
                                std::vector<Outcome>& out) {
    out.clear();
    if (directions < 1) return;
    paths_.resize(static_cast<std::size_t>(directions));
    pathsInOrder_.resize(paths_.size());
    const ShotTracer tracer(board, geometry_);
    const ShotKind shot = fireball ? ShotKind::Fireball : ShotKind::Plain;
    for (std::size_t i = 0; i < paths_.size(); ++i) {
        tracer.trace(directionAngle(static_cast<float>(i), directions), shot, paths_[i]);
        pathsInOrder_[i] = &paths_[i];
    }
    groupOutcomes(pathsInOrder_, out);
}

void ShotPlanner::groupOutcomes(const std::vector<const ShotPath*>& paths, std::vector<Outcome>& out) const {
    out.clear();
    const int directions = static_cast<int>(paths.size());
    // Runs of neighbouring directions with the same outcome: each outcome keeps its widest run.
    for (int first = 0; first < directions;) {
        int last = first;
        const ShotPath& path = *paths[static_cast<std::size_t>(first)];
        while (last + 1 < directions && paths[static_cast<std::size_t>(last + 1)]->sameOutcome(path)) ++last;
        const int samples = last - first + 1;
        const float middle = directionAngle(static_cast<float>(first + last) / 2, directions);
        first = last + 1;
        if (path.landing.row < 0 && path.meets != ShotPath::Meets::Bubble && path.passedCount == 0) continue;
        if (!skill_.bankShots && path.bounces > 0) continue;
        auto same = std::find_if(out.begin(), out.end(),
                                 [&path](const Outcome& o) { return o.path.sameOutcome(path); });
        if (same == out.end()) {
            out.push_back({middle, samples, path});
        } else if (samples > same->samples) {
            same->samples = samples;
            same->angle = middle;
        }
    }
}

void ShotPlanner::traceFollowUps(const PlanBoard& board) {
    followPaths_.resize(kFollowUpDirections);
    followReads_.resize(kFollowUpDirections);
    retraced_.resize(kFollowUpDirections);
    followInOrder_.resize(kFollowUpDirections);
    const ShotTracer tracer(board, geometry_);
    for (std::size_t i = 0; i < followPaths_.size(); ++i) {
        tracer.trace(directionAngle(static_cast<float>(i), kFollowUpDirections), ShotKind::Plain,
                     followPaths_[i], followReads_[i]);
    }
    followUpsTraced_ = true;
    followUpsMark_ = board.mark();
}

void ShotPlanner::weighOutcomes(PlanBoard& board, const std::vector<Outcome>& outcomes, int kind,
                                ShotKind shot, std::vector<Candidate>& out) {
    out.clear();
    if (kind < 0) return;
    for (const Outcome& outcome : outcomes) {
        Candidate candidate;
        candidate.outcome = &outcome;
        const std::size_t mark = board.mark();
        const int lastRow = board.lastRow();
        candidate.effect = rules_.apply(board, outcome.path, kind, shot);
        candidate.value =
            weigh(board, lastRow, candidate.effect) + kWeights.narrowAim * std::max(0, 3 - outcome.samples);
        board.undo(mark);
        out.push_back(candidate);
    }
}

double ShotPlanner::weigh(const PlanBoard& after, int lastRowBefore, const ShotEffect& effect) const {
    double value = 0;
    const int remaining = std::max(0, after.goalNumber - after.goalCounted);
    if (remaining > 0) {
        value += kWeights.goalItem * std::min(effect.goalItems, remaining);
        if (effect.goalItems >= remaining) value += kWeights.goalMet;
    }
    if (after.goal == GoalKind::Bubbles && remaining > 0 && effect.goalItems < remaining) {
        value += kWeights.goalItemLost * effect.goalItemsLost;
        const int left = after.goalOnBoard - std::max(0, effect.goalItems) - effect.goalItemsLost;
        if (left < remaining - effect.goalItems) value += kWeights.goalOutOfReach;
    }
    value += kWeights.popped * effect.popped + kWeights.fallen * effect.fallen;
    if (effect.cleared) value += kWeights.cleared;
    if (effect.popped == 0 && effect.fallen == 0) value += kWeights.wasted;
    if (effect.stays) {
        const RowCol cell = effect.landed;
        const int kind = after.at(cell).kind;
        RowCol around[6];
        const int n = neighboursOf(cell.row, cell.col, around);
        for (int i = 0; i < n; ++i) {
            if (after.at(around[i]).kind == kind) value += kWeights.sameNeighbour;
        }
        value += kWeights.lowerRow * std::max(0, after.lastRow() - lastRowBefore);
    }
    return value;
}

bool ShotPlanner::meetsGoal(PlanBoard& board, const std::vector<Outcome>& outcomes, int kind, ShotKind shot) {
    if (board.goalNumber <= 0) return false;
    weighOutcomes(board, outcomes, kind, shot, candidates_);
    const int remaining = board.goalNumber - board.goalCounted;
    return std::any_of(candidates_.begin(), candidates_.end(),
                       [remaining](const Candidate& c) { return c.effect.goalItems >= remaining; });
}

double ShotPlanner::bestFollowUp(PlanBoard& board, int kind) {
    moved_.clear();
    board.forEachMoved(followUpsMark_, [&](const RowCol& cell) {
        moved_.add(cell, geometry_.getPosByRowAndCol(cell.row, cell.col), board.isEmpty(cell.row, cell.col));
    });
    const ShotTracer tracer(board, geometry_);
    for (std::size_t i = 0; i < followPaths_.size(); ++i) {
        followInOrder_[i] = &followPaths_[i];
        if (followReads_[i].holds(tracer, moved_)) continue;
        tracer.trace(directionAngle(static_cast<float>(i), kFollowUpDirections), ShotKind::Plain,
                     retraced_[i]);
        followInOrder_[i] = &retraced_[i];
    }
    groupOutcomes(followInOrder_, followOutcomes_);
    weighOutcomes(board, followOutcomes_, kind, ShotKind::Plain, followCandidates_);
    double best = 0;
    for (const Candidate& candidate : followCandidates_) best = std::max(best, candidate.value);
    return best;
}

ShotPlan ShotPlanner::best(PlanBoard& board, const std::vector<Outcome>& outcomes, int first, int second,
                           ShotKind shot) {
    ShotPlan plan;
    weighOutcomes(board, outcomes, first, shot, candidates_);
    if (candidates_.empty()) return plan;
    const bool ahead = skill_.lookAhead && second >= 0 && board.shotsLeft > 1;
    if (ahead) {
        // Every call starts from the board as the decision found it.
        if (!followUpsTraced_) traceFollowUps(board);
        // The most promising few are weighed with what the next bubble can do after them.
        order_.resize(candidates_.size());
        for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = i;
        const std::size_t looked = std::min<std::size_t>(kLookedAhead, order_.size());
        std::partial_sort(
            order_.begin(), order_.begin() + static_cast<std::ptrdiff_t>(looked), order_.end(),
            [this](std::size_t a, std::size_t b) { return candidates_[a].value > candidates_[b].value; });
        const int remaining = board.goalNumber - board.goalCounted;
        for (std::size_t k = 0; k < looked; ++k) {
            Candidate& candidate = candidates_[order_[k]];
            // A shot that meets the goal needs nothing after it.
            if (board.goalNumber > 0 && candidate.effect.goalItems >= remaining) continue;
            const std::size_t mark = board.mark();
            rules_.apply(board, candidate.outcome->path, first, shot);
            const int gone = std::max(0, candidate.effect.goalItems) + candidate.effect.goalItemsLost;
            board.shotsLeft -= 1;
            board.goalCounted += candidate.effect.goalItems;
            board.goalOnBoard -= gone;
            candidate.value += kWeights.followUp * bestFollowUp(board, second);
            board.goalOnBoard += gone;
            board.goalCounted -= candidate.effect.goalItems;
            board.shotsLeft += 1;
            board.undo(mark);
        }
    }
    const Candidate* chosen = nullptr;
    for (const Candidate& candidate : candidates_) {
        if (!chosen || candidate.value > chosen->value) chosen = &candidate;
    }
    plan.valid = true;
    plan.angle = chosen->outcome->angle;
    plan.path = chosen->outcome->path;
    plan.effect = chosen->effect;
    plan.value = chosen->value;
    return plan;
}

ShotPlan ShotPlanner::plan(PlanBoard& board, const PlanChoices& choices) {
    geometry_.setWindowHeight(board.windowHeight);
    geometry_.setScrollOffset(board.scrollOffset);
    board.keepChanges();
    rules_.measureDepths(board);
    followUpsTraced_ = false;
    fireballOutcomes_.clear();
    const bool fireball = board.currentShot == ShotKind::Fireball;
    traceOutcomes(board, fireball, skill_.directions, fireball ? fireballOutcomes_ : outcomes_);
    ShotPlan chosen =
        best(board, fireball ? fireballOutcomes_ : outcomes_, board.current, board.next, board.currentShot);
    if (board.currentShot != ShotKind::Plain) return chosen;

    if (skill_.swaps && choices.canSwap && board.next >= 0 && board.next != board.current) {
        ShotPlan swapped = best(board, outcomes_, board.next, board.current, ShotKind::Plain);
        if (swapped.valid && (!chosen.valid || swapped.value > chosen.value)) {
            swapped.swapFirst = true;
            chosen = swapped;
        }
    }
    // Skills are few and bought with coins: a player keeps them for the last shots, or for a shot
    // that meets the goal.
    const bool lastShots = board.shotsLeft <= kSkillShotsLeft;
    if (skill_.skills) {
        for (int skill = 0; skill < PlanChoices::kSkills; ++skill) {
            if (choices.skillsOwned[static_cast<std::size_t>(skill)] <= 0) continue;
            const ShotKind shot = skillShot(skill);
            if (shot == ShotKind::Fireball && fireballOutcomes_.empty())
                traceOutcomes(board, true, std::min(skill_.directions, kFireballSkillDirections),
                              fireballOutcomes_);
            const std::vector<Outcome>& outcomes = shot == ShotKind::Fireball ? fireballOutcomes_ : outcomes_;
            // Before the last shots only a shot that meets the goal is worth a skill: where none of
            // its outcomes does, it is not weighed further.
            if (!lastShots && !meetsGoal(board, outcomes, board.current, shot)) continue;
            ShotPlan special = best(board, outcomes, board.current, board.next, shot);
            special.value -= kWeights.skillSpent;
            const bool goalMet =
                board.goalNumber > 0 && special.effect.goalItems >= board.goalNumber - board.goalCounted;
            if (!lastShots && !goalMet) continue;
            if (special.valid && (!chosen.valid || special.value > chosen.value)) {
                special.skill = skill;
                special.swapFirst = false;
                chosen = special;
            }
        }
    }
    return chosen;
}
