/*
 * Fills a layer's content rectangle with its colour, which is split into the node's colour and
 * opacity so that both can be changed and inherited like any node's.
 */
#include "engine/scene/LayerColor.h"

#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"

namespace engine {

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    return createAutoreleased(layer, layer->initWithColor(color, width, height));
}

LayerColor* LayerColor::create(const Color4B& color) {
    const Size& win = Director::getInstance().getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create() {
    return create(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor(color.rgb());
    setOpacity(color.a);
    // Must follow Layer::init, which sets the window size.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& world) {
    const Size& size = getContentSize();
    // The rectangle is in the layer's own space; size and colour are read at each draw, so later
    // changes show.
    renderer.fillRect(Rect(0, 0, size.width, size.height), world,
                      Color4B(getDisplayedColor(), getDisplayedOpacity()));
}

}  // namespace engine
