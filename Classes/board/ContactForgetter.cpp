#include "board/ContactForgetter.h"

#include "board/qam_ContactListener.h"

void ContactForgetter::SayGoodbye(b2Fixture* fixture) {
    listener_.forgetFixture(fixture);
}
