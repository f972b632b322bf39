#include "autoplay/ShotTracer.h"

#include <algorithm>
#include <cmath>

#include "board/AimPath.h"
#include "board/BubbleKinds.h"
#include "board/LevelWorld.h"
#include "board/ShotAim.h"
#include "board/qam_GameBubble.h"
#include "board/qam_atlasMapLayer.h"

namespace {

constexpr float kFrameTime = 1.0f / 60;
// Long enough for the flattest shot to cross the screen's height several times over.
constexpr int kMaxSteps = 600;

bool isPassed(const ShotPath& path, const RowCol& cell) {
    for (int i = 0; i < path.passedCount; ++i) {
        if (path.passed[static_cast<std::size_t>(i)] == cell) return true;
    }
    return false;
}

void pass(ShotPath& path, const RowCol& cell) {
    if (path.passedCount < ShotPath::kMaxPassed)
        path.passed[static_cast<std::size_t>(path.passedCount++)] = cell;
}

// Of the contacts of one step, the game handles a gem's first, then a lightning bubble's, then a
// black hole's, then any other.
int contactRank(int code) {
    switch (code) {
        case kGemKind:
            return 0;
        case kLightningKind:
            return 1;
        case kBlackHoleKind:
            return 2;
        default:
            return 3;
    }
}

int reflections(float straightX, float left, float right) {
    const float width = right - left;
    if (!(width > 0)) return 0;
    if (straightX > right) return 1 + static_cast<int>((straightX - right) / width);
    if (straightX < left) return 1 + static_cast<int>((left - straightX) / width);
    return 0;
}

// The last step (from 1) whose point is below `y`, or 1: every step before it is lower still. A
// line that does not rise is followed from its first step.
int firstStepAbove(const AimPath& aim, float step, float y) {
    const auto below = [&](int i) { return aim.straightAt(step * static_cast<float>(i)).y < y; };
    if (!(aim.straightAt(step).y < aim.straightAt(2 * step).y) || !below(1)) return 1;
    int low = 1;  // below
    int high = kMaxSteps;
    if (below(high)) return high;
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        (below(middle) ? low : high) = middle;
    }
    return low;
}

}  // namespace

bool ShotPath::sameOutcome(const ShotPath& other) const {
    if (meets != other.meets || touched != other.touched || landing != other.landing ||
        passedCount != other.passedCount)
        return false;
    return std::equal(passed.begin(), passed.begin() + passedCount, other.passed.begin());
}

float ShotTracer::contactDistance() {
    return (qam_GameBubble::kFullRadius + qam_GameBubble::kReadyRadius) * LevelWorld::kPointsPerMetre;
}

float ShotTracer::stepLength() {
    return ShotAim::kShotSpeed * LevelWorld::kPointsPerMetre * kFrameTime;
}

ShotTracer::ShotTracer(const PlanBoard& board, const BoardGrid& geometry)
    : board_(board), geometry_(geometry) {
    float lowest = board.windowHeight;
    for (int row = 0; row <= board.lastRow(); ++row) {
        for (int col = 0; col < columnsInRow(row); ++col) {
            const PlanCell& cell = board.at(row, col);
            if (cell.empty() || !cell.body) continue;
            rowBodies_[static_cast<std::size_t>(row)] |= static_cast<uint16_t>(1u << col);
            hasGems_ = hasGems_ || board.kind(cell.kind).code == kGemKind;
            lowest = std::min(lowest, cell.display.y + board.scrollOffset);
        }
    }
    // A gem reaches the centres of its neighbour cells, a row pitch lower.
    lowestReach_ = lowest - static_cast<float>(BoardGrid::kRowPitch) - contactDistance();
    const engine::Vec2 origin = geometry.getPosByRowAndCol(0, 0);
    rowZeroY_ = origin.y;
    columnZeroX_ = origin.x;
}

void CellRows::clear() {
    for (int row = firstRow_; row <= lastRow_; ++row) columns_[static_cast<std::size_t>(row)] = 0;
    firstRow_ = kBoardRows;
    lastRow_ = -1;
}

void CellRows::add(int row, unsigned columns) {
    if (columns == 0 || row < 0 || row >= kBoardRows) return;
    columns_[static_cast<std::size_t>(row)] |= static_cast<uint16_t>(columns);
    firstRow_ = std::min(firstRow_, row);
    lastRow_ = std::max(lastRow_, row);
}

bool CellRows::meets(const CellRows& other) const {
    const int first = std::max(firstRow_, other.firstRow_);
    const int last = std::min(lastRow_, other.lastRow_);
    for (int row = first; row <= last; ++row) {
        if (columns_[static_cast<std::size_t>(row)] & other.columns_[static_cast<std::size_t>(row)])
            return true;
    }
    return false;
}

void MovedCells::clear() {
    cells_.clear();
    list_.clear();
}

void MovedCells::add(const RowCol& cell, const engine::Vec2& centre, bool emptyNow) {
    cells_.add(cell.row, 1u << cell.col);
    list_.push_back({cell, centre, emptyNow});
}

bool ShotReads::holds(const ShotTracer& tracer, const MovedCells& moved) const {
    // The steps looked at depend on where the lowest bubble hangs, and on whether there are gems.
    if (tracer.hasGems_ != gems_ || !(lastUnchecked_ < tracer.lowestReach_) ||
        !(tracer.lowestReach_ <= firstChecked_))
        return false;
    if (near_.meets(moved.cells_)) return false;
    return std::none_of(moved.list_.begin(), moved.list_.end(),
                        [this](const MovedCells::Moved& m) { return movesLanding(m); });
}

void ShotReads::clear() {
    gems_ = false;
    lastUnchecked_ = -std::numeric_limits<float>::infinity();
    firstChecked_ = std::numeric_limits<float>::infinity();
    near_.clear();
    searched_ = false;
}

void ShotReads::landed(const RowCol& cell, const engine::Vec2& at, float distance) {
    searched_ = true;
    landing_ = cell;
    stoppedAt_ = at;
    landingDistance_ = distance;
}

bool ShotReads::movesLanding(const MovedCells::Moved& moved) const {
    if (!searched_) return false;
    if (landing_.row < 0) return moved.emptyNow;
    if (moved.cell == landing_) return true;
    // The landing cell is the nearest empty one, ties going to the later cell: only a cell emptied at
    // most as near takes its place. The margin is wider than any rounding of the distances.
    const float reach = landingDistance_ * 1.001f + 0.5f;
    const engine::Vec2 d = moved.centre - stoppedAt_;
    return moved.emptyNow && d.x * d.x + d.y * d.y <= reach * reach;
}

ShotTracer::Window ShotTracer::windowAt(const engine::Vec2& point) const {
    // The cell about under the point, from the row and column pitches: only its surroundings are
    // looked at, each bubble there with the game's own test. A bubble the shot overlaps is at most a
    // row and a column away from it; a gem reaches one cell further.
    const int reachCells = hasGems_ ? 2 : 1;
    const int nearRow = std::clamp(
        static_cast<int>(std::floor((rowZeroY_ - point.y) / static_cast<float>(BoardGrid::kRowPitch) + 0.5f)),
        0, kBoardRows - 1);
    const float shift = (nearRow & 1) ? static_cast<float>(BoardGrid::kBubbleRadius) : 0;
    const int nearCol = static_cast<int>(std::floor(
        (point.x - columnZeroX_ - shift) / static_cast<float>(2 * BoardGrid::kBubbleRadius) + 0.5f));
    return {std::max(0, nearRow - reachCells), std::min(kBoardRows - 1, nearRow + reachCells), nearCol};
}

unsigned ShotTracer::windowColumns(int row, int nearCol) const {
    const int reachCells = hasGems_ ? 2 : 1;
    const int first = std::max(0, nearCol - reachCells);
    const int last = std::min(columnsInRow(row) - 1, nearCol + reachCells);
    if (first > last) return 0;
    return ((2u << last) - 1) & ~((1u << first) - 1);
}

RowCol ShotTracer::overlapped(const engine::Vec2& point, const ShotPath& path, bool fireball) const {
    const Window window = windowAt(point);
    unsigned bodies = 0;
    for (int row = window.firstRow; row <= window.lastRow; ++row)
        bodies |= rowBodies_[static_cast<std::size_t>(row)];
    if (bodies == 0) return RowCol(-1, -1);
    RowCol best(-1, -1);
    int bestRank = 4;
    float bestDistance = 0;
    const float reach = contactDistance();
    for (int row = window.firstRow; row <= window.lastRow; ++row) {
        // The window's columns with a body, left to right.
        for (unsigned columns =
                 rowBodies_[static_cast<std::size_t>(row)] & windowColumns(row, window.nearCol);
             columns != 0; columns &= columns - 1) {
            const int col = __builtin_ctz(columns);
            const PlanCell& cell = board_.at(row, col);
            const RowCol at(row, col);
            const PlanKind& kind = board_.kind(cell.kind);
            AimObstacle obstacle;
            // Air lets the aim line through; a shot does meet it (and pops it).
            obstacle.kindCode = kind.code == kAirKind ? kPlainKind : kind.code;
            obstacle.joined = true;
            obstacle.displayPosition = cell.display;
            obstacle.cell = at;
            obstacle.armatureFileCount = 0;
            if (!geometry_.blocksAim(obstacle, point, reach) || (path.passedCount > 0 && isPassed(path, at)))
                continue;
            const int rank = fireball ? 3 : contactRank(kind.code);
            const float distance = (cell.display + engine::Vec2(0, board_.scrollOffset)).distance(point);
            if (rank < bestRank || (rank == bestRank && distance < bestDistance)) {
                best = at;
                bestRank = rank;
                bestDistance = distance;
            }
        }
    }
    return best;
}

ShotPath ShotTracer::trace(float angle, ShotKind shot) const {
    ShotPath path;
    follow(angle, shot, path, nullptr);
    return path;
}

void ShotTracer::trace(float angle, ShotKind shot, ShotPath& path) const {
    follow(angle, shot, path, nullptr);
}

void ShotTracer::trace(float angle, ShotKind shot, ShotPath& path, ShotReads& reads) const {
    reads.clear();
    follow(angle, shot, path, &reads);
}

void ShotTracer::follow(float angle, ShotKind shot, ShotPath& path, ShotReads* reads) const {
    path.meets = ShotPath::Meets::Top;
    path.touched = RowCol(-1, -1);
    path.landing = RowCol(-1, -1);
    path.bounces = 0;
    path.passedCount = 0;
    const AimPath aim(board_.launcher, angle, board_.wallX);
    const bool fireball = shot == ShotKind::Fireball;
    const float step = stepLength();
    // The ceiling bar's box carries Box2D's skin, so a circle meets it that much sooner.
    const float ceiling = board_.ceilingY - qam_GameBubble::kReadyRadius * LevelWorld::kPointsPerMetre -
                          b2_polygonRadius * LevelWorld::kPointsPerMetre;
    // Above the screen a shot is gone, a fireball sooner: with the board scrolled up, a shot through a
    // gap may never reach the ceiling.
    const float gone = board_.visibleHeight + qam_atlasMapLayer::kShotTopMargin;
    const float fireballEnd = board_.visibleHeight - qam_atlasMapLayer::kFireballTopMargin;
    // Steps below every bubble's reach and every way out do nothing: the shot is followed from the
    // last of them on.
    const float quiet = std::min(lowestReach_, fireball ? fireballEnd : std::min(gone, ceiling)) - 1;
    engine::Vec2 straight;
    const auto isEmpty = [this](int row, int col) { return board_.isEmpty(row, col); };
    const auto fixAt = [&](const engine::Vec2& point) {
        const engine::Vec2 at(std::trunc(point.x), std::trunc(point.y));
        path.landing = geometry_.nearestEmptyCell(at, isEmpty);
        if (!reads) return;
        const RowCol& cell = path.landing;
        reads->landed(cell, at,
                      cell.row < 0 ? 0 : geometry_.getPosByRowAndCol(cell.row, cell.col).distance(at));
    };
    // The windows of the steps looked at.
    Window lastRead{-1, -1, 0};
    const auto read = [&](const engine::Vec2& point) {
        const Window window = windowAt(point);
        if (window.firstRow == lastRead.firstRow && window.lastRow == lastRead.lastRow &&
            window.nearCol == lastRead.nearCol)
            return;
        lastRead = window;
        for (int row = window.firstRow; row <= window.lastRow; ++row)
            reads->near_.add(row, windowColumns(row, window.nearCol));
    };
    const auto ended = [&] { path.bounces = reflections(straight.x, aim.leftFold(), aim.rightFold()); };
    if (reads) reads->gems_ = hasGems_;
    for (int i = reads ? 1 : firstStepAbove(aim, step, quiet); i <= kMaxSteps; ++i) {
        straight = aim.straightAt(step * static_cast<float>(i));
        const engine::Vec2 point = aim.fold(straight);
        if (reads) {
            if (point.y < lowestReach_) {
                reads->lastUnchecked_ = std::max(reads->lastUnchecked_, point.y);
            } else {
                reads->firstChecked_ = std::min(reads->firstChecked_, point.y);
                read(point);
            }
        }
        if (fireball && point.y > fireballEnd) return ended();
        if (point.y >= lowestReach_) {
            for (;;) {
                const RowCol met = overlapped(point, path, fireball);
                if (met.row < 0) break;
                const PlanKind& kind = board_.kindAt(met);
                if ((fireball && kind.code != kGemKind) || (!fireball && kind.code == kAirKind)) {
                    pass(path, met);
                    // A full list would hold the shot for ever: it ends here instead.
                    if (path.passedCount == ShotPath::kMaxPassed) return ended();
                    continue;
                }
                path.meets = ShotPath::Meets::Bubble;
                path.touched = met;
                // The contact is seen on the step after the overlap began, from the shot's
                // picture, which then still stands where the overlapping step left it.
                fixAt(point);
                return ended();
            }
        }
        if (!fireball && point.y > gone) return ended();
        if (!fireball && point.y > ceiling) {
            path.meets = ShotPath::Meets::Ceiling;
            fixAt(point);
            return ended();
        }
    }
    return ended();
}
