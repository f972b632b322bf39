#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "AppDelegate.h"
#include "board/LevelWorld.h"
#include "board/qam_GameBubble.h"
#include "board/qam_GameBubbleDown.h"
#include "board/qam_MoveLayerUtility.h"
#include "board/qam_atlasMapLayer.h"
#include "board/qam_shiftLayer.h"
#include "data/UiConfig.h"
#include "data/UserData.h"
#include "data/qam_GameBubbleData.h"
#include "data/qam_HCSVFile.h"
#include "data/qam_UpData.h"
#include "data/qam_planeData.h"
#include "data/qam_planeMapData.h"
#include "data/qam_underDataLayer.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "shell/GlobalData.h"
#include "shell/qam_SoundControl.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace {

constexpr int kTallBoard = 961;   // 30 rows of four bubbles: the lowest far below the screen
constexpr int kShortBoard = 962;  // 4 rows: the lowest already above the band
constexpr float kPtm = LevelWorld::kPointsPerMetre;
constexpr float kStep = qam_shiftLayer::kStartSpeed * kPtm;  // points per frame once scrolled in
constexpr int kLowerBound = 610;
constexpr int kUpperBound = 670;

class ScrollingTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileUtils::getInstance().setSearchPaths({BUBBLES_SOURCE_DIR "/tests/game/scrolling/levels",
                                                         BUBBLES_SOURCE_DIR "/assets", BUBBLES_FIXTURES_DIR});
        qam_GameBubbleData::SharedBubbleDate()->initData();
        scene = runScene();
    }

    void TearDown() override {
        EngineTest::TearDown();
        AppDelegate::releaseRunSingletons();
    }

    void makeBoard(int level) {
        UserData::sharedUserData()->currentLevel = level;
        board = qam_atlasMapLayer::create(level, nullptr, LevelWorld::create().release());
        ASSERT_NE(board, nullptr);
        scene->addChild(board);
        scrolling = qam_shiftLayer::create(board);
        ASSERT_NE(scrolling, nullptr);
        board->addChild(scrolling, 2);
        board->setScrolling(scrolling);
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            board->update(kFrameTime);
            director().step(kFrameTime);
        }
    }

    // Frames until the board has scrolled in; how many it took (-1: not within `limit`).
    int framesUntilScrolledIn(int limit) {
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            if (scrolling->isScrolledIn()) return i;
        }
        return -1;
    }

    // Frames until the board stops moving; false when it still moves after `limit`.
    bool settle(int limit) {
        for (int i = 0; i < limit; ++i) {
            frames(1);
            if (!scrolling->getMoving()) return true;
        }
        return false;
    }

    float lowestY() { return scrolling->getMover()->getLowestY(); }
    float anchorY() const { return board->getAnchorBody()->GetPosition().y; }
    qam_GameBubble* at(int row, int col) const { return board->getGrid().bubbles().at(row, col); }

    // Takes the bottom `rows` rows of the tall board off the grid, as a pop would.
    void clearBottomRows(int rows) {
        for (int row = 29; row > 29 - rows; --row) {
            for (int col = 0; col < 4; ++col) {
                at(row, col)->concealBody();
                board->getGrid().bubbles().set(row, col, nullptr);
            }
        }
    }

    engine::Scene* scene = nullptr;
    qam_atlasMapLayer* board = nullptr;
    qam_shiftLayer* scrolling = nullptr;
};

TEST_F(ScrollingTest, KeepsTheLowestBubbleBetween610And670OnA16By9Screen) {
    makeBoard(kShortBoard);
    EXPECT_EQ(scrolling->getLowerBound(), kLowerBound);
    EXPECT_EQ(scrolling->getUpperBound(), kUpperBound);
}

TEST_F(ScrollingTest, LaysOutTheLevelAndScrollsATallBoardInFastWithoutBodies) {
    makeBoard(kTallBoard);
    EXPECT_EQ(board->getBubbleList().size(), 120u);
    EXPECT_FALSE(scrolling->isScrolledIn());
    EXPECT_FLOAT_EQ(scrolling->getSpeed(), 0.3f);
    EXPECT_LT(lowestY(), kLowerBound);
    for (int row = 0; row < 30; ++row) EXPECT_EQ(at(row, 0)->GetBody(), nullptr) << "row " << row;

    const float start = anchorY();
    frames(10);
    EXPECT_NEAR(anchorY() - start, 10 * 0.3f, 1e-3f);
    EXPECT_EQ(board->getWallBody(), nullptr);

    ASSERT_GT(framesUntilScrolledIn(400), 0);
    EXPECT_GE(scrolling->getLowestY(), kLowerBound);
    EXPECT_LT(scrolling->getLowestY(), kLowerBound + 0.3f * kPtm);
    EXPECT_NE(board->getWallBody(), nullptr);
    EXPECT_FLOAT_EQ(scrolling->getSpeed(), qam_shiftLayer::kStartSpeed);
    for (int row = 0; row < 30; ++row) {
        ASSERT_NE(at(row, 3)->GetBody(), nullptr) << "row " << row;
        EXPECT_TRUE(at(row, 3)->getDisplay()->isVisible());
    }
    EXPECT_FALSE(board->getReadyBubblesCreated());

    // Play begins half a second later (the frame that ended the opening counts), not before.
    frames(27);
    EXPECT_FALSE(board->getReadyBubblesCreated());
    frames(3);
    EXPECT_TRUE(board->getReadyBubblesCreated());
    EXPECT_TRUE(board->getAimingAllowed());
    EXPECT_NE(board->getCurrentBubble(), nullptr);

    // Only the bottom thirteen rows keep bodies.
    EXPECT_EQ(at(16, 0)->GetBody(), nullptr);
    EXPECT_TRUE(at(16, 0)->getIsSleep());
    EXPECT_NE(at(17, 0)->GetBody(), nullptr);
    EXPECT_FALSE(at(17, 0)->getIsSleep());
}

TEST_F(ScrollingTest, KeepsTheBottomPiecesOnTheirCellsAndSkipsBadTileEntries) {
    testing_support::LogCapture log;
    makeBoard(kTallBoard);
    // The tile list also holds one entry off the board and one on a cell already taken.
    EXPECT_EQ(log.count("Level_961.json: tile entry 1"), 1);
    EXPECT_EQ(log.count("Level_961.json: tile entry 2"), 1);
    qam_GameBubbleDown* piece = board->getGrid().bottomPieces().at(29, 0);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->getParent(), board);
    EXPECT_EQ(piece->getZOrder(), qam_shiftLayer::kBottomPieceZOrder);
    EXPECT_EQ(piece->getRowIndex(), 29);
    frames(50);
    ASSERT_GT(board->getScrollOffset(), 0);
    const engine::Vec2 cell = board->getPosByRowAndCol(29, 0);
    EXPECT_NEAR(piece->getPositionY(), cell.y, 0.01f);
    EXPECT_NEAR(piece->getPositionX(), cell.x, 0.01f);
}

TEST_F(ScrollingTest, ABoardAlreadyInTheBandEndsItsOpeningOnTheFirstFrame) {
    makeBoard(kShortBoard);
    EXPECT_FLOAT_EQ(scrolling->getSpeed(), qam_shiftLayer::kStartSpeed);
    EXPECT_EQ(framesUntilScrolledIn(1), 1);
    EXPECT_NE(board->getWallBody(), nullptr);
    frames(30);
    EXPECT_TRUE(board->getReadyBubblesCreated());
}

TEST_F(ScrollingTest, MovesDownWhenRowsAreClearedUntilTheLowestBubbleIsBackInTheBand) {
    makeBoard(kTallBoard);
    ASSERT_GT(framesUntilScrolledIn(400), 0);
    frames(40);
    ASSERT_FALSE(scrolling->getMoving());

    clearBottomRows(4);
    EXPECT_GT(lowestY(), kUpperBound);
    ASSERT_TRUE(settle(300));
    // The bubbles hang from springs and swing a little after the stop; the board follows, then rests.
    frames(120);
    EXPECT_FALSE(scrolling->getMoving());
    EXPECT_LE(lowestY(), kUpperBound);
    EXPECT_GT(lowestY(), kLowerBound);
    EXPECT_FALSE(scrolling->getMovingDownPhase());
    const float settled = anchorY();
    frames(60);
    EXPECT_FLOAT_EQ(anchorY(), settled);
}

TEST_F(ScrollingTest, MovesUpWhenTheLowestBubbleSinksBelowTheBand) {
    makeBoard(kTallBoard);
    ASSERT_GT(framesUntilScrolledIn(400), 0);
    frames(40);
    b2Body* anchor = board->getAnchorBody();
    anchor->SetTransform(anchor->GetPosition() - b2Vec2(0, 100 / kPtm), 0);
    frames(1);
    EXPECT_TRUE(scrolling->getMoving());
    ASSERT_TRUE(settle(600));
    EXPECT_GE(scrolling->getLowestY(), kLowerBound);
    EXPECT_LT(scrolling->getLowestY(), kUpperBound);
}

TEST_F(ScrollingTest, NeverMovesTheBoardsTopBelowTheSpaceUnderTheHud) {
    struct HudCase {
        float hud;
        float stopOffset;
    };
    for (const HudCase& c : {HudCase{0, -30}, HudCase{100, -130}}) {
        SCOPED_TRACE(c.hud);
        makeBoard(kShortBoard);
        scrolling->setUpPannelHeight(c.hud);
        ASSERT_TRUE(settle(200));
        frames(60);
        EXPECT_FALSE(scrolling->getMoving());
        EXPECT_LE(board->getScrollOffset(), c.stopOffset);
        EXPECT_GT(board->getScrollOffset(), c.stopOffset - kStep - 0.01f);
        EXPECT_GT(lowestY(), kUpperBound);  // the lowest bubble stays above the band
        board->removeFromParent();
        runFrames(1);
    }
}

TEST_F(ScrollingTest, HoldsStillWhileALightningRowIsBeingRemoved) {
    makeBoard(kTallBoard);
    ASSERT_GT(framesUntilScrolledIn(400), 0);
    frames(40);
    clearBottomRows(4);
    frames(5);
    ASSERT_TRUE(scrolling->getMoving());

    qam_GameBubble* lightning = at(24, 1);
    ASSERT_NE(lightning->GetBody(), nullptr);
    lightning->setIsShanDianRemoving(true);
    const float held = anchorY();
    frames(30);
    EXPECT_FLOAT_EQ(anchorY(), held);

    lightning->setIsShanDianRemoving(false);
    ASSERT_TRUE(settle(300));
    EXPECT_LE(lowestY(), kUpperBound);
}

}  // namespace
