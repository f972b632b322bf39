#pragma once

#include <string>

// The dialogs of a level that the controller opens through others: the pause dialog, the tutorial
// overlay and the props purchase.
class LevelFlow {
  public:
    virtual ~LevelFlow() = default;

    virtual void openPauseDialog() = 0;
    virtual bool isPauseDialogOpen() const = 0;
    // Opens the tutorial overlay of the level (only asked for levels that have one).
    virtual void openTutorial() = 0;
    // Closes an open props purchase dialog (nothing when none is open).
    virtual void closePropsBuy() = 0;
    // The props purchase posted one of its notifications ("buy_xn_nnn_msg", "buy_close_msg"): it
    // has closed.
    virtual void onDialogMessage(const std::string& name) = 0;
};
