/*
 * Carries a run from the options to the exit status: it reads the script, finds the files, opens a
 * display, installs the services, connects the native entry and then loops over frames. A frame
 * gathers window events, script commands and autoplay touches, steps the application and then
 * takes its pictures. The script's commands are walked twice a frame, before the step and after
 * it, and only the second walk moves nextCommand_ on. A bad script or level gives status 2; other
 * failures give 1, those inside the loop without stopping it.
 */
#include "Runner.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "GameApp.h"
#include "SampleApp.h"
#include "autoplay/AutoPlayer.h"
#include "engine/audio/AudioEngine.h"
#if BUBBLES_HAVE_MIXER
#include "engine/backend/SdlAudioBackend.h"
#endif
#include "engine/base/Log.h"
#include "engine/host/HostAccess.h"
#include "engine/host/NativeEntry.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "level/LevelResults.h"
#include "shell/SubstituteHost.h"
#include "shell/SubstituteHostSettings.h"

namespace {

constexpr float kHeadlessFrameTime = 1.0f / 60;
constexpr int kDefaultWidth = 720;
constexpr int kDefaultHeight = 1280;
// A headless run with nothing to stop it shows three seconds.
constexpr unsigned long kDefaultHeadlessFrames = 180;
// A headless autoplay run ends with its level; one that runs on this long is stuck.
constexpr unsigned long kDefaultAutoplayFrames = 60 * 60 * 60;

bool isDirectory(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// SDL returns the folder with a trailing separator and hands over the memory, hence the copy and
// SDL_free. An empty result makes prepareFiles look for "assets" relative to the current folder.
std::string programFolder() {
    char* base = SDL_GetBasePath();
    if (!base) return "";
    std::string folder = base;
    SDL_free(base);
    return folder;
}

}  // namespace

Runner::Runner(Options options) : options_(std::move(options)) {}

// Covers the early returns of run; after a complete run tearDown has been called already and this
// does nothing.
Runner::~Runner() {
    tearDown();
}

// Reports the failure and leaves it to the caller whether to go on. One picture that cannot be
// written is enough to make the run end with status 1, even if the frames after it go well.
void Runner::fail(const std::string& message) {
    std::fprintf(stderr, "bubbles: %s\n", message.c_str());
    failed_ = true;
}

// Folders named on the command line must exist or the run stops, while a default folder that is
// not found gives only a warning and an empty search list. This has to come before checkLevel,
// which looks for level files through the search paths.
bool Runner::prepareFiles() {
    engine::FileUtils& files = engine::FileUtils::getInstance();
    if (!options_.assetsDirs.empty()) {
        for (const std::string& dir : options_.assetsDirs) {
            if (!isDirectory(dir)) {
                fail("the assets folder '" + dir + "' does not exist");
                return false;
            }
        }
        files.setSearchPaths(options_.assetsDirs);
    } else {
        const std::string nextToProgram = programFolder() + "assets";
        const std::string inSources = BUBBLES_SOURCE_ASSETS;
        if (isDirectory(nextToProgram)) {
            files.setSearchPaths({nextToProgram});
        } else if (isDirectory(inSources)) {
            files.setSearchPaths({inSources});
        } else {
            std::fprintf(stderr,
                         "bubbles: no assets folder found (looked for %s and %s); pictures, sounds and "
                         "levels will be missing. Pass --assets DIR.\n",
                         nextToProgram.c_str(), inSources.c_str());
            files.setSearchPaths({});
        }
    }
    if (!options_.dataDir.empty()) {
        if (!engine::FileUtils::createDirectories(options_.dataDir)) {
            fail("cannot create the data folder '" + options_.dataDir + "'");
            return false;
        }
        files.setWritablePath(options_.dataDir);
    }
    if (!options_.screenshotDir.empty() && !isDirectory(options_.screenshotDir)) {
        if (!engine::FileUtils::createDirectories(options_.screenshotDir)) {
            fail("cannot create the screenshot folder '" + options_.screenshotDir + "'");
            return false;
        }
        std::fprintf(stderr, "bubbles: created the screenshot folder '%s'\n", options_.screenshotDir.c_str());
    }
    return true;
}

bool Runner::checkLevel() {
    // Level 0 means that none was asked for, and the sample has no levels.
    if (options_.sample || options_.level <= 0) return true;
    // The count stops at the first gap: with files 1 to 30 and 32, level 32 is refused.
    const int levels = GameApp::levelFileCount();
    if (options_.level <= levels) return true;
    const std::string held = levels > 0 ? "levels 1 to " + std::to_string(levels) : std::string("no levels");
    std::fprintf(stderr, "bubbles: there is no level %d: the assets hold %s\n", options_.level, held.c_str());
    return false;
}

bool Runner::openDisplay() {
    const int width = options_.frameWidth > 0 ? options_.frameWidth : kDefaultWidth;
    const int height = options_.frameHeight > 0 ? options_.frameHeight : kDefaultHeight;
    std::string error;
    using Choice = engine::SdlDisplay::RendererChoice;
    // This case has to stand before the plain headless one, which would otherwise draw a GL run in
    // software.
    if (options_.headless && options_.renderer == Options::Renderer::Gl) {
        display_ = engine::SdlDisplay::openAcceleratedOffscreen(width, height, error);
        if (!display_) {
            fail("cannot draw offscreen with OpenGL (" + error +
                 "). Without a display, try SDL_VIDEODRIVER=offscreen.");
            return false;
        }
    } else if (options_.headless) {
        display_ = engine::SdlDisplay::openHeadless(width, height, error);
        if (!display_) {
            fail("cannot draw offscreen: " + error);
            return false;
        }
    } else {
        const Choice choice = options_.renderer == Options::Renderer::Gl         ? Choice::Accelerated
                              : options_.renderer == Options::Renderer::Software ? Choice::Software
                                                                                 : Choice::Best;
        display_ = engine::SdlDisplay::openWindow("Bubbles", width, height, choice, error);
        if (!display_) {
            fail("cannot open a window (" + error + "). Without a display, run with --headless.");
            return false;
        }
    }
    // Built on the display's SDL renderer, so it must be gone before display_ is; tearDown keeps
    // that order.
    renderer_ = std::make_unique<engine::SdlRenderer>(display_->renderer());
    int outW = 0, outH = 0;
    display_->outputSize(outW, outH);
    engine::log("bubbles: drawing %d x %d pixels with the %s renderer", outW, outH,
                display_->rendererName().c_str());
    return true;
}

void Runner::installServices() {
    engine::setDebugLogging(options_.debugLog);
#if BUBBLES_HAVE_MIXER
    if (options_.headless) {
        engine::AudioEngine::getInstance().setBackend(nullptr);
    } else {
        engine::AudioEngine::getInstance().setBackend(engine::SdlAudioBackend::create());
    }
#else
    if (!options_.headless) engine::log("bubbles: built without SDL_mixer; the game is silent");
    engine::AudioEngine::getInstance().setBackend(nullptr);
#endif
    engine::HostAccess::setBackend(
        std::make_unique<SubstituteHost>(SubstituteHostSettings::parse(options_.hostSettings, "--host")));
    // A fixed seed gives two headless runs the same random numbers, while a window gets new ones
    // from the time. The autoplay player receives the same seed.
    const long seed = options_.seedGiven  ? options_.seed
                      : options_.headless ? 1
                                          : static_cast<long>(std::time(nullptr));
    // Seeded before the application starts, so that a drand48 or lrand48 call during the launch
    // already follows the seed.
    srand48(seed);
    if (options_.autoplay) {
        autoplayer_ =
            std::make_unique<AutoPlayer>(PlayerSkill::forLevel(options_.skill), static_cast<uint64_t>(seed));
    }
}

// The first rule that applies wins, and 0 means no limit. In a window only --frames sets a limit
// here; --seconds is measured against the clock in run.
unsigned long Runner::frameLimit() const {
    if (options_.frames > 0) return static_cast<unsigned long>(options_.frames);
    if (!options_.headless) return 0;
    if (options_.seconds > 0) {
        // 2.5 seconds give 150 frames. 0.001 seconds give 0.06, which rounds to 0 and is raised to
        // 1, since 0 would mean no limit.
        return std::max(1UL, static_cast<unsigned long>(std::lround(options_.seconds / kHeadlessFrameTime)));
    }
    // The default is 216000 frames, an hour at 60 a second; a script that reaches further
    // stretches it.
    if (options_.autoplay) return std::max(script_.lastFrame(), kDefaultAutoplayFrames);
    if (script_.lastFrame() > 0) return script_.lastFrame();
    return kDefaultHeadlessFrames;
}

void Runner::pumpEvents() {
    if (!display_->window()) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // The lifecycle is asked first, and an event it takes does not reach the input.
        if (!lifecycle_.handle(event)) input_.handle(event);
    }
}

// Runs every frame, so a resized window takes effect with the next step. The viewport is set only
// when update returns true, the window size every time.
void Runner::fitToOutput() {
    int w = 0, h = 0;
    display_->outputSize(w, h);
    if (fit_.update(engine::Director::getInstance(), w, h))
        renderer_->setViewport(fit_.viewport(), fit_.pixelsPerPoint());
    input_.setWindowSize(display_->windowSize());
}

// Plays this frame's commands but leaves nextCommand_ alone, because takeScreenshots walks the
// same commands once the frame is drawn. The walk ends at the first command of another frame, so
// the list must be in frame order.
void Runner::applyScript(unsigned long frame) {
    using Kind = engine::InputScript::Kind;
    const auto& commands = script_.commands();
    for (size_t i = nextCommand_; i < commands.size() && commands[i].frame == frame; ++i) {
        const auto& command = commands[i];
        switch (command.kind) {
            case Kind::Background:
                lifecycle_.setRequestedBackground(true);
                break;
            case Kind::Foreground:
                lifecycle_.setRequestedBackground(false);
                break;
            case Kind::Quit:
                // The current frame still runs to its end, pictures included; run reads the flag
                // after the step.
                quitAfterFrame_ = true;
                break;
            case Kind::Screenshot:
                break;  // taken once the frame is drawn
            default:
                engine::InputScript::applyInput(command);
                break;
        }
        recorder_.record(command);
    }
}

void Runner::applyAutoplay(unsigned long frame) {
    if (!autoplayer_) return;
    using Kind = engine::InputScript::Kind;
    // beforeFrame can change the player's level, so the old number is kept to notice that.
    const int levelBefore = autoplayer_->level();
    // The player's thinking is not the game's: the frame times leave it out.
    const bool timed = !options_.frameTimes.empty();
    if (timed) frameTimes_.beginLeftOut();
    const std::vector<PlayerTouch> touches = autoplayer_->beforeFrame();
    if (timed) frameTimes_.endLeftOut();
    // With --level the record's header names the level already. Without it the number is known
    // only once the player has one, and a replay needs it.
    if (options_.level == 0 && autoplayer_->level() != levelBefore && autoplayer_->level() > 0)
        recorder_.comment("The map's next level was level " + std::to_string(autoplayer_->level()) +
                          ": replay it with --level " + std::to_string(autoplayer_->level()));
    // A touch becomes the same kind of command that a script holds and goes through the same
    // applyInput, which is why the recorded input can be played back as a script.
    for (const PlayerTouch& touch : touches) {
        engine::InputScript::Command command;
        command.frame = frame;
        command.kind = touch.phase == PlayerTouch::Phase::Down   ? Kind::Down
                       : touch.phase == PlayerTouch::Phase::Move ? Kind::Move
                                                                 : Kind::Up;
        command.point = touch.point;
        engine::InputScript::applyInput(command);
        recorder_.record(command);
    }
}

// Puts the replay command at the top of the record, with just the options that were given: level 5
// and seed 9 give `bubbles --headless --level 5 --seed 9 --script FILE`.
bool Runner::openRecord() {
    if (options_.record.empty()) return true;
    std::string how = "bubbles --headless";
    if (options_.level > 0) how += " --level " + std::to_string(options_.level);
    if (options_.seedGiven) how += " --seed " + std::to_string(options_.seed);
    if (options_.frameWidth > 0)
        how += " --frame " + std::to_string(options_.frameWidth) + "x" + std::to_string(options_.frameHeight);
    std::string header = "Recorded by bubbles";
    if (options_.autoplay) header += " --autoplay --skill " + std::to_string(options_.skill);
    header += ". Replay it with the same level, seed, frame and a fresh data folder:\n" + how + " --script " +
              options_.record;
    std::string error;
    if (!recorder_.open(options_.record, header, error)) {
        fail(error);
        return false;
    }
    return true;
}

// One frame can give several pictures: those of the script, then the one of the interval, then the
// final one.
void Runner::takeScreenshots(unsigned long frame, bool last) {
    const auto& commands = script_.commands();
    // Commands of other kinds are stepped over as well, since applyScript has played them. Leaving
    // one behind would block the script, because its frame would not match again.
    for (; nextCommand_ < commands.size() && commands[nextCommand_].frame == frame; ++nextCommand_) {
        if (commands[nextCommand_].kind == engine::InputScript::Kind::Screenshot) {
            saveScreenshot(commands[nextCommand_].path);
        }
    }
    // An interval of 30 saves frames 30, 60, 90 and so on, the first as frame_000030.png.
    if (options_.screenshotEvery > 0 && frame % static_cast<unsigned long>(options_.screenshotEvery) == 0) {
        // 32 bytes just hold the longest name: 7 characters in front, up to 20 digits of a 64-bit
        // number, 4 for the ending and the closing zero.
        char name[32];
        std::snprintf(name, sizeof name, "/frame_%06lu.png", frame);
        saveScreenshot(options_.screenshotDir + name);
    }
    if (last && !options_.screenshot.empty()) {
        // Set even when saving fails, so that run does not try the same picture again after the
        // loop.
        screenshotTried_ = true;
        saveScreenshot(options_.screenshot);
    }
}

bool Runner::saveScreenshot(const std::string& path) {
    // The director has no renderer in a headless --no-draw run, so the scene has to be drawn now
    // for the picture to show it.
    if (options_.noDraw) redraw();
    std::string error;
    if (!display_->savePng(path, error)) {
        fail("cannot write the screenshot '" + path + "': " + error);
        return false;
    }
    return true;
}

// Draws the running scene without a director step, so actions and scheduler do not advance. It
// uses renderer_ directly, which works while the director has none and keeps this drawing out of
// the frame times.
void Runner::redraw() {
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) return;
    renderer_->beginFrame();
    scene->visit(*renderer_, engine::AffineTransform::identity());
    renderer_->endFrame();
}

// This is elapsed time, unlike the CPU time of the frame times: 1.5 seconds over 180 frames give
// 8.33 ms. `frames` must not be 0.
void Runner::reportFrameCost(unsigned long frames, uint64_t ticks) const {
    const double ms =
        1000.0 * static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
    engine::log("bubbles: %lu frames with the %s renderer, %.2f ms a frame (update, draw and screenshots)",
                frames, display_->rendererName().c_str(), ms / static_cast<double>(frames));
}

void Runner::printResult(const LevelResult& result) const {
    std::printf("level %d: %s, score %d, stars %d, shots %d of %d, frames %lu\n", result.level,
                result.won ? "won" : "lost", result.score, result.stars, result.shotsUsed, result.shotsGiven,
                frame_);
    // Puts the line out at once even when stdout is a pipe or a file, where it would otherwise
    // wait in the buffer.
    std::fflush(stdout);
}

void Runner::pace(uint64_t frameStart) {
    const double interval = engine::Director::getInstance().getAnimationInterval();
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
    // At 1/60 s with 6 ms spent, 10.67 ms remain and the cast cuts them to 10. A frame that ran
    // over its interval does not wait at all.
    if (spent < interval) SDL_Delay(static_cast<Uint32>((interval - spent) * 1000));
}

int Runner::run() {
    // Read before the display opens, so a bad script ends the run without a window; frameLimit
    // needs its last frame later.
    if (!options_.script.empty()) {
        std::string error;
        if (!script_.load(options_.script, error)) {
            std::fprintf(stderr, "bubbles: %s\n", error.c_str());
            return 2;
        }
    }
    if (!prepareFiles()) return 1;
    if (!checkLevel()) return 2;
    if (!openDisplay()) return 1;
    installServices();

    // The runner is this platform's host: the application starts, is fed input and lifecycle and
    // runs its frames through the native entry, as on a phone.
    engine::NativeEntry& entry = engine::NativeEntry::getInstance();
    // This lambda and several below hold `this`, so tearDown has to destroy the entry and clear
    // the level listener while the runner still exists.
    entry.setApplicationFactory([this]() -> std::unique_ptr<DesktopApp> {
        if (options_.sample) return std::make_unique<SampleApp>();
        if (options_.autoplay && options_.level == 0) return std::make_unique<GameApp>(GameApp::kNextLevel);
        return std::make_unique<GameApp>(options_.level);
    });
    // Two steps: from window coordinates to output pixels, which can differ on a high-density
    // screen, and from there to the design coordinates of the game.
    entry.setPointMapping([this](engine::Vec2 windowPoint) {
        return fit_.outputToDesign(display_->windowToOutput(windowPoint));
    });
    lifecycle_.setHandlers(
        [this] {
            // Touches are dropped before the pause, since the release of a finger held down may
            // not arrive while the game is in the background.
            input_.forgetTouches();
            engine::NativeEntry::getInstance().pause();
        },
        [] { engine::NativeEntry::getInstance().resume(); });
    lifecycle_.setLowMemoryHandler([] { engine::NativeEntry::getInstance().lowMemory(); });
    if (options_.headless) {
        // Set before the application starts. levelsEnded_ is read after the loop to tell a
        // finished level from a stuck one.
        LevelResults::setListener([this](const LevelResult& result) {
            printResult(result);
            ++levelsEnded_;
            // The autoplay player plays one level: the run ends with it.
            if (autoplayer_) quitAfterFrame_ = true;
        });
    }
    // A lost context is passed on as a new surface of the current size, through the same call that
    // first starts the application.
    lifecycle_.setContextLostHandler([this] {
        int w = 0, h = 0;
        display_->outputSize(w, h);
        engine::NativeEntry::getInstance().surfaceCreated(w, h);
    });

    if (!openRecord()) return 1;
    engine::Director& director = engine::Director::getInstance();
    const bool timed = !options_.frameTimes.empty();
    // The wrapper goes to the director only; redraw keeps using the plain renderer.
    if (timed) timedRenderer_ = std::make_unique<TimedRenderer>(*renderer_, frameTimes_);
    engine::Renderer* drawing =
        timed ? static_cast<engine::Renderer*>(timedRenderer_.get()) : renderer_.get();
    // Without drawing, the pictures are drawn when they are taken.
    director.setRenderer(options_.headless && options_.noDraw ? nullptr : drawing);
    int outW = 0, outH = 0;
    display_->outputSize(outW, outH);
    if (timed) {
        // The launch is bracketed like a frame and becomes row 0, which is why the loop counts
        // from 1.
        frameTimes_.beginFrame(0);
        frameTimes_.beginStep();
    }
    // The application reads the screen's own shape when it picks its policy.
    entry.surfaceCreated(outW, outH);
    if (timed) {
        frameTimes_.endStep();
        frameTimes_.endFrame();
    }
    // surfaceCreated is the call that should have made the application. On this return the
    // destructor does the cleaning up.
    if (!entry.hasApplication()) {
        fail("the application did not start");
        return 1;
    }

    const unsigned long limit = frameLimit();
    // Without a limit this asks for a single row, which the launch has filled already, and the
    // list grows during the run.
    if (timed) frameTimes_.reserve(limit);
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    const uint64_t start = SDL_GetPerformanceCounter();
    uint64_t previous = start;
    for (unsigned long frame = 1;; ++frame) {
        frame_ = frame;
        pumpEvents();
        // Leaves before the step, so the --screenshot picture is still owed and is drawn after the
        // loop.
        if (lifecycle_.quitRequested()) break;
        const uint64_t frameStart = SDL_GetPerformanceCounter();
        if (timed) frameTimes_.beginFrame(frame);
        // Script and player act before the step, so the step already sees their input. Scripted
        // commands are recorded ahead of the player's touches of the same frame.
        applyScript(frame);
        applyAutoplay(frame);
        fitToOutput();
        // A fixed step makes a headless run independent of the machine's speed, as a replay needs.
        // In a window the step is the time between the starts of two frames.
        float dt = kHeadlessFrameTime;
        if (!options_.headless)
            dt = static_cast<float>(static_cast<double>(frameStart - previous) / frequency);
        previous = frameStart;
        if (timed) frameTimes_.beginStep();
        entry.render(dt);
        if (timed) frameTimes_.endStep();

        // Read after the step, because the level listener can set quitAfterFrame_ while the
        // application renders.
        bool last = quitAfterFrame_ || (limit > 0 && frame >= limit);
        // frameLimit turns --seconds into frames only for headless runs, so a window compares the
        // clock instead.
        if (!options_.headless && options_.seconds > 0 &&
            static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency >= options_.seconds) {
            last = true;
        }
        if (options_.headless && !options_.noDraw) display_->present();
        if (timed) frameTimes_.endFrame();
        // In a window this must come before present, since SDL does not promise to keep the drawn
        // pixels afterwards.
        takeScreenshots(frame, last);
        if (last) {
            if (options_.headless) reportFrameCost(frame, SDL_GetPerformanceCounter() - start);
            break;
        }
        // A headless run neither waits nor paces, so its frames follow each other as fast as they
        // can be made.
        if (options_.headless) continue;
        if (director.isAnimating()) {
            display_->present();
            pace(frameStart);
        } else {
            // In the background nothing is drawn: wait for the window to come back.
            SDL_WaitEventTimeout(nullptr, 100);
        }
    }
    if (!options_.screenshot.empty() && !screenshotTried_) {
        // The window was closed: draw the scene once more for the picture.
        redraw();
        saveScreenshot(options_.screenshot);
    }
    // The files are written and the settings saved before the final status is formed, so a failure
    // in any of them still counts.
    writeFrameTimes();
    // Given no limit, the run was to end with the level: a level still going is stuck.
    if (autoplayer_ && options_.headless && levelsEnded_ == 0 && options_.frames == 0 &&
        options_.seconds == 0)
        fail("the level did not end within " + std::to_string(frame_) + " frames");
    if (!recorder_.finish(frame_)) fail("cannot write the record '" + options_.record + "'");
    // The store has logged why; the exit status must not call a run whose progress was lost a success.
    if (!engine::UserDefault::getInstance().flush()) fail("the settings of this run were not saved");
    tearDown();
    return failed_ ? 1 : 0;
}

void Runner::writeFrameTimes() {
    if (options_.frameTimes.empty()) return;
    std::string error;
    if (!frameTimes_.write(options_.frameTimes, error))
        fail("cannot write the frame times '" + options_.frameTimes + "': " + error);
}

void Runner::tearDown() {
    if (tornDown_) return;
    // Set first, so the destructor's call after a complete run returns at once.
    tornDown_ = true;
    // The application's teardown and the engine's run end, before what they drew with goes.
    engine::NativeEntry::getInstance().shutdown();
    engine::NativeEntry::destroyInstance();
    // The listener holds the runner, so it must not outlive it.
    LevelResults::setListener({});
    // Users go before what they use: the timed renderer refers to renderer_, and renderer_ draws
    // through the display. SDL_Quit comes last, once the display has been released.
    timedRenderer_.reset();
    renderer_.reset();
    display_.reset();
    engine::HostAccess::setBackend(nullptr);
    engine::FileUtils::destroyInstance();
    IMG_Quit();
    SDL_Quit();
}
