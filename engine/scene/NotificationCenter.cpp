/*
 * Keeps one flat list of shared observer records and delivers a post by scanning it for matching
 * names. Posting works on a snapshot of the list, so the `removed` flag is what carries a later
 * removal into a post already running. The single centre is built on first use and lives until it
 * is destroyed explicitly.
 */
#include "engine/scene/NotificationCenter.h"

#include <algorithm>

namespace engine {

struct NotificationCenter::Observer {
    const void* target = nullptr;
    std::string name;
    NotificationCallback callback;
    const Ref* sender = nullptr;
    bool removed = false;
};

namespace {
NotificationCenter*& instance() {
    static NotificationCenter* centre = nullptr;
    return centre;
}
}  // namespace

NotificationCenter& NotificationCenter::getInstance() {
    if (!instance()) instance() = new NotificationCenter();
    return *instance();
}

NotificationCenter* NotificationCenter::existingInstance() {
    return instance();
}

void NotificationCenter::destroyInstance() {
    NotificationCenter* centre = instance();
    // Cleared before the delete, so code run by dying callbacks finds no half-destroyed centre
    // through existingInstance().
    instance() = nullptr;
    delete centre;
}

NotificationCenter::NotificationCenter() = default;

NotificationCenter::~NotificationCenter() {
    // A callback may destroy the centre in mid-post; the snapshot keeps the records alive, and
    // this flag stops the rest from being called.
    for (auto& o : observers_) o->removed = true;
}

void NotificationCenter::addObserver(const void* target, NotificationCallback callback,
                                     const std::string& name, const Ref* sender) {
    if (!callback || hasObserver(target, name)) return;
    auto o = std::make_shared<Observer>();
    o->target = target;
    o->name = name;
    o->callback = std::move(callback);
    o->sender = sender;
    observers_.push_back(std::move(o));
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    auto it = std::find_if(observers_.begin(), observers_.end(),
                           [&](const auto& o) { return o->target == target && o->name == name; });
    if (it == observers_.end()) return;
    // A post in progress holds its own reference and skips it from now on.
    (*it)->removed = true;
    observers_.erase(it);
}

int NotificationCenter::removeAllObservers(const void* target) {
    std::vector<std::shared_ptr<Observer>> removed;
    auto keep = observers_.begin();
    // Compacts in place, keeping the order: removing x from [x, y, x, z] leaves [y, z] in front,
    // erases two emptied slots and returns 2. The callbacks in `removed` are destroyed only after
    // the list is whole again.
    for (auto& o : observers_) {
        if (o->target == target) {
            o->removed = true;
            removed.push_back(std::move(o));
        } else {
            *keep++ = std::move(o);
        }
    }
    observers_.erase(keep, observers_.end());
    return static_cast<int>(removed.size());
}

bool NotificationCenter::hasObserver(const void* target, const std::string& name) const {
    return std::any_of(observers_.begin(), observers_.end(),
                       [&](const auto& o) { return o->target == target && o->name == name; });
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // Over a copy holding each observer, so that a callback may remove itself or others safely.
    std::vector<std::shared_ptr<Observer>> observers;
    for (const auto& o : observers_) {
        // An observer with no sender hears every object; one with a sender misses posts whose
        // object is null.
        if (o->name == name && (!o->sender || o->sender == object)) observers.push_back(o);
    }
    for (auto& o : observers) {
        if (!o->removed) o->callback(object);
    }
}

}  // namespace engine
