/*
 * Sorts new physics contacts into queues by the tags and states of the two bodies, leaving the
 * reactions to the code that drains the queues. BeginContact tests the pairings in a fixed order
 * that decides the outcome, since nearly every match returns at once. Pairs left over go to
 * contactList, and there a shot's first contact also lands it and records its landing cell on the
 * board. PreSolve then adjusts contacts for as long as they last. The queues hold bare fixture
 * pointers, so the forget methods must run before fixtures are freed.
 */
#include "board/qam_ContactListener.h"

#include <algorithm>

#include "board/BoardTags.h"
#include "board/BubbleKinds.h"
#include "board/qam_ContactBoard.h"
#include "board/qam_ContactSubject.h"
#include "engine/base/Log.h"
#include "engine/physics/Box2DCompat.h"
#include "engine/scene/Node.h"

namespace {

bool inRange(int tag, int first, int last) {
    return tag >= first && tag <= last;
}

// Positions are truncated toward zero; a value beyond int range (a body flung far off) is clamped
// first, as converting such a float is undefined.
int truncateCoordinate(float value) {
    constexpr int kLimit = 1000000000;
    // The negated comparison also catches NaN, which fails every comparison and so ends up at
    // -kLimit instead of reaching the cast.
    if (!(value > -kLimit)) return -kLimit;
    if (!(value < kLimit)) return kLimit;
    return static_cast<int>(value);
}

void removeEntries(ContactList& list, const b2Fixture* fixture) {
    list.remove_if([fixture](const Contact& c) { return c.fixtureA == fixture || c.fixtureB == fixture; });
}

}  // namespace

// Body user data is the display node, and the bubble is that node's parent; the cast gives null
// for parents of another type. A display counts as flying while its bubble reports row -1. Since
// `flying` implies a bubble, callers use `bubble` unchecked after testing it.
qam_ContactListener::Side qam_ContactListener::sideOf(b2Fixture* fixture) {
    Side side{fixture, engine::userData<engine::Node>(fixture->GetBody()), engine::kInvalidTag, nullptr,
              false};
    if (side.node) {
        side.tag = side.node->getTag();
        side.bubble = dynamic_cast<qam_ContactSubject*>(side.node->getParent());
        side.flying = side.tag == kBubbleDisplayTag && side.bubble && side.bubble->getRowIndex() == -1;
    }
    return side;
}

void qam_ContactListener::BeginContact(b2Contact* contact) {
    const Side a = sideOf(contact->GetFixtureA());
    const Side b = sideOf(contact->GetFixtureB());
    const Contact entry{a.fixture, b.fixture};
    if (a.node) engine::debugLog(" sprite a tag is %d", a.tag);
    if (b.node) engine::debugLog(" sprite b tag is %d", b.tag);

    // A wall is marked on its fixture, not its body, so this test must come before the one that
    // drops pairs lacking a body node.
    const auto* wallA = engine::userData<engine::Node>(a.fixture);
    const auto* wallB = engine::userData<engine::Node>(b.fixture);
    if ((wallA && wallA->getTag() == kWallTag && b.tag == kBubbleDisplayTag) ||
        (wallB && wallB->getTag() == kWallTag && a.tag == kBubbleDisplayTag)) {
        wallList.push_back(entry);
        return;
    }
    if (!a.node || !b.node) return;

    if (a.tag == kFurballTag || b.tag == kFurballTag) {
        // Furball pairs end here whatever the other side is, so a furball touching a rim or
        // another furball is queued nowhere.
        const int other = a.tag == kFurballTag ? b.tag : a.tag;
        if (other == kBubbleDisplayTag) maoqiuList.push_back(entry);
        return;
    }
    if (inRange(a.tag, kBucketRimFirstTag, kBucketRimLastTag) ||
        inRange(b.tag, kBucketRimFirstTag, kBucketRimLastTag)) {
        const int other = inRange(a.tag, kBucketRimFirstTag, kBucketRimLastTag) ? b.tag : a.tag;
        if (other == kBubbleDisplayTag) bucketList.push_back(entry);
        return;
    }
    // The world reports a bucket outline against a bubble's circle with the bucket first.
    if (inRange(a.tag, kBucketFirstTag, kBucketLastTag) && b.bubble && b.bubble->getIsfall()) {
        // There is no return here: the same pair goes on through the tests below and can enter a
        // second queue.
        gatherList.push_back(entry);
    }
    // The skip flag mutes a bubble only from here on; walls, furballs, rims and buckets have
    // already been handled above.
    if ((a.tag == kBubbleDisplayTag && a.bubble && a.bubble->getIsSkip()) ||
        (b.tag == kBubbleDisplayTag && b.bubble && b.bubble->getIsSkip())) {
        return;
    }

    // A fireball goes through everything: it queues each bubble it meets and never lands.
    if (a.flying && a.bubble->getIsHuoQiu()) {
        if (b.tag == kBubbleDisplayTag) huoqiuList.push_back(entry);
        return;
    }
    if (b.flying && b.bubble->getIsHuoQiu()) {
        if (a.tag == kBubbleDisplayTag) huoqiuList.push_back(entry);
        return;
    }

    if (a.flying && a.bubble->getIsZhaDan() && b.tag == kBubbleDisplayTag) {
        // No skip flag is set for this shot, so further bubbles it touches are queued too, and the
        // cell recorded last is the one that stands.
        recordLandingCell(a.node);
        zhadanList.push_back(entry);
        return;
    }
    if (b.flying && b.bubble->getIsZhaDan() && a.tag == kBubbleDisplayTag) {
        recordLandingCell(b.node);
        zhadanList.push_back(entry);
        return;
    }

    // A rainbow shot acts on its first bubble only: later contacts are skipped above.
    if (a.flying && a.bubble->getIsCaiQiu() && b.tag == kBubbleDisplayTag) {
        recordLandingCell(a.node);
        caiqiuList.push_back(entry);
        a.bubble->setIsSkip(true);
        return;
    }
    if (b.flying && b.bubble->getIsCaiQiu() && a.tag == kBubbleDisplayTag) {
        recordLandingCell(b.node);
        caiqiuList.push_back(entry);
        b.bubble->setIsSkip(true);
        return;
    }

    // Either fixture may be the shot, so both roles are tried; the second call runs only when the
    // first declines, which keeps a pair from being queued twice.
    if (queueSpecialTarget(a, b, entry) || queueSpecialTarget(b, a, entry)) return;

    contactList.push_back(entry);
    // The collision flag makes a shot land once. If it touches two bubbles in one step, both pairs
    // are queued but the first alone sets the landing cell.
    if (a.flying && !a.bubble->getIsCollision()) {
        landShot(a, contact);
    } else if (b.flying && !b.bubble->getIsCollision()) {
        landShot(b, contact);
        // With the shot second the contact is solved in this step after all.
        contact->SetEnabled(true);
    }
}

bool qam_ContactListener::queueSpecialTarget(const Side& shot, const Side& target, const Contact& entry) {
    if (!shot.flying || target.tag != kBubbleDisplayTag || !target.bubble) return false;
    switch (target.bubble->getKindCode()) {
        case kAirKind:
            // Air and lightning targets record no landing cell, so the board keeps whichever cell
            // it had.
            kongqiList.push_back(entry);
            return true;
        case kBlackHoleKind:
            recordLandingCell(shot.node);
            heidongList.push_back(entry);
            return true;
        case kGemKind:
            recordLandingCell(shot.node);
            gemList.push_back(entry);
            return true;
        case kLightningKind:
            shandianList.push_back(entry);
            return true;
        default:
            return false;
    }
}

// Setting the collision flag is what stops BeginContact from landing the same shot again.
// Disabling the contact lasts for the current step only, because Box2D enables it again at the
// next update.
void qam_ContactListener::landShot(const Side& shot, b2Contact* contact) {
    shot.bubble->setIsShootBubble(false);
    shot.bubble->setIsCollision(true);
    shot.node->setVisible(false);
    shot.bubble->setIsReadyShow(false);
    contact->SetEnabled(false);
    recordLandingCell(shot.node);
}

void qam_ContactListener::recordLandingCell(const engine::Node* display) {
    // Without a board the contacts are still queued, but no landing cell is stored.
    if (!board_) return;
    const engine::Vec2& position = display->getPosition();
    board_->SetLandingCell(
        board_->GetByPosRowCol(truncateCoordinate(position.x), truncateCoordinate(position.y)));
}

void qam_ContactListener::PreSolve(b2Contact* contact, const b2Manifold* oldManifold) {
    (void)oldManifold;
    const Side a = sideOf(contact->GetFixtureA());
    const Side b = sideOf(contact->GetFixtureB());
    if (!a.node || !b.node) return;

    // The shot passes through air bubbles.
    const auto isKind = [](const Side& side, int kind) {
        return side.tag == kBubbleDisplayTag && side.bubble && side.bubble->getKindCode() == kind;
    };
    // Box2D enables a touching contact again before each PreSolve, so this has to be repeated
    // every step; disabling it once in BeginContact would let the shot bounce off in the next one.
    if (a.flying && isKind(b, kAirKind)) contact->SetEnabled(false);
    if (b.flying && isKind(a, kAirKind)) contact->SetEnabled(false);
    // Falling bubbles pass through each other.
    if (a.tag == kBubbleDisplayTag && b.tag == kBubbleDisplayTag && a.bubble && b.bubble &&
        a.bubble->getIsfall() && b.bubble->getIsfall()) {
        contact->SetEnabled(false);
    }
    // A shot stops dead on a black hole.
    if (a.flying && isKind(b, kBlackHoleKind) && a.fixture->GetBody()->GetType() != b2_staticBody) {
        // Only the speed is cleared; the contact stays enabled and is solved as usual.
        a.fixture->GetBody()->SetLinearVelocity(b2Vec2(0, 0));
    }
    if (b.flying && isKind(a, kBlackHoleKind) && b.fixture->GetBody()->GetType() != b2_staticBody) {
        b.fixture->GetBody()->SetLinearVelocity(b2Vec2(0, 0));
    }
    // This also hides shots that left BeginContact early and so never went through landShot.
    if (a.flying) a.node->setVisible(false);
    if (b.flying) b.node->setVisible(false);
}

// Box2D calls this only for contacts it solved, so pairs disabled in PreSolve do not get here.
void qam_ContactListener::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
    (void)impulse;
    const Side a = sideOf(contact->GetFixtureA());
    const Side b = sideOf(contact->GetFixtureB());
    if (!a.node || !b.node) return;
    if (a.flying) a.node->setVisible(false);
    if (b.flying) b.node->setVisible(false);
}

void qam_ContactListener::EndContact(b2Contact* contact) {
    // A pair that separates before contactList is drained is dropped from it. The other queues
    // keep their entries, so a brief touch there still counts. The match depends on fixture order,
    // which a contact keeps for its whole life.
    const auto ended = std::find(contactList.begin(), contactList.end(),
                                 Contact{contact->GetFixtureA(), contact->GetFixtureB()});
    if (ended != contactList.end()) contactList.erase(ended);
}

void qam_ContactListener::forgetFixture(const b2Fixture* fixture) {
    // Every queue must be named here: one left out would keep pointers to freed fixtures.
    for (ContactList* list : {&contactList, &gatherList, &kongqiList, &heidongList, &gemList, &shandianList,
                              &huoqiuList, &zhadanList, &caiqiuList, &maoqiuList, &wallList, &bucketList}) {
        removeEntries(*list, fixture);
    }
}

// Call this while the body still has its fixtures, since the walk follows its fixture list.
void qam_ContactListener::forgetBody(const b2Body* body) {
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        forgetFixture(fixture);
    }
}
