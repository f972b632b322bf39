#pragma once

// What the scrolling layer needs of the board layer beyond the board's state: whether the launcher
// is busy with a shot, where the launcher is drawn while the board scrolls in, and the steps that
// end the opening scroll.
class ScrollingBoard {
  public:
    virtual ~ScrollingBoard() = default;

    // The launcher is advancing or swapping its bubbles.
    virtual bool getQueueBusy() const = 0;
    // While the board scrolls in over the launcher, the launcher stays in front of its bubbles.
    virtual void setLauncherInFront(bool inFront) = 0;
    // Once the board has scrolled in: the floor and side walls, then the catch zone.
    virtual void setBroundBox() = 0;
    virtual void initDownLayer() = 0;
    // Half a second later: the launcher is filled and aiming allowed.
    virtual void ReadyBubbleinit() = 0;
    virtual void setReadyBubblesCreated(bool created) = 0;
    virtual void setAimingAllowed(bool allowed) = 0;
};
