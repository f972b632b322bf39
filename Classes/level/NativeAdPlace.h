#pragma once

namespace engine {
class UILayer;
class Widget;
}  // namespace engine

// Where a dialog of the level shows its 720 x 1280 layout around the host's native advertisement.
// With an advertisement for the page, the host is told its place: the bottom of the button row's
// button, as a fraction of the visible height. Without one, the host is told so and the layout
// rises, 100 points above the middle. The layout is centred in the window first. Missing widgets
// count as laid out at the panel's origin.
struct NativeAdPlace {
    static constexpr float kDesignWidth = 720;
    static constexpr float kDesignHeight = 1280;
    static constexpr float kNoAdLift = 100;

    // y of the panel on screen: its layout y with the 720 x 1280 layout centred in the window.
    static float panelBase(const engine::Widget* panel);
    // Asks the host and places the layout; returns how far it was moved down (negative: up).
    static float place(engine::UILayer* layout, const char* page, const engine::Widget* panel,
                       const engine::Widget* buttonRow, const engine::Widget* button);
};
