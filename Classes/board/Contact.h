#pragma once

#include <list>

class b2Fixture;

// One contact queued for the match logic: its two fixtures in the world's order (not owned).
struct Contact {
    b2Fixture* fixtureA = nullptr;
    b2Fixture* fixtureB = nullptr;

    bool operator==(const Contact& other) const {
        return fixtureA == other.fixtureA && fixtureB == other.fixtureB;
    }
};

// Contacts are appended at the back and drained from the front.
using ContactList = std::list<Contact>;

// Takes entries off the front of the queue and hands each to `take` until one is taken (`take`
// returns true), then empties the queue; true when one was taken. Each entry is off the queue
// before it is handled: handling may destroy bodies, whose entries are then erased from every queue.
template <class Take>
bool takeFirstContact(ContactList& queue, Take&& take) {
    bool taken = false;
    while (!taken && !queue.empty()) {
        const Contact contact = queue.front();
        queue.pop_front();
        taken = take(contact);
    }
    queue.clear();
    return taken;
}
