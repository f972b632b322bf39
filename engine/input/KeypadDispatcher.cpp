/*
 * Keeps handlers in shared entries and calls them from a copy of the list. Removal flags the entry
 * as well as erasing it, because a dispatch under way still sees it in its copy; a handler added
 * meanwhile waits for the next key.
 */
#include "engine/input/KeypadDispatcher.h"

#include <algorithm>

namespace engine {

struct KeypadDispatcher::Entry {
    KeypadHandler* handler = nullptr;
    bool removed = false;
};

KeypadDispatcher::KeypadDispatcher() = default;
KeypadDispatcher::~KeypadDispatcher() = default;

void KeypadDispatcher::addDelegate(KeypadHandler* handler) {
    // Refusing duplicates means one key reaches a handler once, and the handler keeps its first
    // place.
    if (!handler || hasDelegate(handler)) return;
    auto e = std::make_shared<Entry>();
    e->handler = handler;
    entries_.push_back(std::move(e));
}

void KeypadDispatcher::removeDelegate(KeypadHandler* handler) {
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->handler == handler; });
    if (it == entries_.end()) return;
    (*it)->removed = true;
    entries_.erase(it);
}

bool KeypadDispatcher::hasDelegate(const KeypadHandler* handler) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& e) { return e->handler == handler; });
}

template <class F>
void KeypadDispatcher::dispatch(F call) {
    // Over a copy: a handler may remove itself or others (a dialog closing) while the key is out.
    auto entries = entries_;
    for (auto& e : entries) {
        // Tested just before the call, since an earlier handler in this loop may have removed this
        // one.
        if (!e->removed) call(*e->handler);
    }
}

void KeypadDispatcher::dispatchBackClicked() {
    dispatch([](KeypadHandler& h) { h.keyBackClicked(); });
}

void KeypadDispatcher::dispatchMenuClicked() {
    dispatch([](KeypadHandler& h) { h.keyMenuClicked(); });
}

}  // namespace engine
