#pragma once

#include <string>
#include <vector>

// The command line of the desktop runner.
struct Options {
    int frameWidth = 0;  // 0: the default frame
    int frameHeight = 0;
    // Searched in this order; empty: found next to the program or in the source tree.
    std::vector<std::string> assetsDirs;
    std::string dataDir;  // empty: the platform's folder for the game's data
    bool headless = false;
    enum class Renderer { Default, Gl, Software };
    // Default: the software one headless, the best one SDL offers in a window.
    Renderer renderer = Renderer::Default;
    long frames = 0;     // 0: no frame limit
    double seconds = 0;  // 0: no time limit
    std::string screenshot;
    long screenshotEvery = 0;
    std::string screenshotDir;
    std::string script;
    std::string frameTimes;  // empty: no frame times recorded
    bool seedGiven = false;
    long seed = 0;
    bool sample = false;
    bool debugLog = false;  // the diagnostic lines of per-frame and per-contact paths
    int level = 0;          // 0: the game's first scene; N: the game scene of level N straight away
    std::string hostSettings;
    // The autoplay player plays the level (--level N, or the map's next level) at this skill.
    bool autoplay = false;
    int skill = 3;
    std::string record;   // where the played input is written as a script; empty: not written
    bool noDraw = false;  // headless: draw only the frames a picture is taken of
    bool help = false;

    static constexpr int kMaxFrameSide = 16384;

    // False with a message naming the offending option in `error`.
    static bool parse(int argc, const char* const* argv, Options& out, std::string& error);
    static const char* usage();
};
