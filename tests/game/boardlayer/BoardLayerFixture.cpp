#include "BoardLayerFixture.h"

#include "AppDelegate.h"
#include "board/LevelWorld.h"
#include "data/UiConfig.h"
#include "data/UserData.h"
#include "data/qam_GameBubbleData.h"
#include "data/qam_HCSVFile.h"
#include "data/qam_UpData.h"
#include "data/qam_planeData.h"
#include "data/qam_planeMapData.h"
#include "engine/input/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "shell/GlobalData.h"
#include "shell/qam_SoundControl.h"

void BoardLayerTest::SetUp() {
    EngineTest::SetUp();
    engine::FileUtils::getInstance().setSearchPaths(
        {BUBBLES_FIXTURES_DIR "/boardlayer", BUBBLES_SOURCE_DIR "/assets", BUBBLES_FIXTURES_DIR});
    qam_GameBubbleData::SharedBubbleDate()->initData();
    scene = runScene();
}

void BoardLayerTest::TearDown() {
    EngineTest::TearDown();
    AppDelegate::releaseRunSingletons();
}

qam_atlasMapLayer* BoardLayerTest::makeBoard(int level) {
    UserData::sharedUserData()->currentLevel = level;
    board = qam_atlasMapLayer::create(level, nullptr, LevelWorld::create().release());
    if (!board) return nullptr;
    board->setLevelControl(&control);
    board->setMatchLogic(&logic);
    board->setAimLine(&aim);
    board->setScrolling(&scrolling);
    scene->addChild(board);
    return board;
}

void BoardLayerTest::fillLauncher() {
    board->setBroundBox();
    board->initDownLayer();
    board->ReadyBubbleinit();
    board->setAimingAllowed(true);
    board->setReadyBubblesCreated(true);
}

void BoardLayerTest::frames(int count) {
    for (int i = 0; i < count; ++i) {
        board->update(kFrameTime);
        director().step(kFrameTime);
    }
}

void BoardLayerTest::tap(const engine::Vec2& at, int id) {
    engine::Touch* touch = engine::Touch::create(id, at);
    if (board->ccTouchBegan(touch)) board->ccTouchEnded(touch);
}

engine::Vec2 BoardLayerTest::bodyPoints(const qam_GameBubble* bubble) const {
    const b2Vec2 p = bubble->GetBody()->GetPosition();
    return engine::Vec2(p.x * LevelWorld::kPointsPerMetre, p.y * LevelWorld::kPointsPerMetre);
}

int BoardLayerTest::jointCount(const b2Body* body) {
    int n = 0;
    for (const b2JointEdge* e = body->GetJointList(); e; e = e->next) ++n;
    return n;
}
