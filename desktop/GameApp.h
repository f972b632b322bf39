#pragma once

#include <memory>

#include "DesktopApp.h"

class AppDelegate;

// The game itself: its application object, destroyed (with the game's singletons) with this.
class GameApp : public DesktopApp {
  public:
    // Starts the game scene of the level the map would open next: the highest unlocked one.
    static constexpr int kNextLevel = -1;

    // level 0: the game's first scene; N: the game scene of level N once the launch is done;
    // kNextLevel: the game scene of the map's next level.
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
