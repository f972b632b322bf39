/*
 * Puts one star piece at cell (2, 4) of the shared grid and checks that a hit on that cell, sent
 * through the board, moves its armature from the resting to the hit animation.
 */
#include "CatchZoneFixture.h"
#include "board/qam_GameBubbleDown.h"
#include "data/qam_underDataLayer.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataCache.h"

// The board forwards a popped bubble's cell to the zone; only the piece under that cell plays.
TEST_F(CatchZoneTest, BottomPieceUnderTheCellPlaysItsHit) {
    ASSERT_TRUE(
        engine::ArmatureDataCache::getInstance().addArmatureFile("Centro/qam_star/qam_star.ExportJson"));
    DOWNDATA tile;
    tile.key = "star";
    tile.x = 2;
    tile.y = 4;
    qam_GameBubbleDown* piece = qam_GameBubbleDown::create(tile);
    ASSERT_NE(piece, nullptr);
    ASSERT_NE(piece->getArmature(), nullptr);
    piece->setRowColIndex(2, 4);
    board->addChild(piece, 800);
    state().grid.bottomPieces().set(2, 4, piece);

    // Two misses come first: an empty neighbour cell and the negative cell (-1, -1). The resting
    // movement must still be current after them, so the later change is due to the board's call.
    zone->playBottomPieceHit(RowCol(2, 5));
    zone->playBottomPieceHit(RowCol(-1, -1));
    EXPECT_EQ(piece->getArmature()->getAnimation()->getCurrentMovementID(), "qam_star_Static");
    board->playBottomPieceHit(RowCol(2, 4));
    EXPECT_EQ(piece->getArmature()->getAnimation()->getCurrentMovementID(), "qam_star_Hit");
    state().grid.bottomPieces().clear();
    qam_underDataLayer::destroyInstance();
}
