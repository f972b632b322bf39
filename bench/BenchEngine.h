#pragma once

// The engine headless over a temporary folder of its own, as a level runs on the desktop: the
// game's assets searched, a store of its own, no sound, the 720 x 1280 design frame. Torn down
// (run singletons, engine, folder) when it goes.

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "AppDelegate.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/host/Shutdown.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"

class BenchEngine {
  public:
    // `name` names the temporary folder; `sink` takes every log line (none kept when empty).
    explicit BenchEngine(const std::string& name, std::function<void(const std::string&)> sink = {}) {
        std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) root_ = pattern;
        engine::setLogSink(sink ? std::move(sink) : [](const std::string&) {});
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setSearchPaths({assetRoot()});
        files.setWritablePath(root_ + "/");
        engine::UserDefault::setStorePath(root_ + "/UserDefault.sqlite");
        engine::AudioEngine::getInstance().setBackend(nullptr);
        engine::Director& director = engine::Director::getInstance();
        director.setFrameSize(engine::Size(720, 1280));
        director.setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedWidth);
    }
    BenchEngine(const BenchEngine&) = delete;
    BenchEngine& operator=(const BenchEngine&) = delete;

    ~BenchEngine() {
        AppDelegate::releaseRunSingletons();
        engine::shutdown();
        engine::FileUtils::destroyInstance();
        engine::UserDefault::setStorePath("");
        engine::setLogSink({});
        std::error_code ignored;
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
    }

    static std::string assetRoot() {
        return (std::filesystem::path(__FILE__).parent_path().parent_path() / "assets").string() + "/";
    }
    bool ready() const { return !root_.empty() && std::filesystem::is_directory(assetRoot()); }
    // The temporary folder, empty when it could not be made.
    const std::string& root() const { return root_; }

  private:
    std::string root_;
};
