/*
 * Builds the surroundings a menu test runs in, takes them down again, and plays the player's
 * finger and back key. SetUp swaps in a clock driven by frames and a substitute host before it
 * starts the shared singletons and installs the menus. The input helpers send their events to the
 * director's dispatchers and run a frame after each one, so the game has had a frame to react by
 * the time a helper returns.
 */
#include "MenusFixture.h"

#include <memory>

#include "AppDelegate.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/host/HostAccess.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "level/LevelScreens.h"
#include "menus/MenuLevelScreens.h"
#include "menus/MenuPanelFactories.h"
#include "menus/MenuPanels.h"
#include "menus/qam_LoadLevelLayer.h"
#include "menus/qam_majorScene.h"
#include "shell/GlobalData.h"
#include "shell/MobClickCpp.h"
#include "shell/OpJni.h"
#include "shell/SubstituteHost.h"
#include "shell/qam_SoundControl.h"

FakeGiftBox* FakeGiftBox::create() {
    auto* box = new FakeGiftBox();
    return engine::createAutoreleased(box, box->init());
}

void FakeGiftBox::closeGiftBox(engine::Ref*) {
    ++closes;
    removeFromParent();
}

// Integer division drops the fraction: 1 frame gives 16 ms, 30 frames give 500 ms. The cast comes
// before the multiplication, so the product is formed in 64 bits.
int64_t MenusTest::FrameClock::nowMillis() const {
    return static_cast<int64_t>(engine::Director::getInstance().getTotalFrames()) * 1000 / 60;
}

void MenusTest::SetUp() {
    EngineTest::SetUp();
    previousClock_ = engine::Clock::setCurrent(&clock_);
    useHost("");
    GlobalData::sharedGlobalData();
    qam_SoundControl::sharedSoundControl();
    installMenusInLevelScreens();
    installMenuPanels();
}

void MenusTest::TearDown() {
    EngineTest::TearDown();
    AppDelegate::releaseRunSingletons();
    MenuPanels::reset();
    LevelScreens::reset();
    OpJni::reset();
    MobClickCpp::reset();
    engine::HostAccess::setBackend(nullptr);
    // The earlier clock must be back before the fixture dies, because clock_ is a member of it.
    engine::Clock::setCurrent(previousClock_);
}

void MenusTest::useHost(const std::string& settings) {
    auto host = std::make_unique<SubstituteHost>(SubstituteHostSettings::parse(settings, "test"));
    // The raw pointer is taken before the move, which leaves host empty.
    host_ = host.get();
    engine::HostAccess::setBackend(std::move(host));
}

qam_majorScene* MenusTest::openMainScene(int mode) {
    runScene(qam_majorScene::scene(mode));
    // The preload waits 0.2 s and the poll runs every 0.1 s.
    runSeconds(0.4f);
    qam_majorScene* scene = mainScene();
    return scene && scene->isLoaded() ? scene : nullptr;
}

qam_majorScene* MenusTest::mainScene() const {
    engine::Scene* running = engine::Director::getInstance().getRunningScene();
    return running ? dynamic_cast<qam_majorScene*>(running->getChildByTag(qam_majorScene::kTag)) : nullptr;
}

void MenusTest::tap(engine::Vec2 at) {
    engine::TouchDispatcher& touches = director().getTouchDispatcher();
    touches.handleTouchBegan(0, at);
    runFrames(1);
    touches.handleTouchEnded(0, at);
    runFrames(1);
}

void MenusTest::tap(engine::Widget* widget) {
    // A null widget fails the test here, but the assertion returns from this method only and the
    // calling test runs on.
    ASSERT_NE(widget, nullptr);
    tap(centreOf(widget));
}

void MenusTest::drag(engine::Vec2 from, engine::Vec2 to, int steps) {
    engine::TouchDispatcher& touches = director().getTouchDispatcher();
    touches.handleTouchBegan(0, from);
    runFrames(1);
    for (int i = 1; i <= steps; ++i) {
        // With 6 steps from x = 0 to x = 60 the finger moves to 10, 20 and so on up to 60, so it
        // reaches the end before it lifts. The cast to float keeps i / steps from truncating to 0.
        touches.handleTouchMoved(0, from + (to - from) * (static_cast<float>(i) / steps));
        runFrames(1);
    }
    touches.handleTouchEnded(0, to);
    runFrames(1);
}

void MenusTest::pressBack() {
    director().getKeypadDispatcher().dispatchBackClicked();
    runFrames(1);
}

engine::Vec2 MenusTest::centreOf(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace({size.width / 2, size.height / 2});
}

bool MenusTest::loadingScreenRuns() {
    runFrames(1);
    engine::Scene* running = director().getRunningScene();
    return running && !running->getChildren().empty() &&
           dynamic_cast<qam_LoadLevelLayer*>(running->getChildren().front());
}

int MenusTest::played(const std::string& sound) const {
    int count = 0;
    for (const auto& effect : engine::RecordingAudioBackend::installed()->effects()) {
        std::string name = effect.path;
        const auto slash = name.rfind('/');
        // The folder is cut before the ending, so a dot in a folder name does no harm:
        // "a.b/buy.mp3" becomes "buy.mp3", then "buy".
        if (slash != std::string::npos) name = name.substr(slash + 1);
        const auto dot = name.rfind('.');
        if (dot != std::string::npos) name = name.substr(0, dot);
        count += name == sound;
    }
    return count;
}
