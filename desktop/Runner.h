#pragma once

#include <memory>
#include <string>

#include "DesktopApp.h"
#include "FrameTimes.h"
#include "Options.h"
#include "ScriptRecorder.h"
#include "engine/backend/DesignFit.h"
#include "engine/backend/InputScript.h"
#include "engine/backend/SdlDisplay.h"
#include "engine/backend/SdlInput.h"
#include "engine/backend/SdlLifecycle.h"
#include "engine/backend/SdlRenderer.h"

class AutoPlayer;
struct LevelResult;

// Hosts the game on the desktop as the phone's host application would: sets up files, display,
// sound and the substitute host, then drives the application through engine::NativeEntry (the
// phone's entry surface): surface, frames, input, lifecycle, scripted commands and screenshots,
// and the teardown in order.
class Runner {
  public:
    explicit Runner(Options options);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // The process exit status: 0 when the run went as asked, 1 when something failed (said why on
    // stderr), 2 for a bad script or a level that does not exist.
    int run();

  private:
    bool prepareFiles();
    // False (and said why) when --level names a level the assets have no file for.
    bool checkLevel();
    bool openDisplay();
    void installServices();
    // The last frame of a headless run, or 0 for none.
    unsigned long frameLimit() const;
    void pumpEvents();
    void fitToOutput();
    // Runs the frame's scripted input and lifecycle commands; its screenshots wait until it is drawn.
    void applyScript(unsigned long frame);
    // The autoplay player's touches for the frame.
    void applyAutoplay(unsigned long frame);
    // Starts the record with how to replay it; false (said why) when it cannot be written.
    bool openRecord();
    void takeScreenshots(unsigned long frame, bool last);
    bool saveScreenshot(const std::string& path);
    void redraw();
    void pace(uint64_t frameStart);
    // Logs what a headless run's frames cost in wall time, so renderers can be compared.
    void reportFrameCost(unsigned long frames, uint64_t ticks) const;
    // One line on stdout for each end of a level a headless run sees.
    void printResult(const LevelResult& result) const;
    void tearDown();
    void fail(const std::string& message);
    // Writes what --frame-times recorded, if it was asked for.
    void writeFrameTimes();

    Options options_;
    std::unique_ptr<engine::SdlDisplay> display_;
    std::unique_ptr<engine::SdlRenderer> renderer_;
    FrameTimes frameTimes_;
    std::unique_ptr<TimedRenderer> timedRenderer_;  // between the director and renderer_ for --frame-times
    engine::DesignFit fit_;
    engine::SdlInput input_;
    engine::SdlLifecycle lifecycle_;
    engine::InputScript script_;
    std::unique_ptr<AutoPlayer> autoplayer_;
    ScriptRecorder recorder_;
    size_t nextCommand_ = 0;
    int levelsEnded_ = 0;
    unsigned long frame_ = 0;  // the frame being run
    bool quitAfterFrame_ = false;
    bool screenshotTried_ = false;
    bool failed_ = false;
    bool tornDown_ = false;
};
