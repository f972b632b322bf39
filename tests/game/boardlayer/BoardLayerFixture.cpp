/*
 * Builds a board with fake companions and, as a separate step, readies its launcher.
 */
#include "BoardLayerFixture.h"

qam_atlasMapLayer* BoardLayerTest::makeBoard(int level) {
    // Companions are installed only once the board exists; a failed build gives null.
    if (!BoardTest::makeBoard(level)) return nullptr;
    board->setLevelControl(&control);
    board->setMatchLogic(&logic);
    board->setAimLine(&aim);
    board->setScrolling(&scrolling);
    return board;
}

void BoardLayerTest::fillLauncher() {
    board->setBroundBox();
    board->initDownLayer();
    board->ReadyBubbleinit();
    board->setAimingAllowed(true);
    board->setReadyBubblesCreated(true);
}
