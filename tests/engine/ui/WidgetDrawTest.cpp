/*
 * Checks what widgets draw in a given state, by looking at recorded draw calls instead of pixels.
 * The fixture puts a RecordingRenderer into the director and the dialog tree on the scene; a test
 * changes a widget, calls draw() for one fresh frame and compares pictures, places and tints.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UILayer.h"

namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;

class WidgetDrawTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        director().setRenderer(&renderer);
        engine::Scene* scene = runScene();
        layer = engine::UILayer::create();
        layer->addWidget(engine::LayoutReader::getInstance().widgetFromFile(kDialog));
        scene->addChild(layer);
    }
    void TearDown() override {
        // The renderer is a member of the fixture, so the director must let go of it before the
        // fixture is destroyed.
        director().setRenderer(nullptr);
        UiTest::TearDown();
    }
    void draw() {
        renderer.clear();
        runFrames(1);
    }
    template <class T>
    T* get(const char* name) {
        return dynamic_cast<T*>(layer->getWidgetByName(name));
    }

    RecordingRenderer renderer;
    engine::UILayer* layer = nullptr;
};

TEST_F(WidgetDrawTest, LoadingBarIsCroppedByItsPercent) {
    auto* bar = get<engine::LoadingBar>("progress");
    // The bar picture is also the slider's bar and progress: pick the bar's draw by its place.
    auto barDraw = [&]() -> const RecordingRenderer::Picture* {
        // The result points into the recorded list. The next draw() clears that list, so the
        // picture has to be looked up again after each one.
        for (const auto& p : renderer.pictures)
            if (p.texture == bar->getTexture() && p.world.ty == 695) return &p;
        return nullptr;
    };
    draw();
    const auto* p = barDraw();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->source, Rect(0, 0, 40, 10));
    EXPECT_EQ(p->size, Size(40, 10));
    EXPECT_EQ(p->world.tx, 310);

    bar->setDirection(engine::LoadingBar::Direction::RightToLeft);
    bar->setPercent(25);
    draw();
    p = barDraw();
    ASSERT_NE(p, nullptr);
    // The bar is 100 wide. Filled from the right, 25 percent leaves out the first 75 points, so
    // the draw starts at 310 + 75 = 385.
    EXPECT_EQ(p->source, Rect(75, 0, 25, 10));
    EXPECT_EQ(p->world.tx, 385);

    bar->setPercent(-5);
    EXPECT_EQ(bar->getPercent(), 0);
    draw();
    // An empty bar gives no draw call at all, not one of zero width.
    EXPECT_EQ(barDraw(), nullptr);
}

TEST_F(WidgetDrawTest, ButtonsShowNormalPressedAndDisabledLooks) {
    draw();
    // "btn_ok" and the disabled "btn_off" (greyed normal picture); the hidden group draws nothing.
    const auto normal = renderer.of("btn_normal.png");
    ASSERT_EQ(normal.size(), 2u);
    EXPECT_TRUE(normal[0].tint == engine::Color4B(255, 255, 255, 255));
    EXPECT_TRUE(normal[1].tint == engine::Color4B(128, 128, 128, 255));

    began(Vec2(360, 400));
    draw();
    EXPECT_EQ(renderer.of("btn_pressed.png").size(), 1u);
    // Only the disabled button still uses the normal picture, so the count drops from two to one.
    EXPECT_EQ(renderer.of("btn_normal.png").size(), 1u);
    ended(Vec2(360, 400));

    get<engine::Button>("btn_ok")->setBright(false);
    draw();
    EXPECT_EQ(renderer.of("btn_disabled.png").size(), 1u);
}

TEST_F(WidgetDrawTest, SliderBallAndCheckBoxCrossFollowTheirState) {
    draw();
    const auto balls = renderer.of("ball.png");
    ASSERT_EQ(balls.size(), 1u);
    // The middle of the ball marks the value: the track starts at 310 and is 100 long, so 92
    // percent lies at 402.
    EXPECT_EQ(balls[0].world.tx + balls[0].size.width / 2, 310 + 92);
    EXPECT_EQ(renderer.of("cross.png").size(), 1u);

    get<engine::Slider>("Slider_music")->setPercent(10);
    get<engine::CheckBox>("CheckBox_sound")->setSelectedState(false);
    draw();
    EXPECT_EQ(renderer.of("ball.png")[0].world.tx + 5, 310 + 10);
    EXPECT_EQ(renderer.of("box.png").size(), 1u);
    EXPECT_TRUE(renderer.of("cross.png").empty());
}

TEST_F(WidgetDrawTest, PanelFillsWithItsColourAndFadesItsContents) {
    auto* panel = layer->getWidgetByName("dialog_panel");
    panel->setOpacity(100);
    draw();
    ASSERT_FALSE(renderer.fills.empty());
    EXPECT_EQ(renderer.fills[0].local, Rect(0, 0, 720, 1280));
    // Whole-number arithmetic: 12800 / 255 is cut to 50. The box picture starts opaque and simply
    // takes the panel's 100.
    EXPECT_EQ(renderer.fills[0].colour.a, 128 * 100 / 255);
    EXPECT_EQ(renderer.of("box.png")[0].tint.a, 100);
}

}  // namespace
