/*
 * Creates screen roots whose size is read from the director once, during init.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace engine {

Scene* Scene::create() {
    auto* scene = new Scene();
    return createAutoreleased(scene, scene->init());
}

bool Scene::init() {
    if (!Node::init()) return false;
    // Keeps position meaning the bottom-left corner despite the centred anchor set next.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

}  // namespace engine
