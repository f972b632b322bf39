#pragma once

#include <memory>
#include <string>

#include "board/BoardLevelControl.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "level/ComboDisplay.h"
#include "level/LevelGoal.h"
#include "level/LevelStars.h"

class LevelBoard;
class LevelReactions;
class qam_GamePauseLayer;
class qam_BubbleGameScene;
class b2World;

namespace engine {
class Armature;
class AtlasLabel;
class LabelAtlas;
class UILayer;
}  // namespace engine

// Runs one level around the board: creates the board, builds the HUD from "UI/Game_UI.ExportJson",
// keeps score, shots, stars and goal progress, shows floating score labels, the combo display and
// the goal-item flights, plays the game's effects for the board, and answers the back key. Its
// skill bar puts a bomb, a fireball or a rainbow on the coming shot and opens the props purchase
// (through LevelScreens) when none is left; it opens the pause dialog and, once the board has
// arrived, the level's tutorial. At the end of the level it decides win or loss, stores a won
// level's result, offers one continue per level and opens the result, continue or rate dialog;
// their answers lead out of the level through LevelScreens.
class qam_GameBubbleLayer : public engine::Layer, public BoardLevelControl {
  public:
    static constexpr int kTag = 39;
    static constexpr const char* kLayoutFile = "UI/Game_UI.ExportJson";
    static constexpr const char* kStarArmatureFile = "Centro/qam_GoalStar/qam_GoalStar.ExportJson";
    static constexpr const char* kStarArmature = "qam_GoalStar";
    static constexpr const char* kShotNotice = "shoot_the_first_bubble";
    static constexpr int kUiZOrder = 11;
    // Where the dialogs opened over the level go (children of the controller).
    static constexpr int kPropsBuyZOrder = 20;
    static constexpr int kPauseZOrder = 21;
    static constexpr int kFloatingZOrder = 33;
    static constexpr int kDialogZOrder = 34;
    static constexpr int kResultTag = 7777;
    static constexpr int kOfferTag = 81111;
    static constexpr int kGuideTag = 888999;
    static constexpr int kGuideZOrder = 100;
    // Tags of the HUD's buttons: pause, the three buy buttons, the three skill pictures.
    static constexpr int kPauseTag = 2061;
    static constexpr int kFirstBuyTag = 2062;
    static constexpr int kFirstSkillTag = 2067;
    static constexpr int kSkillButtons = 3;
    // Settings keys: continues offered in this level; the player has rated; the level from which
    // the end of a level asks for a rating.
    static constexpr const char* kResurrectionKey = "GAME_RESURRECTION";
    static constexpr const char* kHaveRateKey = "HAVE_RATE";
    static constexpr const char* kHaveRateLevelKey = "HAVE_RATE_LEVEL";
    static constexpr int kDefaultRateLevel = 6;
    static constexpr int kContinueShots = 5;
    static constexpr float kContinueDelay = 1.0f;

    // Over the board of the level, as LevelAssembly puts them together; the board takes the world
    // over even when it cannot be made; null then.
    static qam_GameBubbleLayer* create(int level, qam_BubbleGameScene* scene, b2World* world);
    // With a board made by the caller; its node becomes a child. Null when the board is null.
    static qam_GameBubbleLayer* createWithBoard(int level, qam_BubbleGameScene* scene,
                                                std::unique_ptr<LevelBoard> board);
    using engine::Layer::init;
    virtual bool init(int level, qam_BubbleGameScene* scene, std::unique_ptr<LevelBoard> board);

    // What answers the board's match logic and catch zone (owned; it goes before the board).
    void setReactions(std::unique_ptr<LevelReactions> reactions);

    void update(float dt) override;
    void onExit() override;
    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchMoved(engine::Touch* touch) override;
    void ccTouchEnded(engine::Touch* touch) override;
    void keyBackClicked() override;

    // --- score and HUD
    void addScore(int points, const engine::Vec2& at, qam_GameBubble* bubble) override;
    void addBigScore(int points, const engine::Vec2& at);
    void refreshShow();
    void setScoreString(int score);
    engine::Size getUpPannelSize() const;
    int getScore() const { return score_; }
    int findStarNum() const { return stars_.findStarNum(score_); }
    engine::Vec2 getStarPosition(int n) const;
    int getStarsInFlight() const { return starsInFlight_; }

    // --- shots
    void reduceBubble(int shots) override;
    int getLaveBubbleNum() const override { return ballNumber_; }
    bool isGameWin() const override { return goal_.isGameWin(); }
    engine::LabelAtlas* getShotsLabel() const { return shotsLabel_; }

    // --- goals
    int getGoalCount() const override { return goal_.getGainGoalNum(); }
    int getGoalTarget() const override { return goal_.getNumber(); }
    const LevelGoal& getGoal() const { return goal_; }
    const std::string& getGoalArmatureName() const { return goalArmature_; }
    void sureRemoveBubble(qam_GameBubble* bubble) override;
    void showRemoveBubble(qam_GameBubble* bubble) override;
    void popStarNumber();
    void checkGameCollect();
    engine::Vec2 getTargetPosition() const;
    void setGoalState();
    bool isCompleting() const { return completing_; }
    // Marks that the shots ran out while goal items were still flying.
    void setWaitingForFlights(bool waiting) { goal_.setWaitingForFlights(waiting); }

    // --- end of the level
    // The board has settled after the last shot or after the completion sequence. One end is
    // decided once: later calls for it change nothing.
    void gameOver();
    // Stores a won level's score and stars where they improved, and unlocks the next level.
    void saveData(int stars);
    // The choice after a loss (and after the last goal item of a lost level arrived): the continue
    // offer, the rate dialog or the result dialog. Nothing while one of them is open.
    void setAddBubblePannelVisible(bool visible);
    // The host paid for a continue: the level continues a second later.
    void ResurrectionlateGame();
    // Five more shots, if the continue offer or the rate dialog is still open (it is closed).
    void GameResurrection();
    void ResurrectionrateGame();
    void gotoWinlayer();
    // The coin balance changed: the continue offer looks again whether a video is ready.
    void refreshGold();
    // The ways out, answering the dialogs' notifications.
    void goToNextLevel();
    void replayGameMainUi();
    void gotoLevelScrollLayer();
    void redisplayMainUi();
    // A result dialog (tag 7777) or an offer (tag 81111) is open, on the controller or, where the
    // continue offer puts its lose dialog, on the running scene.
    bool hasEndDialog() const;
    bool getUsedGameOver() const { return usedGameOver_; }
    bool getUseComplate() const { return useComplate_; }
    void printDebugMsg() const;

    // --- combos
    void gameComb(int count) { combo_.gameComb(count); }
    const ComboDisplay& getComboDisplay() const { return combo_; }

    // --- skills and the HUD's buttons
    // Touches on the three skill pictures: a prop for the coming shot, or the shop when none is
    // left. Only while the board is ready to shoot, shots remain and the goal is not met.
    void mainUseSkillCallback(engine::Widget* sender, engine::TouchEventType type);
    // Touches on the pause button and the three buy buttons, while shots remain and the goal is
    // not met.
    void mainBtCallback(engine::Widget* sender, engine::TouchEventType type);
    // The props of the coming shot (bomb, fireball, rainbow): a prop selected before is given
    // back, the new one is spent at once; the counts are stored.
    void changeUseSkillFlag(bool bomb, bool fire, bool rainbow);
    // The shot has gone with its prop: nothing is given back.
    void cleanUseSkillFlag();
    // Opens the props purchase dialog for the skill number.
    void addBuyUi(int skill);
    bool isSkillSelected(int button) const { return skillSelected_[button]; }
    int getSkillNumber(int button) const { return skillNumbers_[button]; }
    // The shop or the pause dialog opened from here, while they show; null otherwise.
    engine::Node* getPropsBuy() const;
    qam_GamePauseLayer* getPauseDialog() const;
    bool isPauseDialogOpen() const { return getPauseDialog() != nullptr; }
    // The pause dialog closed by resuming.
    void forgetPauseDialog();

    // --- pre-level options
    bool getDoubleScore() const { return doubleScore_; }
    bool getFurballTool() const { return furballTool_; }
    // With the furball tool chosen before the level, two furballs are added once the board has
    // scrolled in; tells whether it was chosen.
    bool useMaoQiuTool();
    bool getIsExistsFreeGetBubbles() const { return freeGetBubbles_; }
    void setIsExistsFreeGetBubbles(bool exists) { freeGetBubbles_ = exists; }
    bool getAllInited() const { return allInited_; }

    // --- sounds
    void SwitchBubblemusic() override;
    void playBubbleSound(qam_BubbleBoard::BubbleSound sound) override;
    void musicBubbleRemove();
    void musicShotNotRemove();
    void musicLightBubbleSpark();
    void musicRockRemove();
    void BlackHoleBlastmusic();
    void musicBombExplode();
    void musicFlameBubble();
    void musicFireEndBubbleSpark();
    void musicComplete();
    void musicShotLaveBubble();
    void musicBubbleDownToBucket();
    void musicCollideMao();
    void musicCollodeBucket();
    void BubbleHitWallmusic();
    void musicStarBegin();

    engine::UILayer* getUiLayer() const { return uiLayer_; }
    LevelBoard* getBoard() const { return board_.get(); }

  protected:
    qam_GameBubbleLayer();
    ~qam_GameBubbleLayer() override;

  private:
    void initUi();
    void bindWidgets();
    void bindSkillButtons();
    // On screens taller than the design, the top panel stands at the top of the window, as the
    // skill bar stands at its bottom.
    void pinTopPanel();
    void showSkills();
    void openPauseDialog();
    void openTutorial();
    void closePropsBuy();
    // The props selected for a shot that will not go (the level ends or is left) are given back.
    void returnUnusedSkills();
    bool skillsUsable() const;
    // The pressed-widget effect: a touch that begins while the widget is usable takes it down to
    // 0.8 of its scale, and its end takes it back. True for a tap to act on: ended while usable.
    bool scaleAction(engine::Widget* widget, engine::TouchEventType type, bool usable);
    void initStars();
    void initShotsLabel();
    void getUiParam();
    void initAcceptObserMsg();
    void setStarShow();
    void StarArmcreate(engine::Armature* star, int n);
    void makeScoreLabel(int points, engine::Vec2 at, bool big);
    void colourShotsLabel();
    void applyGoalChange(LevelGoal::Change change);
    // A goal item reached the goal picture.
    void arrive();
    void moveCallback(engine::Armature* item);
    // Shift of screen points on a screen with side bars.
    float sideBarShift() const;
    bool backKeyBlocked() const;
    void onDialogMessage(const std::string& name);
    void openResultDialog();
    // Adds a continue offer or rate dialog; without one, the result dialog opens instead.
    void openOffer(engine::Node* dialog, const char* what);
    // Where the loading screen leads after the next level or a replay: the gift box first when due.
    void setGiftFlags();
    // Tells LevelResults how the level ended.
    void reportResult(bool won, int stars) const;

    qam_BubbleGameScene* scene_ = nullptr;
    std::unique_ptr<LevelBoard> board_;  // its node is a child
    // Declared after the board: goes first, taking itself off the board's companions.
    std::unique_ptr<LevelReactions> reactions_;
    // Weak in meaning: a dialog that has left the controller counts as closed.
    engine::RefPtr<engine::Node> propsBuy_;
    engine::RefPtr<qam_GamePauseLayer> pauseDialog_;

    int score_ = 0;
    int ballNumber_ = 0;
    int shotsGiven_ = 0;
    int shotsLeftWhenCompleting_ = 0;
    LevelStars stars_;
    LevelGoal goal_;
    ComboDisplay combo_;
    std::string goalArmature_;
    std::string goalPicture_;
    float goalScale_ = 1;
    float goalArmatureScale_ = 1;
    std::string goalFly_;
    std::string goalCollect_;
    int starsInFlight_ = 0;

    bool furballTool_ = false;
    bool addBubbleTool_ = false;
    bool doubleScore_ = false;
    bool freeGetBubbles_ = false;
    bool completing_ = false;
    bool allInited_ = false;
    bool usedGameOver_ = false;
    bool useComplate_ = false;

    engine::UILayer* uiLayer_ = nullptr;  // a child
    engine::Widget* scoreLabel_ = nullptr;
    engine::Widget* goalLabel_ = nullptr;
    engine::Widget* goalPic_ = nullptr;
    engine::Widget* goalPanel_ = nullptr;
    engine::Widget* progressBar_ = nullptr;
    engine::Widget* starSlots_[3] = {nullptr, nullptr, nullptr};
    engine::Armature* starArmatures_[3] = {nullptr, nullptr, nullptr};  // children of the slots
    engine::LabelAtlas* shotsLabel_ = nullptr;                          // a child of the board

    int skillNumbers_[kSkillButtons] = {0, 1, 2};
    bool skillSelected_[kSkillButtons] = {false, false, false};
    engine::Widget* skillPictures_[kSkillButtons] = {nullptr, nullptr, nullptr};  // widgets of the HUD
    engine::Widget* skillBadges_[kSkillButtons] = {nullptr, nullptr, nullptr};
    engine::AtlasLabel* skillCounts_[kSkillButtons] = {nullptr, nullptr, nullptr};
    engine::Widget* buyButtons_[kSkillButtons] = {nullptr, nullptr, nullptr};
    engine::Widget* pauseButton_ = nullptr;
    // The widget under the finger (of the HUD) and its scale before it was pressed.
    engine::Widget* pressed_ = nullptr;
    float pressedScale_ = 1.0f;
};
