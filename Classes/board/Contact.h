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
