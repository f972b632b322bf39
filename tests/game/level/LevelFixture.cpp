/*
 * Builds the world a level controller runs in, drives it and reads back what it did. SetUp loads
 * the tables and starts a scene; makeController then writes the level into the shared data objects
 * and creates the controller over a fake board. After that, frames and taps push time and touches
 * through it, while sounds and HUD lookups report the outcome. The data objects are singletons, so
 * TearDown destroys them to keep one test's level out of the next.
 */
#include "LevelFixture.h"

#include "board/qam_GameBubble.h"
#include "data/UiConfig.h"
#include "data/UserData.h"
#include "data/qam_GameBubbleData.h"
#include "data/qam_HCSVFile.h"
#include "data/qam_planeData.h"
#include "data/qam_underDataLayer.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/Widget.h"
#include "level/LevelScreens.h"
#include "level/qam_BubbleGameScene.h"
#include "level/qam_GameBubbleLayer.h"
#include "shell/GlobalData.h"
#include "shell/qam_SoundControl.h"

FakeLevelBoard::FakeLevelBoard() : node(engine::Layer::create()) {}

engine::Node* FakeLevelBoard::getNode() {
    return node.get();
}

void FakeLevelBoard::addToLauncher(engine::Node* part) {
    node->addChild(part);
}

// A cell without a piece returns false and leaves the output untouched; a null output asks only
// whether the piece exists. Row 2, column 3 gives x = 65 * 3 + 32 = 227 and y = 1200 - 56 * 2 =
// 1088.
bool FakeLevelBoard::bottomPieceAt(int row, int col, engine::Vec2* at) const {
    if (!pieces.count({row, col})) return false;
    if (at) *at = getPosByRowAndCol(row, col);
    return true;
}

void LevelTest::SetUp() {
    EngineTest::SetUp();
    UiConfig::getInstance()->InitUiConfig(UiConfig::kFile);
    qam_GameBubbleData::SharedBubbleDate()->initData();
    qam_underDataLayer::SharedDownDate()->initData();
    qam_SoundControl::sharedSoundControl()->InitSoundParam();
    scene = runScene();
    gameLayer = engine::Node::create();
    scene->addChild(gameLayer, 0, qam_BubbleGameScene::kTag);
}

void LevelTest::TearDown() {
    // The bubbles hold engine references, so they are let go while the engine and the data
    // singletons still exist.
    madeBubbles.clear();
    EngineTest::TearDown();
    LevelScreens::reset();
    GlobalData::destroyInstance();
    qam_planeData::destroyInstance();
    qam_underDataLayer::destroyInstance();
    qam_GameBubbleData::destroyInstance();
    qam_HCSVFile::destroyInstance();
    qam_SoundControl::destroyInstance();
    UiConfig::destroyInstance();
    UserData::destroyInstance();
}

// The goal, the ball number and the star scores are not arguments of the creation call, so they
// must stand in the singletons before it.
qam_GameBubbleLayer* LevelTest::makeController(const Level& level) {
    UserData::sharedUserData()->currentLevel = level.number;
    qam_planeData& data = *qam_planeData::getInstance();
    data.goalType = level.goalType;
    data.goalNumber = level.goalNumber;
    data.goalKey = level.goalKey;
    data.ballNumber = level.balls;
    data.star1 = level.star1;
    data.star2 = level.star2;
    data.star3 = level.star3;
    // The list lives in the singleton, so a second controller in one test would otherwise add its
    // tiles to the first one's.
    data.tileList.clear();
    for (const auto& cell : level.tiles) {
        DOWNDATA tile;
        tile.key = "star";
        tile.x = cell.first;
        tile.y = cell.second;
        data.tileList.push_back(tile);
    }
    auto fake = std::make_unique<FakeLevelBoard>();
    // The plain pointer is taken before the move, which leaves the unique_ptr empty; ownership
    // then passes on with the call.
    board = fake.get();
    controller = qam_GameBubbleLayer::createWithBoard(level.number, nullptr, std::move(fake));
    if (!controller) return nullptr;
    gameLayer->addChild(controller);
    return controller;
}

// Steps the controller by hand before each engine frame. It needs a controller, so makeController
// must have succeeded.
void LevelTest::frames(int count) {
    for (int i = 0; i < count; ++i) {
        controller->update(kFrameTime);
        runFrames(1);
    }
}

qam_GameBubble* LevelTest::bubble(const std::string& key, int row, int col, int levelI) {
    BUBBLE_DATA type = qam_GameBubbleData::SharedBubbleDate()->GetBubbleDateByKey(key);
    // Set on a local copy before creation, so the bubble is made with this value and the table
    // entry keeps its own.
    type.levelI = levelI;
    qam_GameBubble* made = qam_GameBubble::create(type, &bubbleBoard);
    if (!made) return nullptr;
    made->setRowIndex(row);
    made->setColumnIndex(col);
    // This reference keeps the bubble alive until TearDown; callers get a plain pointer and must
    // not release it.
    madeBubbles.emplace_back(made);
    return made;
}

std::vector<std::string> LevelTest::sounds() const {
    std::vector<std::string> names;
    for (const auto& play : engine::RecordingAudioBackend::installed()->effects()) {
        std::string name = play.path;
        // The folder goes first, so that a dot in it cannot cut the name: "fx.v2/pop" gives "pop",
        // where cutting at the dot first would leave "fx".
        const auto slash = name.rfind('/');
        if (slash != std::string::npos) name = name.substr(slash + 1);
        const auto dot = name.rfind('.');
        if (dot != std::string::npos) name = name.substr(0, dot);
        names.push_back(name);
    }
    return names;
}

int LevelTest::played(const std::string& name) const {
    int count = 0;
    for (const std::string& sound : sounds()) count += sound == name;
    return count;
}

// Both calls use touch id 0, which makes them one finger.
void LevelTest::tap(engine::Vec2 at) {
    engine::TouchDispatcher& touches = director().getTouchDispatcher();
    touches.handleTouchBegan(0, at);
    runFrames(1);
    touches.handleTouchEnded(0, at);
    runFrames(1);
}

engine::Vec2 LevelTest::centreOf(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

engine::Widget* LevelTest::hud(const std::string& name) const {
    return controller ? controller->getUiLayer()->getWidgetByName(name) : nullptr;
}

// A failed assertion leaves only this function; the calling test runs on.
void LevelTest::tapHud(const std::string& name) {
    engine::Widget* widget = hud(name);
    ASSERT_NE(widget, nullptr) << name;
    tap(centreOf(widget));
}
