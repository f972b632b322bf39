#pragma once

#include <string>
#include <vector>

#include "data/LevelRecords.h"

// The level file of the level being played ("qam_Level/Level_%d.json"). Refilled at the start of
// every level; everything is read directly by the board and the level controller.
class qam_planeData {
  public:
    static qam_planeData* getInstance();
    static void destroyInstance();

    // Loads the level's file. A missing or malformed file leaves the previous level in place.
    void InitLveleData(int level);
    // The same from text in memory; `file` names it in log lines. False when nothing was loaded.
    bool InitLevelDataFromString(const std::string& text, const std::string& file);

    static std::string levelFileName(int level);

    std::vector<UPATA> subList;            // "sub"
    std::vector<ObjChance> objChanceList;  // "ObjChance"
    std::vector<LEVELDATA> bubbleList;     // "bubble"
    std::vector<DOWNDATA> tileList;        // "tile"
    int goalType = 0;                      // "LevelType"."Type": 0 tiles, 1 bubbles of the key, 2 gems
    int goalNumber = 0;                    // "LevelType"."Number"
    std::string goalKey;                   // "LevelType"."Key"
    int ballNumber = 0;                    // "BallNumber": shots at the start
    int star1 = 0;                         // "Star" thresholds
    int star2 = 0;
    int star3 = 0;

  private:
    qam_planeData() = default;
};
