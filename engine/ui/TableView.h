#pragma once

#include <map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"
#include "engine/ui/TableViewRow.h"

namespace engine {

// A vertical scrolling list of rows from a data source, drawn clipped to its view rectangle
// (position: its bottom-left corner; size: the view size). The rows sit in a container node whose
// position is the content offset: offset 0 shows the bottom of the content, offset
// (view height - content height) its top. Only rows that overlap the view exist; the others are
// kept for reuse.
//
// Touches: the table takes every touch that begins inside its view, at its touch priority
// (default 0), without swallowing it, so that handlers after it (the menus inside the rows) see
// it too. A finger that travels less than the drag threshold (default 20 points) on both axes is
// a tap: the delegate hears rowTouched on lifting it. Once it travels farther, it drags the
// content; on release the content glides on with the finger's speed, slowing down, and a content
// pulled past either end springs back to it. All motion runs from the frames' dt.
class TableView : public Layer {
  public:
    enum class FillOrder { TopDown, BottomUp };

    static constexpr float kDefaultDragThreshold = 20;
    // Gliding: the speed decays by e^-kGlideDecay per second (e^-kOverscrollDecay past an end) and
    // stops below kStopSpeed points per second.
    static constexpr float kGlideDecay = 3;
    static constexpr float kOverscrollDecay = 30;
    static constexpr float kStopSpeed = 10;
    static constexpr float kBounceDuration = 0.2f;
    static constexpr float kScrollDuration = 0.15f;

    // Not owned: the source (and the delegate) must outlive the table, or be unset first.
    static TableView* create(TableViewDataSource* source, const Size& viewSize);
    bool initWithViewSize(TableViewDataSource* source, const Size& viewSize);

    void setDataSource(TableViewDataSource* source) { source_ = source; }
    void setDelegate(TableViewDelegate* delegate) { delegate_ = delegate; }
    // Takes effect at the next reloadData.
    void setFillOrder(FillOrder order) { fillOrder_ = order; }
    FillOrder getFillOrder() const { return fillOrder_; }

    // Asks the source for the row count and sizes again and rebuilds the rows in view, keeping
    // the content offset.
    void reloadData();
    // A row that left the view, for the source to fill again; null when none is kept.
    TableViewRow* dequeueRow();
    // The row at the index if it is in view.
    TableViewRow* rowAtIndex(int index) const;
    std::size_t numberOfLiveRows() const { return live_.size(); }
    int numberOfRows() const { return static_cast<int>(rowHeights_.size()); }

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return getContentSize(); }
    // The size of all rows together.
    const Size& getContainerSize() const;
    Node* getContainer() const { return container_.get(); }

    Vec2 getContentOffset() const;
    // Without animation the offset is taken as it is, even past an end (the next release or
    // bounceBack() brings it back); with animation the content scrolls there in kScrollDuration.
    void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    // The offsets that show the top and the bottom of the content.
    float minOffsetY() const;
    float maxOffsetY() const;
    // Scrolls back inside the ends when past one.
    void bounceBack();

    void setDragThreshold(float points) { dragThreshold_ = points; }
    float getDragThreshold() const { return dragThreshold_; }
    // Without bouncing, the content never goes past an end.
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    bool isDragging() const { return dragging_; }
    // Gliding or scrolling by itself.
    bool isMoving() const { return motion_ != Motion::None; }

    // Whether a world point lies in the shown view (rows' menus may use it to ignore touches on
    // the clipped-off parts of partly shown rows).
    bool isInView(const Vec2& worldPoint) const;

    bool ccTouchBegan(Touch* touch) override;
    void ccTouchMoved(Touch* touch) override;
    void ccTouchEnded(Touch* touch) override;
    void ccTouchCancelled(Touch* touch) override;

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const AffineTransform& parentWorld) override;

  protected:
    TableView() = default;

  private:
    enum class Motion { None, Glide, Scroll };

    // Moves the container, rebuilds the rows in view and tells the delegate.
    void moveTo(float offsetY);
    float clampY(float offsetY) const;
    void updateRows();
    void recycle(int index);
    TableViewRow* rowAtWorldPoint(const Vec2& worldPoint) const;
    void finishTouch(bool tap, const Vec2& location);

    TableViewDataSource* source_ = nullptr;
    TableViewDelegate* delegate_ = nullptr;
    FillOrder fillOrder_ = FillOrder::TopDown;
    RefPtr<Node> container_;
    std::vector<float> rowBottoms_;  // in the container, per index
    std::vector<float> rowHeights_;
    std::map<int, RefPtr<TableViewRow>> live_;
    std::vector<RefPtr<TableViewRow>> spare_;
    bool reportedMissingRow_ = false;

    float dragThreshold_ = kDefaultDragThreshold;
    bool bounceable_ = true;
    bool tracking_ = false;
    bool dragging_ = false;
    int touchId_ = 0;
    Vec2 touchStart_;
    Vec2 lastTouch_;
    float pendingMove_ = 0;
    float velocity_ = 0;

    Motion motion_ = Motion::None;
    float scrollFrom_ = 0;
    float scrollTo_ = 0;
    float scrollElapsed_ = 0;
    float scrollDuration_ = 0;
};

}  // namespace engine
