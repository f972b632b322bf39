#include "board/qam_ShiftLogic.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <deque>

#include "board/BoardTags.h"
#include "board/BubbleKinds.h"
#include "board/LevelWorld.h"
#include "board/MatchReactions.h"
#include "board/qam_ContactListener.h"
#include "board/qam_GameBubble.h"
#include "board/qam_atlasMapLayer.h"
#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/physics/Box2DCompat.h"

namespace {

constexpr int kFixedSlot = 2;
constexpr int kLauncherSlot = 1;
constexpr const char* kThrowKey = "qam_ShiftLogic.throw";
constexpr const char* kThrowStartKey = "qam_ShiftLogic.throwStart";
constexpr const char* kRetryKey = "qam_ShiftLogic.completion";
constexpr const char* kWatchKey = "qam_ShiftLogic.watch";

using CellFlags = std::array<bool, kBoardRows * kBoardColumns>;

bool isFlying(const qam_GameBubble* bubble) {
    return bubble->getRowIndex() == -1 && bubble->getColumnIndex() == -1;
}

// Cut off from row 0, these pop where they hang instead of falling.
bool popsInPlace(int kindCode) {
    return kindCode == kAirKind || kindCode == kRockKind || kindCode == kBlackHoleKind ||
           kindCode == kCatKind || kindCode == kGemKind;
}

int colourOf(const BUBBLE_DATA& type) {
    return std::atoi(type.color.c_str());
}

}  // namespace

qam_ShiftLogic* qam_ShiftLogic::create(qam_atlasMapLayer* board) {
    auto* logic = new qam_ShiftLogic();
    if (!logic->Init(board)) {
        delete logic;
        return nullptr;
    }
    logic->autorelease();
    return logic;
}

bool qam_ShiftLogic::Init(qam_atlasMapLayer* board) {
    if (!board || !engine::Node::init()) return false;
    board_ = board;
    world_ = board->getWorld();
    listener_ = board->getContactListener();
    combo_ = 0;
    return world_ && listener_;
}

qam_GameBubble* qam_ShiftLogic::getBubbleByFixture(b2Fixture* fixture) {
    if (!fixture) return nullptr;
    engine::Node* node = engine::userData<engine::Node>(fixture->GetBody());
    if (!node || node->getTag() != kBubbleDisplayTag) return nullptr;
    return dynamic_cast<qam_GameBubble*>(node->getParent());
}

// --- the frame

void qam_ShiftLogic::update(float dt) {
    if (!board_->getLevelCompleted()) {
        KongqiBalldispose();
        GemBalldispose();
        ShanDianBalldispose();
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
    ContactList& queue = listener_->contactList;
    while (!queue.empty()) {
        const Contact contact = queue.front();
        queue.pop_front();
        if (landOnBubble(contact) || landOnCeiling(contact)) break;
    }
    queue.clear();
}

bool qam_ShiftLogic::landOnBubble(const Contact& contact) {
    qam_GameBubble* a = getBubbleByFixture(contact.fixtureA);
    qam_GameBubble* b = getBubbleByFixture(contact.fixtureB);
    if (!a || !b || a->getIsRemove() || b->getIsRemove()) return false;
    qam_GameBubble* shot = nullptr;
    if (a->getRowIndex() == -1 && b->getRowIndex() != -1) shot = a;
    if (b->getRowIndex() == -1 && a->getRowIndex() != -1) shot = b;
    if (!shot || shot->getIsWaitRemove()) return false;

    const engine::RefPtr<qam_GameBubble> keep(shot);
    const BUBBLE_DATA type = shot->getType();
    const RowCol cell = board_->getLandingCell();
    shot->removeBubble2();
    noteBottomPiece(cell);
    if (qam_GameBubble* fixed = fixationNewBubble(type, cell)) afterFixing(fixed);
    drop();
    return true;
}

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
    const bool bomb = !rainbow && shot->getIsZhaDan();
    const RowCol cell = board_->getLandingCell();
    shot->removeBubble2();
    noteBottomPiece(cell);

    engine::RefPtr<qam_GameBubble> burst;
    if (rainbow || bomb) {
        // A special shot bursts at the ceiling; its stand-in never joins the grid.
        burst = qam_GameBubble::create(type, board_);
        if (burst) {
            burst->initBody(world_, board_->getAnchorBody(), cell, true, kFixedSlot);
            board_->getBubbleContainer()->addChild(burst.get(), kFixedZOrder);
            if (burst->getDisplay()) {
                const BoardGrid& grid = board_->getBoardGrid();
                burst->getDisplay()->setPosition(grid.getPosByRowAndCol(cell.row, cell.col) -
                                                 engine::Vec2(0, grid.getScrollOffset()));
            }
        }
    } else if (qam_GameBubble* fixed = fixationNewBubble(type, cell)) {
        afterFixing(fixed);
    }
    drop();
    if (burst && rainbow) burst->removeCaiQiu();
    if (burst && bomb) burst->removeZhaDan();
    return true;
}

void qam_ShiftLogic::afterFixing(qam_GameBubble* bubble) {
    const engine::RefPtr<qam_GameBubble> keep(bubble);
    YunDuocheckRound(bubble);
    execClearBubble(bubble);
    checkGroundGem(bubble);
}

void qam_ShiftLogic::noteBottomPiece(const RowCol& cell) {
    if (board_->getBoardGrid().bottomPieces().at(cell) && reactions_) reactions_->popStarNumber();
}

qam_GameBubble* qam_ShiftLogic::fixationNewBubble(const BUBBLE_DATA& type, const RowCol& cell) {
    BoardGrid& grid = board_->getGrid();
    if (!IsValidPos(cell.row, cell.col)) {
        engine::log("bubble kind '%s': landing cell row %d column %d is off the board; not fixed",
                    type.key.c_str(), cell.row, cell.col);
        return nullptr;
    }
    if (!grid.bubbles().isEmpty(cell.row, cell.col)) {
        engine::log("bubble kind '%s': landing cell row %d column %d is taken; not fixed", type.key.c_str(),
                    cell.row, cell.col);
        return nullptr;
    }
    qam_GameBubble* bubble = qam_GameBubble::create(type, board_);
    if (!bubble) return nullptr;
    bubble->initBody(world_, board_->getAnchorBody(), cell, true, kFixedSlot);
    board_->getBubbleContainer()->addChild(bubble, kFixedZOrder);
    grid.bubbles().set(cell.row, cell.col, bubble);
    bubble->setRowColIndex(cell.row, cell.col);
    board_->getBubbleList().emplace_back(bubble);
    if (bubble->getDisplay()) {
        bubble->getDisplay()->setPosition(grid.getPosByRowAndCol(cell.row, cell.col) -
                                          engine::Vec2(0, grid.getScrollOffset()));
    }
    if (b2Body* body = bubble->GetBody()) body->SetLinearVelocity(b2Vec2(0, kLandingBounce));

    RowCol around[6];
    const int n = neighboursOf(cell.row, cell.col, around);
    for (int i = 0; i < n; ++i) {
        if (qam_GameBubble* neighbour = grid.bubbles().at(around[i])) LightningBallcheck(neighbour);
    }
    return bubble;
}

// --- groups

qam_ShiftLogic::Group qam_ShiftLogic::findSameBubble(const qam_GameBubble* start) const {
    Group group;
    if (!start) return group;
    const CellGrid<qam_GameBubble>& bubbles = board_->getBoardGrid().bubbles();
    CellFlags seen{};
    const RowCol first(start->getRowIndex(), start->getColumnIndex());
    if (!IsValidPos(first.row, first.col)) return group;
    group.push_back(first);
    seen[CellGrid<qam_GameBubble>::slot(first.row, first.col)] = true;
    const std::string& key = start->getType().key;
    for (std::size_t i = 0; i < group.size(); ++i) {
        RowCol around[6];
        const int n = neighboursOf(group[i].row, group[i].col, around);
        for (int k = 0; k < n; ++k) {
            const int slot = CellGrid<qam_GameBubble>::slot(around[k].row, around[k].col);
            const qam_GameBubble* other = bubbles.at(around[k]);
            if (seen[slot] || !other || other->getType().key != key) continue;
            seen[slot] = true;
            group.push_back(around[k]);
        }
    }
    return group;
}

qam_ShiftLogic::Group qam_ShiftLogic::findClearBubble(const qam_GameBubble* start) const {
    Group group = findSameBubble(start);
    if (group.size() < 3) group.clear();
    return group;
}

void qam_ShiftLogic::execClearBubble(qam_GameBubble* shot) {
    const Group group = findClearBubble(shot);
    if (group.size() < 3) {
        if (shot) {
            const RowCol cell(shot->getRowIndex(), shot->getColumnIndex());
            const BoardGrid& grid = board_->getBoardGrid();
            showEffect("qam_lightball", "qam_lightball", board_->getBubbleContainer(), kEffectZOrder,
                       engine::kInvalidTag,
                       grid.getPosByRowAndCol(cell.row, cell.col) - engine::Vec2(0, grid.getScrollOffset()));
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
    if (reactions_) reactions_->gameComb(combo_);
    clearBubble(group);
}

void qam_ShiftLogic::clearBubble(const Group& group) {
    CellGrid<qam_GameBubble>& bubbles = board_->getGrid().bubbles();
    int index = 1;
    for (const RowCol& cell : group) {
        qam_GameBubble* bubble = bubbles.at(cell);
        if (!bubble) continue;
        const engine::RefPtr<qam_GameBubble> keep(bubble);
        bubble->setIRemoveIndex(index++);
        bubble->removeBubble();
        bubbles.set(cell.row, cell.col, nullptr);
        eraseFromList(bubble);
    }
}

void qam_ShiftLogic::removeBubble(qam_GameBubble* bubble) {
    if (!bubble) return;
    const engine::RefPtr<qam_GameBubble> keep(bubble);
    clearCell(bubble);
    eraseFromList(bubble);
    bubble->removeBubble();
}

void qam_ShiftLogic::clearCell(const qam_GameBubble* bubble) {
    CellGrid<qam_GameBubble>& bubbles = board_->getGrid().bubbles();
    const int row = bubble->getRowIndex();
    const int col = bubble->getColumnIndex();
    // Only the bubble's own cell: a stale row index never empties someone else's.
    if (bubbles.at(row, col) == bubble) bubbles.set(row, col, nullptr);
}

void qam_ShiftLogic::eraseFromList(const qam_GameBubble* bubble) {
    auto& list = board_->getBubbleList();
    list.erase(
        std::remove_if(list.begin(), list.end(),
                       [bubble](const engine::RefPtr<qam_GameBubble>& b) { return b.get() == bubble; }),
        list.end());
}

// --- falls

qam_ShiftLogic::Group qam_ShiftLogic::checkFallBubble() const {
    const CellGrid<qam_GameBubble>& bubbles = board_->getBoardGrid().bubbles();
    const auto holding = [&bubbles](int row, int col) {
        const qam_GameBubble* b = bubbles.at(row, col);
        return b && !b->getIsWaitRemove() && !b->getIsRemoving();
    };
    CellFlags held{};
    std::deque<RowCol> frontier;
    for (int col = 0; col < columnsInRow(0); ++col) {
        if (!holding(0, col)) continue;
        held[CellGrid<qam_GameBubble>::slot(0, col)] = true;
        frontier.emplace_back(0, col);
    }
    while (!frontier.empty()) {
        const RowCol cell = frontier.front();
        frontier.pop_front();
        RowCol around[6];
        const int n = neighboursOf(cell.row, cell.col, around);
        for (int k = 0; k < n; ++k) {
            const int slot = CellGrid<qam_GameBubble>::slot(around[k].row, around[k].col);
            if (held[slot] || !holding(around[k].row, around[k].col)) continue;
            held[slot] = true;
            frontier.push_back(around[k]);
        }
    }
    // Bubbles already popping are leaving anyway: they are neither held nor dropped.
    Group dropList;
    for (int row = 0; row < kBoardRows; ++row) {
        for (int col = 0; col < columnsInRow(row); ++col) {
            if (holding(row, col) && !held[CellGrid<qam_GameBubble>::slot(row, col)])
                dropList.emplace_back(row, col);
        }
    }
    return dropList;
}

void qam_ShiftLogic::BubbleFall(const Group& dropList) {
    CellGrid<qam_GameBubble>& bubbles = board_->getGrid().bubbles();
    for (const RowCol& cell : dropList) {
        qam_GameBubble* bubble = bubbles.at(cell);
        if (!bubble) continue;
        const engine::RefPtr<qam_GameBubble> keep(bubble);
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
        eraseFromList(bubble);
        bubbles.set(cell.row, cell.col, nullptr);
    }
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
    if (!a || !b || a == b) return false;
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
    ContactList& queue = listener_->kongqiList;
    while (!queue.empty()) {
        const Contact contact = queue.front();
        queue.pop_front();
        qam_GameBubble* shot = nullptr;
        qam_GameBubble* air = nullptr;
        if (!shotAndKind(contact, kAirKind, shot, air)) continue;
        removeBubble(air);
        break;
    }
    queue.clear();
}

bool qam_ShiftLogic::LightningBallcheck(qam_GameBubble* bubble) {
    if (!bubble || bubble->getKindCode() != kLightningKind) return false;
    const engine::RefPtr<qam_GameBubble> keep(bubble);
    const int row = bubble->getRowIndex();
    const CellGrid<qam_GameBubble>& bubbles = board_->getBoardGrid().bubbles();
    for (int col = 0; col < columnsInRow(row); ++col) {
        qam_GameBubble* other = bubbles.at(row, col);
        if (other && other->GetBody()) removeBubble(other);
    }
    return true;
}

void qam_ShiftLogic::ShanDianBalldispose() {
    ContactList& queue = listener_->shandianList;
    while (!queue.empty()) {
        const Contact contact = queue.front();
        queue.pop_front();
        qam_GameBubble* shot = nullptr;
        qam_GameBubble* lightning = nullptr;
        if (!shotAndKind(contact, kLightningKind, shot, lightning)) continue;
        const engine::RefPtr<qam_GameBubble> keepShot(shot);
        LightningBallcheck(lightning);
        removeBubble(shot);
        drop();
        break;
    }
    queue.clear();
}

void qam_ShiftLogic::RoundBallcheck(qam_GameBubble* bubble) {
    if (!bubble || bubble->getKindCode() != kPlainKind) return;
    const engine::RefPtr<qam_GameBubble> keep(bubble);
    const int row = bubble->getRowIndex();
    const int col = bubble->getColumnIndex();
    if (IsValidPos(row, col)) {
        RowCol around[6];
        const int n = neighboursOf(row, col, around);
        for (int i = 0; i < n; ++i) {
            qam_GameBubble* rock = board_->getBoardGrid().bubbles().at(around[i]);
            if (!rock || rock->getKindCode() != kRockKind) continue;
            removeBubble(rock);
            drop();
        }
    }
    YunDuocheckRound(bubble);
}

void qam_ShiftLogic::YunDuocheckRound(qam_GameBubble* bubble) {
    if (!bubble) return;
    const int row = bubble->getRowIndex();
    const int col = bubble->getColumnIndex();
    if (!IsValidPos(row, col)) return;
    RowCol around[6];
    const int n = neighboursOf(row, col, around);
    for (int i = 0; i < n; ++i) {
        qam_GameBubble* neighbour = board_->getBoardGrid().bubbles().at(around[i]);
        if (neighbour && neighbour->getIsFunction()) neighbour->removeYunduo();
    }
}

bool qam_ShiftLogic::HeiDongBalldispose() {
    ContactList& queue = listener_->heidongList;
    bool handled = false;
    while (!queue.empty()) {
        const Contact contact = queue.front();
        queue.pop_front();
        qam_GameBubble* shot = nullptr;
        qam_GameBubble* hole = nullptr;
        if (!shotAndKind(contact, kBlackHoleKind, shot, hole)) continue;
        const engine::RefPtr<qam_GameBubble> keep(hole);
        shot->removeBubble2();
        if (!hole->reduceLife()) {
            removeBubble(hole);
            drop();
        }
        if (reactions_) reactions_->DropInBlackHolemusicBubble();
        handled = true;
        break;
    }
    queue.clear();
    return handled;
}

void qam_ShiftLogic::GemBalldispose() {
    ContactList& queue = listener_->gemList;
    while (!queue.empty()) {
        const Contact contact = queue.front();
        queue.pop_front();
        qam_GameBubble* shot = nullptr;
        qam_GameBubble* gem = nullptr;
        if (!shotAndKind(contact, kGemKind, shot, gem)) continue;
        const engine::RefPtr<qam_GameBubble> keepShot(shot);
        const engine::RefPtr<qam_GameBubble> keepGem(gem);
        const int colour = colourOf(shot->getType());
        if (colour == gem->getType().levelC) {
            removeAround(RowCol(gem->getRowIndex(), gem->getColumnIndex()), false);
            removeBubble(shot);
            removeBubble(gem);
        } else {
            gem->changeBaoshiColor(colour);
            const BUBBLE_DATA type = shot->getType();
            qam_GameBubble* fixed = fixationNewBubble(type, board_->getLandingCell());
            shot->removeBubble2();
            if (fixed) execClearBubble(fixed);
        }
        drop();
        break;
    }
    queue.clear();
}

void qam_ShiftLogic::checkGroundGem(qam_GameBubble* bubble) {
    if (!bubble) return;
    const CellGrid<qam_GameBubble>& bubbles = board_->getBoardGrid().bubbles();
    const int row = bubble->getRowIndex();
    const int col = bubble->getColumnIndex();
    if (!IsValidPos(row, col)) return;
    RowCol around[6];
    int n = neighboursOf(row, col, around);
    qam_GameBubble* part = nullptr;
    for (int i = 0; i < n && !part; ++i) {
        qam_GameBubble* other = bubbles.at(around[i]);
        if (other && other->getKindCode() == kGemKind) part = other;
    }
    if (!part) return;
    n = neighboursOf(part->getRowIndex(), part->getColumnIndex(), around);
    for (int i = 0; i < n; ++i) {
        qam_GameBubble* other = bubbles.at(around[i]);
        if (other && other->getKindCode() == kGemKind && other->getType().levelI == 0) {
            GemBalldispose(other, bubble);
            return;
        }
    }
}

void qam_ShiftLogic::GemBalldispose(qam_GameBubble* gem, qam_GameBubble* bubble) {
    if (!gem || !bubble) return;
    const engine::RefPtr<qam_GameBubble> keepGem(gem);
    const engine::RefPtr<qam_GameBubble> keepBubble(bubble);
    const int colour = colourOf(bubble->getType());
    if (colour == gem->getType().levelC) {
        removeAround(RowCol(gem->getRowIndex(), gem->getColumnIndex()), false);
        removeBubble(bubble);
        removeBubble(gem);
    } else {
        gem->changeBaoshiColor(colour);
        execClearBubble(bubble);
    }
    drop();
}

void qam_ShiftLogic::removeAround(const RowCol& cell, bool spareGems) {
    if (!IsValidPos(cell.row, cell.col)) return;
    RowCol around[6];
    const int n = neighboursOf(cell.row, cell.col, around);
    for (int i = 0; i < n; ++i) {
        qam_GameBubble* other = board_->getBoardGrid().bubbles().at(around[i]);
        if (other && !(spareGems && other->getKindCode() == kGemKind)) removeBubble(other);
    }
}

// --- special shots

void qam_ShiftLogic::HuoQiuBalldispose() {
    ContactList& queue = listener_->huoqiuList;
    const bool any = !queue.empty();
    while (!queue.empty()) {
        const Contact contact = queue.front();
        queue.pop_front();
        qam_GameBubble* fireball = nullptr;
        qam_GameBubble* touched = nullptr;
        if (!flyingAndOther(contact, fireball, touched)) continue;
        if (touched->getKindCode() == kGemKind) {
            const engine::RefPtr<qam_GameBubble> keep(fireball);
            eraseFromList(fireball);
            fireball->removeHuoQiu();
            break;
        }
        removeBubble(touched);
        drop();
    }
    queue.clear();
    if (any) drop();
}

void qam_ShiftLogic::ZhaDanBalldispose() {
    ContactList& queue = listener_->zhadanList;
    while (!queue.empty()) {
        const Contact contact = queue.front();
        queue.pop_front();
        qam_GameBubble* bomb = nullptr;
        qam_GameBubble* touched = nullptr;
        if (!flyingAndOther(contact, bomb, touched)) continue;
        const engine::RefPtr<qam_GameBubble> keep(bomb);
        removeAround(board_->getLandingCell(), true);
        bomb->removeZhaDan();
        drop();
        break;
    }
    queue.clear();
}

void qam_ShiftLogic::CaiQiuBalldispose() {
    ContactList& queue = listener_->caiqiuList;
    while (!queue.empty()) {
        const Contact contact = queue.front();
        queue.pop_front();
        qam_GameBubble* rainbow = nullptr;
        qam_GameBubble* target = nullptr;
        if (!flyingAndOther(contact, rainbow, target)) continue;
        const engine::RefPtr<qam_GameBubble> keep(rainbow);
        const std::string key = target->getType().key;
        const int lowest = reactions_ ? reactions_->getLowestRow() : 0;
        const CellGrid<qam_GameBubble>& bubbles = board_->getBoardGrid().bubbles();
        for (int row = std::max(0, lowest - kRainbowReach); row < kBoardRows; ++row) {
            for (int col = 0; col < columnsInRow(row); ++col) {
                qam_GameBubble* other = bubbles.at(row, col);
                if (other && other->getKindCode() != kGemKind && other->getType().key == key)
                    removeBubble(other);
            }
        }
        rainbow->removeCaiQiu();
        drop();
        break;
    }
    queue.clear();
}

// --- catch zone and sounds

void qam_ShiftLogic::GatherBalldispose() {
    ContactList& queue = listener_->gatherList;
    while (!queue.empty()) {
        const Contact contact = queue.front();
        queue.pop_front();
        qam_GameBubble* bubble = getBubbleByFixture(contact.fixtureB);
        if (!bubble || !contact.fixtureA) continue;
        engine::Node* bucket = engine::userData<engine::Node>(contact.fixtureA->GetBody());
        const int bucketTag = bucket ? bucket->getTag() : engine::kInvalidTag;
        const engine::RefPtr<qam_GameBubble> keep(bubble);
        eraseFromList(bubble);
        bubble->removeBubble2();
        if (reactions_) reactions_->playTubeBall(bucketTag);
    }
}

void qam_ShiftLogic::RestingBalldispose(float dt) {
    if (!board_->getSomethingFalling() && !fallWatch_.watching()) return;
    std::vector<engine::RefPtr<qam_GameBubble>> fallen;
    std::vector<FallWatch::Faller> fallers;
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        engine::Node* node = engine::userData<engine::Node>(body);
        if (!node || node->getTag() != kBubbleDisplayTag || body->GetType() != b2_dynamicBody) continue;
        // Tag 8888 is only ever given to a bubble's display, which the bubble holds as its child.
        auto* bubble = static_cast<qam_GameBubble*>(node->getParent());
        if (!bubble || !bubble->getIsfall()) continue;
        fallen.emplace_back(bubble);
        const b2Vec2 at = body->GetPosition();
        fallers.push_back({bubble, engine::Vec2(at.x, at.y) * LevelWorld::kPointsPerMetre});
    }
    const std::vector<FallWatch::Verdict> verdicts = fallWatch_.update(fallers, dt);
    for (std::size_t i = 0; i < fallen.size(); ++i) {
        if (verdicts[i] == FallWatch::Verdict::Falling) continue;
        qam_GameBubble* bubble = fallen[i].get();
        const int bucketTag = verdicts[i] == FallWatch::Verdict::Resting
                                  ? nearestBucketTag(bubble->GetBody()->GetPosition().x)
                                  : engine::kInvalidTag;
        eraseFromList(bubble);
        bubble->removeBubble2();
        if (bucketTag != engine::kInvalidTag && reactions_) reactions_->playTubeBall(bucketTag);
    }
}

int qam_ShiftLogic::nearestBucketTag(float x) const {
    int tag = engine::kInvalidTag;
    float best = 0;
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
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
    ContactList& queue = listener_->maoqiuList;
    if (queue.empty()) return;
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
    if (!listener_->bucketList.empty() && reactions_) reactions_->musicCollodeBucket();
    if (!listener_->wallList.empty() && reactions_) reactions_->BubbleHitWallmusic();
    listener_->bucketList.clear();
    listener_->wallList.clear();
}

// --- end of the level

std::vector<qam_GameBubble*> qam_ShiftLogic::worldBubbles() const {
    std::vector<qam_GameBubble*> found;
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
        engine::Node* node = engine::userData<engine::Node>(body);
        if (!node || node->getTag() != kBubbleDisplayTag) continue;
        if (auto* bubble = dynamic_cast<qam_GameBubble*>(node->getParent())) found.push_back(bubble);
    }
    return found;
}

bool qam_ShiftLogic::worldBusy(bool countPopTag) const {
    for (const qam_GameBubble* bubble : worldBubbles()) {
        if (bubble->getIsMoving() || bubble->getIsRemoving()) return true;
    }
    if (!countPopTag) return false;
    for (const engine::Node* node : board_->getBubbleContainer()->getChildren()) {
        if (node->getTag() == qam_GameBubble::kPoppingTag) return true;
    }
    return false;
}

void qam_ShiftLogic::completiong() {
    if (completionStarted_) return;
    std::vector<engine::RefPtr<qam_GameBubble>> flying;
    for (qam_GameBubble* bubble : worldBubbles()) {
        if (bubble->getIsMoving()) flying.emplace_back(bubble);
    }
    if (!flying.empty()) {
        for (const auto& bubble : flying) removeBubble(bubble.get());
        scheduleOnce([this](float) { completiong(); }, kCompletionRetry, kRetryKey);
        return;
    }
    if (reactions_) reactions_->musicComplete();
    board_->setLevelCompleted(true);
    completionStarted_ = true;

    std::vector<engine::RefPtr<qam_GameBubble>> top;
    for (int col = 0; col < columnsInRow(0); ++col) {
        if (qam_GameBubble* bubble = board_->getBoardGrid().bubbles().at(0, col)) top.emplace_back(bubble);
    }
    for (const auto& bubble : top) removeBubble(bubble.get());

    showEffect("qam_shandianEnd", "qam_shandianEnd_Add", board_, kCompletionZOrder, engine::kInvalidTag,
               board_->getPosByRowAndCol(0, 5));
    clerReadyBubble();
    if (reactions_) reactions_->musicFireEndBubbleSpark();
    drop();
    scheduleOnce([this](float) { Bubblethrow(); }, kThrowDelay, kThrowStartKey);
}

void qam_ShiftLogic::clerReadyBubble() {
    const engine::RefPtr<qam_GameBubble> current(board_->getCurrentBubble());
    const engine::RefPtr<qam_GameBubble> next(board_->getNextBubble());
    if (current) current->removeBubble();
    if (next) next->removeBubble();
    // Forgotten here, where they go, also when the completion had to wait for a flying shot: the
    // launcher queue has nothing left to move, refill or shoot.
    board_->forgetCurrentBubble();
}

void qam_ShiftLogic::Bubblethrow() {
    if (throwing_) return;
    throwing_ = true;
    showEffect("qam_glowEnd", "qam_glowEnd_run", this, 0, kGlowTag, board_->getReadyPos(kLauncherSlot));
    schedule([this](float) { throwTick(); }, kThrowKey, kThrowInterval);
}

void qam_ShiftLogic::throwTick() {
    if (reactions_ && reactions_->getLaveBubbleNum() > 0) {
        reactions_->reduceBubble(1);
        qam_GameBubble* bubble = qam_GameBubble::createReadyBubble(board_);
        if (!bubble) return;
        bubble->initBody(world_, board_->getLauncherAnchorBody(), RowCol(-1, -1), true, kLauncherSlot);
        if (bubble->getDisplay()) bubble->getDisplay()->setPosition(board_->getReadyPos(kLauncherSlot));
        board_->addChild(bubble, qam_atlasMapLayer::kBoardBubbleZOrder);
        bubble->removeJoint();
        bubble->fallBubble2();
        bubble->setIsMoving(true);
        bubble->setIsReadyShow(true);
        if (b2Body* body = bubble->GetBody()) {
            const b2Vec2 centre = body->GetWorldCenter();
            body->ApplyLinearImpulse(b2Vec2(-30.f * static_cast<float>(drand48()), 0), centre, true);
            body->ApplyLinearImpulse(b2Vec2(30.f * static_cast<float>(drand48()), 0), centre, true);
            body->ApplyLinearImpulse(b2Vec2(0, 80.f), centre, true);
        }
        reactions_->musicShotLaveBubble();
        return;
    }
    removeChildByTag(kGlowTag);
    for (qam_GameBubble* bubble : worldBubbles()) {
        if (bubble->getDisplay()) bubble->getDisplay()->setVisible(true);
    }
    if (worldBusy(false)) return;
    unschedule(kThrowKey);
    throwing_ = false;
    if (reactions_) reactions_->gameOver();
}

void qam_ShiftLogic::checkGameOver() {
    if (watching_) return;
    watching_ = true;
    schedule([this](float) { watchTick(); }, kWatchKey, kWatchInterval);
}

void qam_ShiftLogic::watchTick() {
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
    effect->getAnimation()->setMovementEventCallback(
        [](engine::Armature* self, engine::MovementEventType, const std::string&) {
            // The armature must outlive the animation that is calling us.
            self->retain();
            self->autorelease();
            self->removeFromParent();
        });
    effect->getAnimation()->play(movement);
}
