/*
 * Passes every fixture the world destroys on to the contact listener and the contact filter.
 */
#include "board/ContactForgetter.h"

#include "board/PassingBodies.h"
#include "board/qam_ContactListener.h"

void ContactForgetter::SayGoodbye(b2Fixture* fixture) {
    listener_.forgetFixture(fixture);
    passing_.forget(fixture->GetBody());
}
