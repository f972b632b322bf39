#pragma once

#include "engine/base/Geometry.h"

class qam_GameBubble;

// What the board layer needs of the aim line: the point aimed at, whether to draw, the colour of
// the bubble about to be shot, and its per-frame update.
class BoardAimLine {
  public:
    virtual ~BoardAimLine() = default;

    virtual void setCuePoint(const engine::Vec2& point) = 0;
    virtual void setDrawing(bool drawing) = 0;
    virtual void gaibianColor(qam_GameBubble* bubble) = 0;
    virtual void upLine() = 0;
};
