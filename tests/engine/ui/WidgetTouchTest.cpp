/*
 * Drives a dialog loaded from a layout file with simulated touches and checks which widget
 * answers, what its listener hears and what is left for other layers. SetUp puts the dialog layer
 * and a catch-all layer into one running scene; the tests then send points through began, moved,
 * ended or tap and compare the strings that record has put into events. The points are tied to the
 * positions in that layout. The events list grows through a whole test, so a test that judges one
 * gesture by itself clears the list first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UILayer.h"

namespace {

using engine::TouchEventType;
using engine::Vec2;
using engine::Widget;

// A layer that claims (and swallows) every touch offered to it, counting them.
struct Catcher : engine::Layer {
    // The returned layer belongs to the autorelease pool, so it must be added to a scene before
    // the pool is drained.
    static Catcher* create(int priority) {
        auto* layer = new Catcher();
        layer->init();
        layer->setTouchPriority(priority);
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    // Returning true claims the touch, so began tells how many touches got past everything asked
    // before this layer.
    bool ccTouchBegan(engine::Touch*) override {
        ++began;
        return true;
    }
    int began = 0;
};

// With no default label, a compiler can warn about an enumerator added later; the "?" covers
// values outside the four cases.
std::string name(TouchEventType type) {
    switch (type) {
        case TouchEventType::Began:
            return "began";
        case TouchEventType::Moved:
            return "moved";
        case TouchEventType::Ended:
            return "ended";
        case TouchEventType::Cancelled:
            return "cancelled";
    }
    return "?";
}

class WidgetTouchTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        scene = runScene();
        layer = engine::UILayer::create();
        // Lower numbers are asked first: at -1260 the dialog gets a touch before the catcher at 0,
        // while a layer at -1270 would come before the dialog.
        layer->setTouchPriority(-1260);
        layer->addWidget(engine::LayoutReader::getInstance().widgetFromFile(kDialog));
        scene->addChild(layer);
        below = Catcher::create(0);
        scene->addChild(below);
    }
    // Records the touch events of a widget as "name:event".
    void record(const std::string& widgetName) {
        // The sender's own name goes into the entry, so several recorded widgets can share one
        // list and still be told apart.
        layer->getWidgetByName(widgetName)->setTouchListener([this](Widget* sender, TouchEventType type) {
            events.push_back(sender->getName() + ":" + name(type));
        });
    }

    // Plain pointers into the scene tree, which own nothing; once a layer has left the tree its
    // pointer must not be used.
    engine::Scene* scene = nullptr;
    engine::UILayer* layer = nullptr;
    Catcher* below = nullptr;
    std::vector<std::string> events;
};

TEST_F(WidgetTouchTest, ButtonReportsTheTouchAndShowsItsPress) {
    record("btn_ok");
    auto* button = dynamic_cast<engine::Button*>(layer->getWidgetByName("btn_ok"));
    began(Vec2(360, 400));
    EXPECT_EQ(button->getLook(), engine::Button::Look::Pressed);
    moved(Vec2(365, 405));
    moved(Vec2(360, 500));  // off the button: no longer pressed, still followed
    EXPECT_EQ(button->getLook(), engine::Button::Look::Normal);
    moved(Vec2(361, 401));
    ended(Vec2(361, 401));
    // The move off the button is reported like the other two, and because the finger is back
    // inside at (361, 401) the release counts as ended.
    EXPECT_EQ(events, (std::vector<std::string>{"btn_ok:began", "btn_ok:moved", "btn_ok:moved",
                                                "btn_ok:moved", "btn_ok:ended"}));
    EXPECT_EQ(button->getLook(), engine::Button::Look::Normal);
    EXPECT_EQ(below->began, 0);  // claimed and swallowed

    events.clear();
    // The button's top edge is at y 410, so a release at 450 is cancelled even with no move in
    // between.
    began(Vec2(360, 400));
    ended(Vec2(360, 450));  // lifted off the button
    EXPECT_EQ(events, (std::vector<std::string>{"btn_ok:began", "btn_ok:cancelled"}));

    events.clear();
    began(Vec2(360, 400));
    // A cancel from the touch system gives the listener the same event as a release outside,
    // although this point lies on the button.
    touches().handleTouchCancelled(0, Vec2(360, 400));
    EXPECT_EQ(events, (std::vector<std::string>{"btn_ok:began", "btn_ok:cancelled"}));
}

TEST_F(WidgetTouchTest, HitTestFollowsSizeScaleAndTheTree) {
    record("btn_ok");
    record("dialog_panel");
    // The button covers x 340..380, y 390..410 (edges included); beside it the panel catches.
    const struct {
        Vec2 point;
        const char* expected;
    } cases[] = {
        {Vec2(340, 390), "btn_ok:began"},          {Vec2(380, 410), "btn_ok:began"},
        {Vec2(339.5f, 400), "dialog_panel:began"}, {Vec2(360, 410.5f), "dialog_panel:began"},
        {Vec2(360, 300), "dialog_panel:began"},  // the disabled button takes nothing
    };
    for (const auto& c : cases) {
        events.clear();
        tap(c.point);
        // Stops the test before front() would read an empty list.
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front(), c.expected) << c.point.x << "," << c.point.y;
    }
    // The hidden group's button lies right over "btn_ok" but is not shown.
    record("btn_hidden");
    events.clear();
    began(Vec2(360, 400));
    EXPECT_EQ(events, (std::vector<std::string>{"btn_ok:began"}));
    ended(Vec2(360, 400));
    // Showing the group is enough to hand the same point to its button; of two overlapping widgets
    // just the upper one reports.
    layer->getWidgetByName("hidden_group")->setVisible(true);
    events.clear();
    began(Vec2(360, 400));
    EXPECT_EQ(events, (std::vector<std::string>{"btn_hidden:began"}));
    ended(Vec2(360, 400));

    layer->getWidgetByName("hidden_group")->setVisible(false);
    // The 40-point width doubles around the centre at 360, so x 325 hits only if the scale is
    // taken into account; unscaled, the button starts at 340.
    layer->getWidgetByName("btn_ok")->setScale(2);  // now x 320..400
    events.clear();
    tap(Vec2(325, 400));
    EXPECT_EQ(events.front(), "btn_ok:began");
}

TEST_F(WidgetTouchTest, UnclaimedTouchesPassOnAndPriorityDecidesWhoIsFirst) {
    // With the panel off, (10, 10) finds no taker in the dialog and reaches below, while the
    // button still keeps (360, 400) to itself.
    layer->getWidgetByName("dialog_panel")->setTouchEnabled(false);
    tap(Vec2(10, 10));  // on no widget
    EXPECT_EQ(below->began, 1);
    tap(Vec2(360, 400));
    EXPECT_EQ(below->began, 1);

    // This catcher is added last but asked first, as -1270 is lower than -1260: priority decides,
    // not the order of adding.
    Catcher* before = Catcher::create(-1270);
    scene->addChild(before);
    runFrames(1);
    record("btn_ok");
    tap(Vec2(360, 400));
    EXPECT_EQ(before->began, 1);
    EXPECT_TRUE(events.empty());
    // The new priority counts from the next tap on, without adding the layer again; that tap
    // leaves two entries, began and ended.
    layer->setTouchPriority(-1280);
    tap(Vec2(360, 400));
    EXPECT_EQ(before->began, 1);
    EXPECT_EQ(events.size(), 2u);

    // Not shown, not touched: a hidden layer lets everything through.
    layer->setVisible(false);
    tap(Vec2(360, 400));
    EXPECT_EQ(before->began, 2);
}

TEST_F(WidgetTouchTest, ListenerMayRemoveTheLayout) {
    layer->getWidgetByName("btn_ok")->setTouchListener([this](Widget*, TouchEventType type) {
        // The layer leaves the tree while its own touch is still being delivered, so the delivery
        // must cope with its target going away.
        if (type == TouchEventType::Ended) layer->removeFromParent();
    });
    tap(Vec2(360, 400));
    runFrames(1);
    // The catcher is the one child left. It missed the first tap, which the button claimed, so a
    // count of 1 comes from the second.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    tap(Vec2(360, 400));
    EXPECT_EQ(below->began, 1);
}

TEST_F(WidgetTouchTest, SliderDragEmitsEachPercentChange) {
    auto* slider = dynamic_cast<engine::Slider*>(layer->getWidgetByName("Slider_music"));
    ASSERT_NE(slider, nullptr);
    // The bar spans x 310..410 at y 600; the ball makes the slider 24 points high.
    EXPECT_EQ(slider->percentAt(Vec2(310, 600)), 0);
    // The bar is 100 points long, so a point is one percent: 50.4 rounds down to 50 and 50.6 up to
    // 51. Positions past either end are clamped to 0 or 100.
    EXPECT_EQ(slider->percentAt(Vec2(360.4f, 600)), 50);
    EXPECT_EQ(slider->percentAt(Vec2(360.6f, 600)), 51);
    EXPECT_EQ(slider->percentAt(Vec2(250, 600)), 0);
    EXPECT_EQ(slider->percentAt(Vec2(999, 600)), 100);
    // A height of 24 around y 600 reaches from 588 to 612, so 611 hits and 613 misses.
    EXPECT_TRUE(slider->hitTest(Vec2(360, 611)));
    EXPECT_FALSE(slider->hitTest(Vec2(360, 613)));

    std::vector<int> changes;
    // The slider stores the new percent before it calls the listener, so getPercent already agrees
    // inside the call.
    slider->setPercentListener([&](engine::Slider* sender, int percent) {
        changes.push_back(percent);
        EXPECT_EQ(sender->getPercent(), percent);
    });
    record("Slider_music");
    // Touching down at 335 moves the ball there at once, which makes 25 the first change before
    // any drag.
    began(Vec2(335, 600));
    EXPECT_EQ(slider->getBallLook(), engine::Slider::BallLook::Pressed);
    moved(Vec2(360, 600));
    moved(Vec2(360.2f, 620));  // same percent: nothing to report
    moved(Vec2(500, 700));     // far off the bar, still dragging
    ended(Vec2(500, 700));
    // The release far off the bar reaches the touch listener as cancelled, yet the dragged value
    // of 100 stays.
    EXPECT_EQ(changes, (std::vector<int>{25, 50, 100}));
    EXPECT_EQ(slider->getPercent(), 100);
    EXPECT_EQ(events.front(), "Slider_music:began");
    EXPECT_EQ(events.back(), "Slider_music:cancelled");

    // A listener that snaps the slider sees the next drag as a change again.
    changes.clear();
    // At 360 the listener gets 50 and snaps to 10; at 361 it gets 51 and snaps to 92. The
    // setPercent calls inside it add no entries, and neither does the release.
    slider->setPercentListener([&](engine::Slider* sender, int percent) {
        changes.push_back(percent);
        sender->setPercent(percent < 51 ? 10 : 92);
    });
    began(Vec2(360, 600));
    moved(Vec2(361, 600));
    ended(Vec2(361, 600));
    EXPECT_EQ(changes, (std::vector<int>{50, 51}));
    EXPECT_EQ(slider->getPercent(), 92);
    slider->setPercent(140);
    EXPECT_EQ(slider->getPercent(), 100);
    EXPECT_EQ(changes.size(), 2u);  // code changes are not reported
}

TEST_F(WidgetTouchTest, CheckBoxFlipsOnATapOnly) {
    auto* box = dynamic_cast<engine::CheckBox*>(layer->getWidgetByName("CheckBox_sound"));
    ASSERT_NE(box, nullptr);
    box->setSelectionListener(
        [&](engine::CheckBox*, bool selected) { events.push_back(selected ? "selected" : "unselected"); });
    record("CheckBox_sound");
    // The box starts out selected in the layout, so the first tap clears it and its cross picture
    // goes away.
    tap(Vec2(200, 800));
    EXPECT_FALSE(box->getSelectedState());
    EXPECT_EQ(box->crossTexture(), nullptr);
    tap(Vec2(205, 805));
    EXPECT_TRUE(box->getSelectedState());
    began(Vec2(200, 800));
    ended(Vec2(200, 850));  // lifted beside it
    EXPECT_TRUE(box->getSelectedState());
    // The touch listener hears ended before the selection listener hears the flip, and the
    // cancelled touch brings no selection entry.
    EXPECT_EQ(events, (std::vector<std::string>{"CheckBox_sound:began", "CheckBox_sound:ended", "unselected",
                                                "CheckBox_sound:began", "CheckBox_sound:ended", "selected",
                                                "CheckBox_sound:began", "CheckBox_sound:cancelled"}));
}

}  // namespace
