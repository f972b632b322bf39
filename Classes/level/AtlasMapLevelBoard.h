/*
 * Declares a thin adapter that lets code written against LevelBoard run a board made of separate
 * parts. It adds no state beyond its copy of those parts, and its methods use the layer without a
 * null test, so the layer must be there from construction on.
 */
#pragma once

#include "board/BoardAssembly.h"
#include "level/LevelBoard.h"

class qam_atlasMapLayer;

// The level controller's view of a board BoardAssembly put together. The completion sequence is the
// match logic's.
class AtlasMapLevelBoard : public LevelBoard {
  public:
    // `parts` holds a layer.
    explicit AtlasMapLevelBoard(const BoardParts& parts);
    ~AtlasMapLevelBoard() override;

    qam_atlasMapLayer* getAtlasMapLayer() const { return parts_.layer.get(); }
    // The reference is to this object's own copy and lasts only as long as the object.
    const BoardParts& getParts() const { return parts_; }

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
    bool canUseSkill() const override;
    void changeToZhaDan() override;
    void changeToHuoQiu() override;
    void changeToCaiQiu() override;

  private:
    // Held by value, so it does not depend on the BoardParts passed in, which LevelAssembly::build
    // keeps as a local.
    BoardParts parts_;
};
