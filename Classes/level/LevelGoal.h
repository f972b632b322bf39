#pragma once

// The goal counters of a level. Progress (`gain_goalnum`) is what the HUD shows and what completes
// the level; `_gain_goalnum` counts goal-item flights started, `sign_gain_goal` items counted at
// removal. The controller owns one and acts on what addGainGoalNumber reports.
class LevelGoal {
  public:
    enum class Type { Tiles = 0, Bubbles = 1, Gems = 2, None = -1 };
    enum class Change { Nothing, ReopenEndOffer, Complete };

    LevelGoal() = default;
    LevelGoal(int type, int number);

    Type getType() const { return type_; }
    int getNumber() const { return number_; }
    int getGainGoalNum() const { return gain_; }
    int getFlightsStarted() const { return flights_; }
    int getSignGainGoal() const { return sign_; }
    bool isWin() const { return isWin_; }
    bool isGameWin() const { return gameWin_; }

    // An item was counted at removal; reaching the goal number marks is_win.
    void countAtRemoval();
    void flightStarted() { ++flights_; }
    // A landed shot covered a tile again.
    Change popStarNumber();
    // The recounted number of free tiles.
    Change setTileCount(int freeTiles);
    Change addGainGoalNumber(int k);

    // Set once the shots ran out while items were still flying.
    void setWaitingForFlights(bool waiting) { waitingForFlights_ = waiting; }
    bool isWaitingForFlights() const { return waitingForFlights_; }

  private:
    Type type_ = Type::None;
    int number_ = 0;
    int gain_ = 0;
    int flights_ = 0;
    int sign_ = 0;
    bool isWin_ = false;
    bool gameWin_ = false;
    bool waitingForFlights_ = false;
};
