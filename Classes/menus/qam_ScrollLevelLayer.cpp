/*
 * Builds the scrolling level map and carries the player from it into a level. init() fixes the row
 * count, then InitBG() lays out the background, the list and the top bar, in that order, because
 * the list asks for its rows while it is being built. A tapped row, the play notice and the
 * delayed gift moment meet in jumptoScene(), which takes the level from the shared UserData, so
 * that value must be set beforehand. The level start and purchase dialogs report back through
 * notifications, which are heard only between onEnter() and onExit().
 */
#include "menus/qam_ScrollLevelLayer.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "data/UiConfig.h"
#include "data/UserData.h"
#include "data/qam_planeData.h"
#include "data/qam_planeMapData.h"
#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/UILayer.h"
#include "menus/MenuPanels.h"
#include "menus/MenuScreen.h"
#include "menus/UiDelegate.h"
#include "menus/qam_LevelSelected.h"
#include "menus/qam_LoadLevelLayer.h"
#include "menus/qam_SeleclLevelSprite.h"
#include "shell/ButtonPress.h"
#include "shell/GlobalData.h"
#include "shell/OpJni.h"
#include "shell/qam_SoundControl.h"

namespace {

// At scale 1 the list is 960 high, while its place is worked out from a height of 1050 and then
// lowered by 5. Both heights follow mapScale(); the drop does not.
constexpr float kListDesignHeight = 960.f;
constexpr float kListPlaceHeight = 1050.f;
constexpr float kListDrop = 5.f;
constexpr float kPressSeconds = 0.03f;
constexpr float kCoinButtonPressed = 0.6f;
constexpr float kCoinButtonScale = 0.8f;
constexpr float kButtonPressed = 0.8f;
// Where a middle level's row sits: its bottom edge this many rows above the list's bottom edge.
constexpr int kRowsBelowMiddleLevel = 3;
constexpr const char* kCoinArmature = "qam_coin";
constexpr const char* kCoinAnimation = "qam_coin_add";

// These strings are the whole link to the dialogs that post them, so they must match the posted
// names letter for letter.
constexpr const char* kPlayNotice = "selected_play_msg";
constexpr const char* kAddSkillNotice = "selected_addskill_msg";
constexpr const char* kBoughtNotice = "buy_xn_nnn_msg";
constexpr const char* kBuyClosedNotice = "buy_close_msg";

const engine::Size& visibleSize() {
    return engine::Director::getInstance().getVisibleSize();
}

// The longest 32-bit value, -2147483648, takes 11 characters and a terminator, so 16 are enough.
std::string decimal(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

// Level 6 is the first that can bring the offer. For levels up to 5 the test stops before asking
// about an ad.
bool giftIsDue(int level) {
    return level > 5 && OpJni::GiftAdAvailable();
}

}  // namespace

qam_ScrollLevelLayer* qam_ScrollLevelLayer::create() {
    auto* map = new qam_ScrollLevelLayer();
    return engine::createAutoreleased(map, map->init());
}

// Both links point back at this object, so they are cut while the list still exists.
qam_ScrollLevelLayer::~qam_ScrollLevelLayer() {
    // The list goes with this layer's children, after this layer stopped being its source.
    if (table_) {
        table_->setDataSource(nullptr);
        table_->setDelegate(nullptr);
    }
}

// With a 9:16 design and no side bars, a visible size of 1080 by 2400 gives 0.5625 / 0.45 = 1.25,
// which makes a row 175 * 1.25 = 218.75 high.
float qam_ScrollLevelLayer::mapScale() {
    const engine::Size& visible = visibleSize();
    if (GlobalData::sharedGlobalData()->getHasSideBars()) return menu_screen::kDesignHeight / visible.height;
    return (menu_screen::kDesignWidth / menu_screen::kDesignHeight) / (visible.width / visible.height);
}

// About five and a half rows fit in the list (960 / 175), whatever the scale. Offset 0 would put
// the last row at the bottom edge, and more negative values show earlier levels. With 20 levels
// and rows of 100, level 2 gives (5 - 20) * 100 + 50 = -1450, the top of the list; level 10 gives
// (10 - 20 + 3) * 100 + 50 = -650; levels 18 to 20 give 50, the end of the list.
float qam_ScrollLevelLayer::contentOffsetFor(int level, int levelCount, float rowHeight) {
    const float half = rowHeight / 2;
    if (level <= 3) return (5 - levelCount) * rowHeight + half;
    if (level < levelCount - 2) return (level - levelCount + kRowsBelowMiddleLevel) * rowHeight + half;
    return half;
}

bool qam_ScrollLevelLayer::init() {
    if (!Layer::init()) return false;
    qam_planeMapData::ShareLevelMapData()->initData();
    // The shared state counts the level files as it starts.
    GlobalData::sharedGlobalData();
    // This must be set before InitBG(), whose reloadData() asks numberOfRows() for it. A negative
    // count becomes an empty list.
    rows_ = std::max(0, UiConfig::getInstance()->getMaxConfigLevel());
    InitBG();
    setTouchPriority(kOutsideListTouchPriority);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    setTag(kTag);
    return true;
}

void qam_ScrollLevelLayer::InitBG() {
    addChild(menu_screen::fullScreenPicture(kBackground));

    const float k = mapScale();
    // The row height has to be known before the list is created and loaded, since rowSize() and
    // rowAtIndex() both answer with it.
    rowHeight_ = kRowDesignHeight * k;
    const engine::Size& visible = visibleSize();
    table_ = engine::TableView::create(this, engine::Size(visible.width, kListDesignHeight * k));
    table_->setAnchorPoint({0.5f, 0.5f});
    // For a visible height of 1280 at scale 1 this gives 640 - 525 - 5 = 110.
    table_->setPosition(0, visible.height * 0.5f - kListPlaceHeight * k * 0.5f - kListDrop);
    table_->setDelegate(this);
    table_->setFillOrder(engine::TableView::FillOrder::TopDown);
    addChild(table_);
    table_->reloadData();

    // The rows are the level files; a configuration that counts otherwise would put the level
    // shown at opening off its row, so the rows count.
    const int configured = UiConfig::getInstance()->levelCount;
    // A mismatch is only logged. The offset below is worked out from rows_, the same count the
    // list was loaded with.
    if (configured != rows_) {
        engine::log(
            "level map: the configuration counts %d levels but %s is the last of %d level files in a "
            "row; the map shows %d",
            configured, qam_planeData::levelFileName(rows_).c_str(), rows_, rows_);
    }
    UserData* store = UserData::sharedUserData();
    // A current level of 0 means that none has been chosen yet, so the map opens at the unlock
    // level instead.
    const int level = store->currentLevel != 0 ? store->currentLevel : store->GetUnlockLevel();
    table_->setContentOffset({0, contentOffsetFor(level, rows_, rowHeight_)});

    showTop();
    // The label and buttons exist only after showTop(), so the first refresh has to follow it.
    shuaxinLayer();
    if (GlobalData::sharedGlobalData()->getGiftShow())
        scheduleOnce([this](float) { ToGiftLayer(); }, kGiftDelay, "gift");
}

// Without the layout the map goes on with an empty top bar: the button and label pointers stay
// null, and the methods that use them test for that.
void qam_ScrollLevelLayer::showTop() {
    topBar_ = engine::UILayer::create();
    addChild(topBar_, kTopBarZOrder);
    engine::Widget* root = engine::LayoutReader::getInstance().widgetFromFile(kTopBarFile);
    if (!root) return;
    menu_screen::pinLayoutToTop(root);
    topBar_->addWidget(root);

    // Ties a widget name in the layout to the tag that the delegate will receive and to the member
    // that keeps the pointer. Three of the buttons share one tag, so they lead to the same request
    // and only the back button differs.
    struct Bound {
        const char* name;
        int tag;
        engine::Widget** slot;
    };
    const Bound buttons[] = {
        {"btn_coins", kFreeCoinsTag, &coinsButton_},
        {"btn_back", kBackTag, &backButton_},
        {"btn_FreeCoins", kFreeCoinsTag, &freeCoinsButton_},
        {"btn_add", kFreeCoinsTag, &addButton_},
    };
    for (const Bound& bound : buttons) {
        engine::Widget* button = topBar_->getWidgetByName(bound.name);
        if (!button) {
            engine::log("level map: %s has no widget '%s'; the top bar goes without it", kTopBarFile,
                        bound.name);
            continue;
        }
        button->setTag(bound.tag);
        button->setTouchListener(
            [this](engine::Widget* sender, engine::TouchEventType type) { onTopBarTouch(sender, type); });
        *bound.slot = button;
    }
    coinLabel_ = dynamic_cast<engine::AtlasLabel*>(topBar_->getWidgetByName("AtlasLabel_coins"));
    if (!coinLabel_) engine::log("level map: %s has no atlas label 'AtlasLabel_coins'", kTopBarFile);
    if (!OpJni::callIsVideoReady()) hideFreeCoinButtons();
}

// Takes away only two of the three free-coin buttons; "btn_coins" stays. Disabling goes with
// hiding so that an unseen button does not react. No method of this class shows them again, so a
// video that becomes ready later does not bring them back on this map.
void qam_ScrollLevelLayer::hideFreeCoinButtons() {
    for (engine::Widget* button : {freeCoinsButton_, addButton_}) {
        if (!button) continue;
        button->setVisible(false);
        button->setEnabled(false);
    }
}

// The free-coin buttons rest at 0.8 and shrink to 0.6, while the back button rests at 1 and
// shrinks to 0.8. The rest scale is therefore chosen by tag and passed to both press helpers; with
// a fixed 1 the coin buttons would grow after a tap.
void qam_ScrollLevelLayer::onTopBarTouch(engine::Widget* button, engine::TouchEventType type) {
    const bool coinButton = button->getTag() == kFreeCoinsTag;
    const float pressed = coinButton ? kCoinButtonPressed : kButtonPressed;
    const float rest = coinButton ? kCoinButtonScale : 1.f;
    if (!button_press::released(button, type, pressed, kPressSeconds, rest)) return;
    qam_SoundControl::sharedSoundControl()->playEffect("btn");
    button_press::scaleTo(button, rest, kPressSeconds);
    // Last: the back request removes this map.
    if (delegate_) {
        delegate_->removeThisNode(button->getTag(), this);
    } else {
        removeFromParent();
    }
}

void qam_ScrollLevelLayer::shuaxinLayer() {
    if (coinLabel_)
        coinLabel_->setStringValue(decimal(std::max(0, GlobalData::sharedGlobalData()->GetUserGold())));
    if (!OpJni::callIsVideoReady()) hideFreeCoinButtons();
}

// A sender that is not null gives a plain refresh. The label is refreshed as soon as the animation
// has started, not at its end, and also when the armature cannot be created.
void qam_ScrollLevelLayer::shuaxinLayer(engine::Node* sender) {
    if (!sender) {
        if (engine::Armature* coin = engine::Armature::create(kCoinArmature)) {
            const engine::Size& visible = visibleSize();
            coin->setPosition(visible.width * 0.5f, visible.height);
            addChild(coin, kCoinAnimationZOrder);
            // The coins have flown and faded at its end; nothing is left to show.
            coin->getAnimation()->setMovementEventCallback(
                [](engine::Armature* done, engine::MovementEventType type, const std::string&) {
                    // Other movement events, such as the start, must leave the armature in place.
                    if (type == engine::MovementEventType::Complete) done->removeFromParent();
                });
            coin->getAnimation()->play(kCoinAnimation);
        }
    }
    shuaxinLayer();
}

int qam_ScrollLevelLayer::numberOfRows(engine::TableView*) {
    return rows_;
}

engine::Size qam_ScrollLevelLayer::rowSize(engine::TableView*, int) {
    return {visibleSize().width, rowHeight_};
}

// Index 0 is level 1. If no button can be made, the row still has its full height, so the rows
// around it keep their places.
engine::TableViewRow* qam_ScrollLevelLayer::rowAtIndex(engine::TableView*, int index) {
    engine::TableViewRow* row = engine::TableViewRow::create();
    row->setContentSize({visibleSize().width, rowHeight_});
    if (qam_SeleclLevelSprite* button =
            qam_SeleclLevelSprite::create(index + 1, this, &qam_ScrollLevelLayer::PlayGame)) {
        // Only the height is set here, because the button centres itself across the screen and
        // around its own origin.
        button->setPosition(0, rowHeight_ / 2);
        row->addChild(button);
    }
    return row;
}

void qam_ScrollLevelLayer::PlayGame(engine::Ref* item) {
    auto* node = dynamic_cast<engine::Node*>(item);
    if (!node) return;
    // Undoes the tagging of the row's item: tag 6012 is level 12. It must be stored before
    // jumptoScene(), which reads the level from there.
    UserData::sharedUserData()->currentLevel = node->getTag() - qam_SeleclLevelSprite::kItemTagBase;
    qam_SoundControl::sharedSoundControl()->playEffect("btn");
    jumptoScene();
}

void qam_ScrollLevelLayer::jumptoScene() {
    engine::Director& director = engine::Director::getInstance();
    // The offer goes onto the running scene, not onto this map, and the method then returns
    // without changing scenes. With no running scene or no gift box, the level loads directly.
    if (giftIsDue(UserData::sharedUserData()->currentLevel)) {
        engine::Scene* running = director.getRunningScene();
        if (engine::Node* giftBox = running ? MenuPanels::createGiftBox() : nullptr) {
            running->addChild(giftBox, GiftBoxOffer::kZOrder, GiftBoxOffer::kTag);
            return;
        }
    }
    director.replaceScene(qam_LoadLevelLayer::scene());
}

void qam_ScrollLevelLayer::ToGiftLayer() {
    // The gift moment is taken here: left set, it would start a level each time the map opens.
    GlobalData::sharedGlobalData()->setGiftShow(false);
    jumptoScene();
}

// The held reference keeps the dialog object alive after it has left the map, so its parent can
// still be asked for. Having no parent means closed, and the reference is then let go.
qam_LevelSelected* qam_ScrollLevelLayer::getLevelStartDialog() {
    if (levelStart_ && !levelStart_->getParent()) levelStart_.reset();
    return levelStart_.get();
}

bool qam_ScrollLevelLayer::closelayer(engine::Node*) {
    qam_LevelSelected* dialog = getLevelStartDialog();
    if (!dialog) return false;
    // The parent still holds the dialog at this point, so the pointer stays valid for the next
    // line. Clearing first means the map already counts it as closed while it is being removed.
    levelStart_.reset();
    dialog->removeFromParent();
    return true;
}

void qam_ScrollLevelLayer::tjSelectedLayer() {
    openLevelStartDialog();
}

void qam_ScrollLevelLayer::openLevelStartDialog() {
    qam_LevelSelected* dialog = qam_LevelSelected::create();
    if (!dialog) return;
    // The scene is handed over before addChild(), so the dialog has it by the time it enters.
    dialog->setMainScene(mainScene_);
    levelStart_ = dialog;
    addChild(dialog, kLevelStartZOrder);
}

// The way back from this dialog is a notice: bought or closed, either one opens the level start
// dialog again through onEnter()'s observers.
void qam_ScrollLevelLayer::openPropsPurchase() {
    if (engine::Node* dialog = MenuPanels::createPropsPurchase()) {
        addChild(dialog, kPropsPurchaseZOrder);
        return;
    }
    // Without a purchase dialog the player comes back to the level start dialog, as after one.
    openLevelStartDialog();
}

// Returning true claims the touch, which keeps it from the row menus that come later in priority.
bool qam_ScrollLevelLayer::ccTouchBegan(engine::Touch* touch) {
    return table_ && !table_->isInView(touch->getLocation());
}

// The observers capture this map and are registered under it, so each entry needs the matching
// removal in onExit(). Without that, a second entry would handle each notice twice.
void qam_ScrollLevelLayer::onEnter() {
    Layer::onEnter();
    engine::NotificationCenter& notices = engine::NotificationCenter::getInstance();
    notices.addObserver(
        this, [this](engine::Ref*) { jumptoScene(); }, kPlayNotice);
    notices.addObserver(
        this,
        [this](engine::Ref*) {
            shuaxinLayer();
            openPropsPurchase();
        },
        kAddSkillNotice);
    // Buying and closing without buying are treated alike: the coin balance may have changed, so
    // it is refreshed before the dialog returns.
    for (const char* notice : {kBoughtNotice, kBuyClosedNotice}) {
        notices.addObserver(
            this,
            [this](engine::Ref*) {
                shuaxinLayer();
                openLevelStartDialog();
            },
            notice);
    }
}

void qam_ScrollLevelLayer::onExit() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
    // The layout and texture caches are shared, so this drops what other screens have cached too,
    // and later screens load their pictures again.
    engine::LayoutReader::getInstance().purgeCache();
    engine::TextureCache& textures = engine::TextureCache::getInstance();
    textures.removeAllTextures();
    textures.removeUnusedTextures();
    Layer::onExit();
}
