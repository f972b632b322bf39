#pragma once

#include <functional>
#include <vector>

#include "board/BoardLauncher.h"
#include "board/BoardState.h"
#include "board/RowCol.h"
#include "board/ScrollingBoard.h"
#include "board/qam_BubbleBoard.h"
#include "board/qam_GameBubble.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

class BoardAimLine;
class BoardCatchZone;
class BoardLevelControl;
class BoardMatchLogic;
class BoardScrolling;
class CatchZoneScores;
class qam_BubbleGameScene;

namespace engine {
class Sprite;
}

// The playing field of one level: it owns the board's state (the cell grids, the bubbles on the
// board, the world with its anchor bodies, ceiling and walls), runs the launcher with the current
// and the next bubble, aiming and shooting, and the frame that steps the world and keeps pictures
// on their bodies.
//
// The world is handed in and owned from then on, by the state. Bubbles reach the layer through
// qam_BubbleBoard; the match logic and the aim line reach the launcher through BoardLauncher, the
// scrolling layer the end of the opening scroll through ScrollingBoard. The layer reaches its
// companions only through the narrow interfaces installed with the setters below (not owned;
// null: not there); BoardAssembly makes and connects them.
class qam_atlasMapLayer : public engine::Layer,
                          public qam_BubbleBoard,
                          public BoardLauncher,
                          public ScrollingBoard {
  public:
    // A display running an action with this tag is moved by that action, not by its body.
    static constexpr int kHandMovedTag = 999999;
    static constexpr int kContainerZOrder = 5000;
    static constexpr int kBoardBubbleZOrder = BoardState::kBoardBubbleZOrder;
    static constexpr int kReadyBubbleZOrder = 4999;
    // The launcher and what belongs to it (the shots label) lie behind the buckets, the bubbles
    // and the buckets' rims, so that falling bubbles drop in front of it into the cups; while the
    // board scrolls in over it, it comes in front of the bubbles.
    static constexpr int kLauncherZOrder = 0;
    static constexpr int kLauncherOpeningZOrder = kContainerZOrder + 1;
    static constexpr float kLauncherY = 300;
    static constexpr float kPlayColumnWidth = 720;
    static constexpr float kScrollSpeed = 0.1f;     // metres per frame once a touch ends
    static constexpr float kScrollBoost = 5.5f;     // a touch while scrolling in
    static constexpr float kMoveTime = 0.2f;        // a launcher bubble changing slots
    static constexpr float kGrowTime = 0.3f;        // the advanced bubble growing to full size
    static constexpr float kFirstSwapDelay = 0.5f;  // no swap this long after filling
    static constexpr float kNextSwapDelay = 0.2f;   // nor this long after an advance
    static constexpr float kNextScale = 0.8f;
    static constexpr float kAimMargin = 30;          // touches lower than slot 1 + this do not aim
    static constexpr float kFireMargin = 50;         // releases at or below slot 1 + this do not fire
    static constexpr float kShotTopMargin = 50;      // a shot this far above the top is gone
    static constexpr float kFireballTopMargin = 35;  // a fireball ends this far below the top
    static constexpr const char* kLauncherPicture = "UI/Photo/transmit1.png";
    static constexpr const char* kCeilingPicture = "UI/Photo/top.png";

    // Makes the catch zone of the board's state (auto-released; null when it cannot be made).
    using CatchZoneFactory = std::function<BoardCatchZone*(BoardState& state)>;

    static qam_atlasMapLayer* create(int level, qam_BubbleGameScene* scene, b2World* world);
    using engine::Layer::init;
    virtual bool init(int level, qam_BubbleGameScene* scene, b2World* world);

    // The board's state, which the companions are made with.
    BoardState& getState() { return state_; }
    const BoardState& getState() const { return state_; }

    // --- physics and catch zone
    void initBox2d();
    // The floor and side walls; once (later calls change nothing).
    void setBroundBox() override;
    void initDownLayer() override;

    // --- cells
    engine::Vec2 getPosByRowAndCol(int row, int col) const { return state_.grid.getPosByRowAndCol(row, col); }
    RowCol GetByPosRowCol(int x, int y) const { return state_.grid.GetByPosRowCol(x, y); }
    RowCol GetByPosRowCol(const engine::Vec2& p) const {
        return GetByPosRowCol(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // True when no bubble fixed on the board keeps the aim line from passing through (x, y).
    bool GetRowColIsNullByPos(int x, int y) const { return state_.GetRowColIsNullByPos(x, y); }

    // --- launcher, aiming, shooting
    engine::Vec2 getReadyPos(int slot) const override;
    void ReadyBubbleinit() override;
    void createReadyBubble();
    void upReadyBubble(float dt);
    void ReadyBubbleexchange();
    void upExchangeReadyBubble(float dt);
    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchMoved(engine::Touch* touch) override;
    void ccTouchEnded(engine::Touch* touch) override;

    // --- the frame
    void update(float dt) override;
    // True when any bubble body in the world belongs to a bubble with IsMoving.
    bool IsMoving() const;

    // --- companions and state
    void SetGameScene(qam_BubbleGameScene* scene) { scene_ = scene; }
    qam_BubbleGameScene* getGameScene() const { return scene_; }
    void setLevelControl(BoardLevelControl* control) { levelControl_ = control; }
    void setMatchLogic(BoardMatchLogic* logic) { matchLogic_ = logic; }
    void setAimLine(BoardAimLine* line) { aimLine_ = line; }
    void setScrolling(BoardScrolling* scrolling) { scrolling_ = scrolling; }
    // Makes the catch zone when initDownLayer runs; its node is added to this layer.
    void setCatchZoneFactory(CatchZoneFactory factory) { catchZoneFactory_ = std::move(factory); }
    // Where the catch zone sends its awards; handed to the zone now or when it is made (not owned).
    void setCatchZoneScores(CatchZoneScores* scores);
    // Null until the board has scrolled in.
    BoardCatchZone* getCatchZone() const { return catchZone_; }
    void forgetCurrentBubble() override;

    void setAimingAllowed(bool allowed) override { aimingAllowed_ = allowed; }
    bool getAimingAllowed() const { return aimingAllowed_; }
    void setReadyBubblesCreated(bool created) override { readyCreated_ = created; }
    bool getReadyBubblesCreated() const { return readyCreated_; }
    bool getLevelCompleted() const { return state_.levelCompleted; }
    bool getQueueBusy() const override { return queueBusy_; }
    bool getAdvancing() const { return advancing_; }
    bool getSwapping() const { return swapping_; }
    // At least one bubble had IsMoving in the last frame.
    bool getSomethingFlying() const { return state_.somethingFlying; }
    // Some bubble in the world was falling at the last physics step.
    bool getSomethingFalling() const { return state_.somethingFalling; }

    qam_GameBubble* getCurrentBubble() const override { return current_.get(); }
    qam_GameBubble* getNextBubble() const override { return next_.get(); }
    qam_GameBubble* getExchangeBubble() const { return partner_.get(); }
    engine::Sprite* getLauncher() const { return launcher_; }
    // Adds a node that is drawn with the launcher, just in front of it (the shots label).
    void addToLauncher(engine::Node* node);
    // In front of the board's bubbles while they scroll in over the launcher; behind them after.
    void setLauncherInFront(bool inFront) override;

    // --- qam_BubbleBoard
    const BoardGrid& getBoardGrid() const override { return state_.grid; }
    void playBottomPieceHit(const RowCol& cell) override;
    void sureRemoveBubble(qam_GameBubble* bubble) override;
    void addScore(int points, const engine::Vec2& at, qam_GameBubble* bubble) override;
    void showRemoveBubble(qam_GameBubble* bubble) override;
    void playBubbleSound(BubbleSound sound) override;
    void RoundBallcheck(qam_GameBubble* bubble) override;
    bool LightningBallcheck(qam_GameBubble* bubble) override;
    void dropCutOffBubbles() override;

  protected:
    qam_atlasMapLayer() = default;
    ~qam_atlasMapLayer() override;

  private:
    // The middle of the 720-point playing column, in this layer's coordinates.
    float playColumnMiddle() const;
    // Left edge of the playing column on the screen: 0 unless the screen has side bars.
    float sideBarMargin() const;
    engine::Vec2 touchPoint(const engine::Touch* touch) const;
    // A launcher bubble in the slot; null (logged) when none can be made.
    qam_GameBubble* makeReadyBubble(int slot);
    void makeCurrentBubble();
    void makeNextBubble();
    // Aiming and shooting need a current bubble, aiming allowed, a quiet queue and ready bubbles.
    bool canAim() const;
    void aimAt(const engine::Vec2& point);
    void shoot(const engine::Vec2& point);
    bool maySwapAt(const engine::Vec2& point) const;
    bool currentKindStillOffered();
    void syncBodies();
    void pinLauncherDisplays();

    BoardState state_;
    qam_BubbleGameScene* scene_ = nullptr;
    engine::Sprite* launcher_ = nullptr;        // a child
    std::vector<engine::Node*> launcherParts_;  // children drawn with the launcher
    bool launcherInFront_ = false;
    BoardCatchZone* catchZone_ = nullptr;  // its node is a child

    engine::RefPtr<qam_GameBubble> current_;
    engine::RefPtr<qam_GameBubble> next_;
    engine::RefPtr<qam_GameBubble> partner_;
    bool queueBusy_ = false;
    bool advancing_ = false;
    bool swapping_ = false;
    bool aimingAllowed_ = false;
    bool readyCreated_ = false;
    // Filled and emptied by every frame; kept to avoid allocating per frame.
    std::vector<qam_GameBubble*> flying_;

    BoardLevelControl* levelControl_ = nullptr;
    BoardMatchLogic* matchLogic_ = nullptr;
    BoardAimLine* aimLine_ = nullptr;
    BoardScrolling* scrolling_ = nullptr;
    CatchZoneFactory catchZoneFactory_;
    CatchZoneScores* catchZoneScores_ = nullptr;
};
