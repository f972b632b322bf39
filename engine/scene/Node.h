#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scheduler.h"

namespace engine {

class Action;
class Renderer;
class Touch;

constexpr int kInvalidTag = -1;

// The scene-graph node. A node is placed in its parent's space by position, anchor point (a
// fraction of the content size), scale and rotation (degrees, clockwise). A parent retains its
// children and orders them by z-order, equal z-orders in the order they were added.
//
// A node "runs" while it is part of the running scene. Its scheduled callbacks and actions tick
// only while it runs (they are kept paused otherwise), and cleanup() or destruction removes them,
// so no callback ever outlives its node. Removing with cleanup also stops them for good.
class Node : public Ref {
  public:
    static Node* create();
    virtual bool init();

    // --- placement
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    // When set (scenes and layers), the position places the node's bottom-left corner; the
    // anchor point still is the centre of scaling and rotation.
    void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The x scale; meaningful as "the" scale when both are equal.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    // --- opacity and colour. A parent with cascading enabled multiplies its displayed value
    // into its children's.
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }
    Color3B getDisplayedColor() const;
    void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // --- identity
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    // A retained object carried by the node (released with it).
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return userObject_; }

    // --- hierarchy
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    // Adding null, the node itself, an ancestor or a node that has a parent logs and does nothing.
    virtual void addChild(Node* child, int zOrder, int tag);
    // Cleanup stops the child's (and its subtree's) actions and callbacks for good.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // The first child with the tag, in drawing order.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // In drawing order: by z-order, then order of adding.
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }

    virtual void setZOrder(int zOrder);
    int getZOrder() const { return zOrder_; }
    // Moves the child to the end of the children of the new z-order.
    virtual void reorderChild(Node* child, int zOrder);

    // --- space conversions. "World" is the scene's space (design points).
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // As above, with the anchor point as the node-space origin.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // --- life cycle. Overrides must call the base.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and callbacks of this node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- scheduling (through the director's scheduler)
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }
    // See Scheduler::schedule: runs repeat + 1 times, first after `delay`.
    void schedule(SchedulerFunc callback, const std::string& key, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    void scheduleOnce(SchedulerFunc callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // --- actions (through the director's action manager)
    // Starts the action on this node; returns it (null for null).
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // --- drawing. visit skips invisible nodes and subtrees the renderer cannot show (see
    // getVisitBounds), draws the children with z < 0, the node itself, then the other children,
    // each with its own world transform.
    virtual void visit(Renderer& renderer, const AffineTransform& parentWorld);
    virtual void draw(Renderer& renderer, const AffineTransform& world) {
        (void)renderer;
        (void)world;
    }

  protected:
    Node();
    ~Node() override;

    // A node that knows a rectangle of its own space holding everything it and its subtree draw
    // returns it here; visit then skips the whole subtree, before working out any colour or
    // transform inside it, when the renderer can show nothing of that rectangle.
    virtual bool getVisitBounds(Rect& local) const {
        (void)local;
        return false;
    }
    // Called by visit when the node is about to be drawn (it is visible and not culled).
    virtual void aboutToDraw() {}
    // Counts every change of the subtree's structure (a child added or removed anywhere below), so
    // a node can keep what it worked out about its subtree until it changes.
    uint64_t getSubtreeChanges() const { return subtreeChanges_; }
    // Counts a change that is not a child added or removed (a subclass's own bookkeeping).
    void noteSubtreeChanged();

  private:
    void insertChild(Node* child);
    void detachChild(Node* child, bool cleanup);
    std::vector<RefPtr<Node>> childrenSnapshot() const;
    struct ChildWalk;
    template <typename Visit>
    void walkChildren(Visit visit);
    void beforeChildListChanges();

    // First, next to the reference count, in the cache line a walk over the tree reads of every
    // node (the visit of a node it culls reads nothing else of it).
    int zOrder_ = 0;
    bool running_ = false;
    bool visible_ = true;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    uint64_t subtreeChanges_ = 0;
    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchorPointForPosition_ = false;
    uint8_t opacity_ = 255;
    Color3B color_ = Color3B::white();
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;
    int tag_ = kInvalidTag;
    std::string name_;
    void* userData_ = nullptr;
    Ref* userObject_ = nullptr;
    uint64_t orderOfArrival_ = 0;
    uint64_t childArrivals_ = 0;
    ChildWalk* childWalks_ = nullptr;
};

}  // namespace engine
