#include <gtest/gtest.h>

#include <vector>

#include "AppDelegate.h"
#include "board/LevelWorld.h"
#include "board/qam_GameBubble.h"
#include "board/qam_atlasMapLayer.h"
#include "board/qam_shootLineContainer.h"
#include "data/UiConfig.h"
#include "data/UserData.h"
#include "data/qam_GameBubbleData.h"
#include "data/qam_HCSVFile.h"
#include "data/qam_UpData.h"
#include "data/qam_planeData.h"
#include "data/qam_planeMapData.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "shell/GlobalData.h"
#include "shell/qam_SoundControl.h"
#include "support/BoardFixture.h"
#include "support/LogCapture.h"

namespace {

constexpr int kOpenTop = 902;       // three bubbles in the top row, far from the launcher's column
constexpr int kBubbleAbove = 951;   // one bubble ten rows down, straight above the launcher
constexpr int kBubbleBeside = 952;  // one bubble level with the launcher

// A board layer of a small level with its launcher filled and an aim line of its own; the board
// scroll offset stays 0, so cells sit where the level file puts them.
class AimLineTest : public BoardTest {
  protected:
    std::vector<std::string> levelFolders() const override {
        return {BUBBLES_SOURCE_DIR "/tests/game/aimline/levels", BUBBLES_FIXTURES_DIR "/boardlayer"};
    }

    void makeBoard(int level) {
        ASSERT_NE(BoardTest::makeBoard(level), nullptr);
        line = qam_shootLineContainer::create();
        ASSERT_NE(line, nullptr);
        line->SetMapLayer(state(), *board);
        board->addChild(line);
        board->setAimLine(line);
        state().placeLevelBubbles();
        board->setBroundBox();
        board->ReadyBubbleinit();
        board->setAimingAllowed(true);
        board->setReadyBubblesCreated(true);
    }

    // Aims from the ready bubble in `direction` and draws one frame.
    void aim(const engine::Vec2& direction) {
        line->setCuePoint(board->getReadyPos(1) + direction);
        line->setDrawing(true);
        line->upLine();
    }

    std::vector<int> shownDots() const {
        std::vector<int> shown;
        for (std::size_t i = 0; i < line->getDots().size(); ++i) {
            if (line->getDots()[i]->isVisible()) shown.push_back(static_cast<int>(i));
        }
        return shown;
    }

    static std::vector<int> range(int first, int last) {
        std::vector<int> out;
        for (int i = first; i <= last; ++i) out.push_back(i);
        return out;
    }

    int childrenOfBoard() const { return static_cast<int>(board->getChildren().size()); }

    qam_shootLineContainer* line = nullptr;
};

struct AimCase {
    const char* name;
    int level;
    engine::Vec2 direction;
    bool fireball;
    float hudHeight;
    std::vector<int> shown;
};

// The ready bubble sits at (365, 344); the top of a 1280-high screen less the 35-point margin is
// 1245. At 45 degrees a dot advances 35.36 points sideways: dot 10 lies in the band beyond the
// right fold line (702-720), dot 11 beyond the wall; to the left dot 10 lies at 11.4 (inside the
// left band) and dot 11 at -23.9.
TEST_F(AimLineTest, ShowsTheDotsUpToTheTopTheBounceOrTheFirstBubbleInTheWay) {
    const std::vector<AimCase> cases = {
        {"straight up, to the top", kOpenTop, {0, 100}, false, 0, range(0, 18)},
        {"straight up under a HUD 100 high", kOpenTop, {0, 100}, false, 100, range(0, 16)},
        {"straight up into a bubble", kBubbleAbove, {0, 100}, false, 0, range(0, 4)},
        {"right bounce", kBubbleAbove, {100, 100}, false, 0, range(0, 11)},
        {"left bounce", kBubbleAbove, {-100, 100}, false, 0, range(0, 11)},
        {"right bounce, fireball", kBubbleAbove, {100, 100}, true, 0, range(0, 9)},
        {"left bounce, fireball", kBubbleAbove, {-100, 100}, true, 0, range(0, 9)},
        {"first dot blocked", kBubbleBeside, {0, 100}, false, 0, {}},
    };
    for (const AimCase& c : cases) {
        SCOPED_TRACE(c.name);
        makeBoard(c.level);
        ASSERT_NE(board->getCurrentBubble(), nullptr);
        board->getCurrentBubble()->setIsHuoQiu(c.fireball);
        line->setUpPannelHeight(c.hudHeight);
        aim(c.direction);
        EXPECT_EQ(shownDots(), c.shown);
        board->removeFromParent();
        runFrames(1);
    }
}

TEST_F(AimLineTest, MirrorsDotsAtTheFoldLinesWithTheCrawlOffset) {
    makeBoard(kBubbleAbove);
    aim({100, 100});
    ASSERT_EQ(line->getPhase(), 2);
    const engine::Vec2 ball = board->getReadyPos(1);
    // Dot 10 is 502 points out: x 719.97 folds back to 684.03.
    const engine::Vec2 folded = line->getDots()[10]->getPosition();
    EXPECT_NEAR(folded.x, 1404 - (ball.x + 502 * 0.70710678f), 0.01f);
    EXPECT_NEAR(folded.y, ball.y + 502 * 0.70710678f, 0.01f);
    // Dot 11, beyond the wall, is drawn at its folded place.
    EXPECT_NEAR(line->getDots()[11]->getPosition().x, 1404 - (ball.x + 552 * 0.70710678f), 0.01f);
    // The left fold line mirrors at 18.
    line->setCuePoint(ball + engine::Vec2(-100, 100));
    EXPECT_NEAR(line->getLinePos(10).x, 36 - (ball.x - 502 * 0.70710678f), 0.01f);
}

TEST_F(AimLineTest, CrawlsTwoPointsAFrameAndWrapsAfterFifty) {
    makeBoard(kOpenTop);
    const float first = 344 + 2;  // dot 0 after one frame
    aim({0, 100});
    EXPECT_NEAR(line->getDots()[0]->getPositionY(), first, 0.01f);
    for (int frame = 2; frame <= 25; ++frame) line->upLine();
    EXPECT_EQ(line->getPhase(), 50);
    line->upLine();
    EXPECT_EQ(line->getPhase(), 0);
    EXPECT_NEAR(line->getDots()[0]->getPositionY(), 344, 0.01f);
}

TEST_F(AimLineTest, HidesEveryDotWhileNotDrawing) {
    makeBoard(kOpenTop);
    aim({0, 100});
    ASSERT_FALSE(shownDots().empty());
    line->setDrawing(false);
    line->upLine();
    EXPECT_TRUE(shownDots().empty());
    EXPECT_EQ(line->getPhase(), 2);  // the crawl waits too
}

TEST_F(AimLineTest, RebuildsTheDotsInTheReadyBubblesColour) {
    makeBoard(kOpenTop);
    qam_GameBubble* ready = board->getCurrentBubble();
    ASSERT_NE(ready, nullptr);
    const int children = childrenOfBoard();
    aim({0, 100});

    line->gaibianColor(ready);
    EXPECT_FALSE(line->getDrawing());
    ASSERT_EQ(line->getDots().size(), 21u);
    EXPECT_EQ(childrenOfBoard(), children);  // the old dots left the board
    const std::string colour = "qam_Dots/" + ready->getType().armatureName + ".png";
    engine::Texture2D* expected = engine::TextureCache::getInstance().getTextureForKey(colour);
    ASSERT_NE(expected, nullptr);
    for (engine::Sprite* dot : line->getDots()) {
        EXPECT_EQ(dot->getParent(), board);
        EXPECT_EQ(dot->getTexture(), expected);
    }

    ready->setIsCaiQiu(true);
    line->gaibianColor(ready);
    EXPECT_EQ(line->getDots()[0]->getTexture(),
              engine::TextureCache::getInstance().getTextureForKey(qam_shootLineContainer::kPlainDot));
    ready->setIsCaiQiu(false);
}

TEST_F(AimLineTest, FallsBackToThePlainDotsForAKindWithoutADotPicture) {
    makeBoard(kOpenTop);
    qam_GameBubble* cat =
        qam_GameBubble::create(qam_GameBubbleData::SharedBubbleDate()->GetBubbleDateByKey("cat"), board);
    ASSERT_NE(cat, nullptr);
    testing_support::LogCapture log;
    line->gaibianColor(cat);
    EXPECT_EQ(log.count("aim line: dot picture qam_Dots/qam_cat.png"), 1);
    ASSERT_EQ(line->getDots().size(), 21u);
    for (engine::Sprite* dot : line->getDots()) {
        EXPECT_EQ(dot->getTexture(),
                  engine::TextureCache::getInstance().getTextureForKey(qam_shootLineContainer::kPlainDot));
    }
}

}  // namespace
