// Draws every packed layout headless with SDL's software renderer, over the backdrop the game puts
// under it, and checks that drawing reports nothing (every font opens, every picture uploads). With
// BUBBLES_LAYOUT_PREVIEW set to a folder, each frame is also written there as <layout>.png, to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/DesignFit.h"
#include "engine/backend/SdlDisplay.h"
#include "engine/backend/SdlRenderer.h"
#include "engine/host/Shutdown.h"
#include "engine/render/Sprite.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/UILayer.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace {

// A row of the table below. The test puts "UI/" before `file` to load the layout, while `backdrop`
// goes to the sprite as it stands and so needs its full path.
struct Screen {
    const char* file;
    const char* backdrop;  // picture filling the screen under the layout
    bool dimmed;           // a dialog: the game darkens the screen under it
};

const std::vector<Screen> kScreens = {
    {"Game_UI.ExportJson", "UI/UI/qam_bg/bg_game.jpg", false},
    {"Main_UI.ExportJson", "UI/UI/qam_bg/bg_main.jpg", false},
    {"Level_UI.ExportJson", "UI/UI/qam_bg/bg_level.jpg", false},
    {"Win_UI.ExportJson", "UI/UI/qam_bg/bg_game.jpg", true},
    {"Lose_UI.ExportJson", "UI/UI/qam_bg/bg_game.jpg", true},
    {"Reborn_UI.ExportJson", "UI/UI/qam_bg/bg_game.jpg", true},
    {"Paused_UI.ExportJson", "UI/UI/qam_bg/bg_game.jpg", true},
    {"Item_UI.ExportJson", "UI/UI/qam_bg/bg_game.jpg", true},
    {"Rate_UI.ExportJson", "UI/UI/qam_bg/bg_game.jpg", true},
    {"guidUi_1.json", "UI/UI/qam_bg/bg_game.jpg", true},
    {"LevelSelectUi_1.json", "UI/UI/qam_bg/bg_level.jpg", true},
    {"SettingUi_1.json", "UI/UI/qam_bg/bg_main.jpg", true},
    {"Play_UI.ExportJson", "UI/UI/qam_bg/bg_level.jpg", true},
    {"FreeCoins_UI.ExportJson", "UI/UI/qam_bg/bg_level.jpg", true},
    {"VideoLoadUI_1.json", "UI/UI/qam_bg/bg_level.jpg", true},
    {"VideoLoadFailUI_1.json", "UI/UI/qam_bg/bg_level.jpg", true},
};

// Puts a newline after each line, the last one included. The result becomes the failure message,
// so a broken layout shows everything it logged.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

class LayoutDrawTest : public EngineTest {
  protected:
    // The driver hint has to come before the display opens, because SDL reads it when it creates a
    // renderer. The 720 x 1280 size is used again for the fit and for the backdrop scale, so the
    // three must change together.
    void SetUp() override {
        EngineTest::SetUp();
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        std::string error;
        display_ = engine::SdlDisplay::openHeadless(720, 1280, error);
        ASSERT_TRUE(display_) << error;
        renderer_ = std::make_unique<engine::SdlRenderer>(display_->renderer());
        fit_.update(director(), 720, 1280);
        renderer_->setViewport(fit_.viewport(), fit_.pixelsPerPoint());
        director().setRenderer(renderer_.get());
    }

    // The director lets go of its raw pointer before anything is freed. The renderer then goes
    // before the display, since it draws through the SDL renderer that the display handed out.
    void TearDown() override {
        director().setRenderer(nullptr);
        // The textures go while the renderer that made them still exists.
        engine::shutdown();
        renderer_.reset();
        display_.reset();
        EngineTest::TearDown();
    }

    std::unique_ptr<engine::SdlDisplay> display_;
    std::unique_ptr<engine::SdlRenderer> renderer_;
    engine::DesignFit fit_;
};

TEST_F(LayoutDrawTest, EveryLayoutDrawsWithoutAFault) {
    const char* previewDir = std::getenv("BUBBLES_LAYOUT_PREVIEW");
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.file);
        // Made anew for each layout and before any picture is loaded, so what loading reports
        // counts too and is charged to the right layout.
        testing_support::LogCapture log;
        engine::Scene* scene = engine::Scene::create();
        engine::Sprite* backdrop = engine::Sprite::create(screen.backdrop);
        ASSERT_NE(backdrop, nullptr);
        backdrop->setAnchorPoint(engine::Vec2());
        // Width and height scale separately, so a picture of any shape fills the screen: 640 x 960
        // would be scaled by 1.125 and 1.333.
        backdrop->setScale(720 / backdrop->getContentSize().width, 1280 / backdrop->getContentSize().height);
        scene->addChild(backdrop);
        // Added between backdrop and layout, so it darkens the picture and not the dialog. Alpha
        // 200 of 255 is about 78 % black.
        if (screen.dimmed) scene->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 200)));
        engine::UILayer* layer = engine::UILayer::create();
        engine::Widget* root =
            engine::LayoutReader::getInstance().widgetFromFile(std::string("UI/") + screen.file);
        ASSERT_NE(root, nullptr);
        layer->addWidget(root);
        scene->addChild(layer);
        director().runWithScene(scene);
        // One frame with no time passing is enough to draw the scene once.
        director().step(0);
        display_->present();
        // A non-fatal check, so a layout that logs something still gets its preview written and
        // the later layouts are still drawn.
        EXPECT_TRUE(log.lines().empty()) << joined(log.lines());
        if (previewDir) {
            std::string error;
            // The whole file name is kept, extension included: Game_UI.ExportJson becomes
            // Game_UI.ExportJson.png.
            const std::string path = std::string(previewDir) + "/" + screen.file + ".png";
            EXPECT_TRUE(display_->savePng(path, error)) << error;
        }
    }
}

}  // namespace
