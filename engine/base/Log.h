#pragma once

#include <functional>
#include <string>

namespace engine {

// The engine log. Lines go to stderr unless a sink is installed (tests install one to read them).
// The format must be a literal: data is only ever passed as an argument, never as the format.
//
// Floods are bounded: in one period (the director ends one every frame) at most kLogRepeats lines
// of the same format are written. Further lines of that format are left out, with one line saying
// so when it starts, and one line at the end of the period counting them.
constexpr int kLogRepeats = 20;

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Diagnostic lines of paths that run every frame or for every contact: written as log writes them
// while debug logging is on, skipped otherwise. Off by default (bubbles --debug-log turns it on).
void debugLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void setDebugLogging(bool on);
bool debugLogging();
// Writes the line as it is, unbounded.
void logLine(const std::string& line);
// Ends the log's period: counts what was left out in it and lets every format write again.
void endLogPeriod();

using LogSink = std::function<void(const std::string& line)>;
// Replaces the sink; an empty sink restores stderr. Returns the previous sink. A new period starts,
// without a count of the old one.
LogSink setLogSink(LogSink sink);

}  // namespace engine
