#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/host/NativeEntry.h"

// An application for the native entry that writes down its lifecycle ("launch", "background",
// "foreground", "destroyed") into a list the test keeps.
class RecordingApplication : public engine::NativeEntry::Application {
  public:
    explicit RecordingApplication(std::vector<std::string>& calls, bool starts = true)
        : calls_(calls), starts_(starts) {}
    ~RecordingApplication() override { calls_.push_back("destroyed"); }

    bool launch() override {
        calls_.push_back("launch");
        return starts_;
    }
    void enterBackground() override { calls_.push_back("background"); }
    void enterForeground() override { calls_.push_back("foreground"); }

    // A factory for the entry.
    static engine::NativeEntry::ApplicationFactory factory(std::vector<std::string>& calls,
                                                           bool starts = true) {
        return [&calls, starts] { return std::make_unique<RecordingApplication>(calls, starts); };
    }

  private:
    std::vector<std::string>& calls_;
    bool starts_;
};
