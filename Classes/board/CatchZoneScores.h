#pragma once

#include "engine/base/Geometry.h"

// What the catch zone needs of the level around it: the level controller's big awards and its
// catch-zone sounds, and the match logic's combo count, which raises furball points.
class CatchZoneScores {
  public:
    virtual ~CatchZoneScores() = default;

    // Adds the points unchanged (no combo factor) and shows them at `at`, in board-layer points.
    virtual void addBigScore(int points, const engine::Vec2& at) = 0;
    // Combo count of the shot in progress.
    virtual int getComboCount() const = 0;

    virtual void musicBubbleDownToBucket() = 0;
    virtual void musicCollideMao() = 0;
    virtual void musicMaoRemove() = 0;
};
