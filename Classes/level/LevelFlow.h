#pragma once

#include <string>

// The level's end and its dialogs as seen from the level controller: the end-of-level offer after a
// loss, the pause dialog, the tutorial overlay, and the answers the dialogs post.
class LevelFlow {
  public:
    virtual ~LevelFlow() = default;

    virtual void setAddBubblePannelVisible(bool visible) = 0;
    virtual void openPauseDialog() = 0;
    virtual bool isPauseDialogOpen() const = 0;
    // Opens the tutorial overlay of the level (only asked for levels that have one).
    virtual void openTutorial() = 0;
    // Closes an open props purchase dialog (nothing when none is open).
    virtual void closePropsBuy() = 0;
    // One of the notifications the controller observes for the dialogs.
    virtual void onDialogMessage(const std::string& name) = 0;
};
