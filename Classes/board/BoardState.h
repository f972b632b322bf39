#pragma once

#include <box2d/box2d.h>

#include <memory>
#include <type_traits>
#include <vector>

#include "board/BoardGrid.h"
#include "board/BoardTags.h"
#include "board/ContactForgetter.h"
#include "board/PassingBodies.h"
#include "board/RowCol.h"
#include "board/qam_ContactBoard.h"
#include "board/qam_ContactListener.h"
#include "board/qam_GameBubble.h"
#include "data/LevelRecords.h"
#include "data/qam_GameBubbleData.h"
#include "engine/base/Ref.h"
#include "engine/physics/Box2DCompat.h"

class qam_BubbleBoard;

namespace engine {
class Layer;
class Node;
}  // namespace engine

// What one level's board is made of, shared by the board layer and every companion it is handed
// to: the cell grids, the bubbles fixed on the board, the physics world with its anchor bodies and
// its contact listener, the container the board's bubbles are drawn in, the cell a flying shot will
// land in, and what the last frame found. The verbs every companion needs are written here once;
// the rules stay with the companions. The board layer owns the state; companions keep a reference
// and never outlive it (they are the layer's children).
//
// The world is owned from takeWorld on and destroyed with the state, after the listener has left it.
// Bodies are told apart by the node in their user data: a bubble's display (tag 8888) is a child of
// its bubble.
class BoardState : public qam_ContactBoard {
  public:
    // Bubbles fixed on the board lie at this z-order in the container.
    static constexpr int kBoardBubbleZOrder = 5000;
    // The slot a fixed bubble's body is made with.
    static constexpr int kFixedSlot = 2;

    BoardState() = default;
    ~BoardState() override;
    BoardState(const BoardState&) = delete;
    BoardState& operator=(const BoardState&) = delete;

    // Owns the world from here on and installs the contact listener, and the forgetter that makes it
    // forget the queued contacts of every body the world destroys.
    void takeWorld(b2World* world);
    b2World* getWorld() const { return world_.get(); }
    qam_ContactListener& getContacts() { return contacts_; }
    // The world's contact filter: bodies that get no contacts until the world destroys them.
    PassingBodies& passingBodies() { return passing_; }

    // --- what the board is made of
    int level = 0;
    BoardGrid grid;
    // Every bubble fixed on the board, in insertion order.
    std::vector<engine::RefPtr<qam_GameBubble>> bubbleList;
    // Where the flying shot will land; the contact listener sets it during the step.
    RowCol landingCell{-1, -1};
    b2Body* anchor = nullptr;          // every fixed bubble hangs from it; the scrolling moves it
    b2Body* launcherAnchor = nullptr;  // the launcher's bubbles hang from it
    b2Body* ceiling = nullptr;
    b2Body* walls = nullptr;  // made once the board has scrolled in
    // The board layer, where bottom pieces, catch-zone pictures, aim dots and effects are added.
    engine::Node* boardNode = nullptr;
    // A child of the board layer holding the board's bubbles; the scrolling moves it.
    engine::Layer* container = nullptr;
    // What the bubbles made for this board ask of it.
    qam_BubbleBoard* bubbleBoard = nullptr;

    // --- what the last frame found
    bool levelCompleted = false;  // set by the completion: no more shots, every display shown
    bool somethingFlying = false;
    bool somethingFalling = false;

    // --- qam_ContactBoard
    RowCol GetByPosRowCol(int x, int y) const override { return grid.GetByPosRowCol(x, y); }
    void SetLandingCell(const RowCol& cell) override { landingCell = cell; }

    // --- verbs
    // Where a fixed bubble's display stands in the container for a cell (the container carries the
    // scroll offset).
    engine::Vec2 displayPosition(const RowCol& cell) const;

    // A new bubble of the kind, or of the level-file entry (its cell in x and y), placed in its cell:
    // its body hung from the anchor body, its node in the container, the grid and the bubble list.
    // A cell off the board or taken is refused with a log line naming the kind and the cell; null
    // then, or when the bubble cannot be made (it has said why).
    qam_GameBubble* placeBubble(const BUBBLE_DATA& type, const RowCol& cell);
    qam_GameBubble* placeBubble(const LEVELDATA& entry);
    // The current level file's "bubble" entries, each placed in its cell in file order; entries off
    // the board or on a taken cell are skipped with a log line naming the file and the entry.
    // Returns how many were placed.
    int placeLevelBubbles();

    // The bubble leaves its own cell (never another's: a stale index empties nothing) and the
    // bubble list.
    void takeOffBoard(const qam_GameBubble* bubble);
    void clearCell(const qam_GameBubble* bubble);
    void eraseFromList(const qam_GameBubble* bubble);
    // Takes every bubble of `gone` out of the bubble list in one pass, keeping the order of the rest.
    void eraseFromList(std::vector<const qam_GameBubble*> gone);

    // True when no bubble fixed on the board keeps the aim line from passing through (x, y).
    bool GetRowColIsNullByPos(int x, int y) const;

    // The bubble whose display the body (of the fixture) carries; null for every other body.
    static qam_GameBubble* bubbleOf(b2Body* body);
    static qam_GameBubble* bubbleOf(b2Fixture* fixture);
    // Visits each bubble with a body in the world, with its body, in the world's order: on the
    // board, at the launcher, flying or falling.
    template <class Visit>
    void forEachBubbleInWorld(Visit&& visit) const;
    // Visits the bubbles of the cells around a cell, each cell looked up as its turn comes (a visit
    // may change the grid). A visitor that returns bool ends the walk by returning true.
    template <class Visit>
    bool forEachBubbleAround(const RowCol& cell, Visit&& visit) const;

  private:
    // Puts a bubble made for this board into a cell the caller checked.
    void fixInCell(qam_GameBubble* bubble, const RowCol& cell);
    // Why a cell cannot take a bubble; null when it can.
    const char* cellFault(const RowCol& cell) const;

    qam_ContactListener contacts_;
    PassingBodies passing_;
    ContactForgetter forgetter_{contacts_, passing_};
    std::unique_ptr<b2World> world_;
};

template <class Visit>
void BoardState::forEachBubbleInWorld(Visit&& visit) const {
    if (!world_) return;
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        if (qam_GameBubble* bubble = bubbleOf(body)) visit(*bubble, *body);
    }
}

template <class Visit>
bool BoardState::forEachBubbleAround(const RowCol& cell, Visit&& visit) const {
    return forEachNeighbour(cell, [&](const RowCol& around) {
        qam_GameBubble* bubble = grid.bubbles().at(around);
        if constexpr (std::is_same_v<decltype(visit(bubble)), bool>) {
            return bubble && visit(bubble);
        } else {
            if (bubble) visit(bubble);
        }
    });
}
