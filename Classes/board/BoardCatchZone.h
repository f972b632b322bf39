#pragma once

#include "board/RowCol.h"

class CatchZoneScores;
class qam_GameBubble;

namespace engine {
class Node;
}

// What the board layer and the level around it need of the catch zone below the board: its node,
// where its awards go, the bottom pieces' hits, and its furballs and buckets.
class BoardCatchZone {
  public:
    virtual ~BoardCatchZone() = default;

    // The zone's node; the board layer adds it as a child.
    virtual engine::Node* getNode() = 0;
    // Where awards go (not owned; null: nothing is awarded).
    virtual void setScores(CatchZoneScores* scores) = 0;
    // The bottom piece under the cell, if there is one, plays its hit.
    virtual void playBottomPieceHit(const RowCol& cell) = 0;

    // After a clearing shot: a furball in an empty slot, else one upgraded.
    virtual void tianjiaMaoQiu() = 0;
    // After a shot that cleared nothing: one furball of the highest level goes.
    virtual void shanchuMaoQiu() = 0;
    // A falling bubble was caught by the bucket with this tag.
    virtual void playTubeBall(int tag) = 0;
    // Scores a bubble's hit on the furball whose picture node is `picture`; false when no furball
    // of this zone has that picture.
    virtual bool scoreFurballHit(engine::Node* picture, qam_GameBubble* bubble) = 0;
};
