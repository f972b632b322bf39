#pragma once

#include <memory>

#include "DesktopApp.h"

class AppDelegate;

// The game itself: its application object, destroyed (with the game's singletons) with this.
class GameApp : public DesktopApp {
  public:
    GameApp();
    ~GameApp() override;

    bool launch() override;
    void enterBackground() override;
    void enterForeground() override;

  private:
    std::unique_ptr<AppDelegate> delegate_;
};
