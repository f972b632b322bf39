#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

// Scripted input for unattended runs: one command per line, each at a frame number.
//
//   # a comment; blank lines are skipped
//   30 down 360 640        touch 0 goes down at the design point (360, 640)
//   31 move 370 650 1      touch 1 moves (the last number, the touch id, defaults to 0)
//   32 up 370 650
//   40 tap 100 200         down at frame 40, up at frame 41
//   45 key back            the back key (or: key menu)
//   50 background          the application goes to the background ...
//   60 foreground          ... and returns
//   70 screenshot shot.png a picture of frame 70 once it is drawn
//   90 quit                the run ends after frame 90
//
// Frames count from 1. Input takes effect before its frame is stepped; commands of one frame keep
// the order of their lines.
class InputScript {
  public:
    enum class Kind { Down, Move, Up, BackKey, MenuKey, Background, Foreground, Screenshot, Quit };

    struct Command {
        unsigned long frame = 0;
        Kind kind = Kind::Quit;
        Vec2 point;
        int touchId = 0;
        std::string path;  // screenshot file
    };

    static constexpr int kMaxTouchId = 1000;
    static constexpr unsigned long kMaxFrame = 100000000;

    // Parses the text of a script; false with "<name>:<line>: <what is wrong>" in `error`.
    bool parse(const std::string& text, const std::string& name, std::string& error);
    // Reads and parses a file.
    bool load(const std::string& path, std::string& error);

    // Sorted by frame.
    const std::vector<Command>& commands() const { return commands_; }
    // The last frame any command names; 0 for an empty script.
    unsigned long lastFrame() const { return commands_.empty() ? 0 : commands_.back().frame; }

    // Sends the touches and keys of the command through the native entry, as a platform sends its
    // own; other kinds are the runner's.
    static void applyInput(const Command& command);

  private:
    std::vector<Command> commands_;
};

}  // namespace engine
