#pragma once

#include <cstdio>
#include <string>

#include "engine/backend/InputScript.h"

// Writes the input a run plays, touches, keys and lifecycle changes, as a --script file. Each line
// goes out as it happens, so a run that ends badly still leaves what led there. Points keep every
// digit a float holds: a replay touches exactly where the run did.
class ScriptRecorder {
  public:
    ScriptRecorder() = default;
    ~ScriptRecorder();
    ScriptRecorder(const ScriptRecorder&) = delete;
    ScriptRecorder& operator=(const ScriptRecorder&) = delete;

    // Starts the file with `header` as its comment lines. False, with the reason, when the file
    // cannot be written.
    bool open(const std::string& path, const std::string& header, std::string& error);
    bool isOpen() const { return file_ != nullptr; }

    // Touches, keys and lifecycle changes are written; pictures and the end of a run are not.
    void record(const engine::InputScript::Command& command);
    void comment(const std::string& text);
    // The run's last frame: its replay ends there too. False when the file could not be written.
    bool finish(unsigned long lastFrame);

    // The script line of a command; empty for the kinds that are not recorded.
    static std::string line(const engine::InputScript::Command& command);

  private:
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};
