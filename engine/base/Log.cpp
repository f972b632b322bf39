/*
 * Formats printf-style lines and passes them to the installed sink or, without one, to stderr,
 * limiting how often each format repeats. log and debugLog share logFormatted, which asks the
 * common RepeatBound before it formats anything; logLine bypasses that count. A format over its
 * limit stays silent until endLogPeriod or setLogSink clears the counts.
 */
#include "engine/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Created on first use, so logging also works while other globals are being constructed.
LogSink& sink() {
    static LogSink s;
    return s;
}

// How many lines of each format the period has seen. Formats are told apart by address: a format is
// a literal, one per place that logs.
class RepeatBound {
  public:
    enum class Verdict { Write, LeaveOut, StartLeavingOut };

    Verdict admit(const char* format) {
        std::lock_guard<std::mutex> lock(mutex_);
        // A format not yet in the map starts at 0, so its first line counts as 1.
        const int seen = ++seen_[format];
        if (seen <= kLogRepeats) return Verdict::Write;
        leftOut_ = true;
        // Only the first line over the limit gets this verdict, so the notice appears once per
        // format and period.
        return seen == kLogRepeats + 1 ? Verdict::StartLeavingOut : Verdict::LeaveOut;
    }

    // The formats that had lines left out in the period, with how many; the period starts afresh.
    std::vector<std::pair<const char*, int>> endPeriod() {
        std::vector<std::pair<const char*, int>> leftOut;
        std::lock_guard<std::mutex> lock(mutex_);
        if (seen_.empty()) return leftOut;
        // Spares the walk over all formats when none went over its limit.
        if (leftOut_) {
            for (const auto& [format, seen] : seen_) {
                // The difference includes the line that the notice replaced.
                if (seen > kLogRepeats) leftOut.emplace_back(format, seen - kLogRepeats);
            }
        }
        seen_.clear();
        leftOut_ = false;
        return leftOut;
    }

    void reset() {
        std::lock_guard<std::mutex> lock(mutex_);
        seen_.clear();
        leftOut_ = false;
    }

  private:
    std::mutex mutex_;
    // Keys are hashed by address and read again as text when the period ends, so a format must
    // stay valid until then.
    std::unordered_map<const char*, int> seen_;
    bool leftOut_ = false;
};

RepeatBound& repeats() {
    static RepeatBound bound;
    return bound;
}

std::string formatLine(const char* format, va_list args) {
    va_list copy;
    // The measuring pass uses up its argument list, so it works on a copy and leaves args for the
    // real one.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        // One extra char for the terminating zero, which the line itself does not take over.
        std::vector<char> buffer(static_cast<size_t>(n) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        line.assign(buffer.data(), static_cast<size_t>(n));
    }
    return line;
}

std::atomic<bool>& debugSwitch() {
    static std::atomic<bool> on{false};
    return on;
}

void logFormatted(const char* format, va_list args) {
    switch (repeats().admit(format)) {
        case RepeatBound::Verdict::LeaveOut:
            return;
        case RepeatBound::Verdict::StartLeavingOut:
            // Shows the raw format with its placeholders unfilled. Going straight to logLine keeps
            // the notice itself out of the counting.
            logLine(std::string("log: more lines like \"") + format + "\" are left out for now");
            return;
        case RepeatBound::Verdict::Write:
            break;
    }
    logLine(formatLine(format, args));
}

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    logFormatted(format, args);
    va_end(args);
}

void debugLog(const char* format, ...) {
    // Tested before the count, so debug lines that are switched off do not use up their format's
    // limit.
    if (!debugSwitch().load(std::memory_order_relaxed)) return;
    va_list args;
    va_start(args, format);
    logFormatted(format, args);
    va_end(args);
}

void setDebugLogging(bool on) {
    debugSwitch().store(on);
}

bool debugLogging() {
    return debugSwitch().load();
}

void logLine(const std::string& line) {
    if (sink()) {
        sink()(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

void endLogPeriod() {
    // endPeriod has released its lock by the time the lines go out, so a sink that calls log
    // itself does not deadlock on it.
    for (const auto& [format, count] : repeats().endPeriod())
        logLine("log: " + std::to_string(count) + " more lines like \"" + format + "\" were left out");
}

LogSink setLogSink(LogSink s) {
    LogSink previous = std::move(sink());
    sink() = std::move(s);
    // The new sink starts with fresh counts, and totals not yet reported are dropped.
    repeats().reset();
    return previous;
}

}  // namespace engine
