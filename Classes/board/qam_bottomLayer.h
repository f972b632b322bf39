#pragma once

#include <box2d/box2d.h>

#include <array>
#include <string>

#include "board/BoardCatchZone.h"
#include "board/qam_ScroeMaoqiu.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

class BoardState;
class CatchZoneScores;
class qam_GameBubble;

namespace engine {
class Armature;
class Sprite;
}  // namespace engine

// The catch zone under the playing column: five buckets that award points to the falling bubbles
// they catch, each with a tube that puffs when it scores, five solid rims, and up to six furballs
// that score every hit. It works on the board's state: its bodies in the state's world, bucket and
// rim pictures and tubes children of the board layer, whose frame keeps each picture on its body;
// the furballs are children of this node.
class qam_bottomLayer : public engine::Node, public BoardCatchZone {
  public:
    static constexpr int kBucketCount = 5;
    static constexpr int kTubeOffsetY = 30;  // awards show this far below the tube
    static constexpr const char* kTubeArmature = "qam_tube";
    static constexpr const char* kTubeEmit = "qam_tube_emit";

    // Null when the board has no world, or its world is in the middle of a step.
    static qam_bottomLayer* create(BoardState& state);
    // Decodes the pictures of the buckets and rims into the texture cache.
    static void loadPictures();
    using engine::Node::init;
    virtual bool Init(BoardState& state);

    // Buckets with their tubes; rims. Each builds once.
    void GatherBodyinit();
    void CollideBodyinit();

    // Points of a bucket's catch (0 for any other tag).
    static int bucketPoints(int tag);
    // Drops a queued furball hit, so that a furball that is going away scores nothing.
    void removeMaoQiuCheck(qam_ScroeMaoqiu* furball);
    CatchZoneScores* getScores() const { return scores_; }

    qam_ScroeMaoqiu* getFurball(int slot) const;
    // The tube of a bucket tag, or null.
    engine::Armature* getTube(int tag) const;
    // The bucket or rim picture of a tag, or null.
    engine::Sprite* getPicture(int tag) const;
    float getBaseHeight() const { return baseHeight_; }

    // --- BoardCatchZone
    engine::Node* getNode() override { return this; }
    // Handed on to the furballs.
    void setScores(CatchZoneScores* scores) override;
    void playBottomPieceHit(const RowCol& cell) override;
    void tianjiaMaoQiu() override;
    void shanchuMaoQiu() override;
    void playTubeBall(int tag) override;
    bool scoreFurballHit(engine::Node* picture, qam_GameBubble* bubble) override;

  protected:
    qam_bottomLayer() = default;

  private:
    struct Piece {
        int tag;
        const char* shape;
        int zOrder;
    };
    // Centre of the playing column, in board-layer points.
    static float columnMiddle();
    // Bucket or rim positions, left to right, from the widths of the three pictures of a set.
    std::array<engine::Vec2, kBucketCount> positions(float wide, float middle, float narrow) const;
    engine::Sprite* makeStaticPiece(const Piece& piece, const engine::Vec2& at, bool shapeAnchor);
    // ⌊(lrand48 ÷ 2³¹) × count⌋, with count itself folded to 0.
    static int pickAtRandom(int count);
    static int percent();

    BoardState* state_ = nullptr;
    b2World* world_ = nullptr;
    CatchZoneScores* scores_ = nullptr;
    float baseHeight_ = 0;
    bool bucketsBuilt_ = false;
    bool rimsBuilt_ = false;
    // Index 0 to 4 by tag 50001 to 50005 (buckets) and 50011 to 50015 (rims); pictures and tubes
    // are children of the board.
    std::array<engine::RefPtr<engine::Armature>, kBucketCount> tubes_;
    std::array<engine::RefPtr<engine::Sprite>, kBucketCount> buckets_;
    std::array<engine::RefPtr<engine::Sprite>, kBucketCount> rims_;
    std::array<engine::RefPtr<qam_ScroeMaoqiu>, qam_ScroeMaoqiu::kSlotCount> furballs_;
};
