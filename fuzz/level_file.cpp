// Fuzzes the level file reader with arbitrary file contents, then uses what it accepted as a level
// does: the star thresholds over a range of scores, the shots at the start, the placements laid on
// a board grid and the tile goal counted on them.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>

#include "board/CellGrid.h"
#include "board/LevelLayout.h"
#include "data/qam_planeData.h"
#include "engine/base/Log.h"
#include "level/LevelGoal.h"
#include "level/LevelShots.h"
#include "level/LevelStars.h"

namespace {

struct Placed {};

void checkStars(const qam_planeData& level) {
    LevelStars stars(level.star1, level.star2, level.star3);
    const int scores[] = {INT_MIN,
                          -1,
                          0,
                          1,
                          level.star1 - (level.star1 > INT_MIN),
                          level.star1,
                          level.star2,
                          level.star3,
                          level.star3 + (level.star3 < INT_MAX),
                          INT_MAX / 2 + 7,
                          INT_MAX};
    for (int score : scores) {
        const int percent = stars.progressPercent(score);
        const int count = stars.findStarNum(score);
        int started[2];
        if (percent < 0 || percent > 100 || count < 0 || count > 3 ||
            stars.takeStarsToShow(score, started) > 2)
            __builtin_trap();
    }
}

void checkShots(const qam_planeData& level) {
    for (int gift : {0, 3}) {
        for (bool tool : {false, true}) {
            if (LevelShots::atStart(level.ballNumber, gift, tool, "fuzz.json") < 1) __builtin_trap();
        }
    }
}

// Lays the level on a board grid as the board layer does, and counts the tile goal as the level
// controller does: the count never exceeds the pieces on the board.
void checkLayout(const qam_planeData& level) {
    CellGrid<Placed> bubbles;
    CellGrid<Placed> tiles;
    Placed placed;
    auto make = [&placed](const auto&) { return &placed; };
    const int bubbleCount = layOnGrid(level.bubbleList, bubbles, "bubble", "fuzz.json", make);
    const int tileCount = layOnGrid(level.tileList, tiles, "tile", "fuzz.json", make);
    if (bubbleCount < 0 || static_cast<std::size_t>(bubbleCount) > level.bubbleList.size() || tileCount < 0 ||
        static_cast<std::size_t>(tileCount) > level.tileList.size())
        __builtin_trap();

    LevelGoal goal(level.goalType, level.goalNumber);
    if (goal.getType() != LevelGoal::Type::Tiles) return;
    const int uncovered = countUncovered(tiles, bubbles);
    if (uncovered < 0 || uncovered > tileCount) __builtin_trap();
    goal.setTileCount(uncovered);
    if (goal.getGainGoalNum() > tileCount) __builtin_trap();
    // With every bubble gone, every tile is free.
    CellGrid<Placed> empty;
    if (countUncovered(tiles, empty) != tileCount) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](const std::string&) {});  // rejections are expected; keep the output quiet
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qam_planeData* level = qam_planeData::getInstance();
    if (level->InitLevelDataFromString(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json")) {
        checkStars(*level);
        checkShots(*level);
        checkLayout(*level);
    }
    qam_planeData::destroyInstance();
    return 0;
}
