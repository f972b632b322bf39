#pragma once

#include <functional>
#include <string>

namespace engine {

// The engine log. Lines go to stderr unless a sink is installed (tests install one to read them).
// The format must be a literal: data is only ever passed as an argument, never as the format.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logLine(const std::string& line);

using LogSink = std::function<void(const std::string& line)>;
// Replaces the sink; an empty sink restores stderr. Returns the previous sink.
LogSink setLogSink(LogSink sink);

}  // namespace engine
