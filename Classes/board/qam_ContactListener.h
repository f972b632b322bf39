#pragma once

#include <box2d/box2d.h>

#include "board/Contact.h"

namespace engine {
class Node;
}
class qam_ContactBoard;
class qam_ContactSubject;

// Sorts the physics world's contacts into queues for the match logic. It runs inside the world
// step, so it never creates or destroys bodies and never touches the grid: it only queues
// contacts, sets flags on the bubbles involved, records where the flying bubble will land, enables
// or disables contacts, hides the flying bubble and stops a shot that reaches a black hole.
//
// Bodies are told apart by the node in their user data (a bubble's display, tag 8888, whose
// parent is the bubble; a furball; a bucket or rim picture; the ceiling bar); side walls by the
// node on their edge fixture. Every body and fixture user data in the world is an engine::Node
// or null.
//
// Queued fixtures are not owned. A body destroyed while its contacts are queued must be forgotten
// first (forgetBody, or install a ContactForgetter on the world, which does it on every
// destruction). Drain a queue by taking each entry off the front before handling it: handling may
// destroy bodies, and forgetting them erases entries from any queue.
class qam_ContactListener : public b2ContactListener {
  public:
    ~qam_ContactListener() override = default;

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

    // The board whose landing cell the listener records (not owned). The scene and the level
    // controller are not needed here: the match logic reaches them through the board.
    void SetMapLayer(qam_ContactBoard* board) { board_ = board; }

    // Erases every queued entry that refers to the fixture, or to any fixture of the body.
    void forgetFixture(const b2Fixture* fixture);
    void forgetBody(const b2Body* body);

    ContactList contactList;   // any other contact of a bubble; EndContact removes entries again
    ContactList gatherList;    // a falling bubble reached a bucket
    ContactList kongqiList;    // the shot touched an air bubble
    ContactList heidongList;   // the shot touched a black hole
    ContactList gemList;       // the shot touched a gem
    ContactList shandianList;  // the shot touched a lightning bubble
    ContactList huoqiuList;    // a fireball shot touched a bubble
    ContactList zhadanList;    // a bomb shot touched a bubble
    ContactList caiqiuList;    // a rainbow shot touched a bubble
    ContactList maoqiuList;    // a bubble touched a furball
    ContactList wallList;      // a bubble touched a side wall
    ContactList bucketList;    // a bubble touched a bucket rim

  private:
    // A body's side of a contact: its fixture, its node and, for a bubble, the bubble.
    struct Side {
        b2Fixture* fixture;
        engine::Node* node;
        int tag;
        qam_ContactSubject* bubble;
        bool flying;
    };
    static Side sideOf(b2Fixture* fixture);

    // A shot meeting an air, lightning, black-hole or gem bubble; true when the contact was queued.
    bool queueSpecialTarget(const Side& shot, const Side& target, const Contact& entry);
    // The shot's first contact: it stops being driven, hides, and its landing cell is recorded.
    void landShot(const Side& shot, b2Contact* contact);
    void recordLandingCell(const engine::Node* display);

    qam_ContactBoard* board_ = nullptr;
};
