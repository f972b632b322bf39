/*
 * Builds the scene shared by the catch-zone tests and supplies their helpers. SetUp loads the
 * armatures, makes the board, and lets the board create the zone through a factory that also keeps
 * the pointer for the tests. The helpers drop a bubble, wait for a contact and find the node
 * behind a fixture.
 */
#include "CatchZoneFixture.h"

#include "board/LevelWorld.h"
#include "board/qam_GameBubble.h"
#include "data/qam_GameBubbleData.h"
#include "engine/armature/ArmatureDataCache.h"
#include "engine/physics/Box2DCompat.h"

void CatchZoneTest::SetUp() {
    BoardTest::SetUp();
    engine::ArmatureDataCache& armatures = engine::ArmatureDataCache::getInstance();
    for (const char* file :
         {"Centro/qam_tube/qam_tube.ExportJson", "Centro/qam_maoqiu_lan/qam_maoqiu_lan.ExportJson",
          "Centro/qam_maoqiu_huang/qam_maoqiu_huang.ExportJson",
          "Centro/qam_maoqiu_hong/qam_maoqiu_hong.ExportJson", "Centro/qam_hong/qam_hong.ExportJson"}) {
        ASSERT_TRUE(armatures.addArmatureFile(file)) << file;
    }
    ASSERT_NE(makeBoard(1), nullptr);
    // The factory must be set before initDownLayer, whose call is expected to run it and so fill
    // in zone.
    board->setCatchZoneFactory([this](BoardState& shared) -> BoardCatchZone* {
        zone = qam_bottomLayer::create(shared);
        return zone;
    });
    board->initDownLayer();
    ASSERT_NE(zone, nullptr);
    zone->setScores(&scores);
}

qam_GameBubble* CatchZoneTest::dropBubble(const engine::Vec2& at, float downSpeed) {
    qam_GameBubble* bubble =
        qam_GameBubble::create(qam_GameBubbleData::SharedBubbleDate()->GetBubbleDateByKey("hong"), board);
    if (!bubble) return nullptr;
    bubble->initBody(state().getWorld(), state().anchor, RowCol(0, 5), true, 2);
    state().container->addChild(bubble, qam_atlasMapLayer::kBoardBubbleZOrder);
    bubble->fallBubble();
    b2Body* body = bubble->GetBody();
    // Box2D works in metres, so board points are divided by the scale. Position and speeds are set
    // after fallBubble, so they replace whatever motion it gave the body.
    const float ptm = LevelWorld::kPointsPerMetre;
    body->SetTransform(b2Vec2(at.x / ptm, at.y / ptm), 0);
    body->SetLinearVelocity(b2Vec2(0, -downSpeed));
    body->SetAngularVelocity(0);
    return bubble;
}

bool CatchZoneTest::framesUntil(ContactList& list, int limit) {
    // The queue is tested before each frame, so one that already has an entry returns true without
    // running any.
    for (int i = 0; i < limit && list.empty(); ++i) frames(1);
    return !list.empty();
}

engine::Node* CatchZoneTest::nodeOf(b2Fixture* fixture) {
    return fixture ? engine::userData<engine::Node>(fixture->GetBody()) : nullptr;
}
