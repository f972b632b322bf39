#pragma once

#include <string>

namespace engine {
class FiniteTimeAction;
class Node;
class Sprite;
class Widget;
}  // namespace engine

// Small pieces the menu screens share: full-screen pictures, the loading picture, the placing of
// 720 x 1280 layouts on screens of other shapes, and the press feedback of their buttons.
namespace menu_screen {

constexpr float kDesignWidth = 720.f;
constexpr float kDesignHeight = 1280.f;

// The picture centred in the window and stretched in x and y to fill it. A picture that cannot be
// loaded gives an empty sprite of the window's size (the texture cache has logged why), so the
// screen's other parts still find their places.
engine::Sprite* fullScreenPicture(const std::string& file);

// The loading picture: the level background with the "loading" sign and, 70 points above it, the
// spinner that turns a quarter every 0.5 s. Both sit in the background's own space, at half its
// width and a quarter of the window's height.
engine::Sprite* loadingPicture();

// Puts a layout made for the 720 x 1280 design screen on the visible area: centred, or centred
// across and held against the top edge (a top bar).
void centreLayout(engine::Widget* root);
void pinLayoutToTop(engine::Widget* root);

// Scales a pressed or released button in `seconds`, replacing the press action it was running.
// `then` (may be null) runs once the scale is reached.
void pressTo(engine::Node* button, float scale, float seconds, engine::FiniteTimeAction* then = nullptr);

}  // namespace menu_screen
