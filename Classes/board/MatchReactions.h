#pragma once

namespace engine {
class Node;
}
class qam_GameBubble;

// Everything the match logic reports to, or asks of, the board's companions beyond the board
// layer itself: the level controller (score, combos, shots, sounds, the end of the level), the
// catch zone (furballs and buckets) and the scrolling layer (the lowest bubble row).
class MatchReactions {
  public:
    virtual ~MatchReactions() = default;

    // --- level controller
    virtual void gameComb(int combo) = 0;
    virtual void musicShotNotRemove() = 0;
    // A shot landed on a cell that has a bottom piece.
    virtual void popStarNumber() = 0;
    virtual void gameOver() = 0;
    virtual void musicComplete() = 0;
    virtual void musicFireEndBubbleSpark() = 0;
    virtual int getLaveBubbleNum() const = 0;
    virtual void reduceBubble(int shots) = 0;
    virtual void musicShotLaveBubble() = 0;
    virtual void DropInBlackHolemusicBubble() = 0;
    virtual void musicCollodeBucket() = 0;
    virtual void BubbleHitWallmusic() = 0;

    // --- catch zone
    virtual void tianjiaMaoQiu() = 0;
    virtual void shanchuMaoQiu() = 0;
    // `bucketTag` names the bucket the bubble fell into.
    virtual void playTubeBall(int bucketTag) = 0;
    // The furball's owner scores the bubble that hit it.
    virtual void scoreFurballHit(engine::Node* furball, qam_GameBubble* bubble) = 0;

    // --- scrolling: the row of the lowest bubble found by its last scan
    virtual int getLowestRow() const = 0;
};
