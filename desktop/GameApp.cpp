/*
 * Starts the game through its delegate and, when a level is asked for, puts that level's scene in
 * place of the first one.
 */
#include "GameApp.h"

#include <algorithm>

#include "AppDelegate.h"
#include "data/UserData.h"
#include "data/qam_planeData.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "level/qam_BubbleGameScene.h"

GameApp::GameApp(int level) : delegate_(std::make_unique<AppDelegate>()), level_(level) {}

// Defined here, where AppDelegate is a complete type, which unique_ptr needs to delete it.
GameApp::~GameApp() = default;

int GameApp::levelFileCount() {
    const engine::FileUtils& files = engine::FileUtils::getInstance();
    int count = 0;
    while (files.isFileExist(qam_planeData::levelFileName(count + 1))) ++count;
    return count;
}

bool GameApp::launch() {
    if (!delegate_->applicationDidFinishLaunching()) return false;
    if (level_ == kNextLevel) {
        // Level 40 unlocked with 30 files gives 30. Without files the upper bound is still 1,
        // since clamp needs a low bound no higher than the high one.
        level_ = std::clamp(UserData::sharedUserData()->GetUnlockLevel(), 1, std::max(1, levelFileCount()));
    }
    if (level_ > 0) {
        // As the level map does when a level is tapped: it becomes the current level.
        UserData::sharedUserData()->currentLevel = level_;
        engine::Director::getInstance().replaceScene(qam_BubbleGameScene::scene());
    }
    return true;
}

void GameApp::enterBackground() {
    delegate_->applicationDidEnterBackground();
}

void GameApp::enterForeground() {
    delegate_->applicationWillEnterForeground();
}
