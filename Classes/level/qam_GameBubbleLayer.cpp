/*
 * Runs one level from its first frame to its result: it drives the board, keeps score, shots, goal
 * and stars, and mirrors them in the HUD every frame. Removed goal items fly to the HUD and count
 * when they land, while tile goals are recounted from the board. A met goal starts the board's
 * completion, after which gameOver decides the result; a lost level may first get one offer to
 * continue. The dialogs answer through notifications, which either leave the level through
 * LevelScreens or redraw the HUD.
 */
#include "level/qam_GameBubbleLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "board/BubbleKinds.h"
#include "board/qam_GameBubble.h"
#include "data/UiConfig.h"
#include "data/UserData.h"
#include "data/qam_GameBubbleData.h"
#include "data/qam_planeData.h"
#include "data/qam_underDataLayer.h"
#include "engine/actions/Actions.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataCache.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/LabelAtlas.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UILayer.h"
#include "level/ContinueChoice.h"
#include "level/LevelAssembly.h"
#include "level/LevelBoard.h"
#include "level/LevelReactions.h"
#include "level/LevelResults.h"
#include "level/LevelScreens.h"
#include "level/LevelShots.h"
#include "level/qam_BubbleGameScene.h"
#include "level/qam_GamePauseLayer.h"
#include "level/qam_LeadUi.h"
#include "level/qam_RebornGetBubbles.h"
#include "level/qam_ResultGameLayer.h"
#include "shell/GlobalData.h"
#include "shell/OpJni.h"
#include "shell/TouchPriorities.h"
#include "shell/qam_SoundControl.h"

namespace {

// Star n stands at index n - 1 here and in the slot and armature arrays. initStars hides the
// marks.
const char* const kStarSlots[3] = {"main_star1_1", "main_star2_1", "main_star3_1"};
const char* const kStarMarks[3] = {"main_star1_2", "main_star2_2", "main_star3_2"};
// The notifications this layer observes. A name added here also needs a branch in onDialogMessage,
// or it only redraws the HUD.
const char* const kDialogMessages[] = {"buy_xn_nnn_msg",      "buy_close_msg",     "pause_replay_msg",
                                       "pause_menu_msg",      "result_replay_msg", "result_menu_msg",
                                       "result_continue_msg", "result_next_msg"};
constexpr const char* kContinueKey = "lateGameResurrection1";
constexpr int kFirstGiftLevel = 6;
// The HUD's top panel: what stands at the top of the window on screens taller than the design.
const char* const kTopPanel[] = {"main_goal",  "main_pause_bt", "main_level_l",
                                 "main_score", "main_goal_box", "main_centre"};
constexpr float kDesignHeight = 1280;
constexpr float kPressedScale = 0.8f;
constexpr float kPressSeconds = 0.03f;

// The longest 32-bit value, -2147483648, takes 11 characters and the terminating null, so 16 bytes
// are enough.
std::string decimal(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

const engine::Size& visibleSize() {
    return engine::Director::getInstance().getVisibleSize();
}

void play(const char* effect) {
    qam_SoundControl::sharedSoundControl()->playEffect(effect);
}

// The event's name serves as its key too, with the value 1.
void playWithEvent(const char* effect, const char* event) {
    play(effect);
    OpJni::onEvent(event, event, 1);
}

// The colours are configured as ints, so each channel is clamped before it is narrowed: 300
// becomes 255, where a bare cast would wrap to 44.
engine::Color3B rgb(int r, int g, int b) {
    auto channel = [](int v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
    return {channel(r), channel(g), channel(b)};
}

}  // namespace

qam_GameBubbleLayer* qam_GameBubbleLayer::create(int level, qam_BubbleGameScene* scene, b2World* world) {
    return LevelAssembly::build(level, scene, world);
}

void qam_GameBubbleLayer::setReactions(std::unique_ptr<LevelReactions> reactions) {
    reactions_ = std::move(reactions);
}

// Needs both the tool chosen before the level and installed reactions; without either it does
// nothing and returns false. One use runs the reaction twice. The tool's flag stays set, so how
// often this runs is up to the caller.
bool qam_GameBubbleLayer::useMaoQiuTool() {
    if (!furballTool_ || !reactions_) return false;
    reactions_->tianjiaMaoQiu();
    reactions_->tianjiaMaoQiu();
    return true;
}

// Takes the board over; a null board gives a null layer. A layer whose init fails is deleted
// directly, which is right only because autorelease is called after success: in the other order
// the pool would release a deleted object.
qam_GameBubbleLayer* qam_GameBubbleLayer::createWithBoard(int level, qam_BubbleGameScene* scene,
                                                          std::unique_ptr<LevelBoard> board) {
    engine::debugLog("tttttt.....%d world %d", level, board ? 1 : 0);
    if (!board) return nullptr;
    auto* layer = new qam_GameBubbleLayer();
    if (!layer->init(level, scene, std::move(board))) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

qam_GameBubbleLayer::qam_GameBubbleLayer() {
    // The tool flags are fetched before init runs, because getUiParam adds the add-bubble shots
    // while init is still at work. The double-score flag is read later, by addScore.
    GlobalData::sharedGlobalData()->getSlectedUiSkill(furballTool_, addBubbleTool_, doubleScore_);
    GlobalData::sharedGlobalData()->setfreeFuhuo(false);
}

qam_GameBubbleLayer::~qam_GameBubbleLayer() = default;

// The level number passed in is not used: the level is taken from UserData's currentLevel
// throughout. The board must be stored before initUi, which asks it for a position and hangs the
// shots label on its launcher.
bool qam_GameBubbleLayer::init(int, qam_BubbleGameScene* scene, std::unique_ptr<LevelBoard> board) {
    if (!engine::Layer::init() || !board) return false;
    scene_ = scene;
    board_ = std::move(board);
    board_->setLevelControl(this);
    addChild(board_->getNode());
    setTag(kTag);
    // A level with a tutorial waits for it before the back key and the pause button work.
    UserData::sharedUserData()->setIsYingdaoEnd(false);
    freeGetBubbles_ = false;
    // The stored count of continues starts again at 0 with each new level layer, so a replayed
    // level can get the offer again. setAddBubblePannelVisible reads and raises it.
    engine::UserDefault::getInstance().setIntegerForKey(kResurrectionKey, 0);
    initUi();
    refreshShow();
    return true;
}

// The order of the steps matters. The layout is loaded before anything is looked up in it,
// pinTopPanel moves the top parts before initStars measures where the star slots stand, and
// getUiParam needs the skill pictures that bindSkillButtons found.
void qam_GameBubbleLayer::initUi() {
    uiLayer_ = engine::UILayer::create();
    uiLayer_->setTouchPriority(TouchPriority::kLevelHud);
    OpJni::hiddenBanner();
    if (engine::Widget* root = engine::LayoutReader::getInstance().widgetFromFile(kLayoutFile)) {
        uiLayer_->addWidget(root);
    }
    // The HUD and the skill bar belong to the playing column, between the side bars.
    uiLayer_->setPositionX(sideBarShift());
    addChild(uiLayer_, kUiZOrder);
    pinTopPanel();
    bindWidgets();
    bindSkillButtons();
    initStars();
    initShotsLabel();

    const UiConfig& config = *UiConfig::getInstance();
    if (auto* label = dynamic_cast<engine::TextLabel*>(uiLayer_->getWidgetByName("main_level_l"))) {
        const MAINLVPARAM& look = config.mainlvparam;
        label->setFontName(look.fonttype);
        label->setFontSize(static_cast<float>(look.fontsize));
        label->setColor(rgb(look.colorr, look.colorg, look.colorb));
        label->setText("LV." + decimal(UserData::sharedUserData()->currentLevel));
    }
    if (auto* price = dynamic_cast<engine::AtlasLabel*>(uiLayer_->getWidgetByName("add5_cornnumber"))) {
        price->setStringValue(decimal(config.mainadd5.goldnumber));
    }
    combo_.build(config, this, scene_ ? scene_->getComboNode() : nullptr);
    getUiParam();
    initAcceptObserMsg();
    // Must follow getUiParam. Until that call the star thresholds are all 0, so a score of 0 would
    // already reach them and send stars flying.
    refreshShow();
}

// A widget that is not found leaves its pointer null. The methods that use these pointers test
// them, so the level is played on without that part of the HUD.
void qam_GameBubbleLayer::bindWidgets() {
    scoreLabel_ = uiLayer_->getWidgetByName("main_score");
    goalLabel_ = uiLayer_->getWidgetByName("AtlasLabel_num");
    goalPic_ = uiLayer_->getWidgetByName("main_goal_pic");
    goalPanel_ = uiLayer_->getWidgetByName("main_goal");
    progressBar_ = uiLayer_->getWidgetByName("main_progress_bar");
    const char* missing = nullptr;
    if (!scoreLabel_)
        missing = "main_score";
    else if (!goalLabel_)
        missing = "AtlasLabel_num";
    else if (!goalPic_)
        missing = "main_goal_pic";
    else if (!goalPanel_)
        missing = "main_goal";
    else if (!progressBar_)
        missing = "main_progress_bar";
    // The chain above stops at the first missing widget, so one line is logged even when several
    // are absent.
    if (missing) engine::log("%s: widget %s is missing", kLayoutFile, missing);
    // The top panel takes its taps, so a tap on the goal or the score never reaches the board.
    if (goalPanel_) goalPanel_->setTouchEnabled(true);
}

// In a window 1480 high, extra is 200 and each listed part moves up by 200, which keeps its
// distance from the top edge as designed. Windows of 1280 or less keep the layout's positions. The
// shift is added to the current position, so a second call would move the parts again.
void qam_GameBubbleLayer::pinTopPanel() {
    const float extra = visibleSize().height - kDesignHeight;
    if (extra <= 0) return;
    for (const char* name : kTopPanel) {
        if (engine::Widget* part = uiLayer_->getWidgetByName(name))
            part->setPositionY(part->getPositionY() + extra);
    }
}

// Widget names count from 1 and the arrays and tags from 0: main_skill1_pic stands at index 0 with
// tag kFirstSkillTag, and its buy button has tag kFirstBuyTag. The callbacks subtract the first
// tag to get the index back, so the order of the tags must follow the arrays.
void qam_GameBubbleLayer::bindSkillButtons() {
    auto onSkill = [this](engine::Widget* sender, engine::TouchEventType type) {
        mainUseSkillCallback(sender, type);
    };
    auto onButton = [this](engine::Widget* sender, engine::TouchEventType type) {
        mainBtCallback(sender, type);
    };
    for (int i = 0; i < kSkillButtons; ++i) {
        const std::string n = decimal(i + 1);
        skillPictures_[i] = uiLayer_->getWidgetByName("main_skill" + n + "_pic");
        skillBadges_[i] = uiLayer_->getWidgetByName("main_skill" + n + "num_pic");
        skillCounts_[i] =
            dynamic_cast<engine::AtlasLabel*>(uiLayer_->getWidgetByName("main_skill" + n + "_num"));
        buyButtons_[i] = uiLayer_->getWidgetByName("main_skill" + n + "_bt");
        if (skillPictures_[i]) {
            skillPictures_[i]->setTag(kFirstSkillTag + i);
            skillPictures_[i]->setTouchEnabled(true);
            skillPictures_[i]->setTouchListener(onSkill);
        } else {
            engine::log("%s: widget main_skill%s_pic is missing; that skill cannot be used", kLayoutFile,
                        n.c_str());
        }
        if (buyButtons_[i]) {
            buyButtons_[i]->setTag(kFirstBuyTag + i);
            buyButtons_[i]->setTouchEnabled(true);
            buyButtons_[i]->setTouchListener(onButton);
        }
    }
    pauseButton_ = uiLayer_->getWidgetByName("main_pause_bt");
    if (pauseButton_) {
        pauseButton_->setTag(kPauseTag);
        pauseButton_->setTouchEnabled(true);
        pauseButton_->setTouchListener(onButton);
    } else {
        engine::log("%s: widget main_pause_bt is missing; the back key still pauses", kLayoutFile);
    }
}

// Each star's armature becomes a child of its slot, which is why its flight can end at (0, 0). If
// the slot or the armature is missing, the array entry stays null and setStarShow starts no flight
// for that star, although the star still counts.
void qam_GameBubbleLayer::initStars() {
    engine::ArmatureDataCache::getInstance().addArmatureFile(kStarArmatureFile);
    for (int n = 1; n <= 3; ++n) {
        starSlots_[n - 1] = uiLayer_->getWidgetByName(kStarSlots[n - 1]);
        if (engine::Widget* mark = uiLayer_->getWidgetByName(kStarMarks[n - 1])) mark->setVisible(false);
        engine::Armature* star = engine::Armature::create(kStarArmature);
        if (!star || !starSlots_[n - 1]) continue;
        star->setPosition(getStarPosition(n));
        star->setVisible(false);
        starSlots_[n - 1]->addChild(star);
        starArmatures_[n - 1] = star;
    }
}

void qam_GameBubbleLayer::initShotsLabel() {
    const LAVEBUBBLEPARAM& look = UiConfig::getInstance()->lavebubbleparam;
    // The text is only a starting value: the refreshShow at the end of initUi writes the real
    // number. If the label cannot be made, the pointer stays null and later updates skip it.
    shotsLabel_ = engine::LabelAtlas::create("0 ", look.atlaspng, look.width, look.height, '0');
    if (!shotsLabel_) return;
    shotsLabel_->setAnchorPoint({0.5f, 0.5f});
    shotsLabel_->setPosition(board_->getReadyPos(10));
    shotsLabel_->setScale(look.scal);
    board_->addToLauncher(shotsLabel_);
}

void qam_GameBubbleLayer::getUiParam() {
    const UiConfig& config = *UiConfig::getInstance();
    const qam_planeData& levelData = *qam_planeData::getInstance();
    const SKILLSELECT& skills = config.mainskill;
    // The configured order is the order of the buttons: first, second and three become indices 0,
    // 1 and 2. mainUseSkillCallback ties these indices to changeToZhaDan, changeToHuoQiu and
    // changeToCaiQiu, so neither side can be reordered alone.
    const int numbers[kSkillButtons] = {skills.first, skills.second, skills.three};
    const float scales[kSkillButtons] = {skills.fscal, skills.sscal, skills.tscal};
    for (int i = 0; i < kSkillButtons; ++i) {
        skillNumbers_[i] = numbers[i];
        auto* picture = dynamic_cast<engine::ImageView*>(skillPictures_[i]);
        if (!picture) continue;
        // A skill's picture is the one its packs are sold with.
        const SKILLITEMS* item = config.skillItemFor(numbers[i]);
        if (item && !item->param.empty()) {
            picture->loadTexture(item->param.front().picpath);
        } else {
            engine::log("%s: skill %d has no picture in \"skillitems\"; its button keeps the layout's",
                        UiConfig::kFile, numbers[i]);
        }
        // A configured scale of 0 would make the picture vanish and a negative one would mirror
        // it, so both fall back to 1.
        picture->setScale(scales[i] > 0 ? scales[i] : 1.f);
    }
    if (const GOALMAP* look = config.goalMapFor(levelData.goalKey)) {
        if (!look->armpath.empty()) engine::ArmatureDataCache::getInstance().addArmatureFile(look->armpath);
        goalPicture_ = look->picpath;
        goalScale_ = look->scal;
        goalArmatureScale_ = look->armscal;
        goalFly_ = look->fly;
        goalCollect_ = look->collect;
    }
    goal_ = LevelGoal(levelData.goalType, levelData.goalNumber);
    // The goal's type decides in which data the goal key is looked up, so goal_ has to be built
    // first. The armature name found here is compared with removed bubbles and used to make the
    // flying items; while it is empty, showRemoveBubble starts no flight.
    switch (goal_.getType()) {
        case LevelGoal::Type::Tiles:
            goalArmature_ =
                qam_underDataLayer::SharedDownDate()->GetUnderDateByKey(levelData.goalKey).armatureName;
            break;
        case LevelGoal::Type::Bubbles:
        case LevelGoal::Type::Gems:
            goalArmature_ =
                qam_GameBubbleData::SharedBubbleDate()->GetBubbleDateByKey(levelData.goalKey).armatureName;
            break;
        case LevelGoal::Type::None:
            goalArmature_.clear();
            break;
    }
    stars_ = LevelStars(levelData.star1, levelData.star2, levelData.star3);
    // A file with 30 shots, 3 gift bubbles and the add-bubble tool gives 30 + 3 + 5 = 38.
    ballNumber_ = LevelShots::atStart(levelData.ballNumber,
                                      GlobalData::sharedGlobalData()->getGiftBubbleNum(), addBubbleTool_,
                                      qam_planeData::levelFileName(UserData::sharedUserData()->currentLevel));
    // ballNumber_ counts down from here, while this total only grows with continues. reportResult
    // gets the shots used from their difference.
    shotsGiven_ = ballNumber_;
}

// The observers are registered with this layer as their target, so that onExit can take them all
// off in one call. This runs only from initUi, so a layer that has left the stage hears no dialog
// messages if it is added again.
void qam_GameBubbleLayer::initAcceptObserMsg() {
    for (const char* name : kDialogMessages) {
        const std::string message = name;
        engine::NotificationCenter::getInstance().addObserver(
            this, [this, message](engine::Ref*) { onDialogMessage(message); }, message);
    }
}

// The observers go first, since their callbacks hold a plain pointer to this layer and would
// otherwise outlive it. The layout and texture caches are then emptied, so a screen that comes
// later has to load its pictures again.
void qam_GameBubbleLayer::onExit() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
    engine::LayoutReader::getInstance().purgeCache();
    engine::TextureCache::getInstance().removeAllTextures();
    engine::TextureCache::getInstance().removeUnusedTextures();
    engine::Layer::onExit();
}

// The board moves first, so the HUD shows the state of this same frame. The first frame in which
// the board allows aiming sets allInited_, which stays set, so the tutorial is opened at most once
// from here.
void qam_GameBubbleLayer::update(float dt) {
    board_->update(dt);
    if (!allInited_ && board_->getAimingAllowed()) {
        allInited_ = true;
        if (UiConfig::getInstance()->getHaveGuid(UserData::sharedUserData()->currentLevel)) openTutorial();
    }
    refreshShow();
}

void qam_GameBubbleLayer::openTutorial() {
    if (getChildByTag(kGuideTag)) return;
    qam_LeadUi* tutorial = qam_LeadUi::create();
    if (!tutorial) {
        engine::log("level %d: the tutorial cannot be shown; the level is played without it",
                    UserData::sharedUserData()->currentLevel);
        // The back key and the pause button are held until the tutorial has ended. With no
        // tutorial to end, the flag has to be set here, or neither would work for the rest of the
        // level.
        UserData::sharedUserData()->setIsYingdaoEnd(true);
        return;
    }
    addChild(tutorial, kGuideZOrder, kGuideTag);
}

// The last branch serves the two buy messages. Note that result_continue_msg does not resume play:
// it leaves the level in the same way as the menu messages.
void qam_GameBubbleLayer::onDialogMessage(const std::string& name) {
    if (name == "result_next_msg") {
        goToNextLevel();
    } else if (name == "result_replay_msg" || name == "pause_replay_msg") {
        replayGameMainUi();
    } else if (name == "result_menu_msg" || name == "result_continue_msg" || name == "pause_menu_msg") {
        gotoLevelScrollLayer();
    } else {
        redisplayMainUi();
    }
}

bool qam_GameBubbleLayer::ccTouchBegan(engine::Touch* touch) {
    return board_->ccTouchBegan(touch);
}
void qam_GameBubbleLayer::ccTouchMoved(engine::Touch* touch) {
    board_->ccTouchMoved(touch);
}
void qam_GameBubbleLayer::ccTouchEnded(engine::Touch* touch) {
    board_->ccTouchEnded(touch);
}

// The key is held while an end dialog shows, while a tutorial has not ended, during the completion
// and while the pause dialog is open. mainBtCallback makes the last three tests itself for the
// pause button, so a change to them belongs in both places.
bool qam_GameBubbleLayer::backKeyBlocked() const {
    if (hasEndDialog()) return true;
    const int level = UserData::sharedUserData()->currentLevel;
    if (UiConfig::getInstance()->getHaveGuid(level) && !UserData::sharedUserData()->getIsYingdaoEnd())
        return true;
    if (completing_) return true;
    return isPauseDialogOpen();
}

void qam_GameBubbleLayer::keyBackClicked() {
    if (backKeyBlocked()) return;
    // An open purchase dialog is closed first, so the pause dialog does not open together with it.
    closePropsBuy();
    openPauseDialog();
}

void qam_GameBubbleLayer::openPauseDialog() {
    qam_GamePauseLayer* dialog = qam_GamePauseLayer::create();
    if (!dialog) {
        engine::log("level %d: the pause dialog cannot be made; the level goes on",
                    UserData::sharedUserData()->currentLevel);
        return;
    }
    dialog->GameLayerset(this);
    pauseDialog_ = dialog;
    addChild(dialog, kPauseZOrder);
}

// A dialog can be taken off the layer without this pointer being told, so a set pointer alone does
// not mean an open dialog. It counts as open only while its parent is this layer. getPropsBuy
// follows the same rule.
qam_GamePauseLayer* qam_GameBubbleLayer::getPauseDialog() const {
    return pauseDialog_ && pauseDialog_->getParent() == this ? pauseDialog_.get() : nullptr;
}

void qam_GameBubbleLayer::forgetPauseDialog() {
    pauseDialog_.reset();
}

engine::Node* qam_GameBubbleLayer::getPropsBuy() const {
    return propsBuy_ && propsBuy_->getParent() == this ? propsBuy_.get() : nullptr;
}

// The pointer is dropped even when the dialog has already left the layer, so that no closed dialog
// is held on to.
void qam_GameBubbleLayer::closePropsBuy() {
    if (engine::Node* dialog = getPropsBuy()) dialog->removeFromParent();
    propsBuy_.reset();
}

// --- score and HUD

void qam_GameBubbleLayer::addScore(int points, const engine::Vec2& at, qam_GameBubble*) {
    // The combo multiplies before the tool doubles: 10 points at combo 3 with the tool give 10 * 3
    // * 2 = 60, and the label shows that 60. A combo of 0 leaves the points as they are.
    // addBigScore uses neither factor.
    const int combo = combo_.getCount();
    if (combo > 0) points *= combo;
    if (doubleScore_) points *= 2;
    score_ += points;
    makeScoreLabel(points, at, false);
}

void qam_GameBubbleLayer::addBigScore(int points, const engine::Vec2& at) {
    score_ += points;
    makeScoreLabel(points, at, true);
}

// A window 1000 wide with a playing column of 720 gives 140; without side bars it is 0. Positions
// that come from the board need this added before something is placed directly on this layer.
float qam_GameBubbleLayer::sideBarShift() const {
    GlobalData* shared = GlobalData::sharedGlobalData();
    return shared->getHasSideBars() ? (visibleSize().width - shared->getPlayAreaWidth()) / 2 : 0.f;
}

// Points without a configured look get no label. The callers have added them to the score before,
// so only the display is skipped.
void qam_GameBubbleLayer::makeScoreLabel(int points, engine::Vec2 at, bool big) {
    const UiConfig& config = *UiConfig::getInstance();
    const SCOREPARAM* look = big ? config.bigScoreParamFor(points) : config.scoreParamFor(points);
    if (!look) return;
    engine::LabelAtlas* label =
        engine::LabelAtlas::create(decimal(points), look->atlaspng, look->width, look->height, '0');
    if (!label) return;
    at.x += sideBarShift();
    label->setAnchorPoint({0.5f, 0.5f});
    label->setScale(look->scalx, look->scaly);
    label->setPosition(at);
    if (look->setcolor) label->setColor(rgb(look->colorr, look->colorg, look->colorb));
    addChild(label, kFloatingZOrder);
    // The label grows to 1.5 times its size and back, as 1.5 * 0.6666667 is about 1. It then moves
    // for 0.7 of the display time and fades for 0.3. RemoveSelf comes last and takes the label off
    // the layer, so nothing else has to keep track of it.
    label->runAction(engine::Sequence::create(
        engine::EaseSineOut::create(engine::ScaleBy::create(0.1f, 1.5f)),
        engine::EaseSineIn::create(engine::ScaleBy::create(0.1f, 0.6666667f)),
        engine::MoveBy::create(0.7f * look->displaytime, {0, look->ydistance}),
        engine::FadeOut::create(0.3f * look->displaytime), engine::RemoveSelf::create(), nullptr));
}

void qam_GameBubbleLayer::setScoreString(int score) {
    if (auto* label = dynamic_cast<engine::AtlasLabel*>(scoreLabel_)) label->setStringValue(decimal(score));
}

void qam_GameBubbleLayer::refreshShow() {
    setScoreString(score_);
    setStarShow();
    setGoalState();
    if (auto* pic = dynamic_cast<engine::ImageView*>(goalPic_)) {
        // This runs every frame, so the name is compared first and the picture is not loaded again
        // each time.
        if (!goalPicture_.empty() && pic->getPictureName() != goalPicture_) pic->loadTexture(goalPicture_);
        pic->setScale(goalScale_);
    }
    if (shotsLabel_) shotsLabel_->setString(decimal(ballNumber_));
    showSkills();
}

engine::Size qam_GameBubbleLayer::getUpPannelSize() const {
    return goalPanel_ ? goalPanel_->getSize() : engine::Size();
}

// LevelStars reports each star once, so calling this every frame starts one flight per star. If
// the score jumps from below all thresholds to above the highest, stars 3 and 2 start in this
// frame and star 1 in the next.
void qam_GameBubbleLayer::setStarShow() {
    int started[2];
    const int count = stars_.takeStarsToShow(score_, started);
    for (int i = 0; i < count; ++i) {
        if (engine::Armature* star = starArmatures_[started[i] - 1]) StarArmcreate(star, started[i]);
    }
    if (auto* bar = dynamic_cast<engine::LoadingBar*>(progressBar_))
        bar->setPercent(stars_.progressPercent(score_));
}

// Gives the start of a star's flight relative to its slot, because the slot is the star's parent.
// In a window 1280 high the wanted start is (0, -640); for a slot at (360, 1200) the result is
// (-360, -1840). A number outside 1 to 3, or a missing slot, gives the start unchanged.
engine::Vec2 qam_GameBubbleLayer::getStarPosition(int n) const {
    const engine::Vec2 start(0, -visibleSize().height / 2);
    engine::Widget* slot = (n >= 1 && n <= 3) ? starSlots_[n - 1] : nullptr;
    if (!slot) return start;
    engine::Node* ancestor = slot->getParent() ? slot->getParent()->getParent() : nullptr;
    ancestor = ancestor ? ancestor->getParent() : nullptr;
    const engine::Vec2 world =
        ancestor ? ancestor->convertToWorldSpace(slot->getPosition()) : slot->getPosition();
    return start - world;
}

void qam_GameBubbleLayer::StarArmcreate(engine::Armature* star, int n) {
    (void)n;
    ++starsInFlight_;
    musicStarBegin();
    const engine::Vec2 p = star->getPosition();
    const float height = visibleSize().height;
    engine::BezierConfig path;
    // From (-360, -1840) the control points are (-60, -1840) and (-90, -2240), so the path swings
    // sideways and dips before it climbs to the slot at (0, 0).
    path.controlPoint1 = p.x > 0 ? engine::Vec2(p.x - 300, p.y) : engine::Vec2(p.x + 300, p.y);
    path.controlPoint2 = {0.25f * p.x, p.y - 400};
    path.endPosition = {0, 0};
    // The time grows with the distance measured in window heights. From (-360, -1840) in a window
    // 1280 high the distance is about 1875, which gives 1.46 + 1.2, about 2.66 seconds.
    const float duration = p.x < 0 ? p.distance({0, 0}) / height + 1.2f
                                   : engine::Vec2(p.x, p.y - 400).distance({0, 0}) / (height / 1.2f);
    star->setVisible(true);
    // The animation itself says when to change to the flying movement, through its frame event, so
    // the change follows the animation's timing and not that of the action below.
    star->getAnimation()->setFrameEventCallback([star](engine::Bone*, const std::string& event, int) {
        if (event == "to_fly") star->getAnimation()->play("qam_goalStar_fly");
    });
    star->getAnimation()->play("qam_goalStar_add");
    // Scaling by 1 changes nothing: the first step only waits 0.8 seconds before the flight. The
    // callback at the end lowers starsInFlight_, matching the increase above. The action runs on
    // the star itself, so the captured pointer is valid when the callback is called.
    star->runAction(
        engine::Sequence::create(engine::EaseSineOut::create(engine::ScaleBy::create(0.8f, 1)),
                                 engine::Spawn::create(engine::BezierTo::create(duration, path),
                                                       engine::ScaleBy::create(duration, 1), nullptr),
                                 engine::CallFunc::create([this, star] {
                                     play("star_lighten");
                                     star->getAnimation()->play("qam_goalStar_get");
                                     --starsInFlight_;
                                 }),
                                 nullptr));
}

// --- shots

void qam_GameBubbleLayer::reduceBubble(int shots) {
    // Also called by GameResurrection with 0 shots, which spends nothing but still recounts the
    // tiles, posts the notice, plays the sound and refreshes the label.
    checkGameCollect();
    // The selected skill was taken from the stock when it was chosen. Clearing the mark without
    // giving it back is what spends it; afterwards returnUnusedSkills finds nothing to return.
    cleanUseSkillFlag();
    engine::NotificationCenter::getInstance().postNotification(kShotNotice);
    play("shoot");
    ballNumber_ -= shots;
    if (shotsLabel_) shotsLabel_->setString(decimal(ballNumber_));
    colourShotsLabel();
}

// A number without a configured colour leaves the label with the colour and scale it had.
void qam_GameBubbleLayer::colourShotsLabel() {
    const LAVEBUBBLECOLOR* look = UiConfig::getInstance()->laveBubbleColorFor(ballNumber_);
    if (!look || !shotsLabel_) return;
    shotsLabel_->setColor(rgb(look->colorr, look->colorg, look->colorb));
    shotsLabel_->setScale(look->scalx, look->scaly);
}

// --- goals

void qam_GameBubbleLayer::sureRemoveBubble(qam_GameBubble* bubble) {
    const int row = bubble->getRowIndex();
    const int col = bubble->getColumnIndex();
    // A row or column of -1 means the bubble has no cell on the board, so it does not count
    // towards the goal.
    if (row == -1 || col == -1) return;
    bool counted = false;
    // Counts goal items at their removal, before they have flown to the HUD. gameOver uses this
    // earlier count, so a goal met by the last shot is not lost because its items are still in the
    // air.
    switch (goal_.getType()) {
        case LevelGoal::Type::Bubbles:
            counted = bubble->getType().armatureName == goalArmature_;
            break;
        case LevelGoal::Type::Gems:
            counted = bubble->getKindCode() == kGemKind && bubble->getType().levelI == 0;
            break;
        case LevelGoal::Type::Tiles:
            counted = board_->bottomPieceAt(row, col, nullptr);
            break;
        case LevelGoal::Type::None:
            break;
    }
    if (counted) goal_.countAtRemoval();
}

// Sends a picture of the goal item from the bubble's cell to the goal in the HUD. Bubbles that do
// not match the goal return before flightStarted, so the number of flights can be compared with
// the goal's number in gameOver.
void qam_GameBubbleLayer::showRemoveBubble(qam_GameBubble* bubble) {
    const int row = bubble->getRowIndex();
    const int col = bubble->getColumnIndex();
    if (goalArmature_.empty() || row == -1 || col == -1) return;
    engine::Vec2 start;
    switch (goal_.getType()) {
        case LevelGoal::Type::Bubbles:
            if (bubble->getType().armatureName != goalArmature_) return;
            start = board_->getPosByRowAndCol(row, col);
            break;
        case LevelGoal::Type::Gems:
            if (bubble->getKindCode() != 6) return;
            start = board_->getPosByRowAndCol(row, col);
            play("catsave");
            break;
        case LevelGoal::Type::Tiles:
            // For a tile the flight starts where the tile lies, which this call writes to start.
            // sureRemoveBubble passes null because it needs only the answer.
            if (!board_->bottomPieceAt(row, col, &start)) return;
            break;
        case LevelGoal::Type::None:
            return;
    }
    goal_.flightStarted();
    engine::Armature* item = engine::Armature::create(goalArmature_);
    if (!item) {
        // Without its picture the item arrives at once: a flight that never lands would hold the
        // goal short of its number for the rest of the level.
        arrive();
        return;
    }
    // The board stands in the playing column; the goal picture is there already, with the HUD.
    start.x += sideBarShift();
    item->setPosition(start);
    addChild(item, kFloatingZOrder);
    const engine::Vec2 target = getTargetPosition();

    const float height = visibleSize().height;
    engine::BezierConfig path;
    path.controlPoint1 = {start.x, start.y - 100};
    path.endPosition = target;
    float duration = 0;
    // In a window 1280 high with the target at (360, 1200), an item from (100, 600) gets its
    // second control point at (295, 200) and takes 654 / 1280 + 0.6, about 1.11 seconds. From
    // (600, 600) it is (540, 200) and 1028 / 1067, about 0.96 seconds.
    if (start.x < target.x) {
        path.controlPoint2 = {start.x + 0.75f * (target.x - start.x), start.y - 400};
        duration = start.distance(target) / height + 0.6f;
    } else {
        path.controlPoint2 = {start.x + 0.25f * (target.x - start.x), start.y - 400};
        duration = engine::Vec2(start.x, start.y - 400).distance(target) / (height / 1.2f);
    }
    // These two armatures stay at their own scale in the first part of the flight, the others go
    // to six times the configured scale. The two scaling steps last duration / 3 and duration /
    // 1.5, together exactly the flight, so the item reaches half the configured scale as it lands.
    const bool keepsScale = goalArmature_ == "qam_zuanshi" || goalArmature_ == "qam_star";
    const float peak = keepsScale ? item->getScale() : goalArmatureScale_ * 6;
    engine::FiniteTimeAction* flight = engine::Spawn::create(
        engine::EaseSineOut::create(engine::BezierTo::create(duration, path)),
        engine::Sequence::create(engine::ScaleTo::create(duration / 3, peak),
                                 engine::ScaleTo::create(duration / 1.5f, goalArmatureScale_ * 0.5f),
                                 nullptr),
        nullptr);
    engine::FiniteTimeAction* arrival = engine::CallFunc::create([this, item] { moveCallback(item); });
    item->getAnimation()->play(goalFly_);
    if (goalArmature_ == "qam_star") {
        item->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), flight, arrival, nullptr));
    } else {
        item->runAction(engine::Sequence::create(flight, arrival, nullptr));
    }
}

// A landing adds 1 to bubble and gem goals. Tile goals get nothing here: the delayed
// checkGameCollect recounts them from the board, and for the other goals it returns at once.
void qam_GameBubbleLayer::arrive() {
    play("collect");
    if (goal_.getType() != LevelGoal::Type::Tiles) applyGoalChange(goal_.addGainGoalNumber(1));
    scheduleOnce([this](float) { checkGameCollect(); }, 0.1f, "checkGameCollect");
}

// The goal is credited first and does not wait for the collect animation. The item is removed only
// when that animation sends its "end" event.
void qam_GameBubbleLayer::moveCallback(engine::Armature* item) {
    arrive();
    item->getAnimation()->setFrameEventCallback([item](engine::Bone*, const std::string& event, int) {
        if (event != "end") return;
        item->stopAllActions();
        item->removeFromParentAndCleanup(true);
    });
    item->getAnimation()->play(goalCollect_);
}

// Runs with each shot and 0.1 seconds after each landing. It hands over the full number of freed
// pieces, not an increase, so pieces freed without a flight are included.
void qam_GameBubbleLayer::checkGameCollect() {
    if (goal_.getType() != LevelGoal::Type::Tiles) return;
    // The pieces on the board, not the file's entries: an entry the board refused is no tile.
    applyGoalChange(goal_.setTileCount(board_->countFreeBottomPieces()));
}

void qam_GameBubbleLayer::popStarNumber() {
    if (goal_.getType() != LevelGoal::Type::Tiles) return;
    applyGoalChange(goal_.popStarNumber());
}

void qam_GameBubbleLayer::applyGoalChange(LevelGoal::Change change) {
    switch (change) {
        case LevelGoal::Change::Nothing:
            break;
        case LevelGoal::Change::ReopenEndOffer:
            // Asks for the end dialog again. The call does nothing while a result dialog or an
            // offer is already showing.
            setAddBubblePannelVisible(true);
            break;
        case LevelGoal::Change::Complete:
            // Set before the board starts the completion, so that pausing is blocked from then on.
            // The shots left must also be noted first, because the bonus throws spend them and
            // reportResult needs the number from before. A skill selected but not shot goes back
            // to the stock.
            completing_ = true;
            shotsLeftWhenCompleting_ = ballNumber_;
            returnUnusedSkills();
            board_->completiong();
            break;
    }
}

// A panel of 720 x 200 in a window 1280 high gives (360, 1180) as the base, to which the place of
// the goal picture is added. Without the picture the items fly to the base itself.
engine::Vec2 qam_GameBubbleLayer::getTargetPosition() const {
    const engine::Size panel = getUpPannelSize();
    engine::Vec2 target(panel.width / 2, visibleSize().height - panel.height / 2);
    if (!goalPic_) return target;
    engine::Node* grandparent = goalPic_->getParent() ? goalPic_->getParent()->getParent() : nullptr;
    return target + (grandparent ? grandparent->convertToWorldSpace(goalPic_->getPosition())
                                 : goalPic_->getPosition());
}

void qam_GameBubbleLayer::setGoalState() {
    if (auto* label = dynamic_cast<engine::AtlasLabel*>(goalLabel_)) {
        // Shows for example "3:10". In ASCII the colon follows '9', so a digit strip that starts
        // at '0' can hold it as its eleventh picture.
        label->setStringValue(decimal(goal_.getGainGoalNum()) + ":" + decimal(goal_.getNumber()));
    }
}

// --- skills and the HUD's buttons

void qam_GameBubbleLayer::showSkills() {
    GlobalData* shared = GlobalData::sharedGlobalData();
    for (int i = 0; i < kSkillButtons; ++i) {
        // A stock below 0 is shown as none. With at least one in stock the number and badge show
        // and the buy button is hidden and disabled; with none it is the other way round.
        const int count = std::max(0, shared->GetXXSkillNum(skillNumbers_[i]));
        const bool owned = count >= 1;
        if (skillCounts_[i]) {
            const std::string text = decimal(count);
            if (skillCounts_[i]->getStringValue() != text) skillCounts_[i]->setStringValue(text);
            skillCounts_[i]->setVisible(owned);
        }
        if (skillBadges_[i]) skillBadges_[i]->setVisible(owned);
        if (buyButtons_[i]) {
            buyButtons_[i]->setVisible(!owned);
            buyButtons_[i]->setEnabled(!owned);
        }
    }
}

// A skill needs the board's consent, a shot to carry it, and a goal the HUD does not yet show as
// reached.
bool qam_GameBubbleLayer::skillsUsable() const {
    return board_->canUseSkill() && ballNumber_ > 0 && goal_.getGainGoalNum() < goal_.getNumber();
}

// Gives the press its look and returns true only for a release that may act. The caller works out
// usable anew for each event, so a press begun in time can end too late and then does nothing. The
// widget still springs back: at scale 0.5 it shrinks to 0.4 and returns to the remembered 0.5.
bool qam_GameBubbleLayer::scaleAction(engine::Widget* widget, engine::TouchEventType type, bool usable) {
    switch (type) {
        case engine::TouchEventType::Began:
            if (!usable) return false;
            widget->stopAllActions();
            pressed_ = widget;
            pressedScale_ = widget->getScale();
            widget->runAction(engine::ScaleTo::create(kPressSeconds, pressedScale_ * kPressedScale));
            return false;
        case engine::TouchEventType::Ended:
        case engine::TouchEventType::Cancelled:
            // A press springs back whatever happened since it began.
            if (widget == pressed_) {
                pressed_ = nullptr;
                widget->runAction(engine::ScaleTo::create(kPressSeconds, pressedScale_));
            }
            return type == engine::TouchEventType::Ended && usable;
        case engine::TouchEventType::Moved:
            return false;
    }
    return false;
}

void qam_GameBubbleLayer::mainUseSkillCallback(engine::Widget* sender, engine::TouchEventType type) {
    if (!scaleAction(sender, type, skillsUsable())) return;
    const int button = sender->getTag() - kFirstSkillTag;
    if (button < 0 || button >= kSkillButtons) return;
    // This test must come before the one for the stock. Selecting the last skill has already
    // brought its stock to 0, so a second tap on it would otherwise open the purchase dialog.
    if (skillSelected_[button]) {
        play("selectprop");
        return;
    }
    if (GlobalData::sharedGlobalData()->GetXXSkillNum(skillNumbers_[button]) <= 0) {
        addBuyUi(skillNumbers_[button]);
        return;
    }
    play("selectprop");
    // One flag at most is true, so a skill selected earlier is given back in the same call.
    changeUseSkillFlag(button == 0, button == 1, button == 2);
    switch (button) {
        case 0:
            board_->changeToZhaDan();
            break;
        case 1:
            board_->changeToHuoQiu();
            break;
        default:
            board_->changeToCaiQiu();
            break;
    }
}

// Serves the pause button and the three buy buttons, told apart by tag. They act only while a shot
// is left and the HUD's count is below the goal. The back key does not have this condition.
void qam_GameBubbleLayer::mainBtCallback(engine::Widget* sender, engine::TouchEventType type) {
    const bool usable = ballNumber_ >= 1 && goal_.getGainGoalNum() < goal_.getNumber();
    if (!scaleAction(sender, type, usable)) return;
    const int tag = sender->getTag();
    if (tag == kPauseTag) {
        const int level = UserData::sharedUserData()->currentLevel;
        if (UiConfig::getInstance()->getHaveGuid(level) && !UserData::sharedUserData()->getIsYingdaoEnd())
            return;
        if (completing_ || isPauseDialogOpen()) return;
        play("btn");
        openPauseDialog();
        return;
    }
    const int button = tag - kFirstBuyTag;
    if (button < 0 || button >= kSkillButtons) return;
    play("btn");
    addBuyUi(skillNumbers_[button]);
}

// Selecting takes one from the stock and dropping a selection gives one back; a skill that stays
// selected comes out even. With bomb selected and stocks of 2, 5 and 1, changing to fire gives 3,
// 4 and 1. All the new counts are worked out before the first is written.
void qam_GameBubbleLayer::changeUseSkillFlag(bool bomb, bool fire, bool rainbow) {
    GlobalData* shared = GlobalData::sharedGlobalData();
    const bool chosen[kSkillButtons] = {bomb, fire, rainbow};
    int counts[kSkillButtons];
    for (int i = 0; i < kSkillButtons; ++i) {
        counts[i] = shared->GetXXSkillNum(skillNumbers_[i]);
        if (skillSelected_[i]) ++counts[i];
        if (chosen[i]) --counts[i];
        skillSelected_[i] = chosen[i];
    }
    for (int i = 0; i < kSkillButtons; ++i) shared->SetXXSkillNum(skillNumbers_[i], counts[i]);
}

void qam_GameBubbleLayer::cleanUseSkillFlag() {
    for (bool& selected : skillSelected_) selected = false;
}

// Used when the level completes or is left. With nothing selected the stocks are not written at
// all.
void qam_GameBubbleLayer::returnUnusedSkills() {
    if (skillSelected_[0] || skillSelected_[1] || skillSelected_[2]) changeUseSkillFlag(false, false, false);
}

void qam_GameBubbleLayer::addBuyUi(int skill) {
    play("btn");
    // Set before the dialog is made, because the dialog is built for the skill type in the shared
    // state. It is updated even when a purchase dialog is already open, and then no second dialog
    // is added.
    GlobalData::sharedGlobalData()->setBuySkillType(skill);
    if (getPropsBuy()) return;
    engine::Layer* dialog = LevelScreens::createPropsPurchase();
    if (!dialog) return;
    propsBuy_ = dialog;
    // Opened from the skill bar during the tutorial's finger page: shown over the tutorial's dim.
    addChild(dialog, getChildByTag(kGuideTag) ? kGuideZOrder + 1 : kPropsBuyZOrder);
}

// --- end of the level

void qam_GameBubbleLayer::gameOver() {
    printDebugMsg();
    const int target = goal_.getNumber();
    // useComplate_ lets this branch run once per level layer. The next gameOver then goes on to
    // decide the end, even if the last items have not landed.
    if (!goal_.isGameWin() && goal_.getFlightsStarted() >= target && !useComplate_) {
        // Every goal item had started to fly when the shots ran out: the level completes, and the
        // completion ends in gameOver again.
        useComplate_ = true;
        completing_ = true;
        shotsLeftWhenCompleting_ = ballNumber_;
        returnUnusedSkills();
        board_->completiong();
        return;
    }
    // The game-over watch and the end of the bonus throws may both report one end, and a late
    // report may come while its dialog shows.
    if (usedGameOver_ || hasEndDialog()) return;
    // The HUD's count reaching the goal (game_win) is a met goal too: a tile goal is recounted from
    // the board, and tiles freed by falling bubbles start no flights.
    const bool goalMet =
        goal_.isGameWin() || goal_.getFlightsStarted() >= target || goal_.getSignGainGoal() >= target;
    // A report while shots remain and the goal is unmet decides nothing, and must not keep the real
    // end from being decided later.
    if (!goalMet && ballNumber_ > 0) return;
    usedGameOver_ = true;

    GlobalData* shared = GlobalData::sharedGlobalData();
    const int stars = findStarNum();
    shared->setCurrentGainScoreandStar(score_, stars);
    // A met goal counts as won only with at least one star. With a score below the first threshold
    // the level is reported as lost, nothing is saved or unlocked, and the result still opens
    // through the branch for met goals.
    reportResult(goalMet && stars >= 1, stars);
    if (goalMet) {
        const bool won = stars >= 1;
        if (won) saveData(stars);
        shared->setGameWin(won);
        const int rateLevel =
            engine::UserDefault::getInstance().getIntegerForKey(kHaveRateLevelKey, kDefaultRateLevel);
        // Below the stored level the result dialog opens. From that level on the rate dialog is
        // tried in its place, and openOffer falls back to the result dialog if it cannot be made.
        if (UserData::sharedUserData()->currentLevel < rateLevel) {
            openResultDialog();
        } else {
            openOffer(LevelScreens::createRateDialog(), "rate dialog");
        }
        return;
    }
    // The loss has been reported by now, even if a continue follows. The end reached after that
    // continue gets a report of its own.
    shared->setGameWin(false);
    // The count at removal and the HUD's count differ while goal items are still in the air, so
    // the goal is told to wait for them.
    if (goal_.getSignGainGoal() != goal_.getGainGoalNum()) goal_.setWaitingForFlights(true);
    setAddBubblePannelVisible(true);
}

// With 38 shots given and 10 left when the completion began, 28 are reported as used, whatever the
// bonus throws did to ballNumber_ since. Without a completion the current number of shots left is
// subtracted.
void qam_GameBubbleLayer::reportResult(bool won, int stars) const {
    LevelResult result;
    result.level = UserData::sharedUserData()->currentLevel;
    result.won = won;
    result.score = score_;
    result.stars = stars;
    // The bonus throws of a completing level spend the shots left when it began.
    result.shotsUsed = shotsGiven_ - (completing_ ? shotsLeftWhenCompleting_ : ballNumber_);
    result.shotsGiven = shotsGiven_;
    LevelResults::report(result);
}

void qam_GameBubbleLayer::saveData(int stars) {
    UserData* user = UserData::sharedUserData();
    const int level = user->currentLevel;
    // The best score and the best number of stars are kept separately, so they may come from
    // different plays of the level.
    if (user->GetLevelScore(level) < score_) user->SetLevelScore(level, score_);
    if (user->GetLevelStarNum(level) < stars) user->SetLevelStarNum(level, stars);
    // Counted when the shared state was made; never counted (-1) or no files: nothing to unlock.
    const int levelFiles = UiConfig::getInstance()->getMaxConfigLevel(nullptr);
    // Only winning the highest unlocked level opens another one, and only if there is a file for
    // it: with 50 files, winning level 50 unlocks nothing.
    if (level == user->GetUnlockLevel() && level < levelFiles) {
        user->SetUnlockLevel(level + 1, false);
        user->SetUnlockLevel(level + 1, true);
    }
}

// Decides what follows a lost level: one chance to continue per level layer, otherwise the result.
// If the stored count is not 0 the chance has been given and the result dialog opens directly.
// Called with false it changes nothing.
void qam_GameBubbleLayer::setAddBubblePannelVisible(bool visible) {
    if (hasEndDialog()) return;
    engine::UserDefault& store = engine::UserDefault::getInstance();
    const int continues = store.getIntegerForKey(kResurrectionKey, 0);
    if (continues != 0) {
        if (visible) openResultDialog();
        return;
    }
    if (!visible) return;
    // The host's answer is asked once: asked twice, a video that stopped being ready in between
    // would leave the choice below without a row.
    const bool videoReady = OpJni::callIsVideoReady();
    const bool rated = store.getBoolForKey(kHaveRateKey, false);
    const int level = UserData::sharedUserData()->currentLevel;
    if (!ContinueChoice::offered(videoReady, rated, level)) {
        openResultDialog();
        return;
    }
    // Counted when the offer is made, not when it is accepted. A player who loses again, or who
    // declined, goes straight to the result.
    store.setIntegerForKey(kResurrectionKey, continues + 1);
    store.flush();
    freeGetBubbles_ = true;
    // Lets gameOver decide again after a continue. While the offer shows, hasEndDialog still keeps
    // further reports out.
    usedGameOver_ = false;
    const int percent = ContinueChoice::drawPercent();
    switch (ContinueChoice::choose(videoReady, rated, level, percent)) {
        case ContinueChoice::Dialog::Result:
            openResultDialog();
            break;
        case ContinueChoice::Dialog::ContinueOffer:
            openOffer(qam_RebornGetBubbles::create(), "continue offer");
            break;
        case ContinueChoice::Dialog::Rate:
            openOffer(LevelScreens::createRateDialog(), "rate dialog");
            break;
    }
}

// Looks for both tags on this layer, where openResultDialog and openOffer add their dialogs, and
// on the running scene. There may be no running scene, so that pointer is tested first.
bool qam_GameBubbleLayer::hasEndDialog() const {
    if (getChildByTag(kResultTag) || getChildByTag(kOfferTag)) return true;
    const engine::Scene* running = engine::Director::getInstance().getRunningScene();
    return running && (running->getChildByTag(kResultTag) || running->getChildByTag(kOfferTag));
}

// A result dialog that is already showing stops this, but an open offer does not, so gotoWinlayer
// can move on from an offer to the result.
void qam_GameBubbleLayer::openResultDialog() {
    const engine::Scene* running = engine::Director::getInstance().getRunningScene();
    if (getChildByTag(kResultTag) || (running && running->getChildByTag(kResultTag))) return;
    qam_ResultGameLayer* dialog = qam_ResultGameLayer::create();
    if (!dialog) {
        engine::log("level %d: the result dialog cannot be made; the level's end is not shown",
                    UserData::sharedUserData()->currentLevel);
        return;
    }
    addChild(dialog, kDialogZOrder, kResultTag);
}

// Every offer gets kOfferTag, by which GameResurrection and refreshGold find it again. A null
// dialog leads to the result dialog, so that the end of the level is not left without a dialog.
void qam_GameBubbleLayer::openOffer(engine::Node* dialog, const char* what) {
    if (!dialog) {
        engine::log("level %d: no %s; the result dialog opens instead",
                    UserData::sharedUserData()->currentLevel, what);
        openResultDialog();
        return;
    }
    addChild(dialog, kDialogZOrder, kOfferTag);
}

// The offer may close during the delay. GameResurrection looks for it again and gives nothing if
// it has gone.
void qam_GameBubbleLayer::ResurrectionlateGame() {
    scheduleOnce([this](float) { GameResurrection(); }, kContinueDelay, kContinueKey);
}

void qam_GameBubbleLayer::GameResurrection() {
    // A reward that comes after the offer has gone, or a second one for the same offer, adds nothing.
    engine::Node* offer = getChildByTag(kOfferTag);
    if (!offer) return;
    offer->removeFromParent();
    play("buy");
    // Both numbers must rise by the same amount. If only ballNumber_ rose, reportResult would
    // count too few shots as used.
    ballNumber_ += kContinueShots;
    shotsGiven_ += kContinueShots;
    // Spends nothing, but follows the increase so that the label shows the new number in its new
    // colour.
    reduceBubble(0);
    board_->ReadyBubbleinit();
    // If this stayed set, gameOver would return early and the level could not end a second time.
    usedGameOver_ = false;
}

// The shots are given as soon as the host has been called; no answer about a rating is awaited.
void qam_GameBubbleLayer::ResurrectionrateGame() {
    OpJni::callToMarket();
    GameResurrection();
}

void qam_GameBubbleLayer::gotoWinlayer() {
    openResultDialog();
}

// The rate dialog can carry the same tag. The cast then gives null and nothing is refreshed.
void qam_GameBubbleLayer::refreshGold() {
    if (auto* offer = dynamic_cast<qam_RebornGetBubbles*>(getChildByTag(kOfferTag))) offer->shuaxin();
}

// Both flags are true only from level 6 on and with a gift advertisement available. At level 5 the
// first test fails and the host is not asked.
void qam_GameBubbleLayer::setGiftFlags() {
    const bool gift = UserData::sharedUserData()->currentLevel >= kFirstGiftLevel && OpJni::GiftAdAvailable();
    GlobalData::sharedGlobalData()->setGiftShow(gift);
    GlobalData::sharedGlobalData()->setGiftOrGame(gift);
}

void qam_GameBubbleLayer::goToNextLevel() {
    returnUnusedSkills();
    UserData* user = UserData::sharedUserData();
    // The level stops at the number of level files: with 50 files, level 50 stays 50. levelCount
    // below is a separate limit, beyond which the map opens instead of a level.
    if (user->currentLevel < UiConfig::getInstance()->getMaxConfigLevel(nullptr)) ++user->currentLevel;
    if (user->currentLevel > UiConfig::getInstance()->levelCount) {
        LevelScreens::runMainScene(LevelScreens::kMapMode);
        return;
    }
    // Called after the level has been raised, so the gift rule is applied to the level about to
    // start: after level 5 it tests 6.
    setGiftFlags();
    LevelScreens::runLoadingScreen();
}

void qam_GameBubbleLayer::replayGameMainUi() {
    returnUnusedSkills();
    setGiftFlags();
    LevelScreens::runLoadingScreen();
}

// Sets the gift-or-game flag to true without asking about level or advertisement, unlike replay
// and next level. The gift-show flag keeps its value. The flag has to be set before the loading
// screen runs, since that screen goes by it.
void qam_GameBubbleLayer::gotoLevelScrollLayer() {
    returnUnusedSkills();
    GlobalData::sharedGlobalData()->setGiftOrGame(true);
    LevelScreens::runLoadingScreen();
}

// Runs after the purchase dialog's messages. The dialog's pointer is dropped and the skill buttons
// are redrawn at once with the current stocks.
void qam_GameBubbleLayer::redisplayMainUi() {
    propsBuy_.reset();
    refreshShow();
}

// Called at the start of gameOver, so the log shows the state before anything is decided, also for
// reports that are then ignored.
void qam_GameBubbleLayer::printDebugMsg() const {
    engine::log("=======================================================================");
    engine::log(
        "gain_goalnum = %d    _gain_goalnum = %d    ball_number = %d    game_win = %d   used_gameover = %d   "
        "use_complate = %d",
        goal_.getGainGoalNum(), goal_.getFlightsStarted(), ballNumber_, goal_.isGameWin() ? 1 : 0,
        usedGameOver_ ? 1 : 0, useComplate_ ? 1 : 0);
    engine::log(
        "all_inited = %d      used_gameover_but_goalarm_fly = %d    is_win = %d   sign_gain_goal = %d ",
        allInited_ ? 1 : 0, goal_.isWaitingForFlights() ? 1 : 0, goal_.isWin() ? 1 : 0,
        goal_.getSignGainGoal());
}

// --- sounds

void qam_GameBubbleLayer::SwitchBubblemusic() {
    play("switch");
}

// Turns the board's sound kinds into this layer's sound methods. Bomb and fire are also sent to
// the host as events, the others only play. A new kind needs a case here, or it stays silent.
void qam_GameBubbleLayer::playBubbleSound(qam_BubbleBoard::BubbleSound sound) {
    switch (sound) {
        case qam_BubbleBoard::BubbleSound::Pop:
            musicBubbleRemove();
            break;
        case qam_BubbleBoard::BubbleSound::Lightning:
            musicLightBubbleSpark();
            break;
        case qam_BubbleBoard::BubbleSound::Rock:
            musicRockRemove();
            break;
        case qam_BubbleBoard::BubbleSound::BlackHole:
            BlackHoleBlastmusic();
            break;
        case qam_BubbleBoard::BubbleSound::Bomb:
            musicBombExplode();
            break;
        case qam_BubbleBoard::BubbleSound::Fire:
            musicFlameBubble();
            break;
    }
}

void qam_GameBubbleLayer::musicBubbleRemove() {
    play("eliminate");
}
void qam_GameBubbleLayer::musicShotNotRemove() {
    play("noeliminate");
}
void qam_GameBubbleLayer::musicLightBubbleSpark() {
    play("lightning");
}
void qam_GameBubbleLayer::musicRockRemove() {
    play("rock");
}
void qam_GameBubbleLayer::BlackHoleBlastmusic() {
    play("blackhole");
}
void qam_GameBubbleLayer::musicBombExplode() {
    playWithEvent("bomb", "prop_bomb");
}
void qam_GameBubbleLayer::musicFlameBubble() {
    playWithEvent("fire", "prop_fire");
}
void qam_GameBubbleLayer::musicFireEndBubbleSpark() {
    play("fire_end");
}
void qam_GameBubbleLayer::musicComplete() {
    play("complete");
}
void qam_GameBubbleLayer::musicShotLaveBubble() {
    play("bonus");
}
void qam_GameBubbleLayer::musicBubbleDownToBucket() {
    play("b_drop_green");
}
void qam_GameBubbleLayer::musicCollideMao() {
    play("b_hit_maoqiu1");
}
void qam_GameBubbleLayer::musicCollodeBucket() {
    play("canhit");
}
void qam_GameBubbleLayer::BubbleHitWallmusic() {
    play("wallhit");
}
void qam_GameBubbleLayer::musicStarBegin() {
    play("starbegin");
}
