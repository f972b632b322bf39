#pragma once

#include <box2d/box2d.h>

class qam_ContactListener;

// Installed on the world, it makes the contact listener forget the queued contacts of every body
// the world destroys, before the fixtures are freed.
class ContactForgetter : public b2DestructionListener {
  public:
    explicit ContactForgetter(qam_ContactListener& listener) : listener_(listener) {}

    void SayGoodbye(b2Joint* joint) override { (void)joint; }
    void SayGoodbye(b2Fixture* fixture) override;

  private:
    qam_ContactListener& listener_;
};
