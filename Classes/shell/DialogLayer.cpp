/*
 * Builds a dimmed, touch-swallowing layer and works out on entering where it stands in the touch
 * order. A lower priority number is asked earlier, so each new dialog goes below the lowest one in
 * use.
 */
#include "shell/DialogLayer.h"

#include <algorithm>
#include <optional>

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "shell/TouchPriorities.h"

bool DialogLayer::init() {
    if (!engine::Layer::init()) return false;
    dim_ = engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimOpacity));
    addChild(dim_, kDimZOrder);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void DialogLayer::addTouchLayer(engine::Layer* layer, int zOrder) {
    if (!layer) return;
    touchLayers_.emplace_back(layer);
    addChild(layer, zOrder);
    // A layer added after onEnter has missed its loop and gets the priority here.
    if (isRunning()) layer->setTouchPriority(dialogPriority_);
}

int DialogLayer::priorityOverOpenDialogs() {
    // The band of dialogs lies between the tutorial overlay (excluded) and kDialog.
    const int floor = TouchPriority::kTutorial + 1;
    const std::optional<int> lowest =
        engine::Director::getInstance().getTouchDispatcher().lowestPriorityIn(floor, TouchPriority::kDialog);
    if (!lowest) return TouchPriority::kDialog;
    // Clamping keeps dialogs behind the tutorial overlay; once the floor is reached, further
    // dialogs share that priority.
    return std::max(*lowest - TouchPriority::kDialogStep, floor);
}

void DialogLayer::onEnter() {
    dialogPriority_ = priorityOverOpenDialogs();
    for (const auto& layer : touchLayers_) {
        // The list keeps a reference to layers since taken out of the dialog; those are skipped.
        if (layer->getParent() == this) layer->setTouchPriority(dialogPriority_);
    }
    setTouchPriority(dialogPriority_ + 1);
    engine::Layer::onEnter();
}

bool DialogLayer::ccTouchBegan(engine::Touch*) {
    return true;
}
