#pragma once

#include <memory>
#include <vector>

#include "engine/input/KeypadHandler.h"

namespace engine {

// Delivers the back and menu keys to every registered handler, in the order they registered.
// Layers with the back key enabled register while they are running, so the keys reach the
// layers of the running scene. Handlers are not owned; removal during a dispatch is safe.
class KeypadDispatcher {
  public:
    KeypadDispatcher();
    ~KeypadDispatcher();
    KeypadDispatcher(const KeypadDispatcher&) = delete;
    KeypadDispatcher& operator=(const KeypadDispatcher&) = delete;

    void addDelegate(KeypadHandler* handler);
    void removeDelegate(KeypadHandler* handler);
    bool hasDelegate(const KeypadHandler* handler) const;

    void dispatchBackClicked();
    void dispatchMenuClicked();

  private:
    struct Entry;
    template <class F>
    void dispatch(F call);

    std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace engine
