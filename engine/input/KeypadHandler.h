#pragma once

namespace engine {

// Receives the device keys from the KeypadDispatcher.
class KeypadHandler {
  public:
    virtual ~KeypadHandler() = default;

    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

}  // namespace engine
