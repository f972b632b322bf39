#include "CatchZoneFixture.h"

#include "AppDelegate.h"
#include "board/LevelWorld.h"
#include "board/qam_GameBubble.h"
#include "data/UiConfig.h"
#include "data/UserData.h"
#include "data/qam_GameBubbleData.h"
#include "data/qam_HCSVFile.h"
#include "data/qam_UpData.h"
#include "data/qam_planeData.h"
#include "data/qam_planeMapData.h"
#include "engine/armature/ArmatureDataCache.h"
#include "engine/physics/Box2DCompat.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "shell/GlobalData.h"
#include "shell/qam_SoundControl.h"

void CatchZoneTest::SetUp() {
    EngineTest::SetUp();
    engine::FileUtils::getInstance().setSearchPaths({BUBBLES_SOURCE_DIR "/assets"});
    qam_GameBubbleData::SharedBubbleDate()->initData();
    engine::ArmatureDataCache& armatures = engine::ArmatureDataCache::getInstance();
    for (const char* file :
         {"Centro/qam_tube/qam_tube.ExportJson", "Centro/qam_maoqiu_lan/qam_maoqiu_lan.ExportJson",
          "Centro/qam_maoqiu_huang/qam_maoqiu_huang.ExportJson",
          "Centro/qam_maoqiu_hong/qam_maoqiu_hong.ExportJson", "Centro/qam_hong/qam_hong.ExportJson"}) {
        ASSERT_TRUE(armatures.addArmatureFile(file)) << file;
    }
    engine::Scene* scene = runScene();
    UserData::sharedUserData()->currentLevel = 1;
    board = qam_atlasMapLayer::create(1, nullptr, LevelWorld::create().release());
    ASSERT_NE(board, nullptr);
    scene->addChild(board);
    board->setCatchZoneFactory([this](qam_atlasMapLayer* b) -> engine::Node* {
        zone = qam_bottomLayer::create(b);
        return zone;
    });
    board->initDownLayer();
    ASSERT_NE(zone, nullptr);
    zone->setScores(&scores);
}

void CatchZoneTest::TearDown() {
    EngineTest::TearDown();
    AppDelegate::releaseRunSingletons();
}

void CatchZoneTest::frames(int count) {
    for (int i = 0; i < count; ++i) {
        board->update(kFrameTime);
        director().step(kFrameTime);
    }
}

qam_GameBubble* CatchZoneTest::dropBubble(const engine::Vec2& at, float downSpeed) {
    qam_GameBubble* bubble =
        qam_GameBubble::create(qam_GameBubbleData::SharedBubbleDate()->GetBubbleDateByKey("hong"), board);
    if (!bubble) return nullptr;
    bubble->initBody(board->getWorld(), board->getAnchorBody(), RowCol(0, 5), true, 2);
    board->getBubbleContainer()->addChild(bubble, qam_atlasMapLayer::kBoardBubbleZOrder);
    bubble->fallBubble();
    b2Body* body = bubble->GetBody();
    const float ptm = LevelWorld::kPointsPerMetre;
    body->SetTransform(b2Vec2(at.x / ptm, at.y / ptm), 0);
    body->SetLinearVelocity(b2Vec2(0, -downSpeed));
    body->SetAngularVelocity(0);
    return bubble;
}

bool CatchZoneTest::framesUntil(ContactList& list, int limit) {
    for (int i = 0; i < limit && list.empty(); ++i) frames(1);
    return !list.empty();
}

engine::Node* CatchZoneTest::nodeOf(b2Fixture* fixture) {
    return fixture ? engine::userData<engine::Node>(fixture->GetBody()) : nullptr;
}
