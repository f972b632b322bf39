/*
 * Turns the contacts queued during a physics step into changes on the board. update() handles
 * contacts with special kinds first, then landings, then special shots, and last the caught and
 * resting bubbles, furball hits and sounds. A landing replaces the flying shot with a new bubble
 * at the state's landingCell, tests its group and drops what is cut off; grid, bubble list and
 * landing cell are shared through BoardState. clearBubble() and removeBubble() leave holes without
 * making anything fall: that takes a separate drop(). completiong() and checkGameOver() start
 * timed ticks that wait for the world to settle before they report gameOver().
 */
#include "board/qam_ShiftLogic.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <deque>

#include "board/BoardLauncher.h"
#include "board/BoardState.h"
#include "board/BoardTags.h"
#include "board/BubbleKinds.h"
#include "board/LevelWorld.h"
#include "board/MatchReactions.h"
#include "board/qam_ContactListener.h"
#include "board/qam_GameBubble.h"
#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/physics/Box2DCompat.h"
#include "engine/scene/Layer.h"

namespace {

constexpr int kFixedSlot = BoardState::kFixedSlot;
constexpr int kLauncherSlot = 1;
// Each timer has its own key because unschedule() works by key: stopping the throws must leave the
// completion and watch timers alone.
constexpr const char* kThrowKey = "qam_ShiftLogic.throw";
constexpr const char* kThrowStartKey = "qam_ShiftLogic.throwStart";
constexpr const char* kRetryKey = "qam_ShiftLogic.completion";
constexpr const char* kWatchKey = "qam_ShiftLogic.watch";

using CellFlags = std::array<bool, kBoardRows * kBoardColumns>;

// A shot has no cell until it lands, so row and column are both -1. The bonus bubbles of
// throwTick() get the same pair.
bool isFlying(const qam_GameBubble* bubble) {
    return bubble->getRowIndex() == -1 && bubble->getColumnIndex() == -1;
}

// Cut off from row 0, these pop where they hang instead of falling.
bool popsInPlace(int kindCode) {
    return kindCode == kAirKind || kindCode == kRockKind || kindCode == kBlackHoleKind ||
           kindCode == kCatKind || kindCode == kGemKind;
}

// atoi gives 0 for text that does not start with a number, so such a colour compares as colour 0.
// "3" becomes 3 and can be compared with a gem's integer levelC.
int colourOf(const BUBBLE_DATA& type) {
    return std::atoi(type.color.c_str());
}

// Gives (-1, -1) for a flying bubble, so check the result before using it as a grid index, as
// findSameBubble() does.
RowCol cellOf(const qam_GameBubble* bubble) {
    return RowCol(bubble->getRowIndex(), bubble->getColumnIndex());
}

}  // namespace

// The plain delete is right on failure because the node has not been autoreleased yet. On success
// the caller gets an autoreleased node and has to retain it or add it to a parent to keep it.
qam_ShiftLogic* qam_ShiftLogic::create(BoardState& state, BoardLauncher& launcher) {
    auto* logic = new qam_ShiftLogic();
    if (!logic->Init(state, launcher)) {
        delete logic;
        return nullptr;
    }
    logic->autorelease();
    return logic;
}

// Both references are kept as bare pointers, so the state and the launcher must outlive this node.
// A missing world fails here, which lets the later code use getWorld() without a null check.
bool qam_ShiftLogic::Init(BoardState& state, BoardLauncher& launcher) {
    if (!engine::Node::init()) return false;
    state_ = &state;
    launcher_ = &launcher;
    combo_ = 0;
    return state.getWorld() != nullptr;
}

qam_GameBubble* qam_ShiftLogic::getBubbleByFixture(b2Fixture* fixture) {
    return BoardState::bubbleOf(fixture);
}

qam_ContactListener& qam_ShiftLogic::contacts() const {
    return state_->getContacts();
}

// --- the frame

void qam_ShiftLogic::update(float dt) {
    // Once the level is completed, shots no longer land or set off specials. The routines below
    // the block go on, since falling bubbles and bonus throws still have to be caught, scored and
    // heard.
    if (!state_->levelCompleted) {
        KongqiBalldispose();
        GemBalldispose();
        ShanDianBalldispose();
        // A shot swallowed by a black hole must not also be fixed into a cell, so a handled black
        // hole contact skips the landing for this update.
        if (!HeiDongBalldispose()) ContactBalldispose();
        HuoQiuBalldispose();
        ZhaDanBalldispose();
        CaiQiuBalldispose();
    }
    GatherBalldispose();
    RestingBalldispose(dt);
    MaoQiuBalldispose();
    Musicdispose();
}

// --- landing

void qam_ShiftLogic::ContactBalldispose() {
    // The bubble case is tried first; the ceiling case gets the contact only if that one declines
    // it. A handled contact returns true and ends the search, so one landing is carried out per
    // call.
    takeFirstContact(contacts().contactList, [this](const Contact& contact) {
        return landOnBubble(contact) || landOnCeiling(contact);
    });
}

// Accepts a contact where exactly one side is without a row: that side is the shot. Two flying
// bubbles, or two that sit in the grid, are declined, as is a bubble already being removed.
bool qam_ShiftLogic::landOnBubble(const Contact& contact) {
    qam_GameBubble* a = getBubbleByFixture(contact.fixtureA);
    qam_GameBubble* b = getBubbleByFixture(contact.fixtureB);
    if (!a || !b || a->getIsRemove() || b->getIsRemove()) return false;
    qam_GameBubble* shot = nullptr;
    if (a->getRowIndex() == -1 && b->getRowIndex() != -1) shot = a;
    if (b->getRowIndex() == -1 && a->getRowIndex() != -1) shot = b;
    if (!shot || shot->getIsWaitRemove()) return false;

    // The type and the cell are copied and the shot is kept referenced before removeBubble2(),
    // because the replacement is built from them after the shot has left.
    const engine::RefPtr<qam_GameBubble> keep(shot);
    const BUBBLE_DATA type = shot->getType();
    const RowCol cell = state_->landingCell;
    shot->removeBubble2();
    noteBottomPiece(cell);
    if (qam_GameBubble* fixed = fixationNewBubble(type, cell)) afterFixing(fixed);
    // Needed even if no group popped or no bubble could be placed: a lightning neighbour may have
    // cleared its row while the new bubble was being fixed.
    drop();
    return true;
}

// The ceiling may be either fixture of the contact, so both orders are tested. It is recognised by
// its node's tag, and a body without a node is passed over.
bool qam_ShiftLogic::landOnCeiling(const Contact& contact) {
    if (!contact.fixtureA || !contact.fixtureB) return false;
    engine::Node* nodeA = engine::userData<engine::Node>(contact.fixtureA->GetBody());
    engine::Node* nodeB = engine::userData<engine::Node>(contact.fixtureB->GetBody());
    qam_GameBubble* shot = nullptr;
    if (nodeA && nodeA->getTag() == kCeilingTag)
        shot = getBubbleByFixture(contact.fixtureB);
    else if (nodeB && nodeB->getTag() == kCeilingTag)
        shot = getBubbleByFixture(contact.fixtureA);
    if (!shot || shot->getRowIndex() != -1 || shot->getIsRemove()) return false;

    const engine::RefPtr<qam_GameBubble> keep(shot);
    const BUBBLE_DATA type = shot->getType();
    const bool rainbow = shot->getIsCaiQiu();
    // Rainbow wins if a shot carries both marks, so just one of the two bursts runs below.
    const bool bomb = !rainbow && shot->getIsZhaDan();
    const RowCol cell = state_->landingCell;
    shot->removeBubble2();
    noteBottomPiece(cell);

    engine::RefPtr<qam_GameBubble> burst;
    if (rainbow || bomb) {
        // A special shot bursts at the ceiling; its stand-in never joins the grid.
        burst = qam_GameBubble::create(type, state_->bubbleBoard);
        if (burst) {
            burst->initBody(state_->getWorld(), state_->anchor, cell, true, kFixedSlot);
            state_->container->addChild(burst.get(), kFixedZOrder);
            if (burst->getDisplay()) burst->getDisplay()->setPosition(state_->displayPosition(cell));
        }
    } else if (qam_GameBubble* fixed = fixationNewBubble(type, cell)) {
        afterFixing(fixed);
    }
    drop();
    if (burst && rainbow) burst->removeCaiQiu();
    if (burst && bomb) burst->removeZhaDan();
    return true;
}

// The order matters: neighbouring clouds are cleared while the bubble still sits in its cell, then
// its group may pop, and last a nearby gem is tested. The extra reference keeps the bubble usable
// for that last step if its group has just taken it off the board.
void qam_ShiftLogic::afterFixing(qam_GameBubble* bubble) {
    const engine::RefPtr<qam_GameBubble> keep(bubble);
    YunDuocheckRound(bubble);
    execClearBubble(bubble);
    checkGroundGem(bubble);
}

// Tells the reactions when the landing cell has an entry in the grid's bottom pieces. Nothing is
// reported while no reactions are set.
void qam_ShiftLogic::noteBottomPiece(const RowCol& cell) {
    if (state_->grid.bottomPieces().at(cell) && reactions_) reactions_->popStarNumber();
}

// Returns null if the state could not place the bubble, and callers must check for that. It does
// not look for a group or make anything fall; both are left to the caller.
qam_GameBubble* qam_ShiftLogic::fixationNewBubble(const BUBBLE_DATA& type, const RowCol& cell) {
    qam_GameBubble* bubble = state_->placeBubble(type, cell);
    if (!bubble) return nullptr;
    if (bubble->getDisplay()) bubble->getDisplay()->setPosition(state_->displayPosition(cell));
    // The upward speed makes the new bubble bounce as it settles. A bubble without a body is still
    // placed, just without the bounce.
    if (b2Body* body = bubble->GetBody()) body->SetLinearVelocity(b2Vec2(0, kLandingBounce));
    // Landing next to a lightning bubble sets it off. With lightning at (3, 5) and the landing at
    // (3, 4), row 3 is cleared, and the new bubble goes with it if it has a body.
    state_->forEachBubbleAround(cell, [this](qam_GameBubble* neighbour) { LightningBallcheck(neighbour); });
    return bubble;
}

// --- groups

qam_ShiftLogic::Group qam_ShiftLogic::findSameBubble(const qam_GameBubble* start) const {
    // Breadth-first search in which the group doubles as the queue: cells appended during the loop
    // are visited by the same loop. The result therefore runs outwards from the start, an order
    // clearBubble() relies on for its ripple. A null or flying start gives an empty group.
    Group group;
    if (!start) return group;
    const CellGrid<qam_GameBubble>& bubbles = state_->grid.bubbles();
    CellFlags seen{};
    const RowCol first = cellOf(start);
    if (!IsValidPos(first.row, first.col)) return group;
    group.push_back(first);
    seen[CellGrid<qam_GameBubble>::slot(first.row, first.col)] = true;
    const std::string& key = start->getType().key;
    // Walks by index, because push_back inside the loop can reallocate the vector and would
    // invalidate iterators.
    for (std::size_t i = 0; i < group.size(); ++i) {
        forEachNeighbour(group[i], [&](const RowCol& around) {
            const int slot = CellGrid<qam_GameBubble>::slot(around.row, around.col);
            const qam_GameBubble* other = bubbles.at(around);
            // A cell is marked when it is queued, not when it is visited, so one reached from two
            // neighbours enters the group once. Kinds are compared by key, not by colour.
            if (seen[slot] || !other || other->getType().key != key) return;
            seen[slot] = true;
            group.push_back(around);
        });
    }
    return group;
}

// A group of one or two comes back empty, so callers can pass the result straight to
// clearBubble(), which then does nothing.
qam_ShiftLogic::Group qam_ShiftLogic::findClearBubble(const qam_GameBubble* start) const {
    Group group = findSameBubble(start);
    if (group.size() < 3) group.clear();
    return group;
}

// Settles the combo for a shot. Pop, pop, miss, pop gives 1, 2, 0, 1. A null shot counts as a miss
// but shows no effect, as there is no cell to show it at.
void qam_ShiftLogic::execClearBubble(qam_GameBubble* shot) {
    const Group group = findClearBubble(shot);
    if (group.size() < 3) {
        if (shot) {
            showEffect("qam_lightball", "qam_lightball", state_->container, kEffectZOrder,
                       engine::kInvalidTag, state_->displayPosition(cellOf(shot)));
        }
        combo_ = 0;
        if (reactions_) {
            reactions_->musicShotNotRemove();
            reactions_->shanchuMaoQiu();
        }
    } else {
        ++combo_;
        if (reactions_) reactions_->tianjiaMaoQiu();
    }
    // Reported after a miss as well, with 0, so that the receiver learns that the row of hits has
    // ended.
    if (reactions_) reactions_->gameComb(combo_);
    clearBubble(group);
}

void qam_ShiftLogic::clearBubble(const Group& group) {
    CellGrid<qam_GameBubble>& bubbles = state_->grid.bubbles();
    // Numbers start at 1 with the cell the search began from and rise with distance. For a shot A
    // touching B, which touches C, they get 1, 2 and 3. A cell found empty uses up no number.
    int index = 1;
    for (const RowCol& cell : group) {
        qam_GameBubble* bubble = bubbles.at(cell);
        if (!bubble) continue;
        const engine::RefPtr<qam_GameBubble> keep(bubble);
        // The index must be set before removeBubble() starts the pop. The grid and list entries go
        // right after it, so the next fall check no longer counts the bubble as support.
        bubble->setIRemoveIndex(index++);
        bubble->removeBubble();
        bubbles.set(cell.row, cell.col, nullptr);
        state_->eraseFromList(bubble);
    }
}

// Takes a single bubble off the board and starts its removal. The reference is held because
// leaving the board may release the last other one. Bubbles that hung from it stay put until
// drop() runs.
void qam_ShiftLogic::removeBubble(qam_GameBubble* bubble) {
    if (!bubble) return;
    const engine::RefPtr<qam_GameBubble> keep(bubble);
    state_->takeOffBoard(bubble);
    bubble->removeBubble();
}

// --- falls

qam_ShiftLogic::Group qam_ShiftLogic::checkFallBubble() const {
    const CellGrid<qam_GameBubble>& bubbles = state_->grid.bubbles();
    // A bubble that waits for removal or is being removed holds nothing up. If it sits in row 0 it
    // is no starting point either, so what hung from it alone is already in this drop list.
    const auto holding = [&bubbles](const RowCol& cell) {
        const qam_GameBubble* b = bubbles.at(cell);
        return b && !b->getIsWaitRemove() && !b->getIsRemoving();
    };
    CellFlags held{};
    std::deque<RowCol> frontier;
    // Row 0 is the anchor: the flood starts from its bubbles and spreads through occupied
    // neighbours. What it does not reach is cut off.
    for (int col = 0; col < columnsInRow(0); ++col) {
        if (!holding(RowCol(0, col))) continue;
        held[CellGrid<qam_GameBubble>::slot(0, col)] = true;
        frontier.emplace_back(0, col);
    }
    while (!frontier.empty()) {
        const RowCol cell = frontier.front();
        frontier.pop_front();
        forEachNeighbour(cell, [&](const RowCol& around) {
            const int slot = CellGrid<qam_GameBubble>::slot(around.row, around.col);
            if (held[slot] || !holding(around)) return;
            held[slot] = true;
            frontier.push_back(around);
        });
    }
    // Bubbles already popping are leaving anyway: they are neither held nor dropped.
    Group dropList;
    // Goes row by row from the top, so the list is in reading order. Empty rows are skipped and
    // rows below the last occupied one are not looked at.
    for (int row = 0; row <= bubbles.lastOccupiedRow(); ++row) {
        if (bubbles.countInRow(row) == 0) continue;
        for (int col = 0; col < columnsInRow(row); ++col) {
            if (holding(RowCol(row, col)) && !held[CellGrid<qam_GameBubble>::slot(row, col)])
                dropList.emplace_back(row, col);
        }
    }
    return dropList;
}

// Works through a list that can go stale: a lightning bubble clears a whole row and calls this
// function again with a fresh list. Cells already emptied that way are skipped when the outer loop
// reaches them.
void qam_ShiftLogic::BubbleFall(const Group& dropList) {
    CellGrid<qam_GameBubble>& bubbles = state_->grid.bubbles();
    // Nothing reads the bubble list while a drop list is worked through: the fallen leave it
    // together, in one pass.
    std::vector<const qam_GameBubble*> fallen;
    fallen.reserve(dropList.size());
    for (const RowCol& cell : dropList) {
        qam_GameBubble* bubble = bubbles.at(cell);
        if (!bubble) continue;
        const engine::RefPtr<qam_GameBubble> keep(bubble);
        // True here means the bubble is lightning and its row has been swept, so the set of
        // cut-off bubbles has to be worked out anew. Each such step takes at least this one bubble
        // off the grid, which is why the recursion ends.
        if (LightningBallcheck(bubble)) {
            // A lightning bubble without a body spares itself; it must still leave, or the
            // recomputed drop list would hold it again without end.
            if (bubbles.at(cell) == bubble) removeBubble(bubble);
            BubbleFall(checkFallBubble());
            continue;
        }
        if (popsInPlace(bubble->getKindCode())) {
            removeBubble(bubble);
            continue;
        }
        bubble->fallBubble();
        fallen.push_back(bubble);
        // The cell is emptied at once, although the list entry waits until the end. A nested
        // checkFallBubble() would otherwise find the falling bubble again.
        bubbles.set(cell.row, cell.col, nullptr);
    }
    state_->eraseFromList(std::move(fallen));
}

void qam_ShiftLogic::drop() {
    BubbleFall(checkFallBubble());
}

void qam_ShiftLogic::dropCutOffBubbles() {
    drop();
}

// --- special bubbles

bool qam_ShiftLogic::flyingAndOther(const Contact& contact, qam_GameBubble*& flying, qam_GameBubble*& other) {
    qam_GameBubble* a = getBubbleByFixture(contact.fixtureA);
    qam_GameBubble* b = getBubbleByFixture(contact.fixtureB);
    // A null side means the fixture is not tied to a bubble. The output pointers are set just when
    // the result is true, so callers must not read them after false.
    if (!a || !b || a == b) return false;
    // If both sides are flying, fixtureA's bubble is taken as the flying one and the other as its
    // target.
    if (isFlying(a)) {
        flying = a;
        other = b;
        return true;
    }
    if (isFlying(b)) {
        flying = b;
        other = a;
        return true;
    }
    return false;
}

bool qam_ShiftLogic::shotAndKind(const Contact& contact, int kindCode, qam_GameBubble*& shot,
                                 qam_GameBubble*& target) const {
    qam_GameBubble* a = getBubbleByFixture(contact.fixtureA);
    qam_GameBubble* b = getBubbleByFixture(contact.fixtureB);
    if (!a || !b || a == b) return false;
    // Both orders are tried because a contact may list the shot on either side. As in
    // flyingAndOther(), the outputs are left untouched on false.
    if (isFlying(a) && b->getKindCode() == kindCode) {
        shot = a;
        target = b;
        return true;
    }
    if (isFlying(b) && a->getKindCode() == kindCode) {
        shot = b;
        target = a;
        return true;
    }
    return false;
}

void qam_ShiftLogic::KongqiBalldispose() {
    takeFirstContact(contacts().kongqiList, [this](const Contact& contact) {
        qam_GameBubble* shot = nullptr;
        qam_GameBubble* air = nullptr;
        if (!shotAndKind(contact, kAirKind, shot, air)) return false;
        // The air bubble pops and the shot is not touched, so it flies on and can still land in
        // the same update.
        removeBubble(air);
        return true;
    });
}

// Clears the row a lightning bubble sits in, itself included if it has a body. The return value
// says that the bubble is lightning, not that something was removed, and for null or another kind
// it is false. Callers run drop() afterwards.
bool qam_ShiftLogic::LightningBallcheck(qam_GameBubble* bubble) {
    if (!bubble || bubble->getKindCode() != kLightningKind) return false;
    const engine::RefPtr<qam_GameBubble> keep(bubble);
    // Read once before the sweep, since the sweep can take this very bubble off the board.
    const int row = bubble->getRowIndex();
    const CellGrid<qam_GameBubble>& bubbles = state_->grid.bubbles();
    for (int col = 0; col < columnsInRow(row); ++col) {
        // Bubbles without a body are spared, including the lightning bubble itself. BubbleFall()
        // has to deal with that case separately.
        qam_GameBubble* other = bubbles.at(row, col);
        if (other && other->GetBody()) removeBubble(other);
    }
    return true;
}

void qam_ShiftLogic::ShanDianBalldispose() {
    takeFirstContact(contacts().shandianList, [this](const Contact& contact) {
        qam_GameBubble* shot = nullptr;
        qam_GameBubble* lightning = nullptr;
        if (!shotAndKind(contact, kLightningKind, shot, lightning)) return false;
        // The shot is used again after the row has been cleared, so it is held until its own
        // removal. It goes too: a shot that hits lightning does not land.
        const engine::RefPtr<qam_GameBubble> keepShot(shot);
        LightningBallcheck(lightning);
        removeBubble(shot);
        drop();
        return true;
    });
}

void qam_ShiftLogic::RoundBallcheck(qam_GameBubble* bubble) {
    // Just plain bubbles break rocks; for other kinds neither rocks nor clouds around them are
    // touched.
    if (!bubble || bubble->getKindCode() != kPlainKind) return;
    const engine::RefPtr<qam_GameBubble> keep(bubble);
    state_->forEachBubbleAround(cellOf(bubble), [this](qam_GameBubble* rock) {
        if (rock->getKindCode() != kRockKind) return;
        removeBubble(rock);
        // A rock may have been holding others up, so the fall check follows each rock. The bubble
        // itself can drop in the process, and the reference above keeps it valid for the cloud
        // check.
        drop();
    });
    YunDuocheckRound(bubble);
}

void qam_ShiftLogic::YunDuocheckRound(qam_GameBubble* bubble) {
    if (!bubble) return;
    state_->forEachBubbleAround(cellOf(bubble), [](qam_GameBubble* neighbour) {
        // The flag filters out ordinary neighbours, so calling this around a bubble without clouds
        // changes nothing.
        if (neighbour->getIsFunction()) neighbour->removeYunduo();
    });
}

// Returns true when a black hole took a shot, which makes update() skip the landing. The shot
// vanishes without being fixed into a cell.
bool qam_ShiftLogic::HeiDongBalldispose() {
    return takeFirstContact(contacts().heidongList, [this](const Contact& contact) {
        qam_GameBubble* shot = nullptr;
        qam_GameBubble* hole = nullptr;
        if (!shotAndKind(contact, kBlackHoleKind, shot, hole)) return false;
        const engine::RefPtr<qam_GameBubble> keep(hole);
        shot->removeBubble2();
        // False from reduceLife() means the hole is used up. It then leaves the board, and what it
        // held up falls; otherwise it stays for the next shot.
        if (!hole->reduceLife()) {
            removeBubble(hole);
            drop();
        }
        if (reactions_) reactions_->DropInBlackHolemusicBubble();
        return true;
    });
}

void qam_ShiftLogic::GemBalldispose() {
    takeFirstContact(contacts().gemList, [this](const Contact& contact) {
        qam_GameBubble* shot = nullptr;
        qam_GameBubble* gem = nullptr;
        if (!shotAndKind(contact, kGemKind, shot, gem)) return false;
        const engine::RefPtr<qam_GameBubble> keepShot(shot);
        const engine::RefPtr<qam_GameBubble> keepGem(gem);
        const int colour = colourOf(shot->getType());
        // A matching colour bursts the gem together with its neighbours, other gems included. For
        // example, a shot of colour "2" bursts a gem whose levelC is 2, while colour "4" recolours
        // it and lands.
        if (colour == gem->getType().levelC) {
            removeAround(cellOf(gem), false);
            removeBubble(shot);
            removeBubble(gem);
        } else {
            gem->changeBaoshiColor(colour);
            const BUBBLE_DATA type = shot->getType();
            qam_GameBubble* fixed = fixationNewBubble(type, state_->landingCell);
            shot->removeBubble2();
            // Calls execClearBubble() directly. Going through afterFixing() would also run
            // checkGroundGem() and test the gem that was just recoloured a second time.
            if (fixed) execClearBubble(fixed);
        }
        drop();
        return true;
    });
}

// Handles a bubble that landed beside a gem rather than hitting it. The search takes two steps
// outwards because the piece touched need not be the one with levelI 0, which is the piece whose
// colour decides.
void qam_ShiftLogic::checkGroundGem(qam_GameBubble* bubble) {
    if (!bubble) return;
    // A gem next to the bubble, then the centre of that gem's outline next to the gem.
    qam_GameBubble* part = nullptr;
    state_->forEachBubbleAround(cellOf(bubble), [&part](qam_GameBubble* other) {
        if (other->getKindCode() == kGemKind) part = other;
        return part != nullptr;
    });
    if (!part) return;
    qam_GameBubble* centre = nullptr;
    state_->forEachBubbleAround(cellOf(part), [&centre](qam_GameBubble* other) {
        if (other->getKindCode() == kGemKind && other->getType().levelI == 0) centre = other;
        return centre != nullptr;
    });
    if (centre) GemBalldispose(centre, bubble);
}

// The same colour rule for a bubble that already sits in the grid, so nothing has to be fixed in
// place. Both are held because removing the neighbours can take either of them off the board
// first.
void qam_ShiftLogic::GemBalldispose(qam_GameBubble* gem, qam_GameBubble* bubble) {
    if (!gem || !bubble) return;
    const engine::RefPtr<qam_GameBubble> keepGem(gem);
    const engine::RefPtr<qam_GameBubble> keepBubble(bubble);
    const int colour = colourOf(bubble->getType());
    if (colour == gem->getType().levelC) {
        removeAround(cellOf(gem), false);
        removeBubble(bubble);
        removeBubble(gem);
    } else {
        gem->changeBaoshiColor(colour);
        execClearBubble(bubble);
    }
    drop();
}

// Leaves the centre cell itself alone and makes nothing fall, so callers remove the centre where
// needed and then call drop().
void qam_ShiftLogic::removeAround(const RowCol& cell, bool spareGems) {
    state_->forEachBubbleAround(cell, [this, spareGems](qam_GameBubble* other) {
        if (!(spareGems && other->getKindCode() == kGemKind)) removeBubble(other);
    });
}

// --- special shots

void qam_ShiftLogic::HuoQiuBalldispose() {
    ContactList& queue = contacts().huoqiuList;
    // Must be read before the queue is worked through, as it is empty afterwards.
    const bool any = !queue.empty();
    // A fireball burns through every bubble it touched; a gem puts it out.
    takeFirstContact(queue, [this](const Contact& contact) {
        qam_GameBubble* fireball = nullptr;
        qam_GameBubble* touched = nullptr;
        // Here false means "go on to the next contact", so a fireball that touched three bubbles
        // burns all three. Returning true at a gem stops the burning and leaves the remaining
        // contacts unused.
        if (!flyingAndOther(contact, fireball, touched)) return false;
        if (touched->getKindCode() == kGemKind) {
            const engine::RefPtr<qam_GameBubble> keep(fireball);
            // The fireball leaves the bubble list before its own removal starts, while the
            // reference above keeps it alive between the two calls.
            state_->eraseFromList(fireball);
            fireball->removeHuoQiu();
            return true;
        }
        removeBubble(touched);
        drop();
        return false;
    });
    if (any) drop();
}

void qam_ShiftLogic::ZhaDanBalldispose() {
    takeFirstContact(contacts().zhadanList, [this](const Contact& contact) {
        qam_GameBubble* bomb = nullptr;
        qam_GameBubble* touched = nullptr;
        if (!flyingAndOther(contact, bomb, touched)) return false;
        const engine::RefPtr<qam_GameBubble> keep(bomb);
        // The blast is centred on the landing cell, not on the bubble that was touched, and gems
        // survive it. A blast beside a gem therefore never removes that gem directly.
        removeAround(state_->landingCell, true);
        bomb->removeZhaDan();
        drop();
        return true;
    });
}

void qam_ShiftLogic::CaiQiuBalldispose() {
    takeFirstContact(contacts().caiqiuList, [this](const Contact& contact) {
        qam_GameBubble* rainbow = nullptr;
        qam_GameBubble* target = nullptr;
        if (!flyingAndOther(contact, rainbow, target)) return false;
        const engine::RefPtr<qam_GameBubble> keep(rainbow);
        // Has to be a copy: the target matches its own key, so the sweep below may remove it while
        // the key is still being compared.
        const std::string key = target->getType().key;
        const int lowest = reactions_ ? reactions_->getLowestRow() : 0;
        const CellGrid<qam_GameBubble>& bubbles = state_->grid.bubbles();
        // Starts ten rows above the lowest row, but not above row 0: lowest 12 gives row 2, lowest
        // 6 gives max(0, -4) = 0. Without reactions lowest is 0 and the whole board is swept.
        for (int row = std::max(0, lowest - kRainbowReach); row < kBoardRows; ++row) {
            for (int col = 0; col < columnsInRow(row); ++col) {
                qam_GameBubble* other = bubbles.at(row, col);
                if (other && other->getKindCode() != kGemKind && other->getType().key == key)
                    removeBubble(other);
            }
        }
        rainbow->removeCaiQiu();
        drop();
        return true;
    });
}

// --- catch zone and sounds

void qam_ShiftLogic::GatherBalldispose() {
    // Every bubble a bucket caught this step.
    takeFirstContact(contacts().gatherList, [this](const Contact& contact) {
        // Here the order of the fixtures is fixed: the bucket is fixtureA and the bubble fixtureB.
        // A contact that does not fit is skipped.
        qam_GameBubble* bubble = getBubbleByFixture(contact.fixtureB);
        if (!bubble || !contact.fixtureA) return false;
        engine::Node* bucket = engine::userData<engine::Node>(contact.fixtureA->GetBody());
        const int bucketTag = bucket ? bucket->getTag() : engine::kInvalidTag;
        const engine::RefPtr<qam_GameBubble> keep(bubble);
        state_->eraseFromList(bubble);
        bubble->removeBubble2();
        if (reactions_) reactions_->playTubeBall(bucketTag);
        return false;
    });
}

void qam_ShiftLogic::RestingBalldispose(float dt) {
    // Walking the world each step is worth it just while something falls. The watch is also asked,
    // so bubbles it still follows get their verdict after the flag has gone down.
    if (!state_->somethingFalling && !fallWatch_.watching()) return;
    // Filled in step with fallers, so verdicts[i] belongs to fallen[i]; a filter added to one must
    // be added to the other. Collecting first also keeps removals out of the walk over the world's
    // bodies, and the references keep the bubbles alive.
    std::vector<engine::RefPtr<qam_GameBubble>> fallen;
    std::vector<FallWatch::Faller> fallers;
    state_->forEachBubbleInWorld([&](qam_GameBubble& bubble, const b2Body& body) {
        if (body.GetType() != b2_dynamicBody || !bubble.getIsfall()) return;
        fallen.emplace_back(&bubble);
        const b2Vec2 at = body.GetPosition();
        fallers.push_back({&bubble, engine::Vec2(at.x, at.y) * LevelWorld::kPointsPerMetre});
    });
    const std::vector<FallWatch::Verdict> verdicts = fallWatch_.update(fallers, dt);
    for (std::size_t i = 0; i < fallen.size(); ++i) {
        if (verdicts[i] == FallWatch::Verdict::Falling) continue;
        qam_GameBubble* bubble = fallen[i].get();
        // The position is read before the bubble is removed. A resting bubble scores in the
        // nearest bucket; the remaining verdict gets the invalid tag and is removed without a
        // score.
        const int bucketTag = verdicts[i] == FallWatch::Verdict::Resting
                                  ? nearestBucketTag(bubble->GetBody()->GetPosition().x)
                                  : engine::kInvalidTag;
        state_->eraseFromList(bubble);
        bubble->removeBubble2();
        if (bucketTag != engine::kInvalidTag && reactions_) reactions_->playTubeBall(bucketTag);
    }
}

// Compares horizontal distance alone, in metres. With buckets at x 2 and 6, a bubble at 3 is 1 and
// 3 away and gets the first. On a tie the bucket met first in the body list stays, and without
// buckets the invalid tag comes back.
int qam_ShiftLogic::nearestBucketTag(float x) const {
    int tag = engine::kInvalidTag;
    float best = 0;
    for (b2Body* body = state_->getWorld()->GetBodyList(); body; body = body->GetNext()) {
        const engine::Node* node = engine::userData<engine::Node>(body);
        if (!node || node->getTag() < kBucketFirstTag || node->getTag() > kBucketLastTag) continue;
        const float distance = std::abs(body->GetPosition().x - x);
        if (tag == engine::kInvalidTag || distance < best) {
            tag = node->getTag();
            best = distance;
        }
    }
    return tag;
}

void qam_ShiftLogic::MaoQiuBalldispose() {
    // Only the first hit of a step scores.
    ContactList& queue = contacts().maoqiuList;
    if (queue.empty()) return;
    // Copied before the queue is cleared, since front() returns a reference into it. Clearing
    // ahead of the checks means that a contact which fails them is not looked at again in the next
    // step.
    const Contact contact = queue.front();
    queue.clear();
    if (!contact.fixtureA || !contact.fixtureB) return;
    engine::Node* nodeA = engine::userData<engine::Node>(contact.fixtureA->GetBody());
    engine::Node* nodeB = engine::userData<engine::Node>(contact.fixtureB->GetBody());
    if (!nodeA || !nodeB || !reactions_) return;
    if (nodeA->getTag() == kBubbleDisplayTag && nodeB->getTag() == kFurballTag) {
        if (qam_GameBubble* bubble = getBubbleByFixture(contact.fixtureA))
            reactions_->scoreFurballHit(nodeB, bubble);
    } else if (nodeB->getTag() == kBubbleDisplayTag && nodeA->getTag() == kFurballTag) {
        if (qam_GameBubble* bubble = getBubbleByFixture(contact.fixtureB))
            reactions_->scoreFurballHit(nodeA, bubble);
    }
}

void qam_ShiftLogic::Musicdispose() {
    qam_ContactListener& listener = contacts();
    // However many contacts a step brought, each sound is requested once. Both queues are emptied
    // even without reactions, or they would keep growing.
    if (!listener.bucketList.empty() && reactions_) reactions_->musicCollodeBucket();
    if (!listener.wallList.empty() && reactions_) reactions_->BubbleHitWallmusic();
    listener.bucketList.clear();
    listener.wallList.clear();
}

// --- end of the level

bool qam_ShiftLogic::worldBusy(bool countPopTag) const {
    bool busy = false;
    state_->forEachBubbleInWorld([&busy](const qam_GameBubble& bubble, const b2Body&) {
        busy = busy || bubble.getIsMoving() || bubble.getIsRemoving();
    });
    // A popping bubble's display can still be in the container when no body reports it as busy, so
    // the container's children are searched by tag if the caller wants to wait for those too.
    if (busy || !countPopTag) return busy;
    for (const engine::Node* node : state_->container->getChildren()) {
        if (node->getTag() == qam_GameBubble::kPoppingTag) return true;
    }
    return false;
}

// Runs once per level: later calls return at the flag. While a shot is still moving it is removed
// and the call repeats after half a second, with levelCompleted still false, so update() keeps
// handling contacts meanwhile.
void qam_ShiftLogic::completiong() {
    if (completionStarted_) return;
    std::vector<engine::RefPtr<qam_GameBubble>> flying;
    state_->forEachBubbleInWorld([&flying](qam_GameBubble& bubble, const b2Body&) {
        if (bubble.getIsMoving()) flying.emplace_back(&bubble);
    });
    if (!flying.empty()) {
        for (const auto& bubble : flying) removeBubble(bubble.get());
        scheduleOnce([this](float) { completiong(); }, kCompletionRetry, kRetryKey);
        return;
    }
    if (reactions_) reactions_->musicComplete();
    // Set before the board is taken apart, so that update() no longer handles shots from here on.
    state_->levelCompleted = true;
    completionStarted_ = true;

    // With row 0 gone the flood in checkFallBubble() has no starting point, so the drop() below
    // brings down the rest of the board. The row is collected before any removal changes it.
    std::vector<engine::RefPtr<qam_GameBubble>> top;
    for (int col = 0; col < columnsInRow(0); ++col) {
        if (qam_GameBubble* bubble = state_->grid.bubbles().at(0, col)) top.emplace_back(bubble);
    }
    for (const auto& bubble : top) removeBubble(bubble.get());

    showEffect("qam_shandianEnd", "qam_shandianEnd_Add", state_->boardNode, kCompletionZOrder,
               engine::kInvalidTag, state_->grid.getPosByRowAndCol(0, 5));
    clerReadyBubble();
    if (reactions_) reactions_->musicFireEndBubbleSpark();
    drop();
    scheduleOnce([this](float) { Bubblethrow(); }, kThrowDelay, kThrowStartKey);
}

// Either bubble may be missing. Both are held by references, so they stay valid until the launcher
// has been told to forget them.
void qam_ShiftLogic::clerReadyBubble() {
    const engine::RefPtr<qam_GameBubble> current(launcher_->getCurrentBubble());
    const engine::RefPtr<qam_GameBubble> next(launcher_->getNextBubble());
    if (current) current->removeBubble();
    if (next) next->removeBubble();
    // Forgotten here, where they go, also when the completion had to wait for a flying shot: the
    // launcher queue has nothing left to move, refill or shoot.
    launcher_->forgetCurrentBubble();
}

// The flag keeps a second call from starting another glow and timer. It is cleared again in
// throwTick() when the throws have ended.
void qam_ShiftLogic::Bubblethrow() {
    if (throwing_) return;
    throwing_ = true;
    showEffect("qam_glowEnd", "qam_glowEnd_run", this, 0, kGlowTag, launcher_->getReadyPos(kLauncherSlot));
    schedule([this](float) { throwTick(); }, kThrowKey, kThrowInterval);
}

// Each tick throws one leftover bubble. When none are left, further ticks wait for the world to
// come to rest, and the last one stops the timer and reports the end.
void qam_ShiftLogic::throwTick() {
    if (reactions_ && reactions_->getLaveBubbleNum() > 0) {
        // Counted down before the bubble is created, so a failed creation still uses one up and
        // the throws come to an end.
        reactions_->reduceBubble(1);
        qam_GameBubble* bubble = qam_GameBubble::createReadyBubble(state_->bubbleBoard);
        if (!bubble) return;
        // Row and column -1 mark the bubble as flying, and the joint is removed below so that it
        // can leave the launcher.
        bubble->initBody(state_->getWorld(), state_->launcherAnchor, RowCol(-1, -1), true, kLauncherSlot);
        if (bubble->getDisplay()) bubble->getDisplay()->setPosition(launcher_->getReadyPos(kLauncherSlot));
        state_->boardNode->addChild(bubble, BoardState::kBoardBubbleZOrder);
        bubble->removeJoint();
        bubble->fallBubble2();
        bubble->setIsMoving(true);
        bubble->setIsReadyShow(true);
        if (b2Body* body = bubble->GetBody()) {
            const b2Vec2 centre = body->GetWorldCenter();
            // The two sideways impulses add up to a random push between -30 and 30, with small
            // values the most likely. Draws of 0.5 and 0.75 give -15 + 22.5 = 7.5 to the right.
            // Applying them at the centre of mass adds no spin.
            body->ApplyLinearImpulse(b2Vec2(-30.f * static_cast<float>(drand48()), 0), centre, true);
            body->ApplyLinearImpulse(b2Vec2(30.f * static_cast<float>(drand48()), 0), centre, true);
            body->ApplyLinearImpulse(b2Vec2(0, 80.f), centre, true);
        }
        reactions_->musicShotLaveBubble();
        return;
    }
    removeChildByTag(kGlowTag);
    state_->forEachBubbleInWorld([](qam_GameBubble& bubble, const b2Body&) {
        if (bubble.getDisplay()) bubble.getDisplay()->setVisible(true);
    });
    // Popping displays are not counted here, just bubbles that move or are being removed. While
    // there are some, the timer keeps running and asks again.
    if (worldBusy(false)) return;
    unschedule(kThrowKey);
    throwing_ = false;
    if (reactions_) reactions_->gameOver();
}

// Polls twice a second until the board is quiet. Calling it again during a watch does nothing, so
// the end is reported once per watch.
void qam_ShiftLogic::checkGameOver() {
    if (watching_) return;
    watching_ = true;
    schedule([this](float) { watchTick(); }, kWatchKey, kWatchInterval);
}

void qam_ShiftLogic::watchTick() {
    // Unlike throwTick(), this also waits for popping displays, so the level does not end in the
    // middle of a pop.
    if (worldBusy(true)) return;
    unschedule(kWatchKey);
    watching_ = false;
    if (reactions_) reactions_->gameOver();
}

void qam_ShiftLogic::showEffect(const char* armature, const char* movement, engine::Node* parent, int zOrder,
                                int tag, const engine::Vec2& at) {
    engine::Armature* effect = engine::Armature::create(armature);
    if (!effect || !parent) return;
    effect->setPosition(at);
    parent->addChild(effect, zOrder, tag);
    // Set before play(), so an event raised as the movement starts is not missed. The callback
    // ignores the event type: the first one of either sort removes the effect.
    effect->getAnimation()->setMovementEventCallback(
        [](engine::Armature* self, engine::MovementEventType, const std::string&) {
            // The armature must outlive the animation that is calling us.
            self->retain();
            self->autorelease();
            self->removeFromParent();
        });
    effect->getAnimation()->play(movement);
}
