#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/ui/TableView.h"
#include "engine/ui/Widget.h"

class UiDelegate;
class qam_LevelSelected;
class qam_majorScene;

namespace engine {
class AtlasLabel;
class UILayer;
}  // namespace engine

// The level map: a vertical list with one row per level file, level 1 at the top, scrolled at
// opening to the current level (or, with none chosen, the highest unlocked one); a top bar with the
// coin balance, the back button and the free-coin buttons. Tapping an open level starts it through
// the loading screen, or first through the gift box offer. It hosts the level start dialog and the
// props purchase dialog and listens for their notifications.
class qam_ScrollLevelLayer : public engine::Layer,
                             public engine::TableViewDataSource,
                             public engine::TableViewDelegate {
  public:
    static constexpr int kTag = 40;
    static constexpr const char* kTopBarFile = "UI/Level_UI.ExportJson";
    static constexpr const char* kBackground = "UI/UI/qam_bg/bg_level.jpg";
    static constexpr int kTopBarZOrder = 15;
    static constexpr int kLevelStartZOrder = 18;
    static constexpr int kPropsPurchaseZOrder = 20;
    static constexpr int kCoinAnimationZOrder = 1000;
    static constexpr int kBackTag = 1981;
    static constexpr int kFreeCoinsTag = 199982;
    static constexpr float kRowDesignHeight = 175.f;
    static constexpr float kGiftDelay = 0.3f;
    // Between the list (0), which must see every touch in its view first, and the rows' menus
    // (20): this layer takes the touches that begin outside the list's view, so a row's hidden
    // part never opens its level.
    static constexpr int kOutsideListTouchPriority = 10;

    static qam_ScrollLevelLayer* create();
    bool init() override;

    // The scale of every row size: the design height over the screen's on screens with side bars,
    // else the screen's aspect against 9:16.
    static float mapScale();
    // The list's content offset y that shows `level` of `levelCount` levels with rows of `rowHeight`.
    static float contentOffsetFor(int level, int levelCount, float rowHeight);

    // Not owned: the main scene.
    void setDelegate(UiDelegate* delegate) { delegate_ = delegate; }
    void setMainScene(qam_majorScene* scene) { mainScene_ = scene; }
    qam_majorScene* getMainScene() const { return mainScene_; }

    // Closes the open level start dialog: true when one was open.
    bool closelayer(engine::Node* sender);
    // Opens the level start dialog.
    void tjSelectedLayer();
    qam_LevelSelected* getLevelStartDialog();

    // Refreshes the coin label (never below 0) and hides the free-coin buttons without a video.
    void shuaxinLayer();
    // Coins were granted (null sender): the coin animation plays, then the label refreshes.
    void shuaxinLayer(engine::Node* sender);

    // Starts the current level: the gift box offer first when it is due, else the loading screen.
    void jumptoScene();

    engine::TableView* getTable() const { return table_; }
    engine::UILayer* getTopBar() const { return topBar_; }
    engine::AtlasLabel* getCoinLabel() const { return coinLabel_; }

    // --- list data source
    int numberOfRows(engine::TableView* table) override;
    engine::Size rowSize(engine::TableView* table, int index) override;
    engine::TableViewRow* rowAtIndex(engine::TableView* table, int index) override;

    bool ccTouchBegan(engine::Touch* touch) override;
    void onEnter() override;
    void onExit() override;

  protected:
    qam_ScrollLevelLayer() = default;
    ~qam_ScrollLevelLayer() override;

  private:
    void InitBG();
    void showTop();
    void PlayGame(engine::Ref* item);
    void ToGiftLayer();
    void onTopBarTouch(engine::Widget* button, engine::TouchEventType type);
    void hideFreeCoinButtons();
    void openLevelStartDialog();
    void openPropsPurchase();

    UiDelegate* delegate_ = nullptr;
    qam_majorScene* mainScene_ = nullptr;
    float rowHeight_ = kRowDesignHeight;
    int rows_ = 0;
    engine::TableView* table_ = nullptr;  // children
    engine::UILayer* topBar_ = nullptr;
    engine::AtlasLabel* coinLabel_ = nullptr;  // widgets of the top bar
    engine::Widget* freeCoinsButton_ = nullptr;
    engine::Widget* addButton_ = nullptr;
    engine::Widget* coinsButton_ = nullptr;
    engine::Widget* backButton_ = nullptr;
    // Weak in meaning: once the dialog has left the map it counts as closed.
    engine::RefPtr<qam_LevelSelected> levelStart_;
};
