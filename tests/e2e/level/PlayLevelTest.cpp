/*
 * Plays levels inside the test process with the real assets, advancing frames by hand, so waits
 * are counted in frames rather than real time. Each test calls start(), which runs the level scene
 * and fills in the controller and map that the other helpers dereference, then waits until the
 * board can be aimed at. Shots are made either by calling the controller's touch methods directly
 * or, where the HUD and dialogs matter, through the touch dispatcher. The number of shots left is
 * the main evidence of whether a touch fired.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "board/RowCol.h"
#include "board/qam_GameBubble.h"
#include "board/qam_atlasMapLayer.h"
#include "board/qam_bottomLayer.h"
#include "data/UserData.h"
#include "engine/base/Ref.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/UILayer.h"
#include "level/AtlasMapLevelBoard.h"
#include "level/qam_BubbleGameScene.h"
#include "level/qam_GameBubbleLayer.h"
#include "level/qam_GamePauseLayer.h"
#include "shell/DialogLayer.h"
#include "shell/GlobalData.h"
#include "support/EngineTest.h"

namespace {

// Gives null when the scene has no child with that tag or the child is of another type, which
// start() checks.
qam_BubbleGameScene* gameLayerOf(engine::Scene* scene) {
    return dynamic_cast<qam_BubbleGameScene*>(scene->getChildByTag(qam_BubbleGameScene::kTag));
}

// A dialog with one button in an editor-like UI layer, counting its taps.
class OneButtonDialog : public DialogLayer {
  public:
    static OneButtonDialog* create() {
        auto* dialog = new OneButtonDialog();
        return engine::createAutoreleased(dialog, dialog->init());
    }
    bool init() override {
        if (!DialogLayer::init()) return false;
        engine::UILayer* layout = engine::UILayer::create();
        engine::Button* button = engine::Button::create();
        button->setSize(engine::Size(200, 80));
        button->setPosition({360, 640});
        // The listener holds a bare pointer to the dialog, so it must not run once the dialog is
        // gone. Counting at Ended makes a press and its release one tap.
        button->setTouchListener([this](engine::Widget*, engine::TouchEventType type) {
            if (type == engine::TouchEventType::Ended) ++taps;
        });
        layout->addWidget(button);
        addTouchLayer(layout);
        return true;
    }
    int taps = 0;
};

}  // namespace

// The first level with the real assets, as a player meets it: the board scrolls in, a shot at a
// bubble of the lowest row flies, lands in a cell and costs one shot.
class PlayLevelTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileUtils::getInstance().setSearchPaths({BUBBLES_SOURCE_DIR "/assets"});
        // The level has to be chosen before start() builds the scene. A test that wants another
        // level overwrites this value first.
        UserData::sharedUserData()->currentLevel = 1;
    }

    // A failed ASSERT here returns from start() alone, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE; otherwise the test would go on with a null controller or map.
    void start() {
        engine::Scene* scene = runScene(qam_BubbleGameScene::scene());
        qam_BubbleGameScene* game = gameLayerOf(scene);
        ASSERT_NE(game, nullptr);
        controller = dynamic_cast<qam_GameBubbleLayer*>(game->getLevelController());
        ASSERT_NE(controller, nullptr);
        auto* board = dynamic_cast<AtlasMapLevelBoard*>(controller->getBoard());
        ASSERT_NE(board, nullptr);
        map = board->getAtlasMapLayer();
    }

    // Runs frames until the board has scrolled in and the launcher holds its bubble.
    bool waitUntilPlayable() {
        // Gives up after 900 frames, so a board that stays out fails the test instead of hanging
        // it.
        for (int frame = 0; frame < 60 * 15 && !(map->getAimingAllowed() && map->getCurrentBubble());
             ++frame) {
            runFrames(1);
        }
        // Asked again because the loop also ends at its frame limit, and the last frame may have
        // been the one that made the board ready.
        return map->getAimingAllowed() && map->getCurrentBubble();
    }

    // A missing catch zone also counts as 0, so a test expecting 0 must first check that the zone
    // exists.
    int furballs() const {
        auto* zone = dynamic_cast<qam_bottomLayer*>(map->getCatchZone());
        int count = 0;
        for (int slot = 0; zone && slot < 6; ++slot) count += zone->getFurball(slot) != nullptr;
        return count;
    }

    // A bubble of the lowest occupied row, nearest the middle column.
    qam_GameBubble* lowestMiddleBubble() const {
        qam_GameBubble* best = nullptr;
        for (const auto& bubble : map->getState().bubbleList) {
            // Callers read the display's position, so a bubble without one cannot be a target.
            if (!bubble->getDisplay()) continue;
            // A larger row index counts as lower. With bubbles at (3, 5), (4, 1) and (4, 6), row 4
            // beats row 3, then column 6, one away from 5, beats column 1, four away. On a tie,
            // such as columns 4 and 6, the one listed first stays.
            if (!best || bubble->getRowIndex() > best->getRowIndex() ||
                (bubble->getRowIndex() == best->getRowIndex() &&
                 std::abs(bubble->getColumnIndex() - 5) < std::abs(best->getColumnIndex() - 5))) {
                best = bubble.get();
            }
        }
        return best;
    }

    qam_GameBubbleLayer* controller = nullptr;
    qam_atlasMapLayer* map = nullptr;
};

TEST_F(PlayLevelTest, TheBoardScrollsInAndAShotLandsInACellForOneShot) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_FALSE(map->getState().bubbleList.empty()) << "the level's bubbles were not laid out";
    ASSERT_TRUE(waitUntilPlayable()) << "the board never scrolled in";
    ASSERT_NE(map->getCatchZone(), nullptr) << "no catch zone once scrolled in";
    EXPECT_EQ(furballs(), 0) << "furballs without the furball tool";
    runFrames(60);  // the launcher settles

    // The reference keeps the bubble valid for the check after the launcher has let go of it.
    const engine::RefPtr<qam_GameBubble> shot(map->getCurrentBubble());
    qam_GameBubble* target = lowestMiddleBubble();
    ASSERT_NE(target, nullptr);
    // Position and row are copied before firing, because the target may pop with the shot's group
    // and be gone by the time the landing is checked.
    const engine::Vec2 at = target->getDisplay()->getPosition();
    const int targetRow = target->getRowIndex();
    const int shotsBefore = controller->getLaveBubbleNum();

    engine::Touch* touch = engine::Touch::create(0, at);
    ASSERT_TRUE(controller->ccTouchBegan(touch));
    controller->ccTouchMoved(touch);
    controller->ccTouchEnded(touch);
    EXPECT_TRUE(shot->getIsMoving()) << "the shot did not leave the launcher";
    // The shot is charged on release, before it lands. The same count is expected again at the
    // end, so landing must not charge a second time.
    EXPECT_EQ(controller->getLaveBubbleNum(), shotsBefore - 1);

    // The landed shot is fixed as a new bubble in its cell (and may pop with its group at once).
    runFrames(2);
    for (int frame = 0; frame < 60 * 3 && map->IsMoving(); ++frame) runFrames(1);
    EXPECT_FALSE(map->IsMoving()) << "the shot is still flying";
    const RowCol landed = map->getState().landingCell;
    ASSERT_TRUE(IsValidPos(landed.row, landed.col)) << "the shot never landed in a cell";
    // Next to the bubble aimed at, or at most one row further down.
    EXPECT_LE(std::abs(landed.row - targetRow), 1)
        << "aimed at (" << at.x << ", " << at.y << ") in row " << targetRow << ", landed in row "
        << landed.row << " column " << landed.col;

    runSeconds(2);
    EXPECT_FALSE(map->IsMoving());
    EXPECT_EQ(controller->getLaveBubbleNum(), shotsBefore - 1);
    qam_GameBubble* refilled = map->getCurrentBubble();
    ASSERT_NE(refilled, nullptr) << "the launcher was not refilled";
    ASSERT_NE(refilled->getDisplay(), nullptr);
    // Height and scale together tell a bubble at rest in the launcher from one still moving up or
    // growing.
    EXPECT_NEAR(refilled->getDisplay()->getPositionY(), map->getReadyPos(1).y, 1.f);
    EXPECT_NEAR(refilled->getDisplay()->getScale(), 1.f, 0.01f);
}

TEST_F(PlayLevelTest, TheFurballToolChosenBeforeTheLevelAddsTwoFurballsOnceTheBoardIsIn) {
    // Set before start(), since this is the choice the level is expected to pick up; the first of
    // the three flags is the furball.
    GlobalData::sharedGlobalData()->setSlectedUiSkill(true, false, false);
    ASSERT_NO_FATAL_FAILURE(start());
    EXPECT_TRUE(controller->getFurballTool());
    ASSERT_TRUE(waitUntilPlayable()) << "the board never scrolled in";
    EXPECT_EQ(furballs(), 2);
}

TEST_F(PlayLevelTest, TapsOnTheHudOrOnADialogNeverFireAShot) {
    UserData::sharedUserData()->currentLevel = 10;  // a level without a tutorial in the way
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(waitUntilPlayable()) << "the board never scrolled in";
    runFrames(60);
    engine::TouchDispatcher& touches = director().getTouchDispatcher();
    const int shots = controller->getLaveBubbleNum();
    // Goes through the dispatcher, unlike the direct controller calls in the other tests, so
    // whatever lies over the board can claim the touch first. The frame between press and release
    // lets the scene react to each.
    auto tap = [&](engine::Vec2 at) {
        touches.handleTouchBegan(0, at);
        runFrames(1);
        touches.handleTouchEnded(0, at);
        runFrames(1);
    };
    // An unknown name gives a point far off the screen instead of a null dereference. For the
    // pause button, the missing dialog below would then reveal it.
    auto worldOf = [&](const char* name) {
        engine::Widget* widget = controller->getUiLayer()->getWidgetByName(name);
        return widget ? widget->getWorldPosition() : engine::Vec2(-1000, -1000);
    };

    // The pause button comes last because its dialog would cover the other two.
    for (const char* hud : {"main_goal_pic", "main_score", "main_pause_bt"}) {
        tap(worldOf(hud));
        EXPECT_EQ(controller->getLaveBubbleNum(), shots) << "a tap on " << hud << " fired a shot";
    }
    // The pause button opened the pause dialog; resuming closes it.
    qam_GamePauseLayer* pause = controller->getPauseDialog();
    ASSERT_NE(pause, nullptr);
    runSeconds(0.5f);
    tap(pause->getUiLayer()->getWidgetByName("btn_resume")->getWorldPosition());
    runSeconds(0.5f);
    // Must be null here, as the later check reads a non-null pause dialog as a tap that got
    // through to the HUD.
    ASSERT_EQ(controller->getPauseDialog(), nullptr);
    EXPECT_EQ(controller->getLaveBubbleNum(), shots) << "resuming fired a shot";

    OneButtonDialog* dialog = OneButtonDialog::create();
    gameLayerOf(director().getRunningScene())->addChild(dialog, 34);
    tap({360, 640});
    EXPECT_EQ(dialog->taps, 1) << "the dialog's button did not get its tap";
    // This point is 360 above the button's position and the button is 80 high, so the tap misses
    // it and tests the dialog's empty area.
    tap({360, 1000});
    tap(worldOf("main_pause_bt"));
    EXPECT_EQ(controller->getLaveBubbleNum(), shots) << "a tap through a dialog reached the board";
    EXPECT_EQ(controller->getPauseDialog(), nullptr) << "a tap through a dialog reached the HUD";
    EXPECT_EQ(dialog->taps, 1);

    // The tap count is read before this, since removal may free the dialog.
    dialog->removeFromParent();
    qam_GameBubble* target = lowestMiddleBubble();
    ASSERT_NE(target, nullptr);
    tap(target->getDisplay()->getPosition());
    // The control for the checks above: the same kind of tap does fire once nothing covers the
    // board, so the unchanged counts came from blocked taps and not from a board that had stopped
    // responding.
    EXPECT_EQ(controller->getLaveBubbleNum(), shots - 1) << "a tap on the board no longer shoots";
}

TEST_F(PlayLevelTest, AGoalMetWhileAShotFliesStillTakesTheLauncherBubblesOffTheBoard) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(waitUntilPlayable()) << "the board never scrolled in";
    runFrames(60);
    qam_GameBubble* target = lowestMiddleBubble();
    ASSERT_NE(target, nullptr);
    engine::Touch* touch = engine::Touch::create(0, target->getDisplay()->getPosition());
    ASSERT_TRUE(controller->ccTouchBegan(touch));
    // Press and release without a move are enough to fire at the point touched.
    controller->ccTouchEnded(touch);
    ASSERT_TRUE(map->IsMoving()) << "no shot in flight";
    // The goal is met now, as a goal item arriving would meet it.
    controller->getBoard()->completiong();
    // Leaves time for the flying shot to land and the board to finish before the launcher is
    // inspected.
    runSeconds(4);
    ASSERT_TRUE(map->getLevelCompleted());
    EXPECT_EQ(map->getCurrentBubble(), nullptr);
    EXPECT_EQ(map->getNextBubble(), nullptr);
    // Null launcher pointers do not prove that the bubbles left the screen, so the map's children
    // are searched for visible ones still standing at either launcher slot.
    int waiting = 0;
    for (engine::Node* child : map->getChildren()) {
        auto* bubble = dynamic_cast<qam_GameBubble*>(child);
        if (!bubble || !bubble->getDisplay() || !bubble->getDisplay()->isVisible()) continue;
        const engine::Vec2 at = bubble->getDisplay()->getPosition();
        // A bubble 3 across and 3 up from a slot is about 4.2 away and counts; one 3 across and 4
        // up is exactly 5 away and does not.
        for (int slot : {1, 2}) waiting += at.distance(map->getReadyPos(slot)) < 5;
    }
    EXPECT_EQ(waiting, 0) << "launcher bubbles are still drawn on the finished board";
}
