#pragma once

// Touch priorities of the game's layers: one convention for every screen. The engine's touch
// dispatcher asks lower values first, and a layer that claims a touch swallows it, so whatever is
// shown over something else is asked before it:
//
//   tutorial overlay  kTutorial                over every dialog
//   dialogs           kDialog, then lower      the newest first; each shields all under it
//   engine menus      -128                     (engine::Menu's default, outside levels)
//   the level's HUD   kLevelHud
//   the game scene    kGameScene               the board gets only what nothing above took
//
// Dialogs take theirs through DialogLayer, which picks kDialog for the first dialog on screen and
// kDialogStep less for each dialog opened over it.
namespace TouchPriority {

constexpr int kGameScene = 0;
constexpr int kLevelHud = -100;
constexpr int kDialog = -1280;
constexpr int kDialogStep = 10;
constexpr int kTutorial = -2560;

}  // namespace TouchPriority
