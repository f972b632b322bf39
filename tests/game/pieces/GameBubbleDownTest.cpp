/*
 * Checks the bottom piece of a cell: which table row its key selects, which armature it shows, and
 * how its hit animation gives way to the resting one. The fixture registers one armature from the
 * real assets and loads a two-row table, so a piece can be made with a picture or without one.
 * Table and armature have to be in place before a piece is created, because creation looks up
 * both. The animation tests add the piece to the running scene, so that frames advance it.
 */
#include <gtest/gtest.h>

#include "board/qam_GameBubbleDown.h"
#include "data/qam_HCSVFile.h"
#include "data/qam_underDataLayer.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace {

// Two pieces; the second one's armature is not registered.
constexpr const char* kTable =
    "key,name,armature,c3,c4,c5,armature_file,file_count,c8\n"
    "star,star tile,qam_star,,,,Centro/qam_star/qam_star.ExportJson,0,0\n"
    "moon,moon tile,qam_moon,,,,Centro/qam_moon/qam_moon.ExportJson,0,0\n";

// The row travels in x and the column in y, so placement("star", 4, 3) gives x = 4 and y = 3.
DOWNDATA placement(const std::string& key, int row, int col) {
    DOWNDATA d;
    d.key = key;
    d.x = row;
    d.y = col;
    return d;
}

}  // namespace

class GameBubbleDownTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileUtils::getInstance().setSearchPaths({BUBBLES_SOURCE_DIR "/assets"});
        // The piece's picture comes from this cache, so a failed load stops the set-up here.
        ASSERT_TRUE(
            engine::ArmatureDataCache::getInstance().addArmatureFile("Centro/qam_star/qam_star.ExportJson"));
        qam_underDataLayer::SharedDownDate()->initDataFromString(kTable);
        scene = runScene();
    }
    void TearDown() override {
        // The engine side is torn down first, then the table data the pieces were made from.
        // Destroying the singletons keeps this table out of the next test.
        EngineTest::TearDown();
        qam_underDataLayer::destroyInstance();
        qam_HCSVFile::destroyInstance();
    }
    void frames(int count) { runFrames(count); }

    engine::Scene* scene = nullptr;
};

TEST_F(GameBubbleDownTest, ShowsItsTableArmatureAtRest) {
    qam_GameBubbleDown* piece = qam_GameBubbleDown::create(placement("star", 4, 3));
    ASSERT_NE(piece, nullptr);
    piece->setRowColIndex(4, 3);
    EXPECT_EQ(piece->getRowIndex(), 4);
    EXPECT_EQ(piece->getColIndex(), 3);
    EXPECT_EQ(piece->getData().key, "star");
    engine::Armature* armature = piece->getArmature();
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(piece->getChildByTag(1), armature);
    EXPECT_EQ(armature->getZOrder(), 2);
    EXPECT_EQ(armature->getArmatureName(), "qam_star");
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "qam_star_Static");
}

// The key lookup falls back to the table's last row; that row's armature is not registered here,
// so the piece exists without a picture and its hit does nothing.
TEST_F(GameBubbleDownTest, UnknownKeyTakesTheLastRow) {
    testing_support::LogCapture log;
    qam_GameBubbleDown* piece = qam_GameBubbleDown::create(placement("nope", 0, 0));
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->getData().key, "moon");
    EXPECT_EQ(piece->getArmature(), nullptr);
    // The log names the key that was asked for, while getData() already holds the row used
    // instead.
    EXPECT_EQ(log.count("bottom piece 'nope'"), 1);
    scene->addChild(piece);
    // With no armature there is no animation to start; the call and the two frames after it must
    // simply pass.
    piece->playHit();
    frames(2);
}

TEST_F(GameBubbleDownTest, HitPlaysOnceThenRestsAgain) {
    qam_GameBubbleDown* piece = qam_GameBubbleDown::create(placement("star", 1, 1));
    ASSERT_NE(piece, nullptr);
    scene->addChild(piece);
    engine::ArmatureAnimation* animation = piece->getArmature()->getAnimation();
    piece->playHit();
    EXPECT_EQ(animation->getCurrentMovementID(), "qam_star_Hit");
    // Steps frame by frame until the hit gives way, for at most 600 frames, so that a hit that
    // never ends fails the next check instead of hanging the test.
    for (int i = 0; i < 600 && animation->getCurrentMovementID() == "qam_star_Hit"; ++i) frames(1);
    EXPECT_EQ(animation->getCurrentMovementID(), "qam_star_Static");
    // The listener is gone: the resting loop keeps playing.
    frames(240);
    EXPECT_EQ(animation->getCurrentMovementID(), "qam_star_Static");
    EXPECT_TRUE(animation->isPlaying());
}
