#pragma once

#include "DesktopApp.h"

// The engine's own sample: a scene of generated sprites, labels, colour layers and a button that
// needs no asset. It fits the 720 x 1280 design area as the game does, and pauses in the background.
class SampleApp : public DesktopApp {
  public:
    bool launch() override;
    void enterBackground() override;
    void enterForeground() override;
};
