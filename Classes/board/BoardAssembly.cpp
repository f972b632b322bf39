/*
 * Builds a level's board in one pass, starting with the layer because each companion is handed the
 * layer and its state. The scrolling layer, match logic and aim line then follow one pattern:
 * make, check for null, add as a child, install on the layer. A failure at any step returns empty
 * parts, so a caller gets a whole board or none and need only test the layer.
 */
#include "board/BoardAssembly.h"

#include "board/qam_ShiftLogic.h"
#include "board/qam_atlasMapLayer.h"
#include "board/qam_bottomLayer.h"
#include "board/qam_shiftLayer.h"
#include "board/qam_shootLineContainer.h"
#include "engine/base/Log.h"

namespace {

constexpr int kScrollingZOrder = 2;

}  // namespace

BoardParts BoardAssembly::build(int level, qam_BubbleGameScene* scene, b2World* world) {
    qam_atlasMapLayer* layer = qam_atlasMapLayer::create(level, scene, world);
    if (!layer) return BoardParts();
    BoardState& state = layer->getState();
    // The zone is made once the board has scrolled in, which the scrolling layer decides.
    layer->setCatchZoneFactory(
        [](BoardState& board) -> BoardCatchZone* { return qam_bottomLayer::create(board); });

    qam_shiftLayer* scrolling = qam_shiftLayer::create(state, *layer);
    if (!scrolling) {
        engine::log("board layer of level %d: the scrolling layer could not be made", level);
        return BoardParts();
    }
    layer->addChild(scrolling, kScrollingZOrder);
    layer->setScrolling(scrolling);

    qam_ShiftLogic* logic = qam_ShiftLogic::create(state, *layer);
    if (!logic) {
        engine::log("board layer of level %d: the match logic could not be made", level);
        return BoardParts();
    }
    layer->addChild(logic);
    layer->setMatchLogic(logic);

    qam_shootLineContainer* aimLine = qam_shootLineContainer::create();
    if (!aimLine) {
        engine::log("board layer of level %d: the aim line could not be made", level);
        return BoardParts();
    }
    // Unlike the other two companions, the aim line is created without arguments, so it gets the
    // state and the layer here, before it is installed.
    aimLine->SetMapLayer(state, *layer);
    layer->addChild(aimLine);
    layer->setAimLine(aimLine);

    BoardParts parts;
    // Only the layer is held by a counted reference; the three plain pointers last just as long as
    // the layer keeps its children.
    parts.layer = layer;
    parts.scrolling = scrolling;
    parts.logic = logic;
    parts.aimLine = aimLine;
    return parts;
}
