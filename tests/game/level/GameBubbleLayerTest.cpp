/*
 * Drives the level's main layer through its public calls and checks score, shots, goals, combos,
 * dialogs, sounds and layout. Global settings, screen size and level data are put in place before
 * the controller is built, because it takes them up while it is created. Tests then feed it shots,
 * removed bubbles, awards or key presses, advance time with frames or runSeconds, and read back
 * the controller, its widgets and the counters on the fixture's board. Many effects land late:
 * bars and labels refresh on a frame, and goal progress waits for an item's flight, so the order
 * of calls and waits is part of each check.
 */
#include <functional>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "board/LevelWorld.h"
#include "board/qam_GameBubble.h"
#include "board/qam_atlasMapLayer.h"
#include "data/UiConfig.h"
#include "data/UserData.h"
#include "data/qam_planeData.h"
#include "engine/armature/Armature.h"
#include "engine/input/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/LabelAtlas.h"
#include "engine/scene/Director.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UILayer.h"
#include "level/LevelScreens.h"
#include "level/qam_GameBubbleLayer.h"
#include "level/qam_GamePauseLayer.h"
#include "level/qam_LeadUi.h"
#include "shell/GlobalData.h"
#include "shell/qam_SoundControl.h"

namespace {

// Null stands for a widget that was not found; the helpers below turn it into a value that a
// failed check can print.
engine::Widget* widget(qam_GameBubbleLayer* c, const char* name) {
    return c->getUiLayer()->getWidgetByName(name);
}

// Both a missing widget and one of another type give "<missing>", since dynamic_cast of null is
// null. The check then fails with readable text instead of crashing the run.
std::string atlasText(qam_GameBubbleLayer* c, const char* name) {
    auto* label = dynamic_cast<engine::AtlasLabel*>(widget(c, name));
    return label ? label->getStringValue() : "<missing>";
}

// -1 keeps a missing bar apart from an empty one, which reads 0.
int progress(qam_GameBubbleLayer* c) {
    auto* bar = dynamic_cast<engine::LoadingBar*>(widget(c, "main_progress_bar"));
    return bar ? bar->getPercent() : -1;
}

// Returns the first Armature child of the slot even while it is hidden, so callers can check
// visibility themselves. Null means that either the slot or the star in it is missing.
engine::Node* starIn(qam_GameBubbleLayer* c, const char* slot) {
    engine::Widget* holder = widget(c, slot);
    if (!holder) return nullptr;
    for (engine::Node* child : holder->getChildren()) {
        if (dynamic_cast<engine::Armature*>(child)) return child;
    }
    return nullptr;
}

// Type and z-order are both needed: goal items fly at the same z-order but are Armatures, and only
// direct children are looked at, so the shots label, which hangs on the board's node, stays out.
int floatingLabels(qam_GameBubbleLayer* c) {
    int count = 0;
    for (engine::Node* child : c->getChildren()) {
        if (dynamic_cast<engine::LabelAtlas*>(child) &&
            child->getZOrder() == qam_GameBubbleLayer::kFloatingZOrder)
            ++count;
    }
    return count;
}

}  // namespace

TEST_F(LevelTest, BuildsTheHudFromTheRealLayoutAndConfiguration) {
    // Must come before makeController, because the shot count checked below is already set when
    // the controller is returned.
    GlobalData::sharedGlobalData()->setGiftBubbleNum(2);
    ASSERT_NE(makeController(Level{}), nullptr);
    EXPECT_EQ(controller->getTag(), qam_GameBubbleLayer::kTag);
    EXPECT_EQ(board->getNode()->getParent(), controller);
    EXPECT_EQ(board->control, controller);
    EXPECT_EQ(controller->getUiLayer()->getZOrder(), qam_GameBubbleLayer::kUiZOrder);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::UserDefault::getInstance().getIntegerForKey("GAME_RESURRECTION", -1), 0);

    EXPECT_EQ(atlasText(controller, "main_score"), "0");
    // The goal label reads gained:needed, here none of three.
    EXPECT_EQ(atlasText(controller, "AtlasLabel_num"), "0:3");
    EXPECT_EQ(atlasText(controller, "add5_cornnumber"), "90");
    auto* level = dynamic_cast<engine::TextLabel*>(widget(controller, "main_level_l"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getText(), "LV.15");
    EXPECT_EQ(progress(controller), 0);
    // Each star has a mark and an animated figure in a slot of its own. Both have to exist but
    // stay hidden while the score is 0.
    for (const char* mark : {"main_star1_2", "main_star2_2", "main_star3_2"}) {
        ASSERT_NE(widget(controller, mark), nullptr) << mark;
        EXPECT_FALSE(widget(controller, mark)->isVisible()) << mark;
    }
    for (const char* slot : {"main_star1_1", "main_star2_1", "main_star3_1"}) {
        ASSERT_NE(starIn(controller, slot), nullptr) << slot;
        EXPECT_FALSE(starIn(controller, slot)->isVisible()) << slot;
    }
    EXPECT_GT(controller->getUpPannelSize().width, 0);

    // 20 shots from the level and 2 gift bubbles; the label sits on the board at launcher slot 10.
    EXPECT_EQ(controller->getLaveBubbleNum(), 22);
    ASSERT_NE(controller->getShotsLabel(), nullptr);
    EXPECT_EQ(controller->getShotsLabel()->getParent(), board->getNode());
    EXPECT_EQ(controller->getShotsLabel()->getPosition(), engine::Vec2(1000, 50));
    EXPECT_EQ(controller->getShotsLabel()->getString(), "22");
    EXPECT_EQ(controller->getGoalArmatureName(), "qam_hong");
}

TEST_F(LevelTest, PreLevelOptionsAreTakenOnceAndAddShotsAndDoubleScores) {
    GlobalData::sharedGlobalData()->setSlectedUiSkill(true, true, true);
    ASSERT_NE(makeController(Level{}), nullptr);
    EXPECT_TRUE(controller->getFurballTool());
    EXPECT_TRUE(controller->getDoubleScore());
    // 25 is the level's 20 shots plus 5 from the chosen options.
    EXPECT_EQ(controller->getLaveBubbleNum(), 25);
    // Starting from true proves that the getter overwrites the three values: the controller used
    // the choices up, so they cannot carry over to the next level.
    bool a = true, b = true, c = true;
    GlobalData::sharedGlobalData()->getSlectedUiSkill(a, b, c);
    EXPECT_FALSE(a || b || c);

    // A plain bubble with combo 3 and double score: 5 x 3 x 2.
    controller->gameComb(3);
    controller->addScore(5, {100, 100}, nullptr);
    EXPECT_EQ(controller->getScore(), 30);
    // Catch-zone awards take neither.
    controller->addBigScore(100, {100, 100});
    // 30 + 100 = 130. With the combo of 3 and double score still on, the award would otherwise
    // have been 600.
    EXPECT_EQ(controller->getScore(), 130);
}

TEST_F(LevelTest, FloatingScoreLabelsRiseFadeAndGo) {
    ASSERT_NE(makeController(Level{}), nullptr);
    controller->addScore(5, {200, 300}, nullptr);
    controller->addBigScore(500, {200, 300});
    EXPECT_EQ(floatingLabels(controller), 2);
    // Lets the labels' actions start before the long step below.
    frames(2);
    // The longest record shows for 1.6 s plus the 0.2 s pop.
    runSeconds(2.0f);
    EXPECT_EQ(floatingLabels(controller), 0);
    // The labels are only decoration: 5 + 500 counts in full whether or not they are still on
    // screen.
    EXPECT_EQ(controller->getScore(), 505);
}

TEST_F(LevelTest, StarsFlyInAsTheScorePassesTheirThresholds) {
    ASSERT_NE(makeController(Level{}), nullptr);
    controller->addBigScore(500, {0, 0});
    frames(1);
    // The percentage is cut off, not rounded: 500 of 3000 is 16.67 and gives 16, and 2000 of 3000
    // below is 66.67 and gives 66.
    EXPECT_EQ(progress(controller), 16);
    EXPECT_EQ(controller->getStarsInFlight(), 0);

    controller->addBigScore(1500, {0, 0});  // exactly star 2
    frames(1);
    EXPECT_EQ(progress(controller), 66);
    // One award passed two thresholds at once, yet a frame launches a single star, the higher one
    // first. Star 1 therefore still has to be hidden here.
    EXPECT_EQ(controller->getStarsInFlight(), 1);
    EXPECT_TRUE(starIn(controller, "main_star2_1")->isVisible());
    EXPECT_FALSE(starIn(controller, "main_star1_1")->isVisible());
    frames(1);  // star 1 follows on the next frame
    EXPECT_EQ(controller->getStarsInFlight(), 2);
    EXPECT_EQ(played("starbegin"), 1);  // the second start falls within the repeat guard
    // The star count follows the score and does not wait for the stars to land.
    EXPECT_EQ(controller->findStarNum(), 2);

    runSeconds(5);
    EXPECT_EQ(controller->getStarsInFlight(), 0);
    EXPECT_GE(played("star_lighten"), 1);
    engine::Node* star = starIn(controller, "main_star2_1");
    // The position is relative to the slot, so the origin means the star has come home. The
    // tolerance of half a point allows for rounding in the movement.
    EXPECT_TRUE(star->getPosition().fuzzyEquals({0, 0}, 0.5f));
}

TEST_F(LevelTest, EachShotCountsPostsAndRecoloursTheShotsLabel) {
    Level level;
    // A small count is chosen so that the first two shots fall into two different colour entries,
    // 4 left and then 3 left.
    level.balls = 5;
    ASSERT_NE(makeController(level), nullptr);
    int notices = 0;
    engine::NotificationCenter::getInstance().addObserver(
        this, [&notices](engine::Ref*) { ++notices; }, qam_GameBubbleLayer::kShotNotice);

    controller->reduceBubble(1);
    EXPECT_EQ(controller->getLaveBubbleNum(), 4);
    EXPECT_EQ(controller->getShotsLabel()->getString(), "4");
    // First entry above 4 is the one for 8.
    EXPECT_EQ(controller->getShotsLabel()->getColor(), engine::Color3B(255, 180, 70));
    EXPECT_FLOAT_EQ(controller->getShotsLabel()->getScaleX(), 1.1f);

    // With 3 left a lower entry applies, so both colour and scale change. The entries are matched
    // by "above the count", which is why 4 still fell to the one for 8.
    controller->reduceBubble(1);
    EXPECT_EQ(controller->getShotsLabel()->getColor(), engine::Color3B(255, 90, 90));
    EXPECT_FLOAT_EQ(controller->getShotsLabel()->getScaleY(), 1.2f);

    // Shots added back still post and play.
    controller->reduceBubble(0);
    EXPECT_EQ(controller->getLaveBubbleNum(), 3);
    EXPECT_EQ(notices, 3);
    EXPECT_GE(played("shoot"), 1);
    // The observer holds a reference to the local notices, and the notification center outlives
    // this test. Left registered, it would write to a dead variable at a later shot.
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

TEST_F(LevelTest, BubbleGoalCountsAtRemovalAndProgressesOnArrival) {
    ASSERT_NE(makeController(Level{}), nullptr);  // three red bubbles
    // The three cases are a bubble of the goal colour on the board, one of another colour, and one
    // of the goal colour at row and column -1, off the board. Only the first may count.
    qam_GameBubble* red = bubble("hong", 3, 4);
    qam_GameBubble* blue = bubble("lan", 3, 5);
    qam_GameBubble* launcher = bubble("hong", -1, -1);
    ASSERT_TRUE(red && blue && launcher);

    controller->sureRemoveBubble(blue);
    controller->sureRemoveBubble(launcher);
    controller->showRemoveBubble(blue);
    controller->showRemoveBubble(launcher);
    EXPECT_EQ(controller->getGoal().getSignGainGoal(), 0);
    EXPECT_EQ(controller->getGoal().getFlightsStarted(), 0);

    for (int i = 0; i < 3; ++i) {
        // The removal happens in two steps: sureRemoveBubble counts the bubble as gained and
        // showRemoveBubble sends its item flying. The same object serves three times because calls
        // are counted, not distinct bubbles.
        controller->sureRemoveBubble(red);
        controller->showRemoveBubble(red);
    }
    EXPECT_EQ(controller->getGoal().getSignGainGoal(), 3);
    // The goal itself is already won by the gained count, while isGameWin below stays false until
    // the items have arrived. Merging the two would end the level with items still in the air.
    EXPECT_TRUE(controller->getGoal().isWin());
    EXPECT_EQ(controller->getGoal().getFlightsStarted(), 3);
    // Progress trails the removals by the flight.
    EXPECT_EQ(controller->getGoalCount(), 0);
    EXPECT_FALSE(controller->isGameWin());

    // Long enough for the three flights to end; the extra frame then refreshes the label and the
    // win state.
    runSeconds(4);
    frames(1);
    EXPECT_EQ(controller->getGoalCount(), 3);
    EXPECT_EQ(atlasText(controller, "AtlasLabel_num"), "3:3");
    EXPECT_TRUE(controller->isGameWin());
    EXPECT_TRUE(controller->isCompleting());
    EXPECT_EQ(board->completions, 1);
    EXPECT_GE(played("collect"), 1);
}

TEST_F(LevelTest, GemGoalFliesEveryGemButCountsOnlyPlacedOnes) {
    Level level;
    level.goalType = 2;
    level.goalKey = "zuanshi";
    level.goalNumber = 5;
    ASSERT_NE(makeController(level), nullptr);
    qam_GameBubble* gem = bubble("baoshi", 2, 2, 0);
    // The last argument is the only real difference from the placed gem: with 1 the gem still
    // flies but is left out of the gained count.
    qam_GameBubble* fromCloud = bubble("baoshi", 2, 3, 1);
    controller->sureRemoveBubble(gem);
    controller->sureRemoveBubble(fromCloud);
    controller->showRemoveBubble(gem);
    controller->showRemoveBubble(fromCloud);
    EXPECT_EQ(controller->getGoal().getSignGainGoal(), 1);
    EXPECT_EQ(controller->getGoal().getFlightsStarted(), 2);
    EXPECT_GE(played("catsave"), 1);
    runSeconds(4);
    // Arrivals raise the progress for both gems, so it reads 2 while the gained count is 1. Two of
    // five is not enough to complete the level.
    EXPECT_EQ(controller->getGoalCount(), 2);
    EXPECT_EQ(board->completions, 0);
}

TEST_F(LevelTest, TileGoalIsRecountedFromTheBoardAtShotsAndAfterArrivals) {
    Level level;
    level.goalType = 0;
    level.goalKey = "star";
    level.goalNumber = 5;
    level.tiles = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}};
    ASSERT_NE(makeController(level), nullptr);
    // Every goal tile starts out covered by a bubble, so the first recount at a shot finds 0
    // freed.
    for (const auto& cell : level.tiles) {
        board->bubbles.insert(cell);
        board->pieces.insert(cell);
    }
    controller->reduceBubble(1);
    EXPECT_EQ(controller->getGoalCount(), 0);

    // A shot frees two tiles; their items fly, and the first arrival recounts 0.1 s later.
    for (const auto& cell : {std::make_pair(1, 1), std::make_pair(1, 2)}) {
        // The cell is emptied on the board first, because this goal is recounted from what the
        // board holds and not from the removal calls.
        board->bubbles.erase(cell);
        qam_GameBubble* b = bubble("hong", cell.first, cell.second);
        controller->sureRemoveBubble(b);
        controller->showRemoveBubble(b);
    }
    qam_GameBubble* offTile = bubble("hong", 5, 5);
    // Cell 5,5 is not among the goal tiles, so this removal must add neither a gained tile nor a
    // flight: both stay at 2.
    controller->sureRemoveBubble(offTile);
    EXPECT_EQ(controller->getGoal().getSignGainGoal(), 2);
    EXPECT_EQ(controller->getGoal().getFlightsStarted(), 2);
    // Covers the flight and the delayed recount after it; one more frame then writes "2:5" to the
    // label.
    runSeconds(4);
    frames(1);
    EXPECT_EQ(atlasText(controller, "AtlasLabel_num"), "2:5");

    // Covering a freed tile again lowers the count at the next shot.
    board->bubbles.insert({1, 1});
    controller->popStarNumber();
    controller->reduceBubble(1);
    // Tile 1,1 is covered again, so only 1,2 is free: the progress falls from 2 to 1. This goal
    // can go down, unlike one that adds up arrivals.
    EXPECT_EQ(controller->getGoalCount(), 1);
    // Was 2 before popStarNumber, which takes one started flight back.
    EXPECT_EQ(controller->getGoal().getFlightsStarted(), 1);

    // An empty board frees the five tiles at once, which reaches the goal. The shot after that
    // finds the goal still met and must not report completion a second time.
    board->bubbles.clear();
    controller->reduceBubble(1);
    EXPECT_EQ(controller->getGoalCount(), 5);
    EXPECT_EQ(board->completions, 1);
    controller->reduceBubble(1);
    EXPECT_EQ(board->completions, 1);
}

TEST_F(LevelTest, AGoalKeyWithoutAGoalMapOrItemPictureStillCounts) {
    Level level;
    level.goalKey = "shitou";  // no "goalmaps" entry, and its armature file is not registered
    level.goalNumber = 2;
    ASSERT_NE(makeController(level), nullptr);
    auto* picture = dynamic_cast<engine::ImageView*>(widget(controller, "main_goal_pic"));
    ASSERT_NE(picture, nullptr);
    // Taken before any removal so that the last check can show that the picture from the layout
    // was kept when no goal map names another.
    const std::string layoutPicture = picture->getPictureName();
    qam_GameBubble* rock = bubble("shitou", 4, 4);
    controller->sureRemoveBubble(rock);
    controller->showRemoveBubble(rock);
    // The item cannot be shown, so it arrives at once.
    EXPECT_EQ(controller->getGoalCount(), 1);
    controller->showRemoveBubble(rock);
    EXPECT_EQ(controller->getGoalCount(), 2);
    EXPECT_EQ(board->completions, 1);
    frames(1);
    EXPECT_EQ(atlasText(controller, "AtlasLabel_num"), "2:2");
    EXPECT_EQ(picture->getPictureName(), layoutPicture);
}

TEST_F(LevelTest, RunsOverTheRealBoardLayer) {
    engine::FileUtils::getInstance().setSearchPaths(
        {BUBBLES_FIXTURES_DIR "/boardlayer", BUBBLES_SOURCE_DIR "/assets", BUBBLES_FIXTURES_DIR});
    UserData::sharedUserData()->currentLevel = 901;
    qam_planeData::getInstance()->InitLveleData(901);
    // Built by hand instead of with makeController so that the real board layer is used. It
    // therefore has to be added to the scene here, and the level data has to be loaded beforehand.
    controller = qam_GameBubbleLayer::create(901, nullptr, LevelWorld::create().release());
    ASSERT_NE(controller, nullptr);
    scene->addChild(controller);
    auto* atlas = dynamic_cast<qam_atlasMapLayer*>(controller->getBoard()->getNode());
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getParent(), controller);
    EXPECT_EQ(controller->getShotsLabel()->getParent(), atlas);
    EXPECT_EQ(controller->getShotsLabel()->getPosition(), atlas->getReadyPos(10));
    // Compared with the loaded level data instead of a fixed number, so the check holds if the
    // fixture level changes.
    EXPECT_EQ(controller->getLaveBubbleNum(), qam_planeData::getInstance()->ballNumber);
    frames(5);
    controller->reduceBubble(1);
    EXPECT_EQ(controller->getLaveBubbleNum(), qam_planeData::getInstance()->ballNumber - 1);
}

TEST_F(LevelTest, ComboLabelsAndEffectsFollowTheCount) {
    ASSERT_NE(makeController(Level{}), nullptr);
    // The references belong to the controller and stay valid only while it lives; later checks
    // read the same entries after each change of the count.
    const ComboDisplay& combo = controller->getComboDisplay();
    ASSERT_EQ(combo.labels().size(), 5u);
    ASSERT_EQ(combo.effects().size(), 2u);
    for (const COMBOFONTWITHHIT& entry : combo.labels()) {
        ASSERT_TRUE(entry.armature);
        EXPECT_NE(entry.label, nullptr);
        EXPECT_EQ(entry.armature->getParent(), controller);
    }
    EXPECT_EQ(combo.effects()[0].armature->getZOrder(), 0);
    EXPECT_EQ(combo.effects()[1].armature->getZOrder(), ComboDisplay::kPopEffectZOrder);

    // A single hit is not a combo yet, so even the lowest label stays still.
    controller->gameComb(1);
    EXPECT_FALSE(combo.labels()[0].armature->getAnimation()->isPlaying());
    // The entry is picked by the first number that reaches the count, but its text shows the count
    // itself. Index 2 therefore shows "4", and a count of 12 beyond the last number falls to the
    // last entry.
    controller->gameComb(4);  // the entry for 5 shows "4"
    EXPECT_EQ(combo.labels()[2].label->getString(), "4");
    EXPECT_EQ(combo.labels()[2].armature->getAnimation()->getCurrentMovementID(), "qam_combo_Show");
    controller->gameComb(3);
    // The count may drop from 4 to 3: gameComb sets it and does not add to it.
    EXPECT_TRUE(combo.effects()[0].shown);
    EXPECT_EQ(combo.effects()[0].armature->getAnimation()->getCurrentMovementID(), "qam_comboFX_pop_Show");
    controller->gameComb(12);
    EXPECT_EQ(combo.labels()[4].label->getString(), "12");

    controller->gameComb(5);
    // The big effect plays whenever the count equals its number.
    EXPECT_EQ(combo.effects()[1].armature->getAnimation()->getCurrentMovementID(), "qam_comboFX_pop_Big");
    // 6 differs from the big effect's number, so the sound stays at the one play from the count of
    // 5.
    controller->gameComb(6);
    EXPECT_EQ(played("5combo"), 1);

    controller->gameComb(3);
    ASSERT_TRUE(combo.effects()[0].shown);
    // Zero ends the combo: the lasting effect is marked as not shown and plays its closing
    // movement.
    controller->gameComb(0);
    EXPECT_EQ(controller->getComboDisplay().getCount(), 0);
    EXPECT_FALSE(combo.effects()[0].shown);
    EXPECT_EQ(combo.effects()[0].armature->getAnimation()->getCurrentMovementID(), "qam_comboFX_pop_add");
}

// A count below the lowest number gives -1, no label. From there on the first number not below the
// count wins, so 3 gives index 1 (the 5), and 12, above the list, gives the last index. An empty
// list gives -1 too.
TEST(ComboDisplayPick, LabelEntryByCount) {
    const std::vector<int> numbers = {2, 5, 10};
    struct Case {
        int count;
        int index;
    };
    for (const Case& c : {Case{1, -1}, Case{2, 0}, Case{3, 1}, Case{5, 1}, Case{6, 2}, Case{12, 2}}) {
        EXPECT_EQ(ComboDisplay::pickLabel(numbers, c.count), c.index) << c.count;
    }
    EXPECT_EQ(ComboDisplay::pickLabel({}, 3), -1);
}

TEST_F(LevelTest, BackKeyOpensThePauseDialogOnlyWhenNothingElseHoldsTheScreen) {
    // A plain layer stands in for the props purchase, so the shop cases need nothing of the real
    // dialog.
    LevelScreens::setPropsPurchase([] { return engine::Layer::create(); });
    // One row per state of the screen. "opens" means that a new pause dialog appears; one that was
    // already open does not count.
    struct Case {
        const char* what;
        int level;
        bool tutorialDone;
        int childTag;  // 0: none
        bool onScene;  // the child is added to the running scene instead
        bool completing;
        bool pauseOpen;
        bool shopOpen;
        bool opens;
    };
    const Case cases[] = {
        {"free play", 15, false, 0, false, false, false, false, true},
        {"over the props purchase, which goes", 15, false, 0, false, false, false, true, true},
        {"tutorial running", 3, false, 0, false, false, false, false, false},
        {"tutorial done", 3, true, 0, false, false, false, false, true},
        {"result dialog", 15, false, qam_GameBubbleLayer::kResultTag, false, false, false, false, false},
        {"result dialog on the scene", 15, false, qam_GameBubbleLayer::kResultTag, true, false, false, false,
         false},
        {"continue offer", 15, false, qam_GameBubbleLayer::kOfferTag, false, false, false, false, false},
        {"goal reached", 15, false, 0, false, true, false, false, false},
        {"pause open", 15, false, 0, false, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level level;
        level.number = c.level;
        level.goalNumber = 1;
        ASSERT_NE(makeController(level), nullptr);
        // Set after the controller is built, so the flag has to be read when the key is pressed.
        // It matters for level 3; level 15 opens the dialog with it unset.
        UserData::sharedUserData()->setIsYingdaoEnd(c.tutorialDone);
        engine::Node* dialog = nullptr;
        if (c.childTag) {
            dialog = engine::Node::create();
            (c.onScene ? static_cast<engine::Node*>(scene) : controller)->addChild(dialog, 34, c.childTag);
        }
        if (c.completing) {
            qam_GameBubble* red = bubble("hong", 1, 1);
            // One arrival reaches the goal of 1 set above, and the wait lets the item land so that
            // the level is completing when the key is pressed.
            controller->showRemoveBubble(red);
            runSeconds(4);
            ASSERT_TRUE(controller->isCompleting());
        }
        if (c.pauseOpen) {
            controller->keyBackClicked();
            ASSERT_NE(controller->getPauseDialog(), nullptr);
        }
        if (c.shopOpen) {
            controller->addBuyUi(0);
            ASSERT_NE(controller->getPropsBuy(), nullptr);
        }
        // Holding the old dialog keeps its memory in use, so a new dialog cannot get the same
        // address and be mistaken for it in the comparison below.
        const engine::RefPtr<engine::Node> before(controller->getPauseDialog());
        controller->keyBackClicked();
        qam_GamePauseLayer* pause = controller->getPauseDialog();
        EXPECT_EQ(pause != nullptr && pause != before.get(), c.opens);
        if (pause && c.opens) {
            EXPECT_EQ(pause->getParent(), controller);
            EXPECT_EQ(pause->getZOrder(), qam_GameBubbleLayer::kPauseZOrder);
            EXPECT_EQ(controller->getPropsBuy(), nullptr)
                << "the props purchase stayed under the pause dialog";
        }
        // Goes before the controller: a dialog on the scene would otherwise survive into the next
        // case, and one under the controller could be destroyed with it, leaving this pointer
        // dangling.
        if (dialog) dialog->removeFromParent();
        controller->removeFromParent();
        // Drops the pointer to the removed controller so that the next case starts from a fresh
        // one.
        controller = nullptr;
    }
}

TEST_F(LevelTest, FramesDriveTheBoardAndOpenTheTutorialOnceTheBoardHasArrived) {
    Level level;
    level.number = 2;  // has a tutorial
    ASSERT_NE(makeController(level), nullptr);
    frames(3);
    EXPECT_EQ(board->updates, 3);
    EXPECT_FALSE(controller->getAllInited());
    EXPECT_EQ(controller->getChildByTag(qam_GameBubbleLayer::kGuideTag), nullptr);
    // The board reports that it is ready to aim. Until then the level is not fully started and no
    // tutorial may open, however many frames pass.
    board->aiming = true;
    frames(3);
    EXPECT_TRUE(controller->getAllInited());
    engine::Node* tutorial = controller->getChildByTag(qam_GameBubbleLayer::kGuideTag);
    ASSERT_NE(dynamic_cast<qam_LeadUi*>(tutorial), nullptr);
    EXPECT_EQ(tutorial->getZOrder(), qam_GameBubbleLayer::kGuideZOrder);
    frames(3);
    EXPECT_EQ(controller->getChildByTag(qam_GameBubbleLayer::kGuideTag), tutorial)
        << "a second tutorial opened";

    engine::Touch* touch = engine::Touch::create(0, {10, 10});
    // The layer passes on the board's own answer to a touch, so both answers are tried.
    board->touchAnswer = false;
    EXPECT_FALSE(controller->ccTouchBegan(touch));
    board->touchAnswer = true;
    EXPECT_TRUE(controller->ccTouchBegan(touch));
}

TEST_F(LevelTest, SoundWrappersPlayTheirEffects) {
    ASSERT_NE(makeController(Level{}), nullptr);
    // A local copy of the pointer lets each lambda capture it by value.
    qam_GameBubbleLayer* c = controller;
    struct Case {
        std::function<void()> call;
        const char* effect;
    };
    const Case cases[] = {
        {[c] { c->musicBubbleRemove(); }, "eliminate"},
        {[c] { c->musicShotNotRemove(); }, "noeliminate"},
        {[c] { c->musicLightBubbleSpark(); }, "lightning"},
        {[c] { c->musicRockRemove(); }, "rock"},
        {[c] { c->BlackHoleBlastmusic(); }, "blackhole"},
        {[c] { c->musicBombExplode(); }, "bomb"},
        {[c] { c->musicFlameBubble(); }, "fire"},
        {[c] { c->musicFireEndBubbleSpark(); }, "fire_end"},
        {[c] { c->musicComplete(); }, "complete"},
        {[c] { c->musicShotLaveBubble(); }, "bonus"},
        {[c] { c->musicBubbleDownToBucket(); }, "b_drop_green"},
        {[c] { c->musicCollideMao(); }, "b_hit_maoqiu1"},
        {[c] { c->musicCollodeBucket(); }, "canhit"},
        {[c] { c->BubbleHitWallmusic(); }, "wallhit"},
        {[c] { c->SwitchBubblemusic(); }, "switch"},
        {[c] { c->musicStarBegin(); }, "starbegin"},
    };
    for (const Case& wrapper : cases) {
        // Read before each call because pops stay queued; only the growth by one can be checked.
        const std::size_t pops = qam_SoundControl::sharedSoundControl()->queuedPops();
        wrapper.call();
        // Pops wait in the sound control's queue; every other effect plays at once.
        if (std::string(wrapper.effect) == "eliminate") {
            EXPECT_EQ(qam_SoundControl::sharedSoundControl()->queuedPops(), pops + 1);
        } else {
            // Exactly one play also shows that neither building the controller nor an earlier
            // wrapper played this effect.
            EXPECT_EQ(played(wrapper.effect), 1) << wrapper.effect;
        }
    }
}

// Where a widget lies on the screen: its content rectangle in world points.
engine::Rect worldRect(engine::Widget* w) {
    // Two opposite corners give the right rectangle only for a widget that is not rotated; scale
    // and parent offsets are included by the conversion.
    const engine::Vec2 low = w->convertToWorldSpace({0, 0});
    const engine::Vec2 high = w->convertToWorldSpace({w->getContentSize().width, w->getContentSize().height});
    return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

TEST_F(LevelTest, OnAWideScreenTheHudTheSkillBarAndTheGoalFlightsStandInThePlayingColumn) {
    // A tablet: 960 x 1280 points around the 720-point column, so 120-point side bars.
    director().setFrameSize(engine::Size(1536, 2048));
    director().setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedHeight);
    GlobalData::sharedGlobalData()->setHasSideBars(true);
    ASSERT_NE(makeController(Level{}), nullptr);  // three red bubbles
    for (const char* name : {"main_goal", "main_goal_pic", "main_pause_bt", "main_progress_bar",
                             "main_skill1_pic", "main_skill3_pic", "main_skill3_bt"}) {
        engine::Widget* w = widget(controller, name);
        ASSERT_NE(w, nullptr) << name;
        const engine::Rect r = worldRect(w);
        EXPECT_GE(r.getMinX(), 120) << name;
        EXPECT_LE(r.getMaxX(), 840) << name;
    }

    // A red bubble's goal item flies from the board (which stands in the column too) to the goal
    // picture, and waits there while it plays its collect animation.
    qam_GameBubble* red = bubble("hong", 3, 4);
    controller->sureRemoveBubble(red);
    controller->showRemoveBubble(red);
    engine::Node* item = nullptr;
    // The type check leaves out floating score labels, which share this z-order.
    for (engine::Node* child : controller->getChildren()) {
        if (dynamic_cast<engine::Armature*>(child) &&
            child->getZOrder() == qam_GameBubbleLayer::kFloatingZOrder)
            item = child;
    }
    ASSERT_NE(item, nullptr);
    // Keeps the item alive in case the layer drops it during the wait, so its position can still
    // be read.
    const engine::RefPtr<engine::Node> flying(item);
    // The board gives positions in its own space, and the item is a child of the controller, so
    // the 120-point side bar has to be added.
    EXPECT_FLOAT_EQ(item->getPositionX(), board->getPosByRowAndCol(3, 4).x + 120);
    // Long enough to reach the goal picture and short enough that the item is still there, playing
    // its collect animation.
    runSeconds(1.5f);
    engine::Widget* goal = widget(controller, "main_goal_pic");
    EXPECT_EQ(item->getPosition(), controller->getTargetPosition());
    const engine::Rect picture = worldRect(goal);
    EXPECT_GE(item->getPositionX(), picture.getMinX());
    EXPECT_LE(item->getPositionX(), picture.getMaxX());
}

TEST_F(LevelTest, OnATallScreenTheTopPanelStandsAtTheTopOfTheWindowAndTheSkillBarAtItsBottom) {
    struct Case {
        const char* what;
        engine::Size frame;
        float top;  // the visible height
    };
    // With a fixed width the tall frame has a scale of 1080 / 720 = 1.5 and shows 2340 / 1.5 =
    // 1560 points, a lift of 280. The pause button then belongs at 1213 + 280 = 1493. The 9:16
    // frame has a lift of 0.
    for (const Case& c :
         {Case{"the design's 9:16", {720, 1280}, 1280}, Case{"a tall phone", {1080, 2340}, 1560}}) {
        SCOPED_TRACE(c.what);
        director().setFrameSize(c.frame);
        director().setDesignResolutionSize(720, 1280, engine::ResolutionPolicy::FixedWidth);
        ASSERT_NE(makeController(Level{}), nullptr);
        const float lift = c.top - 1280;
        EXPECT_FLOAT_EQ(worldRect(widget(controller, "main_goal")).getMaxY(), c.top);
        // The design's places, lifted by the extra height only: on 9:16 the HUD is as laid out.
        EXPECT_EQ(widget(controller, "main_pause_bt")->getWorldPosition(), engine::Vec2(56, 1213 + lift));
        EXPECT_EQ(widget(controller, "main_goal_pic")->getWorldPosition(), engine::Vec2(360, 1213 + lift));
        EXPECT_EQ(widget(controller, "main_star2_1")->getWorldPosition(), engine::Vec2(620, 1218 + lift));
        // No lift here: the skill bar is tied to the bottom edge and keeps its height on both
        // screens.
        EXPECT_EQ(widget(controller, "main_skill2_pic")->getWorldPosition(), engine::Vec2(360, 72));
        // Goal items fly to the goal picture where it now is.
        EXPECT_EQ(controller->getTargetPosition(), engine::Vec2(360, 1213 + lift));
        // The layout is worked out for the screen size in force when the controller is built, so
        // each case needs its own.
        controller->removeFromParent();
        controller = nullptr;
    }
}
