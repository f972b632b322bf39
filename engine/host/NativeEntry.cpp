#include "engine/host/NativeEntry.h"

#include <memory>

#include "engine/base/Log.h"
#include "engine/host/EngineThreadQueue.h"
#include "engine/scene/Director.h"
#include "engine/scene/NotificationCenter.h"

namespace engine {

namespace {

std::unique_ptr<NativeEntry>& instance() {
    static std::unique_ptr<NativeEntry> entry;
    return entry;
}

}  // namespace

NativeEntry& NativeEntry::getInstance() {
    if (!instance()) instance().reset(new NativeEntry());
    return *instance();
}

void NativeEntry::destroyInstance() {
    instance().reset();
}

void NativeEntry::rendererInit(int width, int height) {
    if (initialised_) {
        reinit();
    } else {
        initialised_ = true;
        firstInit(width, height);
    }
}

void NativeEntry::firstInit(int width, int height) {
    Director& director = Director::getInstance();
    if (width > 0 && height > 0) {
        director.setFrameSize(Size(static_cast<float>(width), static_cast<float>(height)));
    } else {
        log("renderer init: surface size %d x %d is not usable; keeping the default frame size", width,
            height);
    }
    EngineThreadQueue::getInstance().attach(director.getScheduler());
    if (!factory_) {
        log("renderer init: no application factory is installed; nothing to run");
        return;
    }
    hasApplication_ = factory_();
    if (!hasApplication_) log("renderer init: the application did not start");
}

void NativeEntry::reinit() {
    if (reloader_) {
        reloader_();
    } else {
        log("renderer init again: no context reloader is installed; textures are not uploaded again");
    }
    NotificationCenter::getInstance().postNotification(kComeToForeground);
}

}  // namespace engine
