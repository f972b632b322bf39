#include <gtest/gtest.h>

#include <memory>

#include "AppDelegate.h"
#include "LevelPlayer.h"
#include "board/qam_GameBubble.h"
#include "board/qam_atlasMapLayer.h"
#include "data/UserData.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "level/AtlasMapLevelBoard.h"
#include "level/qam_BubbleGameScene.h"
#include "level/qam_GameBubbleLayer.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace {

constexpr int kTurnFrames = 60 * 10;
constexpr int kEndFrames = 60 * 20;
// The striped board of six rows with a tile goal of 2: one tile lies under the corner bubble; the
// other entries are its duplicate, one far below the board and one past the end of an odd row.
constexpr int kTileLevelWithRejectedEntries = 991;
// The same board with "BallNumber": 0.
constexpr int kLevelWithoutShots = 992;

// Levels whose files are wrong in ways the reader cannot refuse, played through the real game
// scene: each must still be played to a sound end.
class FaultyLevelTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileUtils::getInstance().setSearchPaths(
            {BUBBLES_FIXTURES_DIR "/scenario", BUBBLES_SOURCE_DIR "/assets"});
    }
    void TearDown() override {
        player.reset();
        EngineTest::TearDown();
        AppDelegate::releaseRunSingletons();
    }

    void start(int level) {
        UserData::sharedUserData()->currentLevel = level;
        srand48(1);
        engine::Scene* scene = runScene(qam_BubbleGameScene::scene());
        auto* game = dynamic_cast<qam_BubbleGameScene*>(scene->getChildByTag(qam_BubbleGameScene::kTag));
        ASSERT_NE(game, nullptr);
        controller = dynamic_cast<qam_GameBubbleLayer*>(game->getLevelController());
        ASSERT_NE(controller, nullptr);
        auto* board = dynamic_cast<AtlasMapLevelBoard*>(controller->getBoard());
        ASSERT_NE(board, nullptr);
        map = board->getAtlasMapLayer();
        player = std::make_unique<LevelPlayer>(controller, map, [this] { runFrames(1); });
    }

    // One aimed shot; false when no turn came or the shot did not leave.
    bool shootOnce() {
        if (player->waitForTurn(kTurnFrames) != LevelPlayer::Turn::Ready) return false;
        const qam_GameBubble* target = player->pickTarget();
        return target && player->shootAt(*target);
    }

    // Runs frames until the level's end shows its dialog.
    bool waitForEnd() {
        for (int frame = 0; frame < kEndFrames && !controller->hasEndDialog(); ++frame) runFrames(1);
        return controller->hasEndDialog();
    }

    qam_GameBubbleLayer* controller = nullptr;
    qam_atlasMapLayer* map = nullptr;
    std::unique_ptr<LevelPlayer> player;
};

// Tile entries the board refused are no tiles: they never count as freed, so a shot that frees no
// tile leaves the goal where it was.
TEST_F(FaultyLevelTest, TileEntriesTheBoardRefusedAreNotCountedByTheGoal) {
    testing_support::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(start(kTileLevelWithRejectedEntries));
    EXPECT_EQ(log.count("tile entry"), 3);
    ASSERT_TRUE(shootOnce());
    ASSERT_EQ(player->waitForTurn(kTurnFrames), LevelPlayer::Turn::Ready)
        << "after one shot the level shows " << controller->getGoalCount() << ":"
        << controller->getGoalTarget() << (controller->isCompleting() ? " and is completing" : "");
    EXPECT_LE(controller->getGoalCount(), 1);
    EXPECT_FALSE(controller->isCompleting());
}

// A level file without shots still gives the player one, and the level ends lost once it is spent.
TEST_F(FaultyLevelTest, ALevelWithoutShotsIsPlayedWithOneAndEndsLost) {
    testing_support::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(start(kLevelWithoutShots));
    EXPECT_EQ(controller->getLaveBubbleNum(), 1);
    EXPECT_EQ(log.count("Level_992.json: \"BallNumber\" is 0"), 1);
    ASSERT_TRUE(shootOnce());
    EXPECT_EQ(player->waitForTurn(kTurnFrames), LevelPlayer::Turn::Over);
    EXPECT_EQ(controller->getLaveBubbleNum(), 0);
    ASSERT_TRUE(waitForEnd()) << "the shot was spent but the level never ended";
    EXPECT_FALSE(controller->isGameWin());
}

}  // namespace
