#pragma once

#include <functional>

// How a level ended, as its controller decided it.
struct LevelResult {
    int level = 0;
    bool won = false;
    int score = 0;
    int stars = 0;
    // Shots the player fired (the bonus throws of a completed level are not counted), of the shots
    // the level gave: its own and those of any continue.
    int shotsUsed = 0;
    int shotsGiven = 0;
};

// Tells whoever hosts the game how each level ended (the desktop runner prints it). One listener,
// installed by the host; while none is installed, nobody hears.
class LevelResults {
  public:
    using Listener = std::function<void(const LevelResult&)>;

    static void setListener(Listener listener);
    // Called by the level controller once for every end it decides.
    static void report(const LevelResult& result);
};
