#pragma once

// What the board layer needs of the layer that scrolls the board: its per-frame step, and its
// speed, which a touch raises while the board is still scrolling in.
class BoardScrolling {
  public:
    virtual ~BoardScrolling() = default;

    virtual void update(float dt) = 0;
    // Metres per frame the board moves.
    virtual float getSpeed() const = 0;
    virtual void setSpeed(float metresPerFrame) = 0;
    // False until the opening scroll has ended.
    virtual bool isScrolledIn() const = 0;
};
