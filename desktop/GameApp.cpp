#include "GameApp.h"

#include "AppDelegate.h"

GameApp::GameApp() : delegate_(std::make_unique<AppDelegate>()) {}

GameApp::~GameApp() = default;

bool GameApp::launch() {
    return delegate_->applicationDidFinishLaunching();
}

void GameApp::enterBackground() {
    delegate_->applicationDidEnterBackground();
}

void GameApp::enterForeground() {
    delegate_->applicationWillEnterForeground();
}
