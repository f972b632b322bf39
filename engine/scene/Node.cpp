/*
 * Maintains the tree of nodes and takes it through entering, exiting, cleanup and drawing. Adding
 * a child to a running node makes it enter at once; detaching runs the exit hooks and the cleanup
 * before the link is cut. Insertion, removal and reordering first call beforeChildListChanges, so
 * that walks which call hooks go on over a copy of the list. Transforms and displayed colours are
 * worked out from the parent chain on each call. Callbacks and actions live in the director's
 * scheduler and action manager under the node's address, and start paused unless the node runs.
 */
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/scene/Renderer.h"

namespace engine {

namespace {

// A draw walk over a wide layer culls most children at once, and its time goes to the first touch
// of each child, scattered on the heap: it asks for the children a few places ahead early.
constexpr size_t kVisitAhead = 4;

void fetchAhead(const std::vector<Node*>& children, size_t i) {
    // The last four places have nothing to fetch: with 10 children, i = 5 asks for child 9 and i =
    // 6 returns here.
    if (i + kVisitAhead >= children.size()) return;
    const char* node = reinterpret_cast<const char*>(children[i + kVisitAhead]);
    __builtin_prefetch(node);
    __builtin_prefetch(node + 64);  // position, anchor, size, scale and rotation
}

}  // namespace

Node* Node::create() {
    auto* node = new Node();
    return createAutoreleased(node, node->init());
}

bool Node::init() {
    return true;
}

Node::Node() = default;

Node::~Node() {
    // The scheduler and the action manager know this node by its address, so its entries must go
    // before the memory does. existingInstance avoids creating a director during shutdown.
    if (Director* director = Director::existingInstance()) {
        director->getScheduler().unscheduleAllForTarget(this);
        director->getActionManager().removeAllActionsFromTarget(this);
    }
    if (NotificationCenter* centre = NotificationCenter::existingInstance()) centre->removeAllObservers(this);
    std::vector<Node*> children;
    // The list is emptied first, so code run by a child's release finds no half-destroyed children
    // here.
    children.swap(children_);
    for (Node* child : children) {
        // A child retained elsewhere outlives this node and must not keep a dangling parent.
        child->parent_ = nullptr;
        child->release();
    }
    if (userObject_) userObject_->release();
}

void Node::setPosition(const Vec2& position) {
    position_ = position;
}
void Node::setAnchorPoint(const Vec2& anchor) {
    anchorPoint_ = anchor;
}
Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}
void Node::ignoreAnchorPointForPosition(bool ignore) {
    ignoreAnchorPointForPosition_ = ignore;
}
void Node::setContentSize(const Size& size) {
    contentSize_ = size;
}
void Node::setScale(float scale) {
    setScaleX(scale);
    setScaleY(scale);
}
void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}
void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
}
void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
}

uint8_t Node::getDisplayedOpacity() const {
    unsigned value = opacity_;
    // The climb ends at the first ancestor that does not cascade, even if one above it does. Each
    // step rounds down: 128 under a cascading parent of 128 gives 128 * 128 / 255 = 64, and a
    // second such ancestor gives 32.
    for (const Node* p = parent_; p && p->cascadeOpacity_; p = p->parent_) value = value * p->opacity_ / 255;
    return static_cast<uint8_t>(value);
}

Color3B Node::getDisplayedColor() const {
    unsigned r = color_.r, g = color_.g, b = color_.b;
    // The same climb as for opacity, per channel and under its own cascade flag.
    for (const Node* p = parent_; p && p->cascadeColor_; p = p->parent_) {
        r = r * p->color_.r / 255;
        g = g * p->color_.g / 255;
        b = b * p->color_.b / 255;
    }
    return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
}

void Node::setUserObject(Ref* object) {
    // Retained before the old one is released, so that setting the same object again cannot
    // destroy it.
    if (object) object->retain();
    if (userObject_) userObject_->release();
    userObject_ = object;
}

// --- hierarchy

void Node::addChild(Node* child) {
    // The null tests only guard the reads of the child's current values; the full overload reports
    // the null.
    addChild(child, child ? child->zOrder_ : 0, child ? child->tag_ : kInvalidTag);
}

void Node::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->tag_ : kInvalidTag);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        log("Node::addChild: the child is null");
        return;
    }
    if (child->parent_) {
        log("Node::addChild: the child already has a parent");
        return;
    }
    // Starts at this node, so adding a node to itself is refused too. A cycle would make every
    // climb along parent_ endless.
    for (const Node* p = this; p; p = p->parent_) {
        if (p == child) {
            log("Node::addChild: a node cannot be its own descendant");
            return;
        }
    }
    // This is the parent's reference, given back in detachChild or in the parent's destructor.
    child->retain();
    child->zOrder_ = zOrder;
    child->tag_ = tag;
    child->parent_ = this;
    insertChild(child);
    // Under a parent that is not running the child just waits; the parent's onEnter will reach it.
    if (running_) {
        child->onEnter();
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::noteSubtreeChanged() {
    // Climbs to the root, because the change lies in the subtree of every ancestor as well.
    for (Node* p = this; p; p = p->parent_) ++p->subtreeChanges_;
}

void Node::insertChild(Node* child) {
    beforeChildListChanges();
    noteSubtreeChanged();
    // The child's z-order must be set by now. Its arrival number is the highest so far, so it
    // lands behind its equals: a child of z 0 added to z-orders 0, 0, 1 goes to index 2.
    child->orderOfArrival_ = childArrivals_++;
    auto at = std::upper_bound(children_.begin(), children_.end(), child, [](const Node* a, const Node* b) {
        return a->zOrder_ != b->zOrder_ ? a->zOrder_ < b->zOrder_ : a->orderOfArrival_ < b->orderOfArrival_;
    });
    children_.insert(at, child);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child && child->parent_ == this) detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // Keeps the child alive through the hooks and the release at the end, even if the parent held
    // the last other reference.
    RefPtr<Node> hold(child);
    // The hooks run while the child is still in the list and parent_ is set, so they can still
    // reach the parent.
    if (running_ && child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // A hook above may have removed the child already.
    if (child->parent_ != this) return;
    beforeChildListChanges();
    // Searched from the back, where removeAllChildrenWithCleanup takes its children. The base of a
    // reverse iterator is one place past its element, so next(it).base() is the element itself:
    // for the last of three children, it.base() is index 3 and next(it).base() is index 2.
    auto it = std::find(children_.rbegin(), children_.rend(), child);
    if (it != children_.rend()) children_.erase(std::next(it).base());
    child->parent_ = nullptr;
    noteSubtreeChanged();
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // From the back, so that each removal is cheap.
    std::vector<RefPtr<Node>> children = childrenSnapshot();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        // A hook may have removed this child already or moved it elsewhere. Children added by a
        // hook during the loop are not in the snapshot and stay.
        if ((*it)->parent_ == this) detachChild(it->get(), cleanup);
    }
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

void Node::setZOrder(int zOrder) {
    if (parent_) {
        // The list is sorted by z-order, so a node with a parent must be moved in it, not just
        // renumbered.
        parent_->reorderChild(this, zOrder);
    } else {
        zOrder_ = zOrder;
    }
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this) return;
    // Called before the erase so that walks under way copy the list with the child still in it;
    // the second call, in insertChild, finds them copied. The parent's reference carries over, and
    // no life cycle hook runs. An unchanged z-order still moves the child behind its equals, as it
    // gets a new arrival number.
    beforeChildListChanges();
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->zOrder_ = zOrder;
    insertChild(child);
}

std::vector<RefPtr<Node>> Node::childrenSnapshot() const {
    return {children_.begin(), children_.end()};
}

// --- space conversions

AffineTransform Node::nodeToParentTransform() const {
    Vec2 anchor = getAnchorPointInPoints();
    // The anchor is added here and taken off again by the last translation, so without scale or
    // rotation the bottom-left corner lands on the position.
    Vec2 origin = ignoreAnchorPointForPosition_ ? position_ + anchor : position_;
    // The factor concatenated last applies first: a point is shifted by minus the anchor, scaled,
    // rotated, then moved to the origin. Size 100 x 50, anchor (0.5, 0.5), position (200, 100) and
    // scale 2 take corner (0, 0) to (-50, -25), (-100, -50) and finally (100, 50). Factors that
    // would change nothing are left out.
    AffineTransform t = AffineTransform::translation(origin.x, origin.y);
    if (rotation_ != 0) t = t.concat(AffineTransform::rotationDegrees(rotation_));
    if (scaleX_ != 1 || scaleY_ != 1) t = t.concat(AffineTransform::scaling(scaleX_, scaleY_));
    if (anchor != Vec2()) t = t.concat(AffineTransform::translation(-anchor.x, -anchor.y));
    return t;
}

AffineTransform Node::parentToNodeTransform() const {
    return nodeToParentTransform().inverted();
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor goes on the left, so it applies after everything below it. The root's own
    // transform is included.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    // Every call climbs to the root and inverts the result; to convert many points, get
    // worldToNodeTransform once and apply it.
    return worldToNodeTransform().apply(worldPoint);
}
Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}
Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}
Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2();
}

Rect Node::getBoundingBox() const {
    return nodeToParentTransform().applyToRect(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// --- life cycle. A hook may add, remove or reorder children while their parent walks them: the
// walk then finishes over the list as it was when the walk began (see beforeChildListChanges).

// One walk over a node's children, linked to the node's other walks still under way. It reads the
// live list until the list is about to change, and from then on a retained copy of what was left.
struct Node::ChildWalk {
    // Walks over one node nest when a hook starts another, so they form a stack: the constructor
    // pushes, the destructor pops.
    explicit ChildWalk(Node* walked) : node(walked), outer(walked->childWalks_) { node->childWalks_ = this; }
    ~ChildWalk() { node->childWalks_ = outer; }
    ChildWalk(const ChildWalk&) = delete;
    ChildWalk& operator=(const ChildWalk&) = delete;

    Node* node;
    ChildWalk* outer;
    // Index of the next child to visit, in children_ at first and in rest once copied.
    size_t next = 0;
    bool copied = false;
    std::vector<RefPtr<Node>> rest;
};

void Node::beforeChildListChanges() {
    for (ChildWalk* walk = childWalks_; walk; walk = walk->outer) {
        // A copied walk no longer depends on the live list, and copying again would lose its
        // place.
        if (walk->copied) continue;
        // For children A B C D with B being visited, next is 2: the walk keeps C and D and
        // restarts at index 0. A child added now is not visited by it; a removed one still comes
        // up, which is why the visitors check parent_.
        walk->rest.assign(children_.begin() + static_cast<std::ptrdiff_t>(walk->next), children_.end());
        walk->next = 0;
        walk->copied = true;
    }
}

template <typename Visit>
void Node::walkChildren(Visit visit) {
    ChildWalk walk(this);
    for (;;) {
        // Holds the child during its visit, as its hook may remove it. next moves on before the
        // visit, so a copy made by the hook starts after this child.
        RefPtr<Node> child;
        if (walk.copied) {
            if (walk.next >= walk.rest.size()) break;
            child = std::move(walk.rest[walk.next++]);
        } else {
            if (walk.next >= children_.size()) break;
            child = children_[walk.next++];
        }
        visit(child.get());
    }
}

void Node::onEnter() {
    // Set before the walk, so a child that a hook adds here enters at once through addChild. If a
    // hook removes and adds again a child still ahead in the walk, that child is already running
    // when its turn comes and is skipped.
    running_ = true;
    resumeSchedulerAndActions();
    walkChildren([this](Node* child) {
        if (child->parent_ == this && !child->running_) child->onEnter();
    });
}

void Node::onEnterTransitionDidFinish() {
    walkChildren([this](Node* child) {
        if (child->parent_ == this && child->running_) child->onEnterTransitionDidFinish();
    });
}

void Node::onExitTransitionDidStart() {
    walkChildren([this](Node* child) {
        if (child->parent_ == this && child->running_) child->onExitTransitionDidStart();
    });
}

void Node::onExit() {
    pauseSchedulerAndActions();
    // Cleared before the walk, so a child added to this node by an exit hook does not enter.
    running_ = false;
    walkChildren([this](Node* child) {
        if (child->parent_ == this && child->running_) child->onExit();
    });
}

void Node::cleanup() {
    // Removes what onExit only pauses, so entering again brings none of it back. Children are
    // cleaned up whether they run or not.
    stopAllActions();
    unscheduleAllCallbacks();
    walkChildren([this](Node* child) {
        if (child->parent_ == this) child->cleanup();
    });
}

// --- scheduling

void Node::scheduleUpdateWithPriority(int priority) {
    // Scheduled paused when the node is not running; onEnter resumes it. The callback holds a
    // plain pointer to the node, which relies on the destructor unscheduling it.
    Director::getInstance().getScheduler().scheduleUpdate(this, priority, !running_,
                                                          [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    if (Director* director = Director::existingInstance()) director->getScheduler().unscheduleUpdate(this);
}

void Node::schedule(SchedulerFunc callback, const std::string& key, float interval, unsigned repeat,
                    float delay) {
    Director::getInstance().getScheduler().schedule(std::move(callback), this, interval, repeat, delay,
                                                    !running_, key);
}

void Node::scheduleOnce(SchedulerFunc callback, float delay, const std::string& key) {
    // A repeat of 0 means a single run, after the delay.
    schedule(std::move(callback), key, 0, 0, delay);
}

void Node::unschedule(const std::string& key) {
    if (Director* director = Director::existingInstance()) director->getScheduler().unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    if (Director* director = Director::existingInstance())
        director->getScheduler().unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    Director* director = Director::existingInstance();
    // Without a director nothing can be scheduled; the action queries below likewise answer null
    // or 0.
    return director && director->getScheduler().isScheduled(key, this);
}

// --- actions

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    Director::getInstance().getActionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAction(Action* action) {
    Director* director = Director::existingInstance();
    // An action running on another node is left alone.
    if (director && action && action->getTarget() == this) director->getActionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (Director* director = Director::existingInstance())
        director->getActionManager().removeActionByTag(tag, this);
}

void Node::stopAllActions() {
    if (Director* director = Director::existingInstance()) {
        director->getActionManager().removeAllActionsFromTarget(this);
    }
}

Action* Node::getActionByTag(int tag) const {
    Director* director = Director::existingInstance();
    return director ? director->getActionManager().getActionByTag(tag, this) : nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    Director* director = Director::existingInstance();
    return director ? director->getActionManager().getNumberOfRunningActionsInTarget(this) : 0;
}

void Node::pauseSchedulerAndActions() {
    if (Director* director = Director::existingInstance()) {
        director->getScheduler().pauseTarget(this);
        director->getActionManager().pauseTarget(this);
    }
}

void Node::resumeSchedulerAndActions() {
    if (Director* director = Director::existingInstance()) {
        director->getScheduler().resumeTarget(this);
        director->getActionManager().resumeTarget(this);
    }
}

// --- drawing

void Node::visit(Renderer& renderer, const AffineTransform& parentWorld) {
    if (!visible_) return;
    AffineTransform world = parentWorld.concat(nodeToParentTransform());
    Rect bounds;
    // Tested before anything below is touched: a culled node gets no aboutToDraw and its children
    // are not visited. A node that gives no bounds is not culled here.
    if (getVisitBounds(bounds) && !renderer.canShow(bounds, world)) return;
    aboutToDraw();
    // Indexed and bounds-checked: a draw that changes the tree must not break the walk.
    size_t i = 0;
    // The list is sorted, so negative z-orders come first. With z-orders -1, 0, 2 this loop stops
    // at i = 1, the node draws itself, and the second loop goes on from there.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) {
        fetchAhead(children_, i);
        children_[i]->visit(renderer, world);
    }
    draw(renderer, world);
    for (; i < children_.size(); ++i) {
        fetchAhead(children_, i);
        children_[i]->visit(renderer, world);
    }
}

}  // namespace engine
