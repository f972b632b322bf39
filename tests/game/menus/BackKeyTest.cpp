// The back key in the main scene: every keypad layer hears it, only the one named acts, and one
// press closes one thing.

#include <gtest/gtest.h>

#include "MenusFixture.h"
#include "data/UserData.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "menus/MenuPanels.h"
#include "menus/qam_LevelSelected.h"
#include "menus/qam_ScrollLevelLayer.h"
#include "menus/qam_Welcome.h"
#include "menus/qam_majorScene.h"

// Puts the main scene into a chosen mode, sends it back presses and checks which of its panels are
// left. Each test first sets up what is open: the mode picks the menu or the map, and a panel or
// gift box is then added on top. After a press, the scene's getters show what closed, and the
// substitute host's call count shows whether the press was handed on to the host.
class BackKeyTest : public MenusTest {
  protected:
    void SetUp() override {
        MenusTest::SetUp();
        // A bare layer is enough here, since the tests only ask whether a panel is open.
        MenuPanels::setFreeCoinsPanelFactory([](UiDelegate*) { return engine::Layer::create(); });
    }
};

TEST_F(BackKeyTest, OnTheMainMenuTheHostDecidesUnlessTheFreeCoinsPanelIsOpen) {
    qam_majorScene* scene = openMainScene(qam_majorScene::kMainMenuMode);
    ASSERT_NE(scene, nullptr);
    pressBack();
    EXPECT_EQ(host().callCount("callOnBackPressed"), 1);
    EXPECT_EQ(played("btn"), 1);

    // Despite its name, this call with kOpenFreeCoins opens the panel, as the next assertion
    // requires.
    scene->removeThisNode(UiDelegate::kOpenFreeCoins, scene);
    ASSERT_NE(scene->getFreeCoinsPanel(), nullptr);
    pressBack();
    // The count runs on from the first press, so still 1 means the second never reached the host.
    EXPECT_EQ(host().callCount("callOnBackPressed"), 1);
    EXPECT_NE(scene->getFreeCoinsPanel(), nullptr);
    EXPECT_NE(scene->getMainMenu(), nullptr);
}

TEST_F(BackKeyTest, OnTheMapTheFirstPressClosesTheLevelStartDialogOnlyTheSecondReturnsToAFreshMainMenu) {
    UserData::sharedUserData()->currentLevel = 2;
    qam_majorScene* scene = openMainScene(qam_majorScene::kLevelStartMode);
    ASSERT_NE(scene, nullptr);
    qam_ScrollLevelLayer* map = scene->getLevelMap();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->getLevelStartDialog(), nullptr);

    pressBack();
    EXPECT_EQ(map->getLevelStartDialog(), nullptr);
    EXPECT_EQ(scene->getLevelMap(), map) << "one press closed the dialog and the map";
    EXPECT_EQ(scene->getMainMenu(), nullptr);

    pressBack();
    EXPECT_EQ(scene->getLevelMap(), nullptr);
    ASSERT_NE(scene->getMainMenu(), nullptr);
    // Leaving the map must clear the level chosen above, from 2 back to 0.
    EXPECT_EQ(UserData::sharedUserData()->currentLevel, 0);
    EXPECT_EQ(host().callCount("callOnBackPressed"), 0);
    EXPECT_EQ(scene->getChildrenCount(), 1u) << "the map's leftovers stayed";
}

TEST_F(BackKeyTest, OnTheMapWithTheFreeCoinsPanelOpenNothingCloses) {
    qam_majorScene* scene = openMainScene(qam_majorScene::kLevelMapMode);
    ASSERT_NE(scene, nullptr);
    scene->removeThisNode(UiDelegate::kOpenFreeCoins, scene);
    pressBack();
    EXPECT_NE(scene->getLevelMap(), nullptr);
    EXPECT_NE(scene->getFreeCoinsPanel(), nullptr);
}

TEST_F(BackKeyTest, TheGiftBoxOfferClosesFirstWhateverElseShows) {
    UserData::sharedUserData()->currentLevel = 2;
    qam_majorScene* scene = openMainScene(qam_majorScene::kLevelStartMode);
    ASSERT_NE(scene, nullptr);
    FakeGiftBox* box = FakeGiftBox::create();
    // Keeps the box alive so that its counter can be read even if closing takes it out of the
    // scene.
    const engine::RefPtr<FakeGiftBox> keep(box);
    director().getRunningScene()->addChild(box, GiftBoxOffer::kZOrder, GiftBoxOffer::kTag);
    pressBack();
    EXPECT_EQ(box->closes, 1);
    EXPECT_NE(scene->getLevelMap()->getLevelStartDialog(), nullptr) << "the same press closed the dialog";
}
