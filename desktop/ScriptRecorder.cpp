/*
 * Writes input commands as lines of script text, one per command, beginning with the frame number.
 * open comes first and puts the header in as comments, record appends during the run, and finish
 * adds the quit line and closes the file. Write errors are gathered in failed_ and reported by
 * finish.
 */
#include "ScriptRecorder.h"

#include <cerrno>
#include <cstring>

namespace {

std::string number(float value) {
    char text[32];
    // Nine significant digits are enough for a float to be read back to exactly the same value.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

}  // namespace

ScriptRecorder::~ScriptRecorder() {
    if (file_) std::fclose(file_);
}

bool ScriptRecorder::open(const std::string& path, const std::string& header, std::string& error) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error = "cannot write the record '" + path + "': " + std::strerror(errno);
        return false;
    }
    // Each header line becomes its own comment. A newline at the very end adds no empty one, since
    // start then equals the size.
    size_t start = 0;
    while (start < header.size()) {
        size_t end = header.find('\n', start);
        if (end == std::string::npos) end = header.size();
        comment(header.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

std::string ScriptRecorder::line(const engine::InputScript::Command& command) {
    using Kind = engine::InputScript::Kind;
    std::string verb;
    switch (command.kind) {
        case Kind::Down:
            verb = "down";
            break;
        case Kind::Move:
            verb = "move";
            break;
        case Kind::Up:
            verb = "up";
            break;
        case Kind::BackKey:
            return std::to_string(command.frame) + " key back";
        case Kind::MenuKey:
            return std::to_string(command.frame) + " key menu";
        case Kind::Background:
            return std::to_string(command.frame) + " background";
        case Kind::Foreground:
            return std::to_string(command.frame) + " foreground";
        default:
            // An empty text marks a kind that is not recorded, and record skips it.
            return "";
    }
    std::string text = std::to_string(command.frame) + " " + verb + " " + number(command.point.x) + " " +
                       number(command.point.y);
    // Touch 0 is left implicit, so only other ids are written.
    if (command.touchId != 0) text += " " + std::to_string(command.touchId);
    return text;
}

void ScriptRecorder::record(const engine::InputScript::Command& command) {
    const std::string text = line(command);
    if (!file_ || text.empty()) return;
    // Flushing after each command hands it to the system at once, so it survives if the run ends
    // abruptly.
    if (std::fprintf(file_, "%s\n", text.c_str()) < 0 || std::fflush(file_) != 0) failed_ = true;
}

void ScriptRecorder::comment(const std::string& text) {
    if (file_ && std::fprintf(file_, "# %s\n", text.c_str()) < 0) failed_ = true;
}

bool ScriptRecorder::finish(unsigned long lastFrame) {
    if (!file_) return true;
    if (std::fprintf(file_, "%lu quit\n", lastFrame) < 0) failed_ = true;
    if (std::fclose(file_) != 0) failed_ = true;
    // Cleared so that the destructor does not close the file a second time.
    file_ = nullptr;
    return !failed_;
}
