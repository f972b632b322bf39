/*
 * Drives the board's vertical scrolling frame by frame: the fast opening, the band in which the
 * lowest bubble is kept, and the sleeping of rows high above it. makeBoard() lays out a tall or a
 * short test level and attaches a qam_shiftLayer to it, whose mover measures the lowest bubble.
 * Tests then clear rows, place bubbles or shift the anchor, run frames, and look at where the
 * board comes to rest. One test compares the mover with a plain search over every cell, and the
 * last one records a frame's draws to check what lies in front of the launcher.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <string>

#include "AppDelegate.h"
#include "board/LevelWorld.h"
#include "board/qam_GameBubble.h"
#include "board/qam_GameBubbleDown.h"
#include "board/qam_MoveLayerUtility.h"
#include "board/qam_atlasMapLayer.h"
#include "board/qam_shiftLayer.h"
#include "data/LevelRecords.h"
#include "data/UiConfig.h"
#include "data/UserData.h"
#include "data/qam_GameBubbleData.h"
#include "data/qam_HCSVFile.h"
#include "data/qam_UpData.h"
#include "data/qam_planeData.h"
#include "data/qam_planeMapData.h"
#include "data/qam_underDataLayer.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "level/LevelAssets.h"
#include "shell/GlobalData.h"
#include "shell/qam_SoundControl.h"
#include "support/BoardFixture.h"
#include "support/LogCapture.h"

namespace {

constexpr int kTallBoard = 961;   // 30 rows of four bubbles: the lowest far below the screen
constexpr int kShortBoard = 962;  // 4 rows: the lowest already above the band
constexpr float kPtm = LevelWorld::kPointsPerMetre;
// Speeds are in metres per frame, so they are multiplied by the points per metre to compare them
// with screen positions.
constexpr float kStep = qam_shiftLayer::kStartSpeed * kPtm;  // points per frame once scrolled in
constexpr int kLowerBound = 610;
constexpr int kUpperBound = 670;

// Holds the scrolling node of the current board. Tests call makeBoard() first, since the helpers
// use that node unchecked.
class ScrollingTest : public BoardTest {
  protected:
    std::vector<std::string> levelFolders() const override {
        return {BUBBLES_SOURCE_DIR "/tests/game/scrolling/levels"};
    }

    void makeBoard(int level) {
        ASSERT_NE(BoardTest::makeBoard(level), nullptr);
        scrolling = qam_shiftLayer::create(state(), *board);
        ASSERT_NE(scrolling, nullptr);
        // The node is added to the board so that it lives and runs with it, and is also announced
        // through setScrolling() so that the board can work with it.
        board->addChild(scrolling, 2);
        board->setScrolling(scrolling);
    }

    // Frames until the board has scrolled in; how many it took (-1: not within `limit`).
    int framesUntilScrolledIn(int limit) {
        for (int i = 1; i <= limit; ++i) {
            frames(1);
            // Asked after each frame, so a board that arrives on the very first frame gives 1, not
            // 0.
            if (scrolling->isScrolledIn()) return i;
        }
        return -1;
    }

    // Frames until the board stops moving; false when it still moves after `limit`.
    bool settle(int limit) {
        for (int i = 0; i < limit; ++i) {
            frames(1);
            // At least one frame always runs before the question, which gives the board a chance
            // to start moving after a change.
            if (!scrolling->getMoving()) return true;
        }
        return false;
    }

    float lowestY() { return scrolling->getMover()->getLowestY(); }
    float anchorY() const { return state().anchor->GetPosition().y; }

    // Takes the bottom `rows` rows of the tall board off the grid, as a pop would.
    void clearBottomRows(int rows) {
        // Counts up from row 29, the last of the tall board: four rows means 29 to 26. Meant for
        // boards whose bottom rows are still full, because each cell is used without a null check.
        for (int row = 29; row > 29 - rows; --row) {
            for (int col = 0; col < 4; ++col) {
                // The body goes first; once the cell is emptied, at() no longer finds the bubble.
                at(row, col)->concealBody();
                state().grid.bubbles().set(row, col, nullptr);
            }
        }
    }

    // A new bubble fixed into a cell with its body, as a landing shot is.
    qam_GameBubble* placeBubble(int row, int col, const std::string& key) {
        return place(key, row, col, 0, 1);
    }

    struct Lowest {
        float y;
        int row;
    };
    // The lowest bubble measured cell by cell over the whole board, wide outlines included.
    Lowest lowestOverEveryCell() const {
        const BoardGrid& grid = state().grid;
        // An empty board keeps this start value and row -1.
        Lowest lowest{qam_MoveLayerUtility::kNoBubbleY, -1};
        for (int row = 0; row < kBoardRows; ++row) {
            for (int col = 0; col < columnsInRow(row); ++col) {
                const qam_GameBubble* bubble = grid.bubbles().at(row, col);
                if (!bubble || !bubble->getDisplay()) continue;
                const float y = bubble->getDisplay()->getPositionY() + grid.getScrollOffset();
                // On equal heights the bubble found first stays, that is, the one in the upper
                // row.
                if (y >= lowest.y) continue;
                lowest = {y, row};
                // Only bubbles with armature files or of kind 6 go on to look at their neighbours;
                // for the others their own height is enough.
                if (bubble->getType().armatureFileCount <= 0 && bubble->getKindCode() != 6) continue;
                RowCol around[6];
                const int count = neighboursOf(row, col, around);
                for (int i = 0; i < count; ++i) {
                    // Occupied neighbour cells count with their grid position rather than their
                    // display's, and can take over both the height and the row.
                    if (grid.bubbles().isEmpty(around[i].row, around[i].col)) continue;
                    const float aroundY = grid.getPosByRowAndCol(around[i].row, around[i].col).y;
                    if (aroundY < lowest.y) lowest = {aroundY, around[i].row};
                }
            }
        }
        return lowest;
    }

    // The mover measures what a look at every cell would find, and every bubble more than twelve
    // rows above the lowest row sleeps without a body while the others are awake with one.
    void expectMeasuredAndBandKept() {
        qam_MoveLayerUtility* mover = scrolling->getMover();
        const Lowest expected = lowestOverEveryCell();
        EXPECT_EQ(mover->getLowestY(), expected.y);
        // With no bubble on the board there is no row to compare.
        if (expected.row >= 0) {
            EXPECT_EQ(mover->getLowestRow(), expected.row);
        }
        // Before the board has arrived there is no band yet, so just the measurement is checked.
        if (!scrolling->isScrolledIn()) return;
        // Applies the band to the grid as it stands now, so the check doesn't depend on when the
        // last update ran.
        mover->showVisibleBubble();
        int wrong = 0;
        for (int row = 0; row < kBoardRows; ++row) {
            for (int col = 0; col < columnsInRow(row); ++col) {
                const qam_GameBubble* bubble = at(row, col);
                if (!bubble) continue;
                // With the lowest row at 29 and twelve awake rows above it, rows 0 to 16 sleep and
                // rows 17 to 29 are awake.
                const bool asleep = row < mover->getLowestRow() - qam_MoveLayerUtility::kAwakeRows;
                // A sleeper must be marked asleep and not be both shown and with a body; an awake
                // bubble must be unmarked and have at least one of the two.
                const bool kept = asleep
                                      ? bubble->getIsSleep() && !(bubble->getIsShow() && bubble->GetBody())
                                      : !bubble->getIsSleep() && (bubble->getIsShow() || bubble->GetBody());
                if (!kept)
                    ADD_FAILURE() << "row " << row << " column " << col
                                  << (asleep ? " should sleep" : " should wake");
                // Each wrong cell is reported with its place above; the total goes into one last
                // check.
                wrong += kept ? 0 : 1;
            }
        }
        EXPECT_EQ(wrong, 0);
    }

    void framesChecked(int count) {
        for (int i = 0; i < count; ++i) {
            frames(1);
            expectMeasuredAndBandKept();
        }
    }

    qam_shiftLayer* scrolling = nullptr;
};

TEST_F(ScrollingTest, KeepsTheLowestBubbleBetween610And670OnA16By9Screen) {
    makeBoard(kShortBoard);
    EXPECT_EQ(scrolling->getLowerBound(), kLowerBound);
    EXPECT_EQ(scrolling->getUpperBound(), kUpperBound);
}

TEST_F(ScrollingTest, LaysOutTheLevelAndScrollsATallBoardInFastWithoutBodies) {
    makeBoard(kTallBoard);
    // 30 rows of four bubbles each.
    EXPECT_EQ(state().bubbleList.size(), 120u);
    EXPECT_FALSE(scrolling->isScrolledIn());
    EXPECT_FLOAT_EQ(scrolling->getSpeed(), 0.3f);
    EXPECT_LT(lowestY(), kLowerBound);
    for (int row = 0; row < 30; ++row) EXPECT_EQ(at(row, 0)->GetBody(), nullptr) << "row " << row;

    const float start = anchorY();
    frames(10);
    // Speed is per frame, so ten frames at 0.3 move the anchor by 3 metres.
    EXPECT_NEAR(anchorY() - start, 10 * 0.3f, 1e-3f);
    // The walls don't exist during the opening; they appear once the board has arrived.
    EXPECT_EQ(state().walls, nullptr);

    ASSERT_GT(framesUntilScrolledIn(400), 0);
    EXPECT_GE(scrolling->getLowestY(), kLowerBound);
    // The board stops on the first frame at or past the bound, so it can overshoot by less than
    // one fast step.
    EXPECT_LT(scrolling->getLowestY(), kLowerBound + 0.3f * kPtm);
    EXPECT_NE(state().walls, nullptr);
    EXPECT_FLOAT_EQ(scrolling->getSpeed(), qam_shiftLayer::kStartSpeed);
    for (int row = 0; row < 30; ++row) {
        ASSERT_NE(at(row, 3)->GetBody(), nullptr) << "row " << row;
        EXPECT_TRUE(at(row, 3)->getDisplay()->isVisible());
    }
    EXPECT_FALSE(board->getReadyBubblesCreated());

    // Play begins half a second later (the frame that ended the opening counts), not before.
    frames(27);
    // Half a second is 30 frames. The arrival frame and these 27 make 28, still too few; three
    // more make 31.
    EXPECT_FALSE(board->getReadyBubblesCreated());
    frames(3);
    EXPECT_TRUE(board->getReadyBubblesCreated());
    EXPECT_TRUE(board->getAimingAllowed());
    EXPECT_NE(board->getCurrentBubble(), nullptr);

    // Only the bottom thirteen rows keep bodies.
    EXPECT_EQ(at(16, 0)->GetBody(), nullptr);
    // 29 - 12 = 17 is the first awake row, so row 16 is the nearest sleeper.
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
    qam_GameBubbleDown* piece = state().grid.bottomPieces().at(29, 0);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->getParent(), board);
    EXPECT_EQ(piece->getZOrder(), qam_shiftLayer::kBottomPieceZOrder);
    EXPECT_EQ(piece->getRowIndex(), 29);
    frames(50);
    // Makes sure that the board has really moved, or the comparison below would hold for a piece
    // that never followed it.
    ASSERT_GT(state().grid.getScrollOffset(), 0);
    const engine::Vec2 cell = board->getPosByRowAndCol(29, 0);
    EXPECT_NEAR(piece->getPositionY(), cell.y, 0.01f);
    EXPECT_NEAR(piece->getPositionX(), cell.x, 0.01f);
}

TEST_F(ScrollingTest, ABoardAlreadyInTheBandEndsItsOpeningOnTheFirstFrame) {
    makeBoard(kShortBoard);
    // The lowest bubble is already high enough, so the fast opening speed is never set.
    EXPECT_FLOAT_EQ(scrolling->getSpeed(), qam_shiftLayer::kStartSpeed);
    EXPECT_EQ(framesUntilScrolledIn(1), 1);
    EXPECT_NE(state().walls, nullptr);
    frames(30);
    EXPECT_TRUE(board->getReadyBubblesCreated());
}

TEST_F(ScrollingTest, MovesDownWhenRowsAreClearedUntilTheLowestBubbleIsBackInTheBand) {
    makeBoard(kTallBoard);
    ASSERT_GT(framesUntilScrolledIn(400), 0);
    frames(40);
    ASSERT_FALSE(scrolling->getMoving());

    clearBottomRows(4);
    // Four rows fewer leave the lowest bubble above 670, which is what sends the board down.
    EXPECT_GT(lowestY(), kUpperBound);
    ASSERT_TRUE(settle(300));
    // The bubbles hang from springs and swing a little after the stop; the board follows, then rests.
    frames(120);
    EXPECT_FALSE(scrolling->getMoving());
    EXPECT_LE(lowestY(), kUpperBound);
    EXPECT_GT(lowestY(), kLowerBound);
    EXPECT_FALSE(scrolling->getMovingDownPhase());
    // A second look a second later catches a board that keeps creeping or swings between up and
    // down.
    const float settled = anchorY();
    frames(60);
    EXPECT_FLOAT_EQ(anchorY(), settled);
}

TEST_F(ScrollingTest, MovesUpWhenTheLowestBubbleSinksBelowTheBand) {
    makeBoard(kTallBoard);
    ASSERT_GT(framesUntilScrolledIn(400), 0);
    frames(40);
    b2Body* anchor = state().anchor;
    // The band is 60 points high, so a shift of 100 takes the lowest bubble below it wherever in
    // the band it stood.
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
    // The offset at which the top must stop is -30 less the HUD's height, so a HUD of 100 gives
    // -130.
    for (const HudCase& c : {HudCase{0, -30}, HudCase{100, -130}}) {
        SCOPED_TRACE(c.hud);
        makeBoard(kShortBoard);
        scrolling->setUpPannelHeight(c.hud);
        ASSERT_TRUE(settle(200));
        frames(60);
        EXPECT_FALSE(scrolling->getMoving());
        EXPECT_LE(state().grid.getScrollOffset(), c.stopOffset);
        // The stop comes on the first frame at or past the offset, so it may be passed by up to
        // one step, with 0.01 for rounding.
        EXPECT_GT(state().grid.getScrollOffset(), c.stopOffset - kStep - 0.01f);
        EXPECT_GT(lowestY(), kUpperBound);  // the lowest bubble stays above the band
        // The old board has to leave the scene before the next case builds its own.
        board->removeFromParent();
        runFrames(1);
    }
}

TEST_F(ScrollingTest, HoldsStillWhileALightningRowIsBeingRemoved) {
    makeBoard(kTallBoard);
    ASSERT_GT(framesUntilScrolledIn(400), 0);
    frames(40);
    clearBottomRows(4);
    // The board must be on its way already, or the standstill below would prove nothing.
    frames(5);
    ASSERT_TRUE(scrolling->getMoving());

    // Rows 26 to 29 are gone, so row 24 is next to the lowest and still awake with its body.
    qam_GameBubble* lightning = at(24, 1);
    ASSERT_NE(lightning->GetBody(), nullptr);
    lightning->setIsShanDianRemoving(true);
    const float held = anchorY();
    frames(30);
    EXPECT_FLOAT_EQ(anchorY(), held);

    lightning->setIsShanDianRemoving(false);
    // Clearing the flag is enough for the interrupted move to go on.
    ASSERT_TRUE(settle(300));
    EXPECT_LE(lowestY(), kUpperBound);
}

TEST_F(ScrollingTest, MeasuresAndKeepsTheBandAsALookAtEveryCellWouldWhateverTheGridDoes) {
    makeBoard(kTallBoard);
    expectMeasuredAndBandKept();
    // The opening is checked frame by frame too, while the board is still moving fast.
    for (int i = 0; i < 400 && !scrolling->isScrolledIn(); ++i) framesChecked(1);
    ASSERT_TRUE(scrolling->isScrolledIn());
    framesChecked(40);

    {
        SCOPED_TRACE("a bubble fixed high up, among the sleeping rows");
        // The new bubble comes with a body into a row that should sleep; one frame must be enough
        // to take the body away.
        qam_GameBubble* high = placeBubble(2, 6, "hong");
        ASSERT_NE(high, nullptr);
        ASSERT_NE(high->GetBody(), nullptr);
        framesChecked(1);
        EXPECT_EQ(high->GetBody(), nullptr);
        EXPECT_TRUE(high->getIsSleep());
    }
    {
        SCOPED_TRACE("a gem below the lowest row: the band follows it down");
        ASSERT_NE(placeBubble(30, 1, "baoshi"), nullptr);
        framesChecked(1);
        EXPECT_EQ(scrolling->getMover()->getLowestRow(), 30);
        // With row 30 the lowest, the first awake row is 30 - 12 = 18, so row 17 falls asleep.
        EXPECT_EQ(at(17, 0)->GetBody(), nullptr);
        framesChecked(120);
    }
    {
        SCOPED_TRACE("the bottom rows cleared: the band follows them up");
        at(30, 1)->concealBody();
        state().grid.bubbles().set(30, 1, nullptr);
        clearBottomRows(5);
        framesChecked(1);
        // Rows 25 to 30 are now empty, so row 24 is the lowest and the band begins at 24 - 12 =
        // 12: row 12 must wake.
        EXPECT_NE(at(12, 0)->GetBody(), nullptr);
        EXPECT_FALSE(at(12, 0)->getIsSleep());
        framesChecked(240);
    }
    {
        SCOPED_TRACE("the board emptied");
        state().grid.bubbles().clear();
        EXPECT_EQ(scrolling->getMover()->getLowestY(), qam_MoveLayerUtility::kNoBubbleY);
    }
}

// The order in which a frame draws the launcher, a part of it and the board's bubbles.
struct DrawOrder {
    // -1 means that it was not drawn in that frame.
    int launcher = -1, part = -1;  // index of their draw
    int firstBubble = -1, lastBubble = -1;
};

// Visits the scene with a renderer that notes each draw, then sorts the draws by their texture. A
// higher index was drawn later and so lies in front.
DrawOrder drawOrder(engine::Scene* scene, const engine::Texture2D* partPicture) {
    RecordingRenderer renderer;
    scene->visit(renderer, engine::AffineTransform::identity());
    DrawOrder order;
    for (int i = 0; i < static_cast<int>(renderer.draws.size()); ++i) {
        const engine::Texture2D* texture = renderer.draws[i].texture;
        // The conditional yields a temporary string, which this reference keeps alive for the
        // loop's body; draws without a texture get an empty name.
        const std::string& source = texture ? texture->getSource() : std::string();
        // Asked first, so that the part is recognised by its texture alone, whatever its path
        // contains. partPicture must not be null, or draws without a texture would match it.
        if (texture == partPicture) {
            order.part = i;
        } else if (source.find(qam_atlasMapLayer::kLauncherPicture) != std::string::npos) {
            order.launcher = i;
        } else if (source.find("/Centro/") != std::string::npos) {
            if (order.firstBubble < 0) order.firstBubble = i;
            order.lastBubble = i;
        }
    }
    return order;
}

TEST_F(ScrollingTest, WhileTheBoardScrollsInOverTheLauncherTheLauncherAndItsPartsStayInFront) {
    // The bubbles are recognised by the path of their pictures, so these have to be loaded before
    // the board is made.
    LevelAssets::preload();  // the bubbles' pictures
    makeBoard(kTallBoard);
    // Standing in for the shots label, which the level controller adds.
    engine::Sprite* part = engine::Sprite::create("qam_box2d/3-01.png");
    ASSERT_NE(part, nullptr);
    board->addToLauncher(part);
    const engine::Rect launcher = board->getLauncher()->getBoundingBox();
    // True as soon as the origin of one bubble's display lies inside the launcher's box.
    auto overLauncher = [&] {
        for (const auto& bubble : state().bubbleList) {
            engine::Node* display = bubble->getDisplay();
            if (display && launcher.containsPoint(display->convertToWorldSpace({0, 0}))) return true;
        }
        return false;
    };
    int frame = 0;
    while (frame < 600 && !overLauncher()) {
        frames(1);
        ++frame;
    }
    ASSERT_TRUE(overLauncher()) << "no bubble ever scrolled over the launcher";
    // The front position is for the opening, so the frame examined has to fall before the arrival.
    ASSERT_FALSE(scrolling->isScrolledIn());
    DrawOrder order = drawOrder(scene, part->getTexture());
    ASSERT_GE(order.launcher, 0);
    ASSERT_GE(order.lastBubble, 0);
    // Later than the last bubble means in front of all of them.
    EXPECT_GT(order.launcher, order.lastBubble) << "a bubble is drawn over the launcher";
    EXPECT_GT(order.part, order.launcher);

    // Once the board has arrived the launcher lies behind the bubbles again, so that falling ones
    // drop in front of it; its parts stay in front of it.
    ASSERT_GT(framesUntilScrolledIn(3000), 0);
    order = drawOrder(scene, part->getTexture());
    // Now the launcher must come before even the first bubble drawn, so that none lies behind it.
    EXPECT_LT(order.launcher, order.firstBubble);
    EXPECT_GT(order.part, order.launcher);
}

}  // namespace
