// The level map: its rows, where it opens, the top bar, and what a tap on a level does.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "AppDelegate.h"
#include "MenusFixture.h"
#include "data/UiConfig.h"
#include "data/UserData.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/UILayer.h"
#include "menus/MenuPanels.h"
#include "menus/qam_LoadLevelLayer.h"
#include "menus/qam_ScrollLevelLayer.h"
#include "menus/qam_SeleclLevelSprite.h"
#include "menus/qam_Welcome.h"
#include "menus/qam_majorScene.h"
#include "shell/GlobalData.h"
#include "support/LogCapture.h"

// Drives the real level map and compares its rows, opening offset, top bar and level taps with
// fixed expectations. Each test first writes the unlock level, stars, scores, coins or host
// answers, then opens a main scene, because the map is built from that state. The helpers then
// walk from the map's table down to a row's menu item, whose centre is the point tapped. Taps are
// judged by the stored current level, the sounds played and whether the loading screen runs. Row
// counts and offsets are computed from the level files on disk, so adding levels does not break
// the tests.
class LevelMapTest : public MenusTest {
  protected:
    // How many level files the game's assets hold: the rows of the map.
    static int levelFiles() {
        // Counts upwards from Level_1.json and stops at the first number without a file, so a
        // level file beyond a gap is not counted.
        int files = 0;
        while (std::filesystem::exists(BUBBLES_SOURCE_DIR "/assets/qam_Level/Level_" +
                                       std::to_string(files + 1) + ".json"))
            ++files;
        return files;
    }

    // Opens the map as a level's way back does (current level as given).
    qam_ScrollLevelLayer* openMap(int currentLevel) {
        // The current level has to be set before the scene is built, because the map takes its
        // opening offset from it.
        UserData::sharedUserData()->currentLevel = currentLevel;
        qam_majorScene* scene = openMainScene(qam_majorScene::kLevelMapMode);
        return scene ? scene->getLevelMap() : nullptr;
    }
    // Rows count from 0 and levels from 1, so level 5 is row 4. The item is looked up by tag,
    // kItemTagBase plus the level, inside the first child of the row's first child. A missing link
    // gives nullptr, so a test can assert on the button before it reads it.
    static engine::MenuItemSprite* levelButton(qam_ScrollLevelLayer* map, int level) {
        engine::TableViewRow* row = map->getTable()->rowAtIndex(level - 1);
        if (!row || row->getChildren().empty()) return nullptr;
        engine::Node* sprite = row->getChildren().front();
        engine::Node* menu = sprite->getChildren().empty() ? nullptr : sprite->getChildren().front();
        return menu ? dynamic_cast<engine::MenuItemSprite*>(
                          menu->getChildByTag(qam_SeleclLevelSprite::kItemTagBase + level))
                    : nullptr;
    }
    // How many pictures of that file the node shows as its children.
    static int shown(engine::Node* node, const char* file) {
        // Pictures are told apart by texture pointer, which relies on the cache handing out one
        // texture for each file.
        engine::Texture2D* texture = engine::TextureCache::getInstance().addImage(file);
        int count = 0;
        for (engine::Node* child : node->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            // The comparison adds 1 or 0, and a child that is not a sprite adds 0 without being
            // dereferenced.
            count += sprite && sprite->getTexture() == texture;
        }
        return count;
    }
    // Joins the labels in child order with brackets around each, so "[2][1230]" checks the level
    // number, the best score and their order at once. A node without labels gives an empty string.
    static std::string labelTexts(engine::Node* node) {
        std::string texts;
        for (engine::Node* child : node->getChildren()) {
            if (auto* label = dynamic_cast<engine::LabelAtlas*>(child))
                texts += "[" + label->getString() + "]";
        }
        return texts;
    }
};

// Levels 1 and 2 have results, 3 and 4 are open but unplayed, and 5 is the first locked one, so
// the five cases cover each look a row can have here.
TEST_F(LevelMapTest, RowsShowLocksStarsNumbersAndBestScores) {
    UserData* store = UserData::sharedUserData();
    store->SetUnlockLevel(4);
    store->SetLevelStarNum(1, 3);
    store->SetLevelScore(1, 5400);
    store->SetLevelStarNum(2, 2);
    store->SetLevelScore(2, 1230);
    qam_ScrollLevelLayer* map = openMap(1);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getTable()->numberOfRows(), levelFiles());

    struct Case {
        int level;
        bool locked;
        int stars;
        std::string labels;
    };
    // An unplayed open level still shows its score as 0, while a locked one carries no label.
    const Case cases[] = {{1, false, 3, "[1][5400]"},
                          {2, false, 2, "[2][1230]"},
                          {3, false, 0, "[3][0]"},
                          {4, false, 0, "[4][0]"},
                          {5, true, 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        engine::MenuItemSprite* button = levelButton(map, c.level);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isEnabled(), !c.locked);
        // The pressed picture is a node of its own, so it needs the same stars and labels as the
        // normal one, or they would vanish under the finger.
        for (engine::Node* picture : {button->getNormalImage(), button->getSelectedImage()}) {
            ASSERT_NE(picture, nullptr);
            auto* sprite = dynamic_cast<engine::Sprite*>(picture);
            ASSERT_NE(sprite, nullptr);
            const char* file =
                c.locked ? qam_SeleclLevelSprite::kLockedPicture : qam_SeleclLevelSprite::kOpenPicture;
            EXPECT_EQ(sprite->getTexture(), engine::TextureCache::getInstance().addImage(file));
            EXPECT_EQ(shown(picture, qam_SeleclLevelSprite::kStarWon), c.stars);
            // An open level fills up to three stars: level 2 shows two won and one missing. A
            // locked level shows neither kind.
            EXPECT_EQ(shown(picture, qam_SeleclLevelSprite::kStarMissing), c.locked ? 0 : 3 - c.stars);
            EXPECT_EQ(labelTexts(picture), c.labels);
        }
    }
}

// The locked level is tapped first because that tap must leave the map in place for the second
// one. The open level's tap ends in the loading screen.
TEST_F(LevelMapTest, TappingAnOpenLevelMakesItCurrentAndRunsTheLoadingScreenALockedOneDoesNothing) {
    UserData::sharedUserData()->SetUnlockLevel(2);
    qam_ScrollLevelLayer* map = openMap(1);
    ASSERT_NE(map, nullptr);
    tap(centreOf(levelButton(map, 3)));
    // The current level is still the 1 that openMap stored, so the refused tap wrote nothing.
    EXPECT_EQ(UserData::sharedUserData()->currentLevel, 1);
    EXPECT_FALSE(loadingScreenRuns());
    EXPECT_EQ(played("btn"), 0);

    tap(centreOf(levelButton(map, 2)));
    EXPECT_EQ(UserData::sharedUserData()->currentLevel, 2);
    EXPECT_EQ(played("btn"), 1);
    EXPECT_TRUE(loadingScreenRuns());
}

// The drag starts on an unlocked level, whose button would open it on a plain tap. Only the
// movement can be what stops it.
TEST_F(LevelMapTest, ADragThatStartsOnALevelScrollsTheMapAndOpensNothing) {
    UserData::sharedUserData()->SetUnlockLevel(3);
    qam_ScrollLevelLayer* map = openMap(1);
    ASSERT_NE(map, nullptr);
    const float before = map->getTable()->getContentOffset().y;
    const engine::Vec2 start = centreOf(levelButton(map, 2));
    // Dragging up by 120 points moves the content up with the finger, so the offset's y grows.
    drag(start, start + engine::Vec2(0, 120));
    EXPECT_GT(map->getTable()->getContentOffset().y, before);
    EXPECT_FALSE(loadingScreenRuns());
}

// Checks that a row is cut off for touches at the list's edge and not just for drawing. With rows
// of 175 points, 70 points of level 1 stay below the top edge and 105 stick out above it.
TEST_F(LevelMapTest, APartOfARowScrolledOutOfTheListOpensNothing) {
    qam_ScrollLevelLayer* map = openMap(1);
    ASSERT_NE(map, nullptr);
    engine::TableView* table = map->getTable();
    // Level 1's row pokes 105 points out over the top of the list.
    table->setContentOffset({0, table->minOffsetY() + 105});
    const float listTop = table->getPositionY() + table->getViewSize().height;
    engine::MenuItemSprite* button = levelButton(map, 1);
    ASSERT_NE(button, nullptr);
    const engine::Vec2 hidden(360, listTop + 30);
    // The button itself does cover the hidden point. Without this check the tap could miss the
    // button and the test would pass for the wrong reason.
    ASSERT_TRUE(button->containsWorldPoint(hidden));
    tap(hidden);
    EXPECT_FALSE(loadingScreenRuns());
    // The same button 20 points below the edge does open the level, so the first tap failed
    // because of the clipping and not because of the row.
    tap(engine::Vec2(360, listTop - 20));
    EXPECT_TRUE(loadingScreenRuns());
}

// In the middle of the list the offset is (level - levels + 3) rows plus half a row: level 50 of
// 120 gives -67 + 0.5 = -66.5. Near the ends it is held: levels 2 and 3 share -114.5, and level
// 119 gets the 0.5 of level 117 where the middle formula would give 2.5.
TEST_F(LevelMapTest, TheContentOffsetFollowsTheLevelAsTheFormulaGivesIt) {
    const float h = 175;
    struct Case {
        int level;
        int levels;
        float rows;  // the offset in row heights
    };
    const Case cases[] = {{50, 120, -66.5f}, {2, 120, -114.5f}, {119, 120, 0.5f}, {3, 120, -114.5f},
                          {4, 120, -112.5f}, {116, 120, -0.5f}, {117, 120, 0.5f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(qam_ScrollLevelLayer::contentOffsetFor(c.level, c.levels, h), c.rows * h)
            << "level " << c.level << " of " << c.levels;
    }
}

TEST_F(LevelMapTest, TheMapOpensOnTheLevelJustPlayedWithItsRowThreeAndAHalfRowsAboveTheBottom) {
    UserData::sharedUserData()->SetUnlockLevel(30);
    qam_ScrollLevelLayer* map = openMap(20);
    ASSERT_NE(map, nullptr);
    engine::TableView* table = map->getTable();
    const float h = 175;  // k is 1 on a 9:16 screen
    // Level 20 is far enough from both ends for the plain formula to apply, which needs a package
    // with at least 23 levels.
    EXPECT_FLOAT_EQ(table->getContentOffset().y, (20 - levelFiles() + 3) * h + h / 2);
    engine::TableViewRow* row = table->rowAtIndex(19);
    ASSERT_NE(row, nullptr);
    // The number of levels cancels out. The row's lower edge lies (levels - 20) rows above the
    // content's bottom, and the offset adds (20 - levels + 3.5) rows, which leaves 3.5 rows or
    // 612.5 points. The tolerance allows for rounding in the world space conversion.
    EXPECT_NEAR(row->convertToWorldSpace({0, 0}).y - table->getPositionY(), 3.5f * h, 0.01f);
}

TEST_F(LevelMapTest, FromTheMainMenuTheMapOpensOnTheHighestUnlockedLevel) {
    UserData::sharedUserData()->SetUnlockLevel(12);
    // A current level that differs from the unlocked one shows which of the two decides: the
    // offset below is worked out from 12, not 25.
    UserData::sharedUserData()->currentLevel = 25;
    qam_majorScene* scene = openMainScene(qam_majorScene::kMainMenuMode);
    ASSERT_NE(scene, nullptr);
    tap(scene->getMainMenu()->getUiLayer()->getWidgetByName("btn_play"));
    // The play button passes on its request only after it has sprung back, so the map does not
    // exist directly after the tap.
    runSeconds(0.2f);
    qam_ScrollLevelLayer* map = scene->getLevelMap();
    ASSERT_NE(map, nullptr);
    EXPECT_FLOAT_EQ(map->getTable()->getContentOffset().y, (12 - levelFiles() + 3) * 175.f + 175.f / 2);
}

// The scale is the height in points over 1280. The phone is 1080 / 720 = 1.5 pixels to the point,
// so 2340 / 1.5 = 1560 points high and k = 1560 / 1280 = 1.21875. The tablet is 1280 points high,
// which gives 1.
TEST_F(LevelMapTest, TheRowsFollowTheScreensShape) {
    struct Case {
        engine::Size frame;
        engine::ResolutionPolicy policy;
        bool sideBars;
        float k;
    };
    // A tall phone (720 x 1560 points) and a tablet (960 x 1280 points, with side bars).
    const Case cases[] = {{{1080, 2340}, engine::ResolutionPolicy::FixedWidth, false, 1.21875f},
                          {{1536, 2048}, engine::ResolutionPolicy::FixedHeight, true, 1.f}};
    for (const Case& c : cases) {
        director().setFrameSize(c.frame);
        director().setDesignResolutionSize(720, 1280, c.policy);
        GlobalData::sharedGlobalData()->setHasSideBars(c.sideBars);
        EXPECT_FLOAT_EQ(qam_ScrollLevelLayer::mapScale(), c.k);
    }
    // The loop leaves the tablet's settings in force, so this map is laid out 960 points wide and
    // its middle is at 480. Reordering the cases would change what is checked here.
    qam_ScrollLevelLayer* map = openMap(1);
    ASSERT_NE(map, nullptr);
    // On the tablet the buttons stay in the middle of the wider screen.
    EXPECT_FLOAT_EQ(centreOf(levelButton(map, 1)).x, 480.f);
    engine::Widget* back = map->getTopBar()->getWidgetByName("btn_back");
    ASSERT_NE(back, nullptr);
    // The 960 point screen is 240 wider than the 720 point design, 120 on either side, and the
    // back button moves right by that margin.
    EXPECT_FLOAT_EQ(centreOf(back).x, 64.f + 120.f);
}

TEST_F(LevelMapTest, TheTopBarShowsCoinsNeverBelowZeroAndItsButtonsAskTheMainScene) {
    GlobalData::sharedGlobalData()->SetUserGold(-40);
    int panels = 0;
    // A plain layer is enough as the panel: the test looks only at how often one is made, and at
    // the z order and tag the main scene gives it.
    MenuPanels::setFreeCoinsPanelFactory([&panels](UiDelegate*) {
        ++panels;
        return engine::Layer::create();
    });
    qam_ScrollLevelLayer* map = openMap(1);
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->getCoinLabel(), nullptr);
    EXPECT_EQ(map->getCoinLabel()->getStringValue(), "0");

    engine::UILayer* bar = map->getTopBar();
    tap(bar->getWidgetByName("btn_coins"));
    EXPECT_EQ(panels, 1);
    qam_majorScene* scene = mainScene();
    ASSERT_NE(scene->getFreeCoinsPanel(), nullptr);
    EXPECT_EQ(scene->getFreeCoinsPanel()->getZOrder(), qam_majorScene::kFreeCoinsZOrder);
    EXPECT_EQ(scene->getFreeCoinsPanel()->getTag(), qam_majorScene::kFreeCoinsTag);
    // Closes the panel by the delegate call that takes it off the main scene, before the test goes
    // on to the back button.
    scene->removeThisNode(UiDelegate::kFreeCoinsClosed, scene->getFreeCoinsPanel());

    // No time runs between this tap and the checks, so the back button has to swap the map for the
    // main menu at once, within the same main scene.
    tap(bar->getWidgetByName("btn_back"));
    EXPECT_EQ(scene->getLevelMap(), nullptr);
    EXPECT_NE(scene->getMainMenu(), nullptr);
}

TEST_F(LevelMapTest, WithoutAVideoTheFreeCoinButtonsAreGone) {
    // The host's answer is set before the map opens, so that the top bar is built with it.
    useHost("video=0");
    qam_ScrollLevelLayer* map = openMap(1);
    ASSERT_NE(map, nullptr);
    for (const char* name : {"btn_FreeCoins", "btn_add"}) {
        engine::Widget* button = map->getTopBar()->getWidgetByName(name);
        // The two buttons stay in the layout and can still be found by name. They are hidden and
        // also disabled, so that an unseen button takes no tap.
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->isVisible()) << name;
        EXPECT_FALSE(button->isEnabled()) << name;
    }
    EXPECT_TRUE(map->getTopBar()->getWidgetByName("btn_coins")->isVisible());
}

// Three taps separate the conditions: level 5 with a gift ad starts directly, level 7 with one
// offers the box, and level 7 without one starts directly. The map is opened anew each time
// because the tap before has led away from it.
TEST_F(LevelMapTest, FromLevelSixOnAGiftAdOffersTheGiftBoxFirst) {
    MenuPanels::setGiftBoxFactory([] { return FakeGiftBox::create(); });
    UserData::sharedUserData()->SetUnlockLevel(10);
    qam_ScrollLevelLayer* map = openMap(6);
    ASSERT_NE(map, nullptr);

    tap(centreOf(levelButton(map, 5)));
    EXPECT_TRUE(loadingScreenRuns()) << "level 5 offered a gift box";

    map = openMap(6);
    ASSERT_NE(map, nullptr);
    tap(centreOf(levelButton(map, 7)));
    engine::Scene* running = director().getRunningScene();
    // The offer hangs on the running scene and not on the map, so it is looked up there.
    engine::Node* offer = running->getChildByTag(GiftBoxOffer::kTag);
    ASSERT_NE(offer, nullptr) << "level 7 went straight in";
    EXPECT_EQ(offer->getZOrder(), GiftBoxOffer::kZOrder);
    // The tapped level is already the current one while the offer is up, but the loading screen
    // has to wait for it.
    EXPECT_EQ(UserData::sharedUserData()->currentLevel, 7);
    EXPECT_FALSE(loadingScreenRuns());

    useHost("gift=0");
    map = openMap(6);
    ASSERT_NE(map, nullptr);
    tap(centreOf(levelButton(map, 7)));
    EXPECT_TRUE(loadingScreenRuns()) << "a gift box without a gift ad";
}

// Here the gift moment comes from the flag set before the map opens, and no level is tapped. With
// no factory installed the level has to start anyway, and the flag has to be cleared so that the
// next map does not start a level again.
TEST_F(LevelMapTest, WithoutAGiftBoxTheLevelStartsAndTheGiftMomentIsTakenOnce) {
    MenuPanels::setGiftBoxFactory(nullptr);
    testing_support::LogCapture log;
    GlobalData::sharedGlobalData()->setGiftShow(true);
    qam_ScrollLevelLayer* map = openMap(7);
    ASSERT_NE(map, nullptr);
    runSeconds(0.3f);
    EXPECT_EQ(log.count("no gift box offer is installed"), 1);
    EXPECT_TRUE(loadingScreenRuns());
    EXPECT_FALSE(GlobalData::sharedGlobalData()->getGiftShow());
}

TEST_F(LevelMapTest, LevelFilesThatStopBeforeTheConfiguredCountShortenTheListWithOneLogLine) {
    // A configuration that counts five levels more than the package has files.
    const int files = levelFiles();
    // The singletons may already hold the shipped configuration. They are released so that the
    // next use reads the file written below.
    AppDelegate::releaseRunSingletons();
    const std::string folder = tempDir() + "assets/";
    std::filesystem::create_directories(folder + "UI");
    // The shipped configuration is read before the search paths change, since afterwards the same
    // name leads to the altered copy.
    const std::string config = engine::FileUtils::getInstance().getStringFromFile(UiConfig::kFile);
    const std::string count = "\"levelCount\": " + std::to_string(files);
    const auto at = config.find(count);
    // The splice needs the shipped levelCount to equal the number of files. If the two drift apart
    // the text is not found, and the test stops here before it cuts the string.
    ASSERT_NE(at, std::string::npos);
    // Copies everything around the number and writes one five higher, so 120 would become 125. The
    // stream is a temporary, so the file is flushed and closed when the statement ends.
    std::ofstream(folder + UiConfig::kFile)
        << config.substr(0, at) << "\"levelCount\": " << files + 5 << config.substr(at + count.size());
    // The temporary folder comes first, so it overrides just the files it holds. All other assets
    // still come from the package.
    engine::FileUtils::getInstance().setSearchPaths({folder, BUBBLES_SOURCE_DIR "/assets"});
    GlobalData::sharedGlobalData();
    ASSERT_EQ(UiConfig::getInstance()->levelCount, files + 5);

    testing_support::LogCapture log;
    // The second to last level shows which count places the list. By the files the offset is held
    // at half a row, 87.5. By the configured count the formula would give (-1 - 5 + 3 + 0.5) rows,
    // which is -437.5.
    qam_ScrollLevelLayer* map = openMap(files - 1);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getTable()->numberOfRows(), files);
    const std::string last = std::to_string(files);
    EXPECT_EQ(log.count("Level_" + last + ".json is the last of " + last + " level files"), 1);
    // Placed by the rows there are: the level before the last shows the list's end.
    EXPECT_FLOAT_EQ(map->getTable()->getContentOffset().y, 175.f / 2);
    // Scrolling to the list's end and running a few frames must not repeat the log line, so the
    // shortening is reported once and not on each layout.
    map->getTable()->setContentOffset({0, 0});
    runFrames(3);
    EXPECT_EQ(log.count("level files"), 1);
}

TEST_F(LevelMapTest, CoinsGrantedFlyInFromTheTopAndTheLabelShowsTheNewBalance) {
    qam_ScrollLevelLayer* map = openMap(1);
    ASSERT_NE(map, nullptr);
    // The child count before the grant is the baseline that shows the animation being added and
    // later removing itself.
    const std::size_t children = map->getChildrenCount();
    GlobalData::sharedGlobalData()->SetUserGold(420);
    // With a null argument the call refreshes the label and starts the coin animation. With a
    // node, as further down, it refreshes the label and adds no child.
    map->shuaxinLayer(nullptr);
    EXPECT_EQ(map->getCoinLabel()->getStringValue(), "420");
    ASSERT_EQ(map->getChildrenCount(), children + 1);
    engine::Node* coins = map->getChildren().back();
    EXPECT_EQ(coins->getZOrder(), qam_ScrollLevelLayer::kCoinAnimationZOrder);
    // The middle of the top edge on a 720 x 1280 screen.
    EXPECT_EQ(coins->getPosition(), engine::Vec2(360, 1280));
    runSeconds(1.5f);
    EXPECT_EQ(map->getChildrenCount(), children) << "the spent coin animation stayed";

    GlobalData::sharedGlobalData()->SetUserGold(430);
    map->shuaxinLayer(map);
    EXPECT_EQ(map->getCoinLabel()->getStringValue(), "430");
    EXPECT_EQ(map->getChildrenCount(), children);
}
