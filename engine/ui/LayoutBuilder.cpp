/*
 * Builds a widget tree from WidgetData by recursion. For each node build() calls create() for a
 * widget of the right kind with its own content, then applyCommon() for the settings that all
 * kinds share, and then builds and attaches the children. The data is only read, so the same
 * WidgetData can be built any number of times, each time giving separate widgets.
 */
#include "engine/ui/LayoutBuilder.h"

#include "engine/base/Log.h"
#include "engine/ui/AtlasLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

namespace engine {

namespace {
// A short picture list is fine: with one entry, index 1 gives the empty name, which means no
// picture. The static string lets this return a reference that stays valid after the call.
const std::string& picture(const WidgetData& data, std::size_t index) {
    static const std::string none;
    return index < data.pictures.size() ? data.pictures[index] : none;
}
}  // namespace

// The picture indexes used here must match the order in which LayoutFileReader::readKindMembers
// stores the names. For a check box, index 3 is the cross and index 4 the disabled cross. The
// results of the loads are ignored, so a failed picture does not stop the build.
Widget* LayoutBuilder::create(const WidgetData& data) {
    switch (data.kind) {
        case WidgetKind::Widget:
            return Widget::create();
        case WidgetKind::Panel: {
            Panel* panel = Panel::create();
            if (!panel) return nullptr;
            if (data.hasBackgroundColor) panel->setBackgroundColor(data.backgroundColor);
            panel->setBackgroundPicture(picture(data, 0));
            return panel;
        }
        case WidgetKind::Button: {
            Button* button = Button::create();
            if (!button) return nullptr;
            button->loadTextures(picture(data, 0), picture(data, 1), picture(data, 2));
            // Without a title the button keeps its own font and colour settings.
            if (!data.text.empty()) {
                button->setTitleFont(data.fontName, data.fontSize);
                button->setTitleText(data.text);
                button->setTitleColor(data.textColor);
            }
            return button;
        }
        case WidgetKind::ImageView: {
            ImageView* view = ImageView::create();
            if (view) view->loadTexture(picture(data, 0));
            return view;
        }
        case WidgetKind::AtlasLabel: {
            AtlasLabel* label = AtlasLabel::create();
            if (label)
                label->setProperty(data.text, data.charMap, data.itemWidth, data.itemHeight, data.startChar);
            return label;
        }
        case WidgetKind::TextLabel: {
            TextLabel* label = TextLabel::create();
            if (!label) return nullptr;
            label->setFontName(data.fontName);
            label->setFontSize(data.fontSize);
            label->setText(data.text);
            return label;
        }
        case WidgetKind::LoadingBar: {
            LoadingBar* bar = LoadingBar::create();
            if (!bar) return nullptr;
            bar->loadTexture(picture(data, 0));
            bar->setPercent(data.percent);
            bar->setDirection(data.rightToLeft ? LoadingBar::Direction::RightToLeft
                                               : LoadingBar::Direction::LeftToRight);
            return bar;
        }
        case WidgetKind::Slider: {
            Slider* slider = Slider::create();
            if (!slider) return nullptr;
            slider->loadBarTexture(picture(data, 0));
            slider->loadProgressTexture(picture(data, 1));
            slider->loadBallTextures(picture(data, 2), picture(data, 3), picture(data, 4));
            slider->setPercent(data.percent);
            return slider;
        }
        case WidgetKind::CheckBox: {
            CheckBox* box = CheckBox::create();
            if (!box) return nullptr;
            box->loadTextures(picture(data, 0), picture(data, 1), picture(data, 2), picture(data, 3),
                              picture(data, 4));
            box->setSelectedState(data.selected);
            return box;
        }
    }
    // Reached when the kind matches no case above; build() passes the null on.
    return nullptr;
}

// Runs after create() so that the data has the last word, for example over the touch that
// CheckBox::init turns on.
void LayoutBuilder::applyCommon(const WidgetData& data, Widget& widget) {
    // Without a size in the data the widget keeps the one it has, such as that adopted from its
    // picture.
    if (data.hasSize) widget.setSize(data.size);
    // Animation tracks find their widget by this name.
    widget.setName(data.name);
    widget.setTag(data.tag);
    widget.setAnchorPoint(data.anchor);
    widget.setPosition(data.position);
    widget.setScale(data.scale.x, data.scale.y);
    widget.setRotation(data.rotation);
    widget.setVisible(data.visible);
    widget.setOpacity(data.opacity);
    widget.setColor(data.color);
    widget.setTouchEnabled(data.touchEnabled);
    widget.setEnabled(data.enabled);
    widget.setBright(data.bright);
}

// A child is complete with its own children before it is attached. If it cannot be created, its
// whole subtree is left out and its siblings are still built.
Widget* LayoutBuilder::build(const WidgetData& data) {
    Widget* widget = create(data);
    if (!widget) return nullptr;
    applyCommon(data, *widget);
    for (const WidgetData& childData : data.children) {
        Widget* child = build(childData);
        if (!child) {
            log("layout: widget '%s' could not be created; skipped", childData.name.c_str());
            continue;
        }
        // The z-order is applied here by the parent, so the outermost widget's own zOrder has no
        // effect in this function.
        widget->addChild(child, childData.zOrder);
    }
    return widget;
}

}  // namespace engine
