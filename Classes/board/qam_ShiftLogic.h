#pragma once

#include <vector>

#include "board/BoardMatchLogic.h"
#include "board/Contact.h"
#include "board/FallWatch.h"
#include "board/RowCol.h"
#include "data/qam_GameBubbleData.h"
#include "engine/scene/Node.h"

class b2Fixture;
class BoardLauncher;
class BoardState;
class MatchReactions;
class qam_ContactListener;
class qam_GameBubble;

// The board's rules, applied between physics steps: fixing a shot into its landing cell, popping
// groups of three or more of one kind in a ripple, dropping what no longer hangs from row 0, the
// special bubbles and special shots, the level-completion sequence with its bonus throws, and the
// watch that ends a level once the shots are spent. It owns no bubbles: it works on the board's
// state, reaches the launcher through BoardLauncher and everything beyond the board through
// MatchReactions. It drains the contact listener's queues, each emptied before its routine returns.
// Its update is called by the board right after the physics step; it is not scheduled with the
// engine.
class qam_ShiftLogic : public engine::Node, public BoardMatchLogic {
  public:
    using Group = std::vector<RowCol>;

    static constexpr float kRippleStep = 0.07f;
    static constexpr float kCompletionRetry = 0.5f;
    static constexpr float kThrowDelay = 0.1f;
    static constexpr float kThrowInterval = 0.1f;
    static constexpr float kWatchInterval = 0.5f;
    static constexpr float kLandingBounce = 30.f;  // m/s upwards
    static constexpr int kFixedZOrder = 5000;
    static constexpr int kEffectZOrder = 5001;
    static constexpr int kCompletionZOrder = 6000;
    static constexpr int kGlowTag = 76532;
    static constexpr int kRainbowReach = 10;  // rows above the lowest bubble row

    // Null when the state has no world.
    static qam_ShiftLogic* create(BoardState& state, BoardLauncher& launcher);
    bool Init(BoardState& state, BoardLauncher& launcher);

    // Not owned; null: nothing is reported.
    void setReactions(MatchReactions* reactions) { reactions_ = reactions; }
    int getComboCount() const { return combo_; }

    // --- BoardMatchLogic
    void update(float dt) override;
    void checkGameOver() override;
    bool isCompleting() const override { return completionStarted_; }
    void RoundBallcheck(qam_GameBubble* bubble) override;
    bool LightningBallcheck(qam_GameBubble* bubble) override;
    void dropCutOffBubbles() override;

    // --- landing, groups, falls
    void ContactBalldispose();
    qam_GameBubble* fixationNewBubble(const BUBBLE_DATA& type, const RowCol& cell);
    Group findSameBubble(const qam_GameBubble* start) const;
    Group findClearBubble(const qam_GameBubble* start) const;
    void execClearBubble(qam_GameBubble* shot);
    void clearBubble(const Group& group);
    void removeBubble(qam_GameBubble* bubble);
    Group checkFallBubble() const;
    void BubbleFall(const Group& dropList);

    // --- end of the level
    void completiong();
    void Bubblethrow();
    void clerReadyBubble();

    // --- special bubbles and shots
    void KongqiBalldispose();
    void GemBalldispose();
    void GemBalldispose(qam_GameBubble* gem, qam_GameBubble* bubble);
    void checkGroundGem(qam_GameBubble* bubble);
    void ShanDianBalldispose();
    bool HeiDongBalldispose();
    void HuoQiuBalldispose();
    void ZhaDanBalldispose();
    void CaiQiuBalldispose();
    void YunDuocheckRound(qam_GameBubble* bubble);
    void GatherBalldispose();
    // A fallen bubble that came to rest above the buckets counts as caught by the nearest one, so
    // it still scores; one that left below the floor is removed. Neither holds the level's end up.
    void RestingBalldispose(float dt);
    int nearestBucketTag(float x) const;
    void MaoQiuBalldispose();
    void Musicdispose();

    static qam_GameBubble* getBubbleByFixture(b2Fixture* fixture);

  protected:
    qam_ShiftLogic() = default;

  private:
    // A contact between a shot and a bubble of the kind; the shot comes first.
    bool shotAndKind(const Contact& contact, int kindCode, qam_GameBubble*& shot,
                     qam_GameBubble*& target) const;
    // A contact between the flying bubble (row and column -1) and another bubble.
    static bool flyingAndOther(const Contact& contact, qam_GameBubble*& flying, qam_GameBubble*& other);
    bool landOnBubble(const Contact& contact);
    bool landOnCeiling(const Contact& contact);
    void afterFixing(qam_GameBubble* bubble);
    void noteBottomPiece(const RowCol& cell);
    void drop();
    // Every bubble neighbouring the cell is removed; gems too unless `spareGems`.
    void removeAround(const RowCol& cell, bool spareGems);
    void breakGem(qam_GameBubble* gem, qam_GameBubble* bubble);
    bool worldBusy(bool countPopTag) const;
    void throwTick();
    void watchTick();
    // An armature that removes itself at its next movement event; null when unknown.
    void showEffect(const char* armature, const char* movement, engine::Node* parent, int zOrder, int tag,
                    const engine::Vec2& at);

    qam_ContactListener& contacts() const;

    BoardState* state_ = nullptr;
    BoardLauncher* launcher_ = nullptr;
    MatchReactions* reactions_ = nullptr;
    FallWatch fallWatch_;
    int combo_ = 0;
    bool completionStarted_ = false;
    bool throwing_ = false;
    bool watching_ = false;
};
