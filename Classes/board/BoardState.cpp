/*
 * Keeps the grid, the bubble list, the container and the physics world of one board in step. Each
 * placement ends in fixInCell, which enters the bubble in all four, while takeOffBoard undoes only
 * the grid and list entries. The world, the anchor and the container must be set before the first
 * placement. The aim query walks the bubble list, whereas bubbleOf finds a bubble through its
 * body's user data.
 */
#include "board/BoardState.h"

#include <algorithm>

#include "board/AimObstacle.h"
#include "board/LevelLayout.h"
#include "data/qam_planeData.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"

// The world keeps plain pointers to the listener, the forgetter and the filter, so they are
// detached before it goes. The world is already gone when the members, bubbleList included, are
// destroyed.
BoardState::~BoardState() {
    if (world_) {
        world_->SetContactListener(nullptr);
        world_->SetDestructionListener(nullptr);
        world_->SetContactFilter(nullptr);
    }
    world_.reset();
}

void BoardState::takeWorld(b2World* world) {
    // Destroys any world held before; null leaves the board without one.
    world_.reset(world);
    if (!world_) return;
    world_->SetContactListener(&contacts_);
    // Bodies destroyed while their contacts wait in a queue are forgotten by the listener first.
    world_->SetDestructionListener(&forgetter_);
    world_->SetContactFilter(&passing_);
}

engine::Vec2 BoardState::displayPosition(const RowCol& cell) const {
    return grid.getPosByRowAndCol(cell.row, cell.col) - engine::Vec2(0, grid.getScrollOffset());
}

const char* BoardState::cellFault(const RowCol& cell) const {
    // The bounds test comes first, so the grid is asked only about cells on the board.
    if (!IsValidPos(cell.row, cell.col)) return "is off the board";
    if (!grid.bubbles().isEmpty(cell.row, cell.col)) return "is taken";
    return nullptr;
}

// Nothing here checks the cell: a taken one would be overwritten in the grid while its old bubble
// stayed in the list. The indices stored here are what clearCell later uses to find the cell.
void BoardState::fixInCell(qam_GameBubble* bubble, const RowCol& cell) {
    bubble->initBody(world_.get(), anchor, cell, true, kFixedSlot);
    container->addChild(bubble, kBoardBubbleZOrder);
    grid.bubbles().set(cell.row, cell.col, bubble);
    bubble->setRowColIndex(cell.row, cell.col);
    bubbleList.emplace_back(bubble);
}

qam_GameBubble* BoardState::placeBubble(const BUBBLE_DATA& type, const RowCol& cell) {
    if (const char* fault = cellFault(cell)) {
        engine::log("bubble kind '%s': cell row %d column %d %s; not placed", type.key.c_str(), cell.row,
                    cell.col, fault);
        return nullptr;
    }
    qam_GameBubble* bubble = qam_GameBubble::create(type, bubbleBoard);
    if (bubble) fixInCell(bubble, cell);
    return bubble;
}

qam_GameBubble* BoardState::placeBubble(const LEVELDATA& entry) {
    // An entry's x is the row and its y the column: x = 3, y = 5 means row 3, column 5.
    const RowCol cell(entry.x, entry.y);
    if (const char* fault = cellFault(cell)) {
        engine::log("bubble kind '%s': cell row %d column %d %s; not placed", entry.key.c_str(), cell.row,
                    cell.col, fault);
        return nullptr;
    }
    qam_GameBubble* bubble = qam_GameBubble::create(entry, bubbleBoard);
    if (bubble) fixInCell(bubble, cell);
    return bubble;
}

int BoardState::placeLevelBubbles() {
    // layOnGrid screens the entries against the grid, so the callback goes straight to fixInCell
    // without asking cellFault.
    return layOnGrid(qam_planeData::getInstance()->bubbleList, grid.bubbles(), "bubble",
                     qam_planeData::levelFileName(level), [this](const LEVELDATA& entry) {
                         qam_GameBubble* bubble = qam_GameBubble::create(entry, bubbleBoard);
                         if (bubble) fixInCell(bubble, RowCol(entry.x, entry.y));
                         return bubble;
                     });
}

// clearCell reads the bubble's indices, so it runs before eraseFromList drops a reference that may
// be the last. The body and the node in the container are left as they are.
void BoardState::takeOffBoard(const qam_GameBubble* bubble) {
    clearCell(bubble);
    eraseFromList(bubble);
}

void BoardState::clearCell(const qam_GameBubble* bubble) {
    const int row = bubble->getRowIndex();
    const int col = bubble->getColumnIndex();
    if (grid.bubbles().at(row, col) == bubble) grid.bubbles().set(row, col, nullptr);
}

void BoardState::eraseFromList(const qam_GameBubble* bubble) {
    bubbleList.erase(
        std::remove_if(bubbleList.begin(), bubbleList.end(),
                       [bubble](const engine::RefPtr<qam_GameBubble>& b) { return b.get() == bubble; }),
        bubbleList.end());
}

void BoardState::eraseFromList(std::vector<const qam_GameBubble*> gone) {
    if (gone.empty()) return;
    // Sorting once allows a binary search for each listed bubble instead of a scan of the whole
    // vector. The vector is passed by value, so the caller's order is not disturbed.
    std::sort(gone.begin(), gone.end());
    bubbleList.erase(std::remove_if(bubbleList.begin(), bubbleList.end(),
                                    [&gone](const engine::RefPtr<qam_GameBubble>& b) {
                                        return std::binary_search(gone.begin(), gone.end(), b.get());
                                    }),
                     bubbleList.end());
}

bool BoardState::GetRowColIsNullByPos(int x, int y) const {
    for (const engine::RefPtr<qam_GameBubble>& bubble : bubbleList) {
        // The test needs a display position, so a bubble without a display blocks nothing.
        if (!bubble->getDisplay()) continue;
        AimObstacle obstacle;
        obstacle.kindCode = bubble->getKindCode();
        obstacle.joined = bubble->isJoined();
        obstacle.displayPosition = bubble->getDisplay()->getPosition();
        obstacle.cell = RowCol(bubble->getRowIndex(), bubble->getColumnIndex());
        obstacle.armatureFileCount = bubble->getType().armatureFileCount;
        if (grid.blocksAim(obstacle, x, y)) return false;
    }
    return true;
}

qam_GameBubble* BoardState::bubbleOf(b2Body* body) {
    engine::Node* node = body ? engine::userData<engine::Node>(body) : nullptr;
    // Other bodies can carry nodes too, such as the ceiling with its picture, so the tag is tested
    // before the parent is taken for a bubble.
    if (!node || node->getTag() != kBubbleDisplayTag) return nullptr;
    return dynamic_cast<qam_GameBubble*>(node->getParent());
}

qam_GameBubble* BoardState::bubbleOf(b2Fixture* fixture) {
    // The side walls keep their marker nodes on their fixtures, but only the body's user data is
    // read here, so a wall gives null.
    return fixture ? bubbleOf(fixture->GetBody()) : nullptr;
}
