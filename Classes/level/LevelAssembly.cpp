/*
 * Puts a level together in a fixed order: tables and armatures first, then the board, then the
 * pictures chosen from the level data read by then, then the controller, and last the links
 * between them and the upload.
 */
#include "level/LevelAssembly.h"

#include <memory>
#include <utility>

#include "board/BoardAssembly.h"
#include "board/qam_shiftLayer.h"
#include "board/qam_shootLineContainer.h"
#include "level/AtlasMapLevelBoard.h"
#include "level/LevelAssets.h"
#include "level/LevelReactions.h"
#include "level/qam_GameBubbleLayer.h"

qam_GameBubbleLayer* LevelAssembly::build(int level, qam_BubbleGameScene* scene, b2World* world) {
    // A level started straight away (bubbles --level N) has loaded nothing yet; later ones cost nothing.
    LevelAssets::preload();
    const BoardParts parts = BoardAssembly::build(level, scene, world);
    LevelAssets::preloadForPlay();
    std::unique_ptr<LevelBoard> board;
    if (parts.layer) board = std::make_unique<AtlasMapLevelBoard>(parts);
    // Without a layer `board` is null here, and refusing it is left to createWithBoard.
    qam_GameBubbleLayer* controller = qam_GameBubbleLayer::createWithBoard(level, scene, std::move(board));
    if (!controller) return nullptr;

    controller->setReactions(std::make_unique<LevelReactions>(controller, parts));
    const float hud = controller->getUpPannelSize().height;
    parts.aimLine->setUpPannelHeight(hud);
    parts.scrolling->setUpPannelHeight(hud);
    // The handler holds a bare pointer, so the controller must still exist when the scrolling
    // calls it.
    parts.scrolling->setScrolledInHandler([controller] { controller->useMaoQiuTool(); });
    LevelAssets::uploadPictures();
    return controller;
}
