#pragma once

#include "board/BoardAssembly.h"
#include "board/CatchZoneScores.h"
#include "board/MatchReactions.h"

class qam_GameBubbleLayer;

// Connects the match logic and the catch zone of a board to the level controller that runs it,
// to the board's catch zone and to its scrolling layer. Installs itself on the match logic and the
// board layer when made, and takes itself off again when it goes.
class LevelReactions : public MatchReactions, public CatchZoneScores {
  public:
    LevelReactions(qam_GameBubbleLayer* controller, const BoardParts& board);
    ~LevelReactions() override;
    LevelReactions(const LevelReactions&) = delete;
    LevelReactions& operator=(const LevelReactions&) = delete;

    // --- MatchReactions
    void gameComb(int combo) override;
    void musicShotNotRemove() override;
    void popStarNumber() override;
    void gameOver() override;
    void musicComplete() override;
    void musicFireEndBubbleSpark() override;
    int getLaveBubbleNum() const override;
    void reduceBubble(int shots) override;
    void musicShotLaveBubble() override;
    void DropInBlackHolemusicBubble() override;
    void musicCollodeBucket() override;
    void BubbleHitWallmusic() override;
    void tianjiaMaoQiu() override;
    void shanchuMaoQiu() override;
    void playTubeBall(int bucketTag) override;
    void scoreFurballHit(engine::Node* furball, qam_GameBubble* bubble) override;
    int getLowestRow() const override;

    // --- CatchZoneScores
    void addBigScore(int points, const engine::Vec2& at) override;
    int getComboCount() const override;
    void musicBubbleDownToBucket() override;
    void musicCollideMao() override;
    void musicMaoRemove() override;

  private:
    qam_GameBubbleLayer* controller_;  // owns this
    BoardParts board_;
};
