/*
 * Turns touches and keys into lines of text that a test can compare in one go with the expected
 * list. Construction registers the object with the director's dispatchers and destruction takes it
 * off again, so a local recorder hears just what happens during its own lifetime.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/input/KeypadHandler.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchHandler.h"
#include "engine/scene/Director.h"

// Registers with the director's dispatchers and writes down what arrives, one line per event:
// "began 0 10,20", "moved ...", "ended ...", "back", "menu".
class InputRecorder : public engine::TouchHandler, public engine::KeypadHandler {
  public:
    InputRecorder() {
        engine::Director& director = engine::Director::getInstance();
        director.getTouchDispatcher().addTargetedDelegate(this, 0, true);
        director.getKeypadDispatcher().addDelegate(this);
    }
    ~InputRecorder() override {
        // The dispatchers were given this object's address, so it must be withdrawn before the
        // object goes. Without a director there is nothing to withdraw from, and asking with
        // getInstance could create one.
        if (engine::Director* director = engine::Director::existingInstance()) {
            director->getTouchDispatcher().removeDelegate(this);
            director->getKeypadDispatcher().removeDelegate(this);
        }
    }

    bool ccTouchBegan(engine::Touch* touch) override { return note("began", touch), true; }
    void ccTouchMoved(engine::Touch* touch) override { note("moved", touch); }
    void ccTouchEnded(engine::Touch* touch) override { note("ended", touch); }
    void ccTouchCancelled(engine::Touch* touch) override { note("cancelled", touch); }
    void keyBackClicked() override { events.push_back("back"); }
    void keyMenuClicked() override { events.push_back("menu"); }

    std::vector<std::string> events;

  private:
    void note(const char* phase, const engine::Touch* touch) {
        engine::Vec2 p = touch->getLocation();
        // The casts drop the fraction towards zero, so 10.9 is written as 10 and -2.5 as -2.
        events.push_back(std::string(phase) + " " + std::to_string(touch->getId()) + " " +
                         std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)));
    }
};
