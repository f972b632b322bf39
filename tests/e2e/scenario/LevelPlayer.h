#pragma once

#include <functional>

#include "engine/base/Geometry.h"

class qam_GameBubble;
class qam_GameBubbleLayer;
class qam_atlasMapLayer;

// Plays a running level the way a person would: reads the level's tutorial page by page, waits
// until the launcher is ready and the board is quiet, picks a bubble to aim at by the colour of the
// bubble in the launcher, and shoots with a touch on it. Frames are run through the step handed in, one 1/60
// s frame per call.
class LevelPlayer {
  public:
    enum class Turn { Ready, Over, TimedOut };

    LevelPlayer(qam_GameBubbleLayer* controller, qam_atlasMapLayer* map, std::function<void()> step);

    // Runs frames until a shot can be fired on a quiet board (Ready), the level stops taking shots
    // because it is completing or the shots are spent (Over), or `maxFrames` ran out (TimedOut).
    Turn waitForTurn(int maxFrames);

    // The bubble to aim at: an exposed bubble of the launcher bubble's kind, lowest row first and
    // then nearest the launcher; otherwise any exposed bubble in the same order; otherwise the
    // lowest bubble. Null when the board holds none.
    qam_GameBubble* pickTarget() const;

    // Touches the target's picture through the director's touch dispatcher, drags onto it and
    // lets go. True when the launcher bubble left and the shot was counted.
    bool shootAt(const qam_GameBubble& target);

    // A launcher bubble can be shot now.
    bool canShoot() const;
    // Nothing on the board flies, pops or falls: what the game-over watch waits for.
    bool boardQuiet() const;

  private:
    // A picture page of the tutorial is up: taps its "Next" once it has grown in. False when no
    // tutorial stands in the way of a shot (none, or its finger page).
    bool readTutorialPage();
    // Nothing in a lower row than the target stands within touching distance of the straight
    // path from the launcher to it.
    bool exposed(const qam_GameBubble& target) const;
    engine::Vec2 screenPosition(const qam_GameBubble& bubble) const;

    qam_GameBubbleLayer* controller_;
    qam_atlasMapLayer* map_;
    std::function<void()> step_;
};
