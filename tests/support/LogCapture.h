#pragma once

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace testing_support {

// Collects engine log lines for the lifetime of the object, so a test can check what was reported.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    // Number of lines that contain the text.
    int count(const std::string& text) const;
    void clear() { lines_.clear(); }

  private:
    std::vector<std::string> lines_;
    engine::LogSink previous_;
};

}  // namespace testing_support
