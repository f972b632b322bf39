#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppDelegate.h"
#include "autoplay/AutoPlayer.h"
#include "autoplay/LevelView.h"
#include "board/qam_GameBubble.h"
#include "board/qam_atlasMapLayer.h"
#include "data/UserData.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "level/LevelBoard.h"
#include "level/qam_BubbleGameScene.h"
#include "level/qam_GameBubbleLayer.h"
#include "shell/GlobalData.h"
#include "support/EngineTest.h"

namespace {

constexpr int kFrameLimit = 60 * 60 * 10;

// What a level played by the autoplay player came to.
struct Played {
    bool ended = false;
    bool won = false;
    int shots = 0;
    int predicted = 0;  // shots whose landing cell the player foresaw
    int landed = 0;     // shots that landed where a landing could be foreseen
    int swaps = 0;
    int swapsMade = 0;  // swaps after which the bubble to shoot was the one that had waited
    std::vector<std::string> misses;
};

// Real levels through the real game scene: the golden runs' copies of levels 11 (gems) and 12 (a
// taller board), which stay as they are when the game's levels change, and the game's assets.
class AutoPlayTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileUtils::getInstance().setSearchPaths(
            {BUBBLES_FIXTURES_DIR "/golden", BUBBLES_SOURCE_DIR "/assets"});
    }
    void TearDown() override {
        EngineTest::TearDown();
        AppDelegate::releaseRunSingletons();
    }

    // Plays the level to its end: the player's touches go through the touch dispatcher as a
    // finger's would; after each shot the landing cell the game records is compared with the one
    // the player foresaw.
    Played play(int level, int skill, long seed) {
        Played out;
        UserData::sharedUserData()->currentLevel = level;
        srand48(seed);
        runScene(qam_BubbleGameScene::scene());
        AutoPlayer player(PlayerSkill::forLevel(skill), static_cast<uint64_t>(seed));
        engine::TouchDispatcher& touches = director().getTouchDispatcher();
        RowCol foreseen(-1, -1);
        int waitingKind = -1;
        std::string waitingKey;
        for (int frame = 0; frame < kFrameLimit; ++frame) {
            const int shotsBefore = player.shotsFired();
            const std::vector<PlayerTouch> made = player.beforeFrame();
            for (const PlayerTouch& touch : made) {
                if (touch.phase == PlayerTouch::Phase::Down) touches.handleTouchBegan(0, touch.point);
                if (touch.phase == PlayerTouch::Phase::Move) touches.handleTouchMoved(0, touch.point);
                if (touch.phase == PlayerTouch::Phase::Up) touches.handleTouchEnded(0, touch.point);
            }
            qam_atlasMapLayer* board = boardLayer();
            const ShotPlan& plan = player.lastPlan();
            if (!made.empty() && made.front().phase == PlayerTouch::Phase::Down && plan.swapFirst) {
                ++out.swaps;
                waitingKind = player.lastBoard().next;
                waitingKey = player.lastBoard().kind(waitingKind).key;
            } else if (waitingKind >= 0 && player.shotsFired() != shotsBefore) {
                const PlanBoard& read = player.lastBoard();
                if (read.current >= 0 && read.kind(read.current).key == waitingKey) ++out.swapsMade;
                waitingKind = -1;
            }
            if (player.shotsFired() != shotsBefore && board) {
                // Air on the way or a special met in flight decide no landing cell of their own.
                const bool plain = plan.path.passedCount == 0 && plan.path.meets != ShotPath::Meets::Top &&
                                   (plan.path.meets == ShotPath::Meets::Ceiling ||
                                    player.lastBoard().kindAt(plan.path.touched).code == 0);
                foreseen = plain ? plan.path.landing : RowCol(-1, -1);
                board->getState().landingCell = RowCol(-1, -1);
            }
            runFrames(1);
            board = boardLayer();
            if (board && foreseen.row >= 0 && board->getState().landingCell.row >= 0) {
                ++out.landed;
                if (board->getState().landingCell == foreseen) {
                    ++out.predicted;
                } else {
                    out.misses.push_back(std::to_string(foreseen.row) + "," + std::to_string(foreseen.col) +
                                         " -> " + std::to_string(board->getState().landingCell.row) + "," +
                                         std::to_string(board->getState().landingCell.col));
                }
                foreseen = RowCol(-1, -1);
            }
            qam_GameBubbleLayer* controller = this->controller();
            if (controller && controller->getUsedGameOver()) {
                out.ended = true;
                out.won = GlobalData::sharedGlobalData()->getGameWin();
                break;
            }
        }
        out.shots = player.shotsFired();
        runScene();
        return out;
    }

    qam_GameBubbleLayer* controller() {
        engine::Node* layer = director().getRunningScene()->getChildByTag(qam_BubbleGameScene::kTag);
        return layer ? dynamic_cast<qam_GameBubbleLayer*>(layer->getChildByTag(qam_GameBubbleLayer::kTag))
                     : nullptr;
    }
    qam_atlasMapLayer* boardLayer() {
        qam_GameBubbleLayer* level = controller();
        return level ? dynamic_cast<qam_atlasMapLayer*>(level->getBoard()->getNode()) : nullptr;
    }
};

TEST_F(AutoPlayTest, PlaysRealLevelsToTheirEndWithShotsLandingWhereItForesawThem) {
    int predicted = 0;
    int landed = 0;
    std::string misses;
    struct Run {
        int level;
        int skill;
        long seed;
    };
    // A casual player's aim errs: only the careful ones shoot where they planned.
    for (const Run& run : {Run{14, 3, 1}, Run{12, 3, 2}, Run{11, 2, 3}, Run{12, 2, 4}}) {
        const int level = run.level;
        SCOPED_TRACE("level " + std::to_string(level) + ", skill " + std::to_string(run.skill));
        const Played played = play(level, run.skill, run.seed);
        EXPECT_TRUE(played.ended);
        EXPECT_TRUE(played.won);
        EXPECT_GT(played.shots, 3);
        EXPECT_EQ(played.swapsMade, played.swaps) << "a tap on the launcher did not swap its bubbles";
        predicted += played.predicted;
        landed += played.landed;
        for (const std::string& miss : played.misses)
            std::printf("  level %d: foreseen %s\n", level, miss.c_str());
    }
    // The prediction follows the game's own aim path, contacts and landing cell; what it cannot
    // foresee is the springs' sway of the bubbles while the shot flies.
    ASSERT_GT(landed, 20);
    EXPECT_GE(predicted * 10, landed * 9)
        << predicted << " of " << landed << " landings foreseen; foreseen -> real:" << misses;
}

}  // namespace
