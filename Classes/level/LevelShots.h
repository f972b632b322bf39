#pragma once

#include <string>

// The shots a level starts with: the level file's "BallNumber", the gift bubbles drawn before the
// level and 5 more with the add-bubble tool. The file's number is outside data: below 1 it counts as
// 1, so that the level still ends when its shot is spent, and above kMostFileShots it counts as
// that (each with a log line naming the file); gift bubbles below 0 count as none.
struct LevelShots {
    static constexpr int kMostFileShots = 9999;
    static constexpr int kAddBubbleToolShots = 5;

    static int atStart(int fileShots, int giftBubbles, bool addBubbleTool, const std::string& levelFile);
};
