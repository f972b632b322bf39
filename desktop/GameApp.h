#pragma once

#include <memory>

#include "DesktopApp.h"

class AppDelegate;

// The game itself: its application object, destroyed (with the game's singletons) with this.
class GameApp : public DesktopApp {
  public:
    // level 0: the game's first scene; N: the game scene of level N once the launch is done.
    explicit GameApp(int level = 0);
    ~GameApp() override;

    // How many level files the assets hold: levels 1, 2, ... up to the first one missing.
    static int levelFileCount();

    bool launch() override;
    void enterBackground() override;
    void enterForeground() override;

  private:
    std::unique_ptr<AppDelegate> delegate_;
    int level_;
};
