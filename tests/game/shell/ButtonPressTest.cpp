/*
 * Checks the press animation shared by buttons: a touch that begins shrinks or grows the button to
 * its pressed scale over a set time, a cancelled touch lets it return to rest, and an ended touch
 * is reported to the caller with the scale left as it is. The tests feed touch events straight to
 * the helper and let simulated time pass between them, so no touch dispatcher takes part.
 */
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "shell/ButtonPress.h"
#include "support/EngineTest.h"

namespace {

using engine::TouchEventType;

constexpr float kPressed = 0.8f;
constexpr float kRest = 0.75f;
constexpr float kSeconds = 0.1f;

class ButtonPressTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Scene* scene = runScene();
        button_ = engine::Button::create();
        scene->addChild(button_);
    }
    engine::Button* button_ = nullptr;
};

}  // namespace

TEST_F(ButtonPressTest, EachTouchEventLeavesTheButtonAtItsScale) {
    struct Case {
        const char* name;
        TouchEventType then;
        bool released;
        float scale;  // once the press has had its time
    };
    const Case cases[] = {
        {"a touch that leaves the button lets it back to rest", TouchEventType::Cancelled, false, kRest},
        {"a move keeps it pressed", TouchEventType::Moved, false, kPressed},
        // The caller springs it back, in its own order with its sound and busy state.
        {"a release is reported and keeps it pressed", TouchEventType::Ended, true, kPressed},
    };
    for (const Case& c : cases) {
        // Puts the button back by hand, because the moved and ended cases leave it at 0.8 and the
        // next case must start from 0.75.
        button_->setScale(kRest);
        EXPECT_FALSE(button_press::released(button_, TouchEventType::Began, kPressed, kSeconds, kRest))
            << c.name;
        // Twice the press time makes sure the animation has ended before the scale is read.
        runSeconds(2 * kSeconds);
        EXPECT_FLOAT_EQ(button_->getScale(), kPressed) << c.name;
        EXPECT_EQ(button_press::released(button_, c.then, kPressed, kSeconds, kRest), c.released) << c.name;
        runSeconds(2 * kSeconds);
        EXPECT_FLOAT_EQ(button_->getScale(), c.scale) << c.name;
    }
}

TEST_F(ButtonPressTest, ANewPressReplacesTheRunningOneAndItsFollowUpWaitsForTheScale) {
    button_press::scaleTo(button_, kPressed, kSeconds);
    int acted = 0;
    // The second call comes while the first is still running and must replace it, which the count
    // of one running action shows. At 0.05 s the follow-up has not run; at 0.15 s the 0.1 s
    // scaling is over and it has run once.
    button_press::scaleTo(button_, 1.f, kSeconds, engine::CallFunc::create([&acted] { ++acted; }));
    EXPECT_EQ(button_->getNumberOfRunningActions(), 1u);
    runSeconds(kSeconds / 2);
    EXPECT_EQ(acted, 0);
    runSeconds(kSeconds);
    EXPECT_EQ(acted, 1);
    EXPECT_FLOAT_EQ(button_->getScale(), 1.f);
    EXPECT_EQ(button_->getNumberOfRunningActions(), 0u);
}
