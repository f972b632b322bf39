#pragma once

#include "board/qam_atlasMapLayer.h"
#include "engine/base/Ref.h"

class b2World;
class qam_BubbleGameScene;
class qam_ShiftLogic;
class qam_shiftLayer;
class qam_shootLineContainer;

// The board of one level and its companions, as BoardAssembly made and connected them. The
// companions are children of the layer; the layer is retained here.
struct BoardParts {
    engine::RefPtr<qam_atlasMapLayer> layer;
    qam_shiftLayer* scrolling = nullptr;
    qam_ShiftLogic* logic = nullptr;
    qam_shootLineContainer* aimLine = nullptr;
};

// The one place where a board is put together: the board layer (which owns the board's state), then
// its companions, each made with the state and the one interface of the layer it needs, added as a
// child and installed on the layer: the catch zone's factory, the scrolling layer (which lays the
// level out as it is made), the match logic and the aim line, in that order. What lies beyond the
// board (the level controller, the reactions to the match logic and the catch zone) is connected by
// whoever runs the level.
class BoardAssembly {
  public:
    // The layer takes the world over, whatever happens. An empty layer (logged) when a part cannot
    // be made.
    static BoardParts build(int level, qam_BubbleGameScene* scene, b2World* world);
};
