#pragma once

#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;
class Touch;

enum class WidgetKind {
    Widget,
    Panel,
    Button,
    ImageView,
    AtlasLabel,
    TextLabel,
    LoadingBar,
    Slider,
    CheckBox
};

enum class TouchEventType { Began, Moved, Ended, Cancelled };

// A node of an editor-made UI. Widgets take touches only through the UILayer that holds them: the
// layer gives a touch to the topmost widget that accepts it (touch enabled, enabled along with its
// ancestors, shown, and hit), which then receives the rest of that touch. A touch that ends off the
// widget ends as Cancelled, so Ended always means "released on the widget".
//
// Widgets cascade their opacity to their children (a panel fading out fades its contents). The
// anchor point starts at the centre; the content size is the widget's size: pictures and labels
// give it unless a size was set with setSize.
class Widget : public Node {
  public:
    using TouchListener = std::function<void(Widget* sender, TouchEventType type)>;

    static Widget* create();
    bool init() override;

    virtual WidgetKind getKind() const { return WidgetKind::Widget; }

    // Fixes the size: pictures loaded later no longer change it.
    virtual void setSize(const Size& size);
    const Size& getSize() const { return getContentSize(); }
    bool hasCustomSize() const { return customSize_; }

    // A disabled widget and its subtree take no touches.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    // A widget that is not bright shows its disabled look (it may still take touches).
    virtual void setBright(bool bright);
    bool isBright() const { return bright_; }
    // True while a finger holds the widget and is over it.
    bool isHighlighted() const { return highlighted_; }

    // Where the position puts the widget's anchor, in world space.
    Vec2 getWorldPosition() const;

    // Depth first, this widget first; widgets only (other nodes and their subtrees are not searched).
    Widget* findByName(const std::string& name);
    Widget* findByTag(int tag);

    void setTouchListener(TouchListener listener) { touchListener_ = std::move(listener); }

    // Whether the world point lies on the widget.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // This widget and every ancestor visible.
    bool isShownOnScreen() const;
    // This widget and every widget ancestor enabled.
    bool isEnabledInTree() const;
    // Whether a touch that begins at the point may go to this widget.
    bool acceptsTouchAt(const Vec2& worldPoint) const;

    // Called by UILayer. The listener may remove the widget: callers keep a reference.
    virtual void handleTouchBegan(Touch* touch);
    virtual void handleTouchMoved(Touch* touch);
    virtual void handleTouchEnded(Touch* touch);
    virtual void handleTouchCancelled(Touch* touch);

    // Marks the root of a tree built from a layout file, whose animations refer to it.
    void setLayoutRoot(bool root) { layoutRoot_ = root; }

  protected:
    Widget() = default;
    ~Widget() override;

    // The press state changed (to show a pressed look).
    virtual void onHighlightChanged() {}
    // The finger was lifted on the widget, before the Ended event goes out.
    virtual void onReleasedInside() {}
    void emitTouch(TouchEventType type);
    void setHighlighted(bool highlighted);
    // Adopts a picture's size unless the size is fixed.
    void adoptSize(const Size& size);
    // Displayed colour and opacity, multiplied by `shade` (0..1) for dimmed looks.
    Color4B tint(float shade = 1) const;
    // Draws the whole picture stretched over `size`.
    static void drawPicture(Renderer& renderer, const Texture2D* texture, const Size& size,
                            const AffineTransform& world, Color4B tint);

  private:
    TouchListener touchListener_;
    bool customSize_ = false;
    bool enabled_ = true;
    bool touchEnabled_ = false;
    bool bright_ = true;
    bool highlighted_ = false;
    bool layoutRoot_ = false;
};

}  // namespace engine
