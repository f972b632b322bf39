#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "LevelPlayer.h"
#include "board/qam_GameBubble.h"
#include "board/qam_atlasMapLayer.h"
#include "data/UserData.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/FontCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "level/AtlasMapLevelBoard.h"
#include "level/qam_BubbleGameScene.h"
#include "level/qam_GameBubbleLayer.h"
#include "support/EngineTest.h"

namespace {

constexpr long kSeed = 1;
constexpr int kTurnFrames = 60 * 10;  // a shot lands, pops and drops well within this
constexpr int kEndFrames = 60 * 20;   // the completion or the game-over watch reaches its end
// Six rows striped red and blue, 3 shots and a goal of 40 red bubbles: more than the 33 on the board
// and the 3 shots together.
constexpr int kLostLevel = 982;

// The level's state when the controller hands the level's end over.
struct EndOfLevel {
    int score = 0;
    int shotsLeft = 0;
    int goalCount = 0;
    int goalTarget = 0;
    bool won = false;
    bool completing = false;
    bool boardQuiet = false;
    std::size_t bubblesOnBoard = 0;
};

// The end-of-level dialogs open: result dialogs and offers, on the controller and on the scene.
int endDialogs(const qam_GameBubbleLayer* controller) {
    int count = 0;
    std::vector<const engine::Node*> parents = {controller,
                                                engine::Director::getInstance().getRunningScene()};
    for (const engine::Node* parent : parents) {
        for (const engine::Node* child : parent->getChildren()) {
            count += child->getTag() == qam_GameBubbleLayer::kResultTag ||
                     child->getTag() == qam_GameBubbleLayer::kOfferTag;
        }
    }
    return count;
}

// A level that can be won: its number, shots and goal of red bubbles, as its level file gives them.
struct WinnableLevel {
    const char* board;
    int number;
    int shots;
    int goal;
};

std::ostream& operator<<(std::ostream& out, const WinnableLevel& level) {
    return out << level.board;
}

const WinnableLevel kWinnableLevels[] = {
    // Vertical stripes two cells wide, red, blue, yellow, red, blue, yellow: both red stripes must pop.
    {"ThreeColourStripes", 981, 20, 16},
    // Four rows: a block of red on each side, blue in the middle; both red blocks must pop.
    {"TwoRedBlocks", 983, 15, 20},
};

}  // namespace

// A level played through the real game scene, shot by shot, until the controller ends it.
class PlayToEndTest : public EngineTest {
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
        srand48(kSeed);
        engine::Scene* scene = runScene(qam_BubbleGameScene::scene());
        auto* game = dynamic_cast<qam_BubbleGameScene*>(scene->getChildByTag(qam_BubbleGameScene::kTag));
        ASSERT_NE(game, nullptr) << "the game screen did not open";
        controller = dynamic_cast<qam_GameBubbleLayer*>(game->getLevelController());
        ASSERT_NE(controller, nullptr) << "the level did not start";
        auto* board = dynamic_cast<AtlasMapLevelBoard*>(controller->getBoard());
        ASSERT_NE(board, nullptr);
        map = board->getAtlasMapLayer();
        ASSERT_FALSE(map->getState().bubbleList.empty()) << "the level's bubbles were not laid out";
        player = std::make_unique<LevelPlayer>(controller, map, [this] { runFrames(1); });
    }

    EndOfLevel snapshot() const {
        EndOfLevel now;
        now.score = controller->getScore();
        now.shotsLeft = controller->getLaveBubbleNum();
        now.goalCount = controller->getGoalCount();
        now.goalTarget = controller->getGoalTarget();
        now.won = controller->isGameWin();
        now.completing = controller->isCompleting();
        now.boardQuiet = player->boardQuiet();
        now.bubblesOnBoard = map->getState().bubbleList.size();
        return now;
    }

    // Aims and shoots until the level takes no more shots; fails after `maxShots` shots or when a
    // turn never comes. Returns the number of shots fired.
    int playUntilOver(int maxShots) {
        int fired = 0;
        for (;;) {
            const LevelPlayer::Turn turn = player->waitForTurn(kTurnFrames);
            if (turn == LevelPlayer::Turn::Over) return fired;
            if (turn == LevelPlayer::Turn::TimedOut) {
                ADD_FAILURE() << "after " << fired << " shots the launcher never became ready again ("
                              << controller->getLaveBubbleNum() << " shots left)";
                return fired;
            }
            if (fired >= maxShots) {
                ADD_FAILURE() << fired << " shots fired and the level still takes more: it never ends";
                return fired;
            }
            const qam_GameBubble* target = player->pickTarget();
            if (!target) {
                ADD_FAILURE() << "the board is empty but the level still takes shots";
                return fired;
            }
            if (!player->shootAt(*target)) {
                ADD_FAILURE() << "shot " << fired + 1 << " at the bubble in row " << target->getRowIndex()
                              << " column " << target->getColumnIndex() << " never left the launcher";
                return fired;
            }
            ++fired;
        }
    }

    // Runs frames until the level's end shows its dialog, and notes the level's state then; false
    // when it never does.
    bool waitForEnd() {
        for (int frame = 0; frame < kEndFrames && !controller->hasEndDialog(); ++frame) {
            picturesBeforeEnd = engine::TextureCache::getInstance().size();
            fontsBeforeEnd = engine::FontCache::getInstance().size();
            runFrames(1);
        }
        if (!controller->hasEndDialog()) return false;
        atEnd = snapshot();
        return true;
    }

    qam_GameBubbleLayer* controller = nullptr;
    qam_atlasMapLayer* map = nullptr;
    EndOfLevel atEnd;
    // Pictures in the texture cache in the last frame before the end's dialog.
    std::size_t picturesBeforeEnd = 0;
    // Fonts opened by then.
    std::size_t fontsBeforeEnd = 0;
    std::unique_ptr<LevelPlayer> player;
};

class PlayToWinTest : public PlayToEndTest, public ::testing::WithParamInterface<WinnableLevel> {};

TEST_P(PlayToWinTest, TheGoalClearsTheBoardThrowsTheSpareShotsAndEndsTheLevelWonOnce) {
    const WinnableLevel& level = GetParam();
    ASSERT_NO_FATAL_FAILURE(start(level.number));
    ASSERT_EQ(controller->getLaveBubbleNum(), level.shots) << "the level did not start with its file's shots";
    ASSERT_EQ(controller->getGoalTarget(), level.goal);
    // What play shows (pops, falls, furballs, the catch zone, scores, the aim line, the completion)
    // was decoded while the level loaded: no frame of play reads a picture.
    const std::size_t loaded = engine::TextureCache::getInstance().size();

    const int fired = playUntilOver(3 * level.shots);
    ASSERT_TRUE(controller->isCompleting())
        << "after " << fired << " shots the goal shows " << controller->getGoalCount() << ":"
        << controller->getGoalTarget() << " and the level is not completing";
    EXPECT_FALSE(controller->hasEndDialog()) << "the level ended before its completion sequence ran";
    const int spare = controller->getLaveBubbleNum();
    const int scoreAtGoal = controller->getScore();
    ASSERT_GT(spare, 0) << "the goal took every shot; nothing is left to throw as a bonus";
    EXPECT_GT(scoreAtGoal, 0) << "bubbles popped without scoring";

    const bool ended = waitForEnd();
    EXPECT_EQ(controller->getLaveBubbleNum(), 0)
        << "of " << spare << " spare shots " << controller->getLaveBubbleNum() << " were never thrown";
    EXPECT_TRUE(map->getState().bubbleList.empty()) << "bubbles were left hanging on a completed board";
    EXPECT_TRUE(map->getLevelCompleted());
    EXPECT_EQ(map->getCurrentBubble(), nullptr) << "the launcher still holds a bubble after the completion";
    EXPECT_GT(controller->getScore(), scoreAtGoal) << "the bonus shots and the cleared board scored nothing";
    EXPECT_TRUE(controller->isGameWin()) << "the goal was met but the level does not count as won";
    EXPECT_GE(controller->findStarNum(), 1)
        << "a won level with score " << controller->getScore() << " earned no star";
    ASSERT_TRUE(ended) << "the completion sequence never ended the level";

    EXPECT_EQ(picturesBeforeEnd, loaded) << "pictures were decoded during play";
    const EndOfLevel& end = atEnd;
    EXPECT_TRUE(end.won);
    EXPECT_TRUE(end.completing);
    EXPECT_GE(end.goalCount, end.goalTarget)
        << "the goal counter shows " << end.goalCount << ":" << end.goalTarget;
    EXPECT_EQ(end.shotsLeft, 0) << "the level ended with " << end.shotsLeft << " bonus shots never thrown";
    EXPECT_EQ(end.bubblesOnBoard, 0u);
    EXPECT_TRUE(end.boardQuiet) << "the level ended while bubbles were still flying or falling";

    runSeconds(3);
    EXPECT_EQ(endDialogs(controller), 1) << "the end of the level opened more than one dialog";
    EXPECT_EQ(engine::TextureCache::getInstance().size(), loaded)
        << "the end dialog and its stars decoded pictures as they opened";
    EXPECT_EQ(engine::FontCache::getInstance().size(), fontsBeforeEnd) << "the end dialog opened a font";
}

INSTANTIATE_TEST_SUITE_P(Boards, PlayToWinTest, ::testing::ValuesIn(kWinnableLevels),
                         [](const ::testing::TestParamInfo<WinnableLevel>& info) {
                             return info.param.board;
                         });

TEST_F(PlayToEndTest, ALevelWhoseShotsRunOutEndsLostOnceTheBoardIsQuiet) {
    ASSERT_NO_FATAL_FAILURE(start(kLostLevel));
    const int shots = controller->getLaveBubbleNum();
    ASSERT_EQ(shots, 3) << "the level did not start with its file's shots";
    const std::size_t loaded = engine::TextureCache::getInstance().size();

    const int fired = playUntilOver(3 * shots);
    EXPECT_EQ(fired, shots) << "the level stopped taking shots with " << controller->getLaveBubbleNum()
                            << " left";
    EXPECT_EQ(controller->getLaveBubbleNum(), 0);
    EXPECT_FALSE(controller->isCompleting()) << "an unmet goal started the completion";

    ASSERT_TRUE(waitForEnd()) << "the shots ran out but the level never ended";
    const EndOfLevel& end = atEnd;
    EXPECT_FALSE(end.won) << "a level with its goal unmet counts as won";
    EXPECT_FALSE(end.completing);
    EXPECT_LT(end.goalCount, end.goalTarget);
    EXPECT_EQ(end.shotsLeft, 0);
    EXPECT_TRUE(end.boardQuiet) << "the level ended while bubbles were still flying, popping or falling";
    EXPECT_GT(end.bubblesOnBoard, 0u) << "the board was cleared although the level was lost";
    EXPECT_FALSE(map->getLevelCompleted()) << "a lost level ran the completion sequence";

    runSeconds(3);
    EXPECT_EQ(endDialogs(controller), 1) << "the end of the level opened more than one dialog";
    EXPECT_EQ(engine::TextureCache::getInstance().size(), loaded)
        << "the continue offer or the lost dialog decoded pictures as it opened";
    EXPECT_EQ(engine::FontCache::getInstance().size(), fontsBeforeEnd)
        << "the continue offer or the lost dialog opened a font";
}
