// Fuzzes the reader of the desktop runner's --script files with arbitrary text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/backend/InputScript.h"

// Parses the input as a script and traps if the result breaks the parser's contract. A refusal
// must give a located error and no commands; an accepted script must hold commands in frame order
// with bounded ids and finite points.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::InputScript;
    InputScript script;
    std::string error;
    if (!script.parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt", error)) {
        // A refusal names the file and the line.
        if (error.compare(0, 9, "fuzz.txt:") != 0) __builtin_trap();
        if (!script.commands().empty()) __builtin_trap();
        return 0;
    }
    // Frames may repeat but not go back: 1, 4, 4 passes. With no commands this stays 0, which
    // lastFrame must then report.
    unsigned long previous = 0;
    for (const InputScript::Command& command : script.commands()) {
        if (command.frame < 1 || command.frame > InputScript::kMaxFrame || command.frame < previous)
            __builtin_trap();
        if (command.touchId < 0 || command.touchId > InputScript::kMaxTouchId) __builtin_trap();
        if (!std::isfinite(command.point.x) || !std::isfinite(command.point.y)) __builtin_trap();
        if (command.kind == InputScript::Kind::Screenshot && command.path.empty()) __builtin_trap();
        previous = command.frame;
    }
    if (script.lastFrame() != previous) __builtin_trap();
    return 0;
}
