#pragma once

#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "menus/MenuPanels.h"
#include "shell/SubstituteHost.h"
#include "support/EngineTest.h"

class qam_ScrollLevelLayer;
class qam_majorScene;

namespace engine {
class Node;
class Widget;
}  // namespace engine

// A gift box offer that only counts the back key's requests to close it, and closes.
class FakeGiftBox : public engine::Layer, public GiftBoxOffer {
  public:
    static FakeGiftBox* create();
    void closeGiftBox(engine::Ref* sender) override;
    int closes = 0;

  protected:
    FakeGiftBox() = default;
};

// The menus over the real assets, as a player meets them: the shared game state started as at
// launch, a substitute host that records what the game asks of it, the menus installed behind the
// level's seam, and input through the director's real touch and key dispatchers.
class MenusTest : public EngineTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the substitute host by one with these settings (docs/host.md).
    void useHost(const std::string& settings);
    SubstituteHost& host() { return *host_; }

    // Runs the main scene in the mode until its first panel shows; null when it never does.
    qam_majorScene* openMainScene(int mode);
    // The main scene of the running scene, or null.
    qam_majorScene* mainScene() const;

    // A finger down and up at a design point, a frame apart.
    void tap(engine::Vec2 at);
    // A tap on the centre of a widget, wherever it is on screen.
    void tap(engine::Widget* widget);
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 6);
    void pressBack();
    // Where the middle of a node is, in design points.
    static engine::Vec2 centreOf(const engine::Node* node);

    // Runs a frame and tells whether the loading screen runs then.
    bool loadingScreenRuns();

    // The effects played since the start, by sound file name without folder and ending.
    int played(const std::string& sound) const;

  private:
    // Game time as the sound control's millisecond clock: the frames run so far.
    class FrameClock : public engine::Clock {
      public:
        int64_t nowMillis() const override;
    };

    SubstituteHost* host_ = nullptr;  // owned by the host access
    FrameClock clock_;
    engine::Clock* previousClock_ = nullptr;
};
