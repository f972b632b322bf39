/*
 * Plays levels to their end and checks which dialog opens, what is stored, what the host is told
 * and which screen follows. A test makes a controller, then either meets the goal or spends the
 * shots; both paths finish in the controller's gameOver, and the dialog is then looked up by its
 * tag and tapped through the touch dispatcher. The substitute host, the recorded screens and the
 * recorded notices are the witnesses. User data, stored keys and shared flags are singletons that
 * outlive a controller, so tests with several cases set them again before each one. Where chance
 * picks the dialog, the seed is set just ahead of the loss.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "LevelFixture.h"
#include "board/qam_GameBubble.h"
#include "data/UiConfig.h"
#include "data/UserData.h"
#include "data/qam_planeData.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/host/EngineThreadQueue.h"
#include "engine/host/HostAccess.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/UILayer.h"
#include "level/ContinueChoice.h"
#include "level/LevelScreens.h"
#include "level/qam_GameBubbleLayer.h"
#include "level/qam_RebornGetBubbles.h"
#include "level/qam_ResultGameLayer.h"
#include "menus/qam_RateLayer.h"
#include "shell/GlobalData.h"
#include "shell/MobClickCpp.h"
#include "shell/OpJni.h"
#include "shell/SubstituteHost.h"
#include "shell/qam_SoundControl.h"

namespace {

using Dialog = ContinueChoice::Dialog;

// srand48 seeds whose first draw falls on either side of the 90 % split.
constexpr long kSeedDrawingTheOffer = 1;  // draws 4
// The value holds for the first draw after srand48, so anything that draws between seeding and the
// loss would change the dialog. 91 lies above 89, the last draw that gives the offer to an unrated
// player.
constexpr long kSeedDrawingTheRate = 2;   // draws 91

engine::UserDefault& store() {
    return engine::UserDefault::getInstance();
}

}  // namespace

// The end of a level over a fake board, with the real dialogs, the real layouts, the substitute
// host and the real screens' seams installed as the application installs them.
class EndOfLevelTest : public LevelTest {
  protected:
    void SetUp() override {
        LevelTest::SetUp();
        // Made first, as at launch: on a first run it writes the starting switches and counts the
        // level files.
        GlobalData::sharedGlobalData();
        // Installs the real screens first; the two recorders below then take the place of the
        // loading screen and the main scene. In the other order the recorders would be overwritten
        // and `screens` would stay empty.
        AppDelegate::installScreens();
        engine::EngineThreadQueue::getInstance().attach(director().getScheduler());
        LevelScreens::setLoadingScreen([this] { screens.push_back("loading"); });
        // The mode becomes part of the text, so opening the main scene with mode 1 is recorded as
        // "main 1".
        LevelScreens::setMainScene([this](int mode) { screens.push_back("main " + std::to_string(mode)); });
        for (const char* name : {"result_menu_msg", "result_replay_msg", "result_next_msg"}) {
            // Copied into a string that the callback captures by value, so each observer records
            // its own message after the loop has moved on.
            const std::string message = name;
            engine::NotificationCenter::getInstance().addObserver(
                this, [this, message](engine::Ref*) { notices.push_back(message); }, message);
        }
        installHost(SubstituteHostSettings());
    }

    // The observers and screen callbacks hold `this`, so they are removed before the fixture goes.
    // Clearing the backend gives up the host as well, and `host` must not be used after that.
    void TearDown() override {
        MobClickCpp::reset();
        engine::NotificationCenter::getInstance().removeAllObservers(this);
        LevelScreens::reset();
        engine::EngineThreadQueue::getInstance().reset();
        OpJni::reset();
        engine::HostAccess::setBackend(nullptr);
        LevelTest::TearDown();
    }

    // Keeps a plain pointer before ownership moves to HostAccess. Each install brings a host with
    // an empty call record, so a callCount afterwards starts from zero; references to the earlier
    // host should not be kept.
    SubstituteHost& installHost(const SubstituteHostSettings& settings) {
        auto owned = std::make_unique<SubstituteHost>(settings);
        host = owned.get();
        engine::HostAccess::setBackend(std::move(owned));
        return *host;
    }

    // The three red bubbles of the default level's goal are popped; their flights arrive and the
    // level completes, as the board's completion would end it.
    void meetGoal(int score) {
        // The score comes first because it decides the stars when the level ends. In these tests
        // 400 gives none, 1500 one, 2500 two and 5000 three.
        controller->addBigScore(score, {});
        for (int col = 0; col < 3; ++col) {
            qam_GameBubble* red = bubble("hong", 3, col);
            // The removal is confirmed before it is shown, for each bubble in turn; it is the
            // flights started here that the level waits for.
            controller->sureRemoveBubble(red);
            controller->showRemoveBubble(red);
        }
        // Long enough for all three flights to land. If one were still under way the next check
        // would fail, rather than gameOver being called too early.
        runSeconds(4);
        // A fatal failure here leaves only this helper. Callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE so that the test stops as well.
        ASSERT_TRUE(controller->isCompleting());
        controller->gameOver();
    }

    // A level below the one from which a finished level asks for a rating.
    static Level unratedLevel() {
        Level level;
        // One below level 6, where a win opens the rating panel instead of the result dialog.
        level.number = 5;
        return level;
    }

    // Takes away exactly the shots that are left, since gameOver decides nothing while some
    // remain, and then reports the end as a loss.
    void spendShots() {
        controller->reduceBubble(controller->getLaveBubbleNum());
        controller->gameOver();
    }

    // The dialog can hang in two places: a win puts it on the controller, and an offer that runs
    // out puts it on the scene. The cast gives null when neither holds one, so callers check
    // before using it.
    qam_ResultGameLayer* result() const {
        engine::Node* found = controller->getChildByTag(qam_GameBubbleLayer::kResultTag);
        if (!found) found = scene->getChildByTag(qam_GameBubbleLayer::kResultTag);
        return dynamic_cast<qam_ResultGameLayer*>(found);
    }
    // The continue offer and the rating panel share this tag, so the caller must look at the type
    // to tell them apart. The rating panel is found here after a win too.
    engine::Node* offer() const { return controller->getChildByTag(qam_GameBubbleLayer::kOfferTag); }
    // Counts both tags under both parents, each match adding one. A second dialog is noticed even
    // when it hangs on the other parent, which a lookup by tag would miss.
    int endDialogs() const {
        int count = 0;
        for (const engine::Node* parent :
             {static_cast<const engine::Node*>(controller), static_cast<const engine::Node*>(scene)}) {
            for (const engine::Node* child : parent->getChildren()) {
                count += child->getTag() == qam_GameBubbleLayer::kResultTag ||
                         child->getTag() == qam_GameBubbleLayer::kOfferTag;
            }
        }
        return count;
    }
    // Result is also the answer when no dialog is open at all. Tests that expect it therefore
    // check endDialogs() or result() as well.
    Dialog openDialog() const {
        if (dynamic_cast<qam_RebornGetBubbles*>(offer())) return Dialog::ContinueOffer;
        if (dynamic_cast<qam_RateLayer*>(offer())) return Dialog::Rate;
        return Dialog::Result;
    }

    // Sends either half of a touch or both. With both, a frame runs in between, so the press is
    // seen before the release. A null layout is reported as a missing widget, and the touch lands
    // on the widget's world position.
    void touch(engine::UILayer* layout, const char* name, bool down, bool up) {
        engine::Widget* widget = layout ? layout->getWidgetByName(name) : nullptr;
        ASSERT_NE(widget, nullptr) << name;
        const engine::Vec2 at = widget->getWorldPosition();
        engine::TouchDispatcher& touches = director().getTouchDispatcher();
        if (down) touches.handleTouchBegan(0, at);
        if (down && up) runFrames(1);
        if (up) touches.handleTouchEnded(0, at);
    }
    // A full press and release, plus one more frame so that what the release set off has begun
    // when the caller checks.
    void tap(engine::UILayer* layout, const char* name) {
        touch(layout, name, true, true);
        runFrames(1);
    }

    int effectCount(const char* name) const { return played(name); }

    // The last analytics call of that name, as "call(args)"; empty when none.
    static std::string lastAnalytics(const std::string& call) {
        // Later matches overwrite earlier ones, so the last call wins. Arguments are run together
        // without a separator: a finishLevel event with the argument "5" reads "finishLevel(5)".
        std::string found;
        for (const AnalyticsEvent& event : MobClickCpp::events()) {
            if (event.call != call) continue;
            found = event.call + "(";
            for (const std::string& arg : event.args) found += arg;
            found += ")";
        }
        return found;
    }
    // The level events sent to the host, in order.
    std::vector<std::string> levelEvents() const {
        std::vector<std::string> names;
        // Only the record of the current host is read, so installing another one starts this list
        // again. The event name and the number are joined, as in "win_level 5"; events whose
        // second argument is not "level_id" are left out.
        for (const engine::HostCallRecord& call : host->calls()) {
            if (call.method.name == "onEvent" && std::get<std::string>(call.args[1]) == "level_id")
                names.push_back(std::get<std::string>(call.args[0]) + " " +
                                std::to_string(std::get<int>(call.args[2])));
        }
        return names;
    }

    // Not owned: HostAccess holds the host, and the pointer is good until the next installHost or
    // TearDown.
    SubstituteHost* host = nullptr;
    std::vector<std::string> screens;
    std::vector<std::string> notices;
};

// Checks the decision alone, without a board or dialogs, so a failure here points at the rule and
// not at the controller. `offered` says whether the loss may open anything but the lose dialog,
// and `choose` picks which dialog it is.
TEST(ContinueChoice, TheDialogAfterALossByVideoRatingLevelAndDraw) {
    struct Case {
        bool video, rated;
        int level, percent;
        bool offered;
        Dialog dialog;
    };
    // With a video and no rating yet, the draw decides from level 4 on: 89 still gives the offer,
    // 90 the rating. A player who has rated gets the offer at any draw. Without a video the draw
    // is ignored: an unrated player at level 4 is asked to rate even with 0, and at level 3
    // nothing is offered.
    const Case cases[] = {
        {true, false, 4, 0, true, Dialog::ContinueOffer}, {true, false, 4, 89, true, Dialog::ContinueOffer},
        {true, false, 4, 90, true, Dialog::Rate},         {true, false, 15, 99, true, Dialog::Rate},
        {true, true, 2, 95, true, Dialog::ContinueOffer}, {true, true, 15, 95, true, Dialog::ContinueOffer},
        {true, false, 3, 50, true, Dialog::Result},       {false, false, 4, 0, true, Dialog::Rate},
        {false, false, 15, 95, true, Dialog::Rate},       {false, true, 15, 0, false, Dialog::Result},
        {false, false, 3, 0, false, Dialog::Result},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "video " << c.video << " rated " << c.rated << " level "
                                          << c.level << " draw " << c.percent);
        EXPECT_EQ(ContinueChoice::offered(c.video, c.rated, c.level), c.offered);
        // The choice is checked only where something is offered; the dialog column of the other
        // rows is not used.
        if (c.offered) {
            EXPECT_EQ(ContinueChoice::choose(c.video, c.rated, c.level, c.percent), c.dialog);
        }
    }
    // Guards the two seed constants. Were a seed to land on the other side of the split, the tests
    // that rely on it would see the wrong dialog and blame the controller.
    for (long seed : {kSeedDrawingTheOffer, kSeedDrawingTheRate}) {
        srand48(seed);
        const int percent = ContinueChoice::drawPercent();
        EXPECT_EQ(percent <= 89, seed == kSeedDrawingTheOffer) << percent;
    }
}

// Runs the same rule through the real controller, host and store, and also checks how many
// continues the loss uses up.
TEST_F(EndOfLevelTest, ShotsRunningOutOpenTheChoiceOfTheTableAndSpendTheContinue) {
    struct Case {
        bool video, rated;
        int level;
        long seed;
        Dialog dialog;
        int continuesSpent;
    };
    const Case cases[] = {
        {true, false, 15, kSeedDrawingTheOffer, Dialog::ContinueOffer, 1},
        {true, false, 15, kSeedDrawingTheRate, Dialog::Rate, 1},
        {true, true, 2, kSeedDrawingTheRate, Dialog::ContinueOffer, 1},
        // A video is ready, yet no rating is asked for so early: the continue is spent on nothing.
        {true, false, 2, kSeedDrawingTheOffer, Dialog::Result, 1},
        {false, false, 15, kSeedDrawingTheOffer, Dialog::Rate, 1},
        {false, true, 15, kSeedDrawingTheOffer, Dialog::Result, 0},
        {false, false, 3, kSeedDrawingTheOffer, Dialog::Result, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "video " << c.video << " rated " << c.rated << " level "
                                          << c.level << " seed " << c.seed);
        SubstituteHostSettings settings;
        settings.videoReady = c.video;
        // The host and the rated flag are in place before the controller is made, so the whole
        // level runs under the conditions of its row.
        installHost(settings);
        store().setBoolForKey(qam_GameBubbleLayer::kHaveRateKey, c.rated);
        Level level;
        level.number = c.level;
        ASSERT_NE(makeController(level), nullptr);
        // Seeded after the controller is made, so draws during its set-up cannot use up the one
        // that decides the dialog.
        srand48(c.seed);
        spendShots();
        EXPECT_EQ(endDialogs(), 1);
        EXPECT_EQ(openDialog(), c.dialog);
        if (c.dialog == Dialog::Result) {
            ASSERT_NE(result(), nullptr);
            EXPECT_FALSE(result()->isWin());
        }
        // The default of -1 tells a missing key from a stored zero: the rows that expect 0 pass
        // only if the game wrote it.
        EXPECT_EQ(store().getIntegerForKey(qam_GameBubbleLayer::kResurrectionKey, -1), c.continuesSpent);
        // Goes by what the getter returns, not by its name: it is true once the continue of this
        // level has been spent.
        EXPECT_EQ(controller->getIsExistsFreeGetBubbles(), c.continuesSpent == 1);
        EXPECT_FALSE(GlobalData::sharedGlobalData()->getGameWin());
        // A result dialog on the scene does not go with the controller. It is removed separately
        // below, or the next row would count two dialogs.
        controller->removeFromParent();
        if (engine::Node* onScene = scene->getChildByTag(qam_GameBubbleLayer::kResultTag))
            onScene->removeFromParent();
        runFrames(1);
    }
}

// Calls saveData directly, with the stars given, so storing is tested apart from how a level ends.
// Score and stars are kept only if better, and the unlock moves on only from the level that is the
// unlock level.
TEST_F(EndOfLevelTest, SavingKeepsTheBestUnlocksOnlyFromTheUnlockLevelAndNothingPastTheLastFile) {
    struct Case {
        const char* what;
        int level, unlock, storedScore, storedStars, score, stars;
        int expectScore, expectStars, expectUnlock;
    };
    // The game's own count is compared with a fresh one that walks the files from 1 upward and
    // stops at the first gap. The "last level file" row means something only if the two agree.
    const int lastFile = UiConfig::getInstance()->getMaxConfigLevel(nullptr);
    int files = 0;
    while (engine::FileUtils::getInstance().isFileExist(qam_planeData::levelFileName(files + 1))) ++files;
    // The rows play levels up to 7 with unlocks up to 9, so 9 must not itself be the last file.
    ASSERT_GT(files, 9);
    ASSERT_EQ(lastFile, files) << "the shared state counts the level files when it is made";
    const Case cases[] = {
        {"first win at the unlock level", 5, 5, 0, 0, 1500, 1, 1500, 1, 6},
        {"a lower score keeps the best", 5, 9, 3000, 2, 1500, 1, 3000, 2, 9},
        {"a better score and more stars", 6, 9, 1000, 1, 2500, 2, 2500, 2, 9},
        {"a level below the unlock level", 7, 9, 0, 0, 1200, 1, 1200, 1, 9},
        {"the last level file", lastFile, lastFile, 0, 0, 1200, 1, 1200, 1, lastFile},
    };
    UserData* user = UserData::sharedUserData();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        user->SetUnlockLevel(c.unlock, false);
        user->SetLevelScore(c.level, c.storedScore);
        user->SetLevelStarNum(c.level, c.storedStars);
        Level level;
        level.number = c.level;
        ASSERT_NE(makeController(level), nullptr);
        // Counted after the starting state is stored, so that events from the preparation do not
        // enter the difference.
        const int unlockEvents = host->callCount("onEvent");
        controller->addBigScore(c.score, {});
        // In the first row level 5 is also the unlock level: 1500 beats 0, one star beats none,
        // the unlock becomes 6 and two events are expected. In the second, 1500 and one star lose
        // to the stored 3000 and 2, and level 5 is below the unlock 9, so nothing changes.
        controller->saveData(c.stars);
        EXPECT_EQ(user->GetLevelScore(c.level), c.expectScore);
        EXPECT_EQ(user->GetLevelHighScore(c.level), c.expectScore);
        EXPECT_EQ(user->GetLevelStarNum(c.level), c.expectStars);
        EXPECT_EQ(user->GetUnlockLevel(), c.expectUnlock);
        // The unlock is stored twice, once with each flag, and reported each time.
        EXPECT_EQ(host->callCount("onEvent") - unlockEvents, c.expectUnlock != c.unlock ? 2 : 0);
        controller->removeFromParent();
    }
}

// Plays the same level twice against the same user data, so the second half can show that a poor
// result leaves the first one untouched.
TEST_F(EndOfLevelTest, AWinIsStoredAndShownAndAGoalMetBelowOneStarCountsAsLost) {
    UserData* user = UserData::sharedUserData();
    ASSERT_NE(makeController(unratedLevel()), nullptr);
    user->SetUnlockLevel(5, false);
    // 2500 points are worth two stars. Level 5 is the unlock level, so the unlock moves to 6.
    ASSERT_NO_FATAL_FAILURE(meetGoal(2500));
    ASSERT_NE(result(), nullptr);
    EXPECT_EQ(result()->getParent(), controller);
    EXPECT_EQ(result()->getZOrder(), qam_GameBubbleLayer::kDialogZOrder);
    EXPECT_TRUE(result()->isWin());
    EXPECT_TRUE(GlobalData::sharedGlobalData()->getGameWin());
    EXPECT_EQ(user->GetLevelScore(5), 2500);
    EXPECT_EQ(user->GetLevelStarNum(5), 2);
    EXPECT_EQ(user->GetUnlockLevel(), 6);
    auto* score = dynamic_cast<engine::AtlasLabel*>(result()->getLayout()->getWidgetByName("score"));
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getStringValue(), "2500");
    // The star pictures must agree with the stored count: the second shows and the third stays
    // hidden.
    EXPECT_TRUE(result()->getLayout()->getWidgetByName("win_2star")->isVisible());
    EXPECT_FALSE(result()->getLayout()->getWidgetByName("win_3star")->isVisible());
    EXPECT_EQ(lastAnalytics("finishLevel"), "finishLevel(5)");
    EXPECT_EQ(levelEvents(), std::vector<std::string>{"win_level 5"});

    // The first controller takes its win dialog with it, so result() below can find only the
    // dialog of the second run.
    controller->removeFromParent();
    ASSERT_NE(makeController(unratedLevel()), nullptr);
    // The goal is met just as before, but 400 points earn no star, and that alone turns the win
    // into a loss.
    ASSERT_NO_FATAL_FAILURE(meetGoal(400));
    ASSERT_NE(result(), nullptr);
    EXPECT_FALSE(result()->isWin()) << "a goal met below one star opened the win dialog";
    EXPECT_FALSE(GlobalData::sharedGlobalData()->getGameWin());
    EXPECT_EQ(user->GetLevelScore(5), 2500) << "a level lost below one star stored its score";
    EXPECT_EQ(user->GetUnlockLevel(), 6);
    EXPECT_EQ(lastAnalytics("failLevel"), "failLevel(5)");
    // The host has not been replaced, so the event of the earlier win is still first in the list.
    EXPECT_EQ(levelEvents(), (std::vector<std::string>{"win_level 5", "fail_level 5"}));
}

// A goal can be met with no flight ever started. The end of the level must then come from the
// recount and not wait for an arrival.
TEST_F(EndOfLevelTest, ATileGoalMetByTheRecountIsAWinWithoutAnyFlight) {
    Level level = unratedLevel();
    level.goalType = 0;
    level.goalKey = "star";
    level.goalNumber = 2;
    level.tiles = {{4, 1}, {4, 2}};
    ASSERT_NE(makeController(level), nullptr);
    // Tells the fake board about the same two cells the level names as goal tiles, so the recount
    // has both to find.
    for (const auto& cell : level.tiles) board->pieces.insert(cell);
    controller->addBigScore(1500, {});
    // The tiles' bubbles fell: nothing flew, the recount at the next shot finds both tiles free.
    controller->reduceBubble(1);
    ASSERT_TRUE(controller->isCompleting());
    ASSERT_EQ(controller->getGoal().getFlightsStarted(), 0);
    controller->gameOver();
    ASSERT_NE(result(), nullptr);
    EXPECT_TRUE(result()->isWin());
    EXPECT_EQ(UserData::sharedUserData()->GetLevelStarNum(5), 1);
}

// The two levels stand on either side of the limit: 5 opens the result dialog and 6 the rating.
// The rating takes the place of the result, so there is one dialog in both cases.
TEST_F(EndOfLevelTest, FromTheRateLevelOnAFinishedLevelAsksForARating) {
    for (int number : {5, 6}) {
        SCOPED_TRACE(number);
        Level level;
        level.number = number;
        ASSERT_NE(makeController(level), nullptr);
        ASSERT_NO_FATAL_FAILURE(meetGoal(1500));
        EXPECT_EQ(endDialogs(), 1);
        EXPECT_EQ(openDialog(), number >= 6 ? Dialog::Rate : Dialog::Result);
        controller->removeFromParent();
    }
}

// The end can be reported by several sources, such as the last flight and the watch for spent
// shots. The first report that decides must win, and one that comes too early must not use up the
// decision.
TEST_F(EndOfLevelTest, TheEndIsDecidedOnceWhateverReportsItAgain) {
    ASSERT_NE(makeController(unratedLevel()), nullptr);
    ASSERT_NO_FATAL_FAILURE(meetGoal(1500));
    controller->gameOver();  // the game-over watch after the bonus throws
    EXPECT_EQ(endDialogs(), 1);
    // Counting the sound catches a dialog that was made and swapped for the first one, which would
    // still leave just one in the tree.
    EXPECT_EQ(effectCount("target"), 1) << "a second result dialog was made";
    controller->removeFromParent();

    // A report while shots remain decides nothing and keeps nothing from being decided.
    ASSERT_NE(makeController(Level{}), nullptr);
    // Seeded ahead of the early report. The loss below takes the first draw as long as that report
    // draws nothing.
    srand48(kSeedDrawingTheOffer);
    controller->gameOver();
    EXPECT_EQ(endDialogs(), 0);
    // The flag has to stay down here; if the early report set it, the real loss would be taken for
    // a repeat and open nothing.
    EXPECT_FALSE(controller->getUsedGameOver());
    spendShots();
    ASSERT_EQ(openDialog(), Dialog::ContinueOffer);
    // The shots are gone and the offer is open, so this report meets every condition for a loss
    // except being the first.
    controller->gameOver();
    EXPECT_EQ(endDialogs(), 1);
}

// Follows the continue through its whole life: granted once, refused a second time in the same
// level, offered again in a new level, and void after its offer has closed.
TEST_F(EndOfLevelTest, OneContinuePerLevelAndNothingForALateOrASecondReward) {
    GlobalData* shared = GlobalData::sharedGlobalData();
    Level level;
    level.balls = 3;
    ASSERT_NE(makeController(level), nullptr);
    srand48(kSeedDrawingTheOffer);
    spendShots();
    ASSERT_EQ(openDialog(), Dialog::ContinueOffer);

    // The host pays twice for the one video: the first reward continues, the second gives coins.
    shared->setfreeFuhuo(true);
    // Both calls carry the same amount. What differs is the flag set above: the first reward finds
    // it up and takes the continue.
    OpJni::coinsReward(30);
    OpJni::coinsReward(30);
    runFrames(2);
    EXPECT_NE(offer(), nullptr) << "the level continued before its second";
    // Together with the two frames above this passes the one-second delay after which the level
    // goes on.
    runSeconds(1.1f);
    EXPECT_EQ(offer(), nullptr);
    // Equal to one grant of shots; if the second reward had counted as a continue too, there would
    // be more.
    EXPECT_EQ(controller->getLaveBubbleNum(), qam_GameBubbleLayer::kContinueShots);
    EXPECT_EQ(board->refills, 1);
    EXPECT_FALSE(controller->getUsedGameOver());
    EXPECT_EQ(effectCount("buy"), 1);
    // Asks for the continue directly, with no offer open. The wait is again longer than the delay,
    // so shots added late would be seen.
    controller->ResurrectionlateGame();
    runSeconds(1.1f);
    EXPECT_EQ(controller->getLaveBubbleNum(), qam_GameBubbleLayer::kContinueShots);

    // The second loss of the level goes straight to the lose dialog.
    spendShots();
    EXPECT_EQ(endDialogs(), 1);
    ASSERT_NE(result(), nullptr);
    EXPECT_FALSE(result()->isWin());
    // Still 1, so the second loss neither spends another continue nor gives the first one back.
    EXPECT_EQ(store().getIntegerForKey(qam_GameBubbleLayer::kResurrectionKey, -1), 1);
    // Removed on its own because it may hang on the scene, where it would outlive the controller
    // and be counted in the next level.
    result()->removeFromParent();

    // A new level offers again; a reward after its offer ran out adds nothing.
    controller->removeFromParent();
    ASSERT_NE(makeController(level), nullptr);
    srand48(kSeedDrawingTheOffer);
    spendShots();
    ASSERT_EQ(openDialog(), Dialog::ContinueOffer);
    // Just over the ten seconds of the countdown, so the offer has closed by itself and the lose
    // dialog is up.
    runSeconds(10.2f);
    ASSERT_EQ(offer(), nullptr);
    ASSERT_NE(result(), nullptr);
    shared->setfreeFuhuo(true);
    OpJni::coinsReward(30);
    // Longer than the one-second delay of a continue, so a reward wrongly accepted would have
    // added its shots by now.
    runSeconds(1.2f);
    EXPECT_EQ(controller->getLaveBubbleNum(), 0);
    EXPECT_EQ(endDialogs(), 1);
}

// Covers the overlap of two endings: the shots are spent while a goal item is still in the air,
// and the item lands while the offer counts down.
TEST_F(EndOfLevelTest, TheCountdownLeadsToTheLoseDialogAndALateGoalItemOpensNoSecond) {
    ASSERT_NE(makeController(Level{}), nullptr);
    // A goal item still flies when the shots run out.
    qam_GameBubble* red = bubble("hong", 3, 1);
    controller->sureRemoveBubble(red);
    controller->showRemoveBubble(red);
    srand48(kSeedDrawingTheOffer);
    spendShots();
    ASSERT_EQ(openDialog(), Dialog::ContinueOffer);
    // The offer does not wait for the flight, so the goal is still unsettled at this point.
    EXPECT_TRUE(controller->getGoal().isWaitingForFlights());
    auto* offered = dynamic_cast<qam_RebornGetBubbles*>(offer());
    auto* bar = dynamic_cast<engine::LoadingBar*>(offered->getLayout()->getWidgetByName("reborm_progress"));
    ASSERT_NE(bar, nullptr);
    runSeconds(5);
    // Five of ten seconds leave half the bar; the margin of 1 allows for whole frames.
    EXPECT_NEAR(bar->getPercent(), 50, 1);
    EXPECT_FALSE(controller->getGoal().isWaitingForFlights()) << "the goal item never arrived";
    // Brings the total to 9.85 seconds, and the next step to 10.05, so the offer is seen just
    // before and just after its end.
    runSeconds(4.85f);
    EXPECT_NE(offer(), nullptr) << "the offer closed before its ten seconds";
    runSeconds(0.2f);
    EXPECT_EQ(offer(), nullptr);
    ASSERT_NE(result(), nullptr);
    // Unlike a win dialog, this one hangs on the scene. A check for an open dialog that looked
    // only at the controller would miss it and allow a second.
    EXPECT_EQ(result()->getParent(), scene);
    EXPECT_FALSE(result()->isWin());

    // What a goal item arriving now would do: nothing, with the lose dialog on the scene.
    controller->setAddBubblePannelVisible(true);
    controller->gameOver();
    EXPECT_EQ(endDialogs(), 1);
}

TEST_F(EndOfLevelTest, TheVideoButtonAsksForAVideoAndWaitsForAHostThatNeverPays) {
    SubstituteHostSettings settings;
    // The host takes the request but never sends a reward, so only the offer's own timer can free
    // the dialog again.
    settings.videoPays = 0;
    installHost(settings);
    ASSERT_NE(makeController(Level{}), nullptr);
    srand48(kSeedDrawingTheOffer);
    spendShots();
    auto* offered = dynamic_cast<qam_RebornGetBubbles*>(offer());
    ASSERT_NE(offered, nullptr);
    engine::UILayer* layout = offered->getLayout();
    engine::Widget* video = layout->getWidgetByName("btn_free");
    ASSERT_TRUE(video->isVisible() && video->isEnabled());
    // Lets the dialog finish opening before it is touched.
    runSeconds(0.5f);

    // Pressed down to 0.55; a touch that leaves the button rests at 0.75.
    touch(layout, "btn_free", true, false);
    runSeconds(0.2f);
    EXPECT_NEAR(video->getScale(), 0.55f, 0.01f);
    // Released far from the button, so this counts as leaving it and no video is asked for. The
    // callVideoPlay count of 1 further down depends on that.
    director().getTouchDispatcher().handleTouchEnded(0, {10, 10});
    runSeconds(0.2f);
    EXPECT_NEAR(video->getScale(), 0.75f, 0.01f);

    tap(layout, "btn_free");
    runSeconds(0.2f);
    EXPECT_EQ(host->callCount("callVideoPlay"), 1);
    // This flag marks the next reward as a continue. It goes up when the video is requested,
    // before anything is paid.
    EXPECT_TRUE(GlobalData::sharedGlobalData()->getfreeFuhuo());
    // Read after the video was asked for, so the remaining time must stay the same from here on.
    const float frozen = offered->getRemaining();
    runSeconds(1.5f);
    EXPECT_FLOAT_EQ(offered->getRemaining(), frozen) << "the countdown ran on while the video played";
    EXPECT_TRUE(offered->isBusy());
    // About 1.7 seconds after the video tap the offer is still busy, so the close is ignored. By
    // about 2.5 seconds it has re-armed, and the same tap is accepted.
    tap(layout, "btn_close");
    runSeconds(0.3f);
    EXPECT_NE(offer(), nullptr) << "a tap was taken before the offer re-armed";
    runSeconds(0.5f);
    EXPECT_FALSE(offered->isBusy());
    tap(layout, "btn_close");
    runSeconds(0.3f);
    EXPECT_EQ(offer(), nullptr);
    ASSERT_NE(result(), nullptr);
    EXPECT_EQ(endDialogs(), 1);
}

TEST_F(EndOfLevelTest, TheStarLightsComeOneByOneAt02And07And12Seconds) {
    ASSERT_NE(makeController(unratedLevel()), nullptr);
    // 5000 points give three stars, so every light is due.
    ASSERT_NO_FATAL_FAILURE(meetGoal(5000));
    qam_ResultGameLayer* dialog = result();
    ASSERT_NE(dialog, nullptr);
    // Counts the lights by their z-order, which sets them apart from the dialog's other children.
    auto lights = [dialog] {
        int count = 0;
        for (const engine::Node* child : dialog->getChildren())
            count += child->getZOrder() == qam_ResultGameLayer::kStarLightZOrder;
        return count;
    };
    struct Check {
        float at;
        int lights;
    };
    // The checks name times since the dialog opened, while runSeconds takes a duration. The
    // difference is run each time: 0.18, then 0.04, then 0.46 and so on, landing 0.02 before and
    // after each light.
    float now = 0;
    for (const Check& check : {Check{0.18f, 0}, Check{0.22f, 1}, Check{0.68f, 1}, Check{0.72f, 2},
                               Check{1.18f, 2}, Check{1.22f, 3}}) {
        runSeconds(check.at - now);
        now = check.at;
        EXPECT_EQ(lights(), check.lights) << "at " << check.at << " s";
    }
    // Other effects play meanwhile, so the star sounds are picked out first and only their order
    // is compared.
    std::vector<std::string> order;
    for (const std::string& sound : sounds()) {
        if (sound == "star1" || sound == "star2" || sound == "star3") order.push_back(sound);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"star1", "star2", "star3"}));

    // Each light is where its star is shown once the dialog has popped in.
    runSeconds(1);
    std::vector<const engine::Node*> shown;
    for (const engine::Node* child : dialog->getChildren())
        if (child->getZOrder() == qam_ResultGameLayer::kStarLightZOrder) shown.push_back(child);
    ASSERT_EQ(shown.size(), 3u);
    // Children are listed in the order they appeared, so star 2 is shown[1] and star 3 is
    // shown[2].
    for (int star : {2, 3}) {
        const engine::Vec2 anchor = dialog->getLayout()
                                        ->getWidgetByName(star == 2 ? "win_2star_2" : "win_3star_2")
                                        ->getWorldPosition();
        EXPECT_NEAR(shown[star - 1]->getPositionX(), anchor.x, 1) << star;
        EXPECT_NEAR(shown[star - 1]->getPositionY(), anchor.y, 1) << star;
    }
}

// The dialog tells the host how high its ad may reach, as a fraction of the screen, and the host
// answers whether it has one. That answer decides whether the layout stays or moves up.
TEST_F(EndOfLevelTest, TheHostPlacesItsNativeAdBesideTheButtonsOrTheLayoutMoves) {
    struct Case {
        bool win, ad;
    };
    for (const Case& c : {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}}) {
        SCOPED_TRACE(::testing::Message()
                     << (c.win ? "win" : "lose") << (c.ad ? " with" : " without") << " ad");
        const char* page = c.win ? "PAGE_SUCCESS" : "PAGE_FAIL";
        SubstituteHostSettings settings;
        if (c.ad) settings.nativeAdPages = {page};
        installHost(settings);
        // Set before the dialog is created, since no controller exists here to tell it whether the
        // level was won.
        GlobalData::sharedGlobalData()->setGameWin(c.win);
        qam_ResultGameLayer* dialog = qam_ResultGameLayer::create();
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(host->callCount("gameResultAd"), 1);
        // Points into the host's record and is read without making further host calls, which could
        // move the entries.
        const engine::HostCallRecord* found = nullptr;
        for (const engine::HostCallRecord& record : host->calls()) {
            if (record.method.name == "gameResultAd") found = &record;
        }
        ASSERT_NE(found, nullptr);
        const engine::HostCallRecord& call = *found;
        EXPECT_EQ(std::get<std::string>(call.args[0]), page);
        // The third argument tells the two layouts apart: 1 when an ad sits under the buttons, 2
        // when there is none.
        EXPECT_EQ(std::get<int>(call.args[2]), c.ad ? 1 : 2);
        // The 1280-high screen puts the panel's middle at 640: without an ad it rises by 100.
        const float fraction = std::get<float>(call.args[1]);
        if (c.ad) {
            // Under the next (or restart) button: the panel's middle, the button row, half a button.
            const float row = c.win ? -285 : -215;
            const float button =
                dialog->getLayout()->getWidgetByName(c.win ? "btn_next" : "btn_restart")->getSize().height;
            // With a button 100 high, a win gives (640 - 285 - 50) / 1280, about 0.238, and a loss
            // (640 - 215 - 50) / 1280, about 0.293.
            EXPECT_NEAR(fraction, (640 + row - button / 2) / 1280, 1e-4);
            EXPECT_EQ(dialog->getLayout()->getPositionY(), 0);
        } else {
            EXPECT_EQ(fraction, 0);
            EXPECT_EQ(dialog->getLayout()->getPositionY(), 100);
        }
        // Not the same as the layout's own position: without an ad the layout rises by 100 in both
        // dialogs, but only the win reports a shift, with the opposite sign.
        EXPECT_EQ(dialog->getLayoutShift(), c.win && !c.ad ? -100 : 0);
        EXPECT_EQ(host->callCount("setLevel"), 1);
    }
}

// A button press starts the dialog's way out, and the notice follows once it has gone. Further
// taps in between must not add a second notice or change the first.
TEST_F(EndOfLevelTest, EachResultDialogPostsOneNoticeHoweverOftenItIsTapped) {
    struct Case {
        bool win;
        const char* button;
        const char* notice;
        const char* screen;
    };
    const Case cases[] = {
        {true, "btn_next", "result_next_msg", "loading"},
        {true, "btn_menu", "result_menu_msg", "loading"},
        {false, "btn_restart", "result_replay_msg", "loading"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        notices.clear();
        screens.clear();
        ASSERT_NE(makeController(unratedLevel()), nullptr);
        // Read once the controller exists, so only the step made by the dialog's button is
        // measured.
        const int levelBefore = UserData::sharedUserData()->currentLevel;
        if (c.win) {
            ASSERT_NO_FATAL_FAILURE(meetGoal(1500));
        } else {
            // A player who has rated and has no video ready is offered nothing, so the loss leads
            // straight to the lose dialog.
            store().setBoolForKey(qam_GameBubbleLayer::kHaveRateKey, true);
            SubstituteHostSettings settings;
            settings.videoReady = false;
            installHost(settings);
            spendShots();
        }
        qam_ResultGameLayer* dialog = result();
        ASSERT_NE(dialog, nullptr);
        runSeconds(0.5f);
        engine::UILayer* layout = dialog->getLayout();
        tap(layout, c.button);
        tap(layout, c.button);
        // A tap on another button must be ignored too; otherwise the menu's notice would follow or
        // replace the first one.
        tap(layout, "btn_menu");
        EXPECT_TRUE(notices.empty()) << "the notice came before the dialog had gone";
        runSeconds(0.5f);
        EXPECT_EQ(notices, std::vector<std::string>{c.notice});
        EXPECT_EQ(screens, std::vector<std::string>{c.screen});
        EXPECT_EQ(result(), nullptr) << "the dialog is still there";
        EXPECT_EQ(host->callCount("hiddenNativeAd"), 1);
        const bool next = std::string(c.notice) == "result_next_msg";
        // Only "next" moves to another level; the menu and the replay keep the current one.
        EXPECT_EQ(UserData::sharedUserData()->currentLevel, levelBefore + (next ? 1 : 0));
        controller->removeFromParent();
        // A fresh host for the next row, so that its hiddenNativeAd count starts at zero.
        installHost(SubstituteHostSettings());
    }
}

// The names are crossed here: the "sound" switch governs the background music and the "music"
// switch the effects. The dialog may stop the music, but must not write either switch to do it.
TEST_F(EndOfLevelTest, TheDialogSilencesTheMusicWithoutTouchingThePlayersSwitches) {
    qam_SoundControl* sound = qam_SoundControl::sharedSoundControl();
    sound->SetIsMusicOn(false);  // the player turned the effects off
    sound->playBackgroundMusic(qam_SoundControl::kMusicName, true);
    engine::RecordingAudioBackend* audio = engine::RecordingAudioBackend::installed();
    ASSERT_TRUE(audio->isBackgroundMusicPlaying());
    ASSERT_NE(makeController(unratedLevel()), nullptr);
    ASSERT_NO_FATAL_FAILURE(meetGoal(1500));
    ASSERT_NE(result(), nullptr);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Quitting now keeps what the player chose.
    EXPECT_TRUE(UserData::sharedUserData()->GetIsSoundOn());
    EXPECT_FALSE(UserData::sharedUserData()->GetIsMusicOn());
    EXPECT_FALSE(sound->GetIsMusicOn());

    runSeconds(0.5f);
    // The press alone is enough to bring the music back, without a release.
    touch(result()->getLayout(), "btn_menu", true, false);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying()) << "the first touch did not bring the music back";
    // Ends the touch without a tap, so the menu button does not act and touch 0 is free for the
    // next press.
    director().getTouchDispatcher().handleTouchCancelled(0, {});

    // A player who had the music off keeps it off.
    controller->removeFromParent();
    runFrames(1);
    // This is the switch for the music. The same press as before must now leave it silent.
    sound->SetIsSoundOn(false);
    ASSERT_NE(makeController(unratedLevel()), nullptr);
    ASSERT_NO_FATAL_FAILURE(meetGoal(1500));
    runSeconds(0.5f);
    touch(result()->getLayout(), "btn_menu", true, false);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_FALSE(UserData::sharedUserData()->GetIsSoundOn());
}

// The panel serves two ends: after a win it leads to the result, and after a loss a rating buys a
// continue. All four mixes of ending and answer start from the same stored values.
TEST_F(EndOfLevelTest, TheRatePanelsStoreTheAnswerAndLeadOn) {
    UserData::sharedUserData()->SetUnlockLevel(6, false);
    struct Case {
        const char* what;
        bool win;
        const char* button;
        int rateLevel;
        bool rated;
    };
    const Case cases[] = {
        {"rate after a win", true, "btn_rate", 12, true},
        {"close after a win", true, "btn_close", 11, false},
        {"rate for a continue", false, "btn_rate", 12, true},
        {"close the continue", false, "btn_close", 11, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store().setIntegerForKey(qam_GameBubbleLayer::kHaveRateLevelKey, 6);
        store().setBoolForKey(qam_GameBubbleLayer::kHaveRateKey, false);
        SubstituteHostSettings settings;
        // Without a video the loss opens the rating panel at any draw, so no seed is needed.
        settings.videoReady = false;
        installHost(settings);
        Level level;
        level.number = 6;
        ASSERT_NE(makeController(level), nullptr);
        if (c.win) {
            ASSERT_NO_FATAL_FAILURE(meetGoal(1500));
        } else {
            spendShots();
        }
        auto* rate = dynamic_cast<qam_RateLayer*>(offer());
        ASSERT_NE(rate, nullptr);
        engine::UILayer* layout = rate->getLayout();
        // One layout holds both faces of the panel, and exactly one of them may show.
        EXPECT_EQ(layout->getWidgetByName("rate")->isVisible(), c.win);
        EXPECT_EQ(layout->getWidgetByName("reborn")->isVisible(), !c.win);
        EXPECT_EQ(layout->getTouchPriority(), -1280);
        runSeconds(0.3f);
        tap(layout, c.button);
        tap(layout, "btn_close");  // within half a second of the first: ignored
        runSeconds(0.2f);
        // Each answer moves the stored level on from 6: to 12 after a rating and to 11 after a
        // close. The second tap would leave another value if it were counted.
        EXPECT_EQ(store().getIntegerForKey(qam_GameBubbleLayer::kHaveRateLevelKey, 0), c.rateLevel);
        EXPECT_EQ(store().getBoolForKey(qam_GameBubbleLayer::kHaveRateKey, false), c.rated);
        EXPECT_EQ(host->callCount("callViewInMarket"), c.rated ? 1 : 0);
        runSeconds(1.1f);
        EXPECT_EQ(offer(), nullptr);
        // Only a rating after a loss goes on playing. The other three rows must end in a result
        // dialog, and after a loss with no shots added.
        const bool continued = c.rated && !c.win;
        if (!c.win) {
            EXPECT_EQ(controller->getLaveBubbleNum(), continued ? qam_GameBubbleLayer::kContinueShots : 0);
        }
        EXPECT_EQ(result() != nullptr, !continued);
        if (result()) {
            EXPECT_EQ(result()->isWin(), c.win);
        }
        controller->removeFromParent();
    }
}

// Uses the panel of a lost level, which counts down like the continue offer and must refuse a
// rating in its last moments.
TEST_F(EndOfLevelTest, TheRebornPanelRunsOutToTheResultAndTakesNoLateRating) {
    SubstituteHostSettings settings;
    settings.videoReady = false;
    installHost(settings);
    ASSERT_NE(makeController(Level{}), nullptr);
    spendShots();
    auto* rate = dynamic_cast<qam_RateLayer*>(offer());
    ASSERT_NE(rate, nullptr);
    // Stops just short of ten seconds, with at most 2 % of the bar left but the panel still open.
    runSeconds(9.95f);
    EXPECT_LE(rate->getCountdown(), 2);
    tap(rate->getLayout(), "btn_rate");
    runSeconds(0.15f);
    EXPECT_EQ(host->callCount("callViewInMarket"), 0) << "a rating was taken with the bar at 2 %";
    // Past the end of the countdown, so the refused tap has neither held the panel open nor bought
    // shots.
    runSeconds(0.3f);
    EXPECT_EQ(offer(), nullptr);
    ASSERT_NE(result(), nullptr);
    EXPECT_FALSE(result()->isWin());
    EXPECT_EQ(controller->getLaveBubbleNum(), 0);
}

// Calls the three ways out directly on the controller and checks the level chosen, the two gift
// flags and the screen. The end of the test goes through notices instead, to show that they reach
// the same ways.
TEST_F(EndOfLevelTest, TheWaysOutLeadToTheLoadingScreenOrTheMainScene) {
    GlobalData* shared = GlobalData::sharedGlobalData();
    UserData* user = UserData::sharedUserData();
    enum class Way { Next, Replay, Map };
    struct Case {
        const char* what;
        int level;
        bool gift;
        Way way;
        int levelAfter;
        bool giftShow, toMap;
        const char* screen;
    };
    const int last = UiConfig::getInstance()->getMaxConfigLevel(nullptr);
    // Moving on from level 4 reaches 5 with no gift, and from level 5 reaches 6 with one, provided
    // the host has a gift video. From the last file the level stays put. Going back to the map
    // raises the second flag without showing a gift.
    const Case cases[] = {
        {"next from level 4", 4, true, Way::Next, 5, false, false, "loading"},
        {"next from level 5 with a gift", 5, true, Way::Next, 6, true, true, "loading"},
        {"next without a gift video", 5, false, Way::Next, 6, false, false, "loading"},
        {"next from the last level file", last, true, Way::Next, last, true, true, "loading"},
        {"replay level 9", 9, true, Way::Replay, 9, true, true, "loading"},
        {"back to the map", 9, true, Way::Map, 9, false, true, "loading"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SubstituteHostSettings settings;
        settings.giftAdAvailable = c.gift;
        installHost(settings);
        // Both flags live in the shared state and would carry over from the row before, so a row
        // expecting false could fail without cause.
        shared->setGiftShow(false);
        shared->setGiftOrGame(false);
        screens.clear();
        Level level;
        level.number = c.level;
        ASSERT_NE(makeController(level), nullptr);
        switch (c.way) {
            case Way::Next:
                controller->goToNextLevel();
                break;
            case Way::Replay:
                controller->replayGameMainUi();
                break;
            case Way::Map:
                controller->gotoLevelScrollLayer();
                break;
        }
        EXPECT_EQ(user->currentLevel, c.levelAfter);
        EXPECT_EQ(shared->getGiftShow(), c.giftShow);
        EXPECT_EQ(shared->getGiftOrGame(), c.toMap);
        EXPECT_EQ(screens, std::vector<std::string>{c.screen});
        controller->removeFromParent();
    }

    // Past the last level of the map the main scene opens on the map.
    UiConfig::getInstance()->levelCount = 12;
    screens.clear();
    Level level;
    level.number = 12;
    ASSERT_NE(makeController(level), nullptr);
    // The step is counted first, so the current level becomes 13; that is beyond the 12 set above,
    // and the main scene opens in place of the loading screen.
    engine::NotificationCenter::getInstance().postNotification("result_next_msg");
    EXPECT_EQ(user->currentLevel, 13);
    EXPECT_EQ(screens, std::vector<std::string>{"main 1"});
    for (const char* notice : {"pause_replay_msg", "pause_menu_msg", "result_continue_msg"}) {
        engine::NotificationCenter::getInstance().postNotification(notice);
    }
    // Each of the three notices adds one "loading", so none is ignored and none is handled twice.
    EXPECT_EQ(screens, (std::vector<std::string>{"main 1", "loading", "loading", "loading"}));
}

// The result dialog touches the sound control as it leaves. When it leaves after the singletons
// were released, it must not bring that one back to life.
TEST_F(EndOfLevelTest, ARunEndingWhileTheDialogShowsMakesNoSingletonAgain) {
    ASSERT_NE(makeController(unratedLevel()), nullptr);
    ASSERT_NO_FATAL_FAILURE(meetGoal(1500));
    ASSERT_NE(result(), nullptr);
    // The fixture drops its own list of bubbles before the scenes are taken down.
    madeBubbles.clear();
    // The end of a run: the application's teardown first, then the engine's scenes go.
    AppDelegate::releaseRunSingletons();
    engine::Director::destroyInstance();
    // Looks for the instance without making one; the usual accessor would create it and spoil the
    // check.
    EXPECT_EQ(qam_SoundControl::existingInstance(), nullptr)
        << "the dialog's exit made the sound control again";
}

// The video button's state is worked out again when the gold is refreshed, so a change at the host
// shows only after that call.
TEST_F(EndOfLevelTest, WithoutAVideoTheOfferCanOnlyBeDeclinedUntilTheCoinsChangeAndOneIsReady) {
    // With the rating already given and a video ready, the offer opens at any draw.
    store().setBoolForKey(qam_GameBubbleLayer::kHaveRateKey, true);
    ASSERT_NE(makeController(unratedLevel()), nullptr);
    srand48(kSeedDrawingTheOffer);
    spendShots();
    auto* offered = dynamic_cast<qam_RebornGetBubbles*>(offer());
    ASSERT_NE(offered, nullptr);
    engine::Widget* video = offered->getLayout()->getWidgetByName("btn_free");
    ASSERT_TRUE(video->isEnabled());

    SubstituteHostSettings settings;
    settings.videoReady = false;
    // Replaced while the offer is open, as when a video stops being available; the button is still
    // enabled until the refresh.
    installHost(settings);
    controller->refreshGold();
    EXPECT_FALSE(video->isEnabled());
    tap(offered->getLayout(), "btn_free");
    runSeconds(0.2f);
    // Counted on the new host, which has seen no earlier video request, so a disabled button that
    // reacted would show as 1.
    EXPECT_EQ(host->callCount("callVideoPlay"), 0);
    installHost(SubstituteHostSettings());
    controller->refreshGold();
    EXPECT_TRUE(video->isEnabled());
}
