/*
 * Keeps a layer's registrations with the director's touch and key dispatchers in step with its
 * enabled flags and with whether it runs. The enabling setters only record the wish while the
 * layer is not running; onEnter then acts on it. onExit withdraws the registrations but leaves the
 * flags, so a layer that enters again registers again. touchRegistered_ remembers that a touch
 * registration stands and tells the other setters whether it must be renewed.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/Director.h"

namespace engine {

Layer* Layer::create() {
    auto* layer = new Layer();
    return createAutoreleased(layer, layer->init());
}

bool Layer::init() {
    if (!Node::init()) return false;
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Read once: nothing in Layer follows a later change of the window size.
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

Layer::~Layer() {
    // Normally done on exit; a layer destroyed while still registered must not be called again.
    if (Director* director = Director::existingInstance()) {
        director->getTouchDispatcher().removeDelegate(this);
        director->getKeypadDispatcher().removeDelegate(this);
    }
}

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled) {
        registerWithTouchDispatcher();
        touchRegistered_ = true;
    } else {
        unregisterTouch();
    }
}

void Layer::setTouchPriority(int priority) {
    if (touchPriority_ == priority) return;
    touchPriority_ = priority;
    if (touchRegistered_) {
        // The dispatcher gets the priority only at registration, so a new one takes a removal and
        // a fresh registration. unregisterTouch clears the flag, hence it is set again below.
        unregisterTouch();
        registerWithTouchDispatcher();
        touchRegistered_ = true;
    }
}

void Layer::setSwallowsTouches(bool swallows) {
    if (swallowsTouches_ == swallows) return;
    swallowsTouches_ = swallows;
    if (touchRegistered_) {
        unregisterTouch();
        registerWithTouchDispatcher();
        touchRegistered_ = true;
    }
}

void Layer::registerWithTouchDispatcher() {
    Director::getInstance().getTouchDispatcher().addTargetedDelegate(this, touchPriority_, swallowsTouches_);
}

void Layer::unregisterTouch() {
    touchRegistered_ = false;
    // getInstance() would create a new director here if the old one is already gone.
    if (Director* director = Director::existingInstance())
        director->getTouchDispatcher().removeDelegate(this);
}

void Layer::setKeypadEnabled(bool enabled) {
    if (keypadEnabled_ == enabled) return;
    keypadEnabled_ = enabled;
    if (!isRunning()) return;
    KeypadDispatcher& keys = Director::getInstance().getKeypadDispatcher();
    if (enabled) {
        keys.addDelegate(this);
    } else {
        keys.removeDelegate(this);
    }
}

void Layer::onEnter() {
    // Registered before the children enter, so a layer comes before the menus it holds at equal
    // priority.
    if (touchEnabled_) {
        registerWithTouchDispatcher();
        touchRegistered_ = true;
    }
    if (keypadEnabled_) Director::getInstance().getKeypadDispatcher().addDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    if (touchRegistered_) unregisterTouch();
    if (keypadEnabled_) {
        if (Director* director = Director::existingInstance())
            director->getKeypadDispatcher().removeDelegate(this);
    }
    Node::onExit();
}

}  // namespace engine
