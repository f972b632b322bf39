#pragma once

#include <box2d/box2d.h>

class PassingBodies;
class qam_ContactListener;

// Installed on the world, it makes the contact listener forget the queued contacts of every body
// the world destroys, before the fixtures are freed, and the contact filter forget the body.
class ContactForgetter : public b2DestructionListener {
  public:
    ContactForgetter(qam_ContactListener& listener, PassingBodies& passing)
        : listener_(listener), passing_(passing) {}

    void SayGoodbye(b2Joint* joint) override { (void)joint; }
    void SayGoodbye(b2Fixture* fixture) override;

  private:
    qam_ContactListener& listener_;
    PassingBodies& passing_;
};
