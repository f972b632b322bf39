/*
 * Diverts engine log lines into a list until destruction puts the earlier sink back, so nested
 * captures must end in reverse order.
 */
#include "support/LogCapture.h"

namespace testing_support {

LogCapture::LogCapture() {
    previous_ = engine::setLogSink([this](const std::string& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
    engine::setLogSink(std::move(previous_));
}

int LogCapture::count(const std::string& text) const {
    int n = 0;
    // A line adds one at most, however often it repeats the text.
    for (const auto& line : lines_) n += line.find(text) != std::string::npos;
    return n;
}

}  // namespace testing_support
