#include "level/LevelShots.h"

#include "engine/base/Log.h"

int LevelShots::atStart(int fileShots, int giftBubbles, bool addBubbleTool, const std::string& levelFile) {
    int shots = fileShots;
    if (shots < 1) {
        engine::log("%s: \"BallNumber\" is %d; the level starts with 1 shot", levelFile.c_str(), fileShots);
        shots = 1;
    } else if (shots > kMostFileShots) {
        engine::log("%s: \"BallNumber\" is %d; the level starts with %d shots", levelFile.c_str(), fileShots,
                    kMostFileShots);
        shots = kMostFileShots;
    }
    // Gift bubbles are drawn a few at a time by the gift box; the bound only keeps the sum an int.
    if (giftBubbles > 0) shots += giftBubbles < kMostFileShots ? giftBubbles : kMostFileShots;
    if (addBubbleTool) shots += kAddBubbleToolShots;
    return shots;
}
