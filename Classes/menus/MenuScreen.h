#pragma once

#include <string>

class DialogLayer;

namespace engine {
class Sprite;
class UILayer;
class Widget;
}  // namespace engine

// Small pieces the menu screens share: full-screen pictures, the loading picture and the placing of
// 720 x 1280 layouts on screens of other shapes.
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

// Reads a layout file and adds it, centred, to the dialog as a touch layer at `zOrder`. The
// layout's layer, or null when the file is missing or rejected (the reader has logged why).
engine::UILayer* addCentredLayout(DialogLayer* dialog, const char* file, int zOrder);

}  // namespace menu_screen
