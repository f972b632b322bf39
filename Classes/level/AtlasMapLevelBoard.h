#pragma once

#include <functional>
#include <memory>

#include "engine/base/Ref.h"
#include "level/LevelBoard.h"

class b2World;
class qam_BubbleGameScene;
class qam_atlasMapLayer;

// The level controller's view of the board layer. The completion sequence belongs to the match
// logic, which installs it with setCompletion.
class AtlasMapLevelBoard : public LevelBoard {
  public:
    // Null when the board layer cannot be made.
    static std::unique_ptr<AtlasMapLevelBoard> create(int level, qam_BubbleGameScene* scene, b2World* world);
    explicit AtlasMapLevelBoard(qam_atlasMapLayer* board);
    ~AtlasMapLevelBoard() override;

    void setCompletion(std::function<void()> completion) { completion_ = std::move(completion); }
    qam_atlasMapLayer* getAtlasMapLayer() const { return board_.get(); }

    engine::Node* getNode() override;
    void setLevelControl(BoardLevelControl* control) override;
    void update(float dt) override;
    bool ccTouchBegan(engine::Touch* touch) override;
    void ccTouchMoved(engine::Touch* touch) override;
    void ccTouchEnded(engine::Touch* touch) override;
    bool getAimingAllowed() const override;
    engine::Vec2 getReadyPos(int slot) const override;
    void addToLauncher(engine::Node* node) override;
    engine::Vec2 getPosByRowAndCol(int row, int col) const override;
    bool hasBubbleAt(int row, int col) const override;
    bool bottomPieceAt(int row, int col, engine::Vec2* at) const override;
    int countFreeBottomPieces() const override;
    void completiong() override;
    void ReadyBubbleinit() override;

  private:
    engine::RefPtr<qam_atlasMapLayer> board_;
    std::function<void()> completion_;
};
