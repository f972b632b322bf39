#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Easing.h"
#include "engine/base/Geometry.h"
#include "engine/ui/Widget.h"

namespace engine {

// What a layout file holds, as read and checked by LayoutFileReader. Immutable once read; a
// file's data is shared by every tree built from it. Picture names are asset names (already
// joined to the layout file's folder); an empty name means "none".
struct WidgetData {
    WidgetKind kind = WidgetKind::Widget;
    std::string name;
    int tag = -1;
    int zOrder = 0;
    Vec2 position;
    Vec2 anchor{0.5f, 0.5f};
    bool hasSize = false;
    Size size;
    Vec2 scale{1, 1};
    float rotation = 0;
    bool visible = true;
    uint8_t opacity = 255;
    Color3B color = Color3B::white();
    bool touchEnabled = false;
    bool enabled = true;
    bool bright = true;

    // Pictures by kind: panel {background}; image view and loading bar {picture}; button {normal,
    // pressed, disabled}; slider {bar, progress, ball, ball pressed, ball disabled}; check box
    // {box, box pressed, box disabled, cross, cross disabled}.
    std::vector<std::string> pictures;

    // Panel.
    bool hasBackgroundColor = false;
    Color4B backgroundColor;
    // Button title, atlas label and text label.
    std::string text;
    std::string fontName = "Arial";
    float fontSize = 20;
    Color3B textColor = Color3B::white();
    // Atlas label.
    std::string charMap;
    int itemWidth = 0;
    int itemHeight = 0;
    char startChar = '0';
    // Loading bar and slider.
    int percent = 0;
    bool rightToLeft = false;
    // Check box.
    bool selected = false;

    std::vector<WidgetData> children;
};

// One animated value of one widget over time: keys in increasing time; the easing of a key shapes
// the way to the next key. Stepped values (visibility) ignore the easing.
template <class T>
struct AnimationChannel {
    struct Key {
        float time;
        T value;
        Easing easing;
    };
    std::vector<Key> keys;
    bool empty() const { return keys.empty(); }
};

struct AnimationTrack {
    std::string widget;  // name of the widget in the tree
    AnimationChannel<Vec2> position;
    AnimationChannel<Vec2> scale;
    AnimationChannel<float> rotation;
    AnimationChannel<float> opacity;
    AnimationChannel<bool> visible;
};

struct LayoutAnimationData {
    std::string name;
    float duration = 0;  // seconds; at least the time of the last key
    std::vector<AnimationTrack> tracks;
};

struct LayoutData {
    std::string fileName;
    WidgetData root;
    std::vector<LayoutAnimationData> animations;

    const LayoutAnimationData* findAnimation(const std::string& name) const {
        for (const auto& animation : animations)
            if (animation.name == name) return &animation;
        return nullptr;
    }
};

}  // namespace engine
