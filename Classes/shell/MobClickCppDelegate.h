#pragma once

// Hooks the analytics library into the engine's frame loop.
class MobClickCppDelegate {
  public:
    // From the next frame on, every frame of the director hands the recorded analytics events on
    // (see MobClickCpp::flush). Installing again (for a new director) is harmless.
    static void installMainLoop();
};
