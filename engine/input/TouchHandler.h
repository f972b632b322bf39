#pragma once

namespace engine {

class Touch;

// A single-touch handler of the TouchDispatcher. Returning true from ccTouchBegan claims the
// touch: the claiming handler then receives its moves, its end or its cancellation.
class TouchHandler {
  public:
    virtual ~TouchHandler() = default;

    virtual bool ccTouchBegan(Touch* touch) {
        (void)touch;
        return false;
    }
    virtual void ccTouchMoved(Touch* touch) { (void)touch; }
    virtual void ccTouchEnded(Touch* touch) { (void)touch; }
    virtual void ccTouchCancelled(Touch* touch) { (void)touch; }
};

}  // namespace engine
