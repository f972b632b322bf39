#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/UiConfig.h"
#include "data/UserData.h"
#include "data/qam_GameBubbleData.h"
#include "data/qam_HCSVFile.h"
#include "data/qam_UpData.h"
#include "data/qam_planeData.h"
#include "data/qam_planeMapData.h"
#include "data/qam_underDataLayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/host/HostAccess.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "shell/GlobalData.h"
#include "shell/MobClickCpp.h"
#include "shell/qam_SoundControl.h"

// A fresh settings store in a temporary folder and assets found first in that folder's "assets/"
// (where a test writes the files it varies), then in the game data fixtures.
class DataFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "bubbles-data-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        std::filesystem::create_directories(root_ + "/assets");
        engine::UserDefault::setStorePath(root_ + "/store.sqlite");
        useAssets(true);
        MobClickCpp::reset();
    }

    void TearDown() override {
        destroyGameSingletons();
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setStorePath("");
        engine::FileUtils::destroyInstance();
        engine::HostAccess::setBackend(nullptr);
        MobClickCpp::reset();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // With the fixtures behind the test's own assets, or the test's own assets only.
    void useAssets(bool withFixtures) {
        std::vector<std::string> paths{root_ + "/assets/"};
        if (withFixtures) paths.push_back(std::string(BUBBLES_FIXTURES_DIR) + "/data/game/");
        engine::FileUtils::getInstance().setSearchPaths(paths);
    }

    void writeAsset(const std::string& name, const std::string& content) {
        const std::filesystem::path path = std::filesystem::path(root_) / "assets" / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    // The end of one run of the application and the start of the next: the singletons go, the
    // stored values stay.
    void restartRun() {
        destroyGameSingletons();
        engine::UserDefault::destroyInstance();
    }

    static void destroyGameSingletons() {
        qam_planeData::destroyInstance();
        qam_UpData::destroyInstance();
        qam_SoundControl::destroyInstance();
        UserData::destroyInstance();
        GlobalData::destroyInstance();
        qam_underDataLayer::destroyInstance();
        qam_GameBubbleData::destroyInstance();
        qam_HCSVFile::destroyInstance();
        qam_planeMapData::destroyInstance();
        UiConfig::destroyInstance();
        engine::AudioEngine::destroyInstance();
    }

    std::string root_;
};
