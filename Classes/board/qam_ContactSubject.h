#pragma once

// What the contact listener reads and writes on a bubble. The bubble node (the parent of the
// display node that its body carries as user data) implements it; the listener finds it with a
// dynamic_cast, so a node of any other kind is never mistaken for a bubble.
class qam_ContactSubject {
  public:
    virtual ~qam_ContactSubject() = default;

    // -1 while the bubble is not fixed in a cell (a flying shot, or a ready bubble).
    virtual int getRowIndex() const = 0;
    // Column 11 of the bubble's type: 1 air, 2 lightning, 4 black hole, 6 gem matter here.
    virtual int getKindCode() const = 0;

    virtual bool getIsSkip() const = 0;
    virtual void setIsSkip(bool skip) = 0;
    virtual bool getIsCollision() const = 0;
    virtual void setIsCollision(bool collision) = 0;
    virtual bool getIsfall() const = 0;
    virtual bool getIsHuoQiu() const = 0;
    virtual bool getIsZhaDan() const = 0;
    virtual bool getIsCaiQiu() const = 0;
    virtual void setIsShootBubble(bool shoot) = 0;
    virtual void setIsReadyShow(bool show) = 0;
};
