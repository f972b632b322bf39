#pragma once

class qam_GameBubble;

// What the board layer needs of its match logic: the pass after every physics step, the watch
// that ends a level once the shots are spent, and the reactions bubbles ask for while popping.
class BoardMatchLogic {
  public:
    virtual ~BoardMatchLogic() = default;

    // Drains the contact queues of the step just taken.
    virtual void update(float dt) = 0;
    virtual void checkGameOver() = 0;
    // True once the level-completion sequence has started: the launcher displays are left alone.
    virtual bool isCompleting() const = 0;

    virtual void RoundBallcheck(qam_GameBubble* bubble) = 0;
    virtual bool LightningBallcheck(qam_GameBubble* bubble) = 0;
    virtual void dropCutOffBubbles() = 0;
};
