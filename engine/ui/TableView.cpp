/*
 * Lays out rows from cached heights, keeps only those crossing the view in the node tree, and
 * moves them by finger or by timed motion. reloadData() fills the caches, so nothing is shown
 * before it runs. Vertical moves go through moveTo(), which shifts the container and lets
 * updateRows() exchange rows between live_ and spare_ and ask the source for the missing ones. The
 * touch handlers move the content at once and add up pendingMove_; update() turns that into a
 * speed each frame and, once the finger is gone, runs the glide or scroll held in motion_.
 */
#include "engine/ui/TableView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/scene/Renderer.h"

namespace engine {

namespace {
// Share of the newest frame's finger speed in the measured speed; the rest is the older estimate.
constexpr float kSpeedWeight = 0.6f;
// The tallest row or content the table lays out; keeps sums finite with any source.
constexpr float kMaxExtent = 1e7f;

// Fast start, gentle stop: halfway through the time (t = 0.5) the scroll has covered 0.75 of the
// way, and t = 1 gives exactly 1.
float easeOut(float t) {
    return t * (2 - t);
}
}  // namespace

TableView* TableView::create(TableViewDataSource* source, const Size& viewSize) {
    auto* table = new TableView();
    return createAutoreleased(table, table->initWithViewSize(source, viewSize));
}

bool TableView::initWithViewSize(TableViewDataSource* source, const Size& viewSize) {
    if (!Layer::init()) return false;
    container_ = Node::create();
    if (!container_) return false;
    // With the anchor at the corner, the container's position is the content offset itself, which
    // the row arithmetic relies on.
    container_->setAnchorPoint(Vec2());
    addChild(container_.get());
    source_ = source;
    setContentSize(viewSize);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

void TableView::onEnter() {
    Layer::onEnter();
    // update() measures the finger's speed and advances glides and scrolls, so without the frame
    // callback a released list would stay where it was let go.
    scheduleUpdate();
}

void TableView::onExit() {
    // The dispatcher forgets this table on exit: the touch it follows will never end here.
    tracking_ = false;
    dragging_ = false;
    Layer::onExit();
}

// Picks the rows for the new height from the cached sizes; the source is not asked for sizes again
// and the offset stays.
void TableView::setViewSize(const Size& size) {
    setContentSize(size);
    updateRows();
}

const Size& TableView::getContainerSize() const {
    return container_->getContentSize();
}

// Row sizes are asked for every index, the rows themselves only for those in view. Live rows go to
// spare_ first, so the source can refill them through dequeueRow() during the updateRows() at the
// end.
void TableView::reloadData() {
    for (auto& entry : live_) {
        entry.second->removeFromParent();
        entry.second->setIndex(TableViewRow::kNoIndex);
        spare_.push_back(entry.second);
    }
    live_.clear();
    rowBottoms_.clear();
    rowHeights_.clear();
    reportedMissingRow_ = false;
    const int count = source_ ? std::max(0, source_->numberOfRows(this)) : 0;
    float total = 0;
    for (int i = 0; i < count; ++i) {
        float height = source_->rowSize(this, i).height;
        // Written as a negated test so that NaN, like a negative height, becomes 0; a row of
        // height 0 is never in view and never asked for.
        if (!(height >= 0)) height = 0;
        height = std::min(height, kMaxExtent);
        rowHeights_.push_back(height);
        total = std::min(total + height, kMaxExtent);
    }
    // Top-down fill puts row 0 at the top of the container.
    float edge = fillOrder_ == FillOrder::TopDown ? total : 0;
    // Bottom edges for heights 50 and 30: top-down starts at 80 and gives 30 and 0; bottom-up
    // starts at 0 and gives 0 and 50.
    for (float height : rowHeights_) {
        if (fillOrder_ == FillOrder::TopDown) {
            edge -= height;
            rowBottoms_.push_back(edge);
        } else {
            rowBottoms_.push_back(edge);
            edge += height;
        }
    }
    container_->setContentSize(Size(getViewSize().width, total));
    updateRows();
}

TableViewRow* TableView::dequeueRow() {
    if (spare_.empty()) return nullptr;
    TableViewRow* row = spare_.back().get();
    // Handed over auto-released, like a new row.
    row->retain();
    row->autorelease();
    spare_.pop_back();
    return row;
}

TableViewRow* TableView::rowAtIndex(int index) const {
    auto it = live_.find(index);
    return it == live_.end() ? nullptr : it->second.get();
}

void TableView::recycle(int index) {
    auto it = live_.find(index);
    if (it == live_.end()) return;
    // The local reference carries the row across the moment when neither live_ nor the container
    // holds it.
    RefPtr<TableViewRow> row = it->second;
    live_.erase(it);
    row->removeFromParent();
    row->setIndex(TableViewRow::kNoIndex);
    spare_.push_back(row);
}

// Brings live_ in line with the current offset. Rows that left the view are recycled before new
// ones are requested, so one scrolling step can reuse the row it has just freed.
void TableView::updateRows() {
    // The visible band in container coordinates: with a view 300 high and an offset of -700, it
    // runs from 700 to 1000.
    const float low = -container_->getPositionY();
    const float high = low + getViewSize().height;
    auto inView = [&](int i) {
        // Strict comparisons leave out rows that merely touch an edge of the view.
        return rowHeights_[i] > 0 && rowBottoms_[i] < high && rowBottoms_[i] + rowHeights_[i] > low;
    };
    for (auto it = live_.begin(); it != live_.end();) {
        // The iterator moves on before recycle() erases the entry, which would otherwise
        // invalidate it.
        const int index = (it++)->first;
        if (index >= numberOfRows() || !inView(index)) recycle(index);
    }
    if (!source_) return;
    for (int i = 0; i < numberOfRows(); ++i) {
        if (!inView(i) || live_.count(i)) continue;
        TableViewRow* row = source_->rowAtIndex(this, i);
        if (!row) {
            // Logged once per reloadData(), since an empty slot in view is asked for again on
            // every move.
            if (!reportedMissingRow_)
                log("table view: the data source gave no row for index %d; slot left empty", i);
            reportedMissingRow_ = true;
            continue;
        }
        // A node has one parent at a time, so a row still attached somewhere is detached before it
        // joins the container.
        if (row->getParent()) row->removeFromParent();
        row->setIndex(i);
        row->setAnchorPoint(Vec2());
        row->setPosition(Vec2(0, rowBottoms_[i]));
        live_[i] = row;
        container_->addChild(row);
    }
}

Vec2 TableView::getContentOffset() const {
    return container_->getPosition();
}

// For a view 300 high, content of 1000 gives -700; content of 200 gives 100, a positive offset
// that lifts short content to the top of the view.
float TableView::minOffsetY() const {
    return getViewSize().height - getContainerSize().height;
}

// Content shorter than the view makes both limits equal, so it has a single resting place at the
// top; this also keeps the lower bound of clampY() from exceeding the upper one.
float TableView::maxOffsetY() const {
    return std::max(0.0f, minOffsetY());
}

float TableView::clampY(float offsetY) const {
    return std::clamp(offsetY, minOffsetY(), maxOffsetY());
}

// The rows are up to date before the delegate hears of the move. An unchanged offset does nothing,
// so the delegate hears only of real changes, and NaN or infinity never reaches the container.
void TableView::moveTo(float offsetY) {
    if (!std::isfinite(offsetY)) return;
    if (offsetY == container_->getPositionY()) return;
    container_->setPositionY(offsetY);
    updateRows();
    if (delegate_) delegate_->tableDidScroll(this);
}

void TableView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kScrollDuration);
        return;
    }
    // Stops a running glide or scroll, which would carry the content away from the new offset in
    // the next frame.
    motion_ = Motion::None;
    container_->setPositionX(offset.x);
    moveTo(offset.y);
}

void TableView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    // Zero, negative or NaN durations jump straight there, which also keeps update() from dividing
    // by zero.
    if (!(seconds > 0)) {
        setContentOffset(offset, false);
        return;
    }
    container_->setPositionX(offset.x);
    motion_ = Motion::Scroll;
    scrollFrom_ = container_->getPositionY();
    scrollTo_ = offset.y;
    scrollElapsed_ = 0;
    scrollDuration_ = seconds;
}

void TableView::bounceBack() {
    const float y = container_->getPositionY();
    const float target = clampY(y);
    // Already inside the limits: returning here leaves motion_ as it is. Otherwise an offset of 40
    // above a limit of 0 scrolls back to 0.
    if (target == y) return;
    setContentOffsetInDuration(Vec2(container_->getPositionX(), target), kBounceDuration);
}

bool TableView::isInView(const Vec2& worldPoint) const {
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    const AffineTransform world = nodeToWorldTransform();
    // A zero determinant means the table is scaled flat, and its transform has no inverse to map
    // the point with.
    if (world.a * world.d - world.b * world.c == 0) return false;
    return Rect(Vec2(), getViewSize()).containsPoint(world.inverted().apply(worldPoint));
}

// Tests height only, and only live rows. Each slot includes its bottom edge but not its top, so a
// point on a shared border belongs to the upper row.
TableViewRow* TableView::rowAtWorldPoint(const Vec2& worldPoint) const {
    const Vec2 local = container_->convertToNodeSpace(worldPoint);
    for (const auto& entry : live_) {
        const float bottom = rowBottoms_[entry.first];
        if (local.y >= bottom && local.y < bottom + rowHeights_[entry.first]) return entry.second.get();
    }
    return nullptr;
}

bool TableView::ccTouchBegan(Touch* touch) {
    // One finger at a time: a second one is refused while the first is tracked.
    if (tracking_ || !isInView(touch->getLocation())) return false;
    tracking_ = true;
    dragging_ = false;
    touchId_ = touch->getId();
    touchStart_ = touch->getLocation();
    lastTouch_ = touchStart_;
    pendingMove_ = 0;
    velocity_ = 0;
    // A touch catches moving content. If that leaves it past an end, finishTouch() sends it back.
    motion_ = Motion::None;
    return true;
}

void TableView::ccTouchMoved(Touch* touch) {
    if (!tracking_ || touch->getId() != touchId_) return;
    const Vec2 location = touch->getLocation();
    if (!dragging_) {
        const Vec2 travel = location - touchStart_;
        // lastTouch_ still holds the starting point here, so the first drag step covers the whole
        // travel: with a threshold of 20, a finger going from y 100 to 115 moves nothing, and at
        // 125 the content moves by 25.
        if (std::fabs(travel.x) < dragThreshold_ && std::fabs(travel.y) < dragThreshold_) return;
        dragging_ = true;
    }
    const float dy = location.y - lastTouch_.y;
    lastTouch_ = location;
    pendingMove_ += dy;
    float y = container_->getPositionY() + dy;
    if (!bounceable_) y = clampY(y);
    moveTo(y);
}

// Common end of lifted and cancelled touches. Only a lifted one can be a tap, but either one ends
// a drag with a glide when the measured speed suffices.
void TableView::finishTouch(bool tap, const Vec2& location) {
    tracking_ = false;
    const bool dragged = dragging_;
    dragging_ = false;
    if (!dragged) {
        if (tap && delegate_) {
            if (TableViewRow* row = rowAtWorldPoint(location)) {
                RefPtr<TableView> keep(this);
                RefPtr<TableViewRow> tapped(row);
                delegate_->rowTouched(this, tapped.get());
            }
        }
        bounceBack();
        return;
    }
    if (std::fabs(velocity_) >= kStopSpeed) {
        motion_ = Motion::Glide;
    } else {
        bounceBack();
    }
}

void TableView::ccTouchEnded(Touch* touch) {
    if (!tracking_ || touch->getId() != touchId_) return;
    finishTouch(true, touch->getLocation());
}

void TableView::ccTouchCancelled(Touch* touch) {
    if (!tracking_ || touch->getId() != touchId_) return;
    finishTouch(false, touch->getLocation());
}

void TableView::update(float dt) {
    if (!(dt > 0)) return;
    if (tracking_) {
        if (dragging_) {
            // Blends speeds so that one uneven frame counts less: 10 points in a 0.02 s frame is
            // 500 points per second, giving 300 from rest and 420 after a second such frame. A
            // finger resting before release lets the value fade.
            velocity_ = kSpeedWeight * (pendingMove_ / dt) + (1 - kSpeedWeight) * velocity_;
            pendingMove_ = 0;
        }
        return;
    }
    if (motion_ == Motion::Glide) {
        float y = container_->getPositionY() + velocity_ * dt;
        if (!bounceable_) {
            const float clamped = clampY(y);
            // At an end without bouncing, the zero speed makes the stop test below finish the
            // glide in this same frame.
            if (clamped != y) velocity_ = 0;
            y = clamped;
        }
        const bool past = y != clampY(y);
        // The exponential makes the slowing independent of the frame rate. At dt = 0.02 the speed
        // keeps about 94% inside the limits but only 55% past an end.
        velocity_ *= std::exp(-(past ? kOverscrollDecay : kGlideDecay) * dt);
        moveTo(y);
        if (std::fabs(velocity_) < kStopSpeed) {
            motion_ = Motion::None;
            velocity_ = 0;
            bounceBack();
        }
        return;
    }
    if (motion_ == Motion::Scroll) {
        scrollElapsed_ += dt;
        const float t = std::min(1.0f, scrollElapsed_ / scrollDuration_);
        // Cleared before moveTo() calls the delegate, so a scroll that the delegate starts from
        // there is not wiped out. The last step uses scrollTo_ itself, leaving no rounding error.
        if (t >= 1) motion_ = Motion::None;
        moveTo(t >= 1 ? scrollTo_ : scrollFrom_ + (scrollTo_ - scrollFrom_) * easeOut(t));
    }
}

void TableView::visit(Renderer& renderer, const AffineTransform& parentWorld) {
    if (!isVisible()) return;
    const AffineTransform world = parentWorld.concat(nodeToParentTransform());
    renderer.pushClip(world.applyToRect(Rect(Vec2(), getViewSize())));
    // Takes the parent's transform, not the one computed above for the clip, or the table's own
    // would be applied twice. The clip must be popped after the rows are drawn.
    Layer::visit(renderer, parentWorld);
    renderer.popClip();
}

}  // namespace engine
