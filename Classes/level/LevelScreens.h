#pragma once

#include <functional>

namespace engine {
class Layer;
}

// The screens around a level that live with the menus, which a level may not include: the
// loading screen, the main scene and the dialogs of the main scene that a level opens. The
// application installs each entry at launch (tests in their fixtures); an entry nobody installed
// logs one line naming the missing screen and does nothing.
class LevelScreens {
  public:
    // The main scene's modes.
    static constexpr int kMenuMode = 0;
    static constexpr int kMapMode = 1;
    static constexpr int kMapWithLevelStartMode = 2;

    using RunScreen = std::function<void()>;
    using RunMainScene = std::function<void(int mode)>;
    using MakeDialog = std::function<engine::Layer*()>;

    // The layout file of the rate dialog, which a level loads ahead with its own dialogs.
    static constexpr const char* kRateDialogLayout = "UI/Rate_UI.ExportJson";

    // Replaces the running scene by a new one holding the loading screen, which leads on as the
    // shared state's gift-or-game flag says.
    static void setLoadingScreen(RunScreen run);
    // Replaces the running scene by the main scene in a mode.
    static void setMainScene(RunMainScene run);
    // Makes the rate dialog (auto-released; null when it cannot be made).
    static void setRateDialog(MakeDialog make);
    // Makes the props purchase dialog for the shared state's buy skill type (auto-released; null
    // when it cannot be made).
    static void setPropsPurchase(MakeDialog make);

    static void runLoadingScreen();
    static void runMainScene(int mode);
    static engine::Layer* createRateDialog();
    static engine::Layer* createPropsPurchase();

    // Forgets every entry.
    static void reset();
};
