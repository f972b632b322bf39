#pragma once

#include <string>
#include <vector>

// Running the built `bubbles` program from a test.
namespace program_run {

// What a run of the program left behind.
struct ProgramRun {
    int status = -1;  // exit status; -1 when it did not exit normally
    std::string out;  // stdout
    std::string log;  // stderr
    // The lines a headless run prints when a level ends ("level N: won, ...").
    std::vector<std::string> results() const;
};

// The text in single quotes for the shell.
std::string quoted(const std::string& text);

// Runs `bubbles arguments` headless with the dummy video and audio drivers; `scratch` is a folder
// the run may write its log into.
ProgramRun runBubbles(const std::string& arguments, const std::string& scratch);

// FNV-1a over the picture's size and its RGBA pixels, row by row; empty when it cannot be read.
std::string pictureHash(const std::string& png);

}  // namespace program_run
