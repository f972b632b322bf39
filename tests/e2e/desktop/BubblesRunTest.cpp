/*
 * Runs the built program through the shell and judges it from outside, by its exit status, printed
 * text, written files and the pixels of its screenshots. A test puts options and perhaps a script
 * together, hands them to runBubbles, and then inspects the output text or reads pictures with
 * pixelOf. The two output streams are merged, so a message can be searched for in one string
 * whichever stream it was written to. The scripted tests drive a sample scene in which a tap shows
 * as a change of the indicator's colour. The fixture gives each test its own temporary folder and
 * removes it afterwards.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "SampleLayer.h"

namespace {

// Runs the built program and keeps its exit status and everything it wrote.
struct ProgramRun {
    // Stays -1 when the pipe cannot be opened, and is -1 again when the command does not exit
    // normally.
    int status = -1;
    std::string output;
};

std::string quoted(const std::string& text) {
    std::string out = "'";
    // Nothing can be escaped within single quotes, so a quote closes the text, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// `environment`: variables for the program, as `env` takes them ("A=1 -u B").
ProgramRun runBubbles(const std::string& arguments, const std::string& environment = "") {
    ProgramRun run;
    // `environment` is not quoted, so that the shell splits it into separate words for `env`; a
    // value with spaces must come already quoted. `env` stands before the prefix, so the variables
    // reach a wrapper named there too.
    const std::string command = "env " + environment + " " + BUBBLES_RUN_PREFIX " " +
                                quoted(BUBBLES_EXECUTABLE) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    // Comes after reading to the end of the output: closing the pipe earlier could stop a program
    // that is still writing, and the status is known only once it has exited.
    const int raw = pclose(pipe);
    // pclose returns a wait status, not the exit code itself. On Linux an exit code of 2 arrives
    // as 512.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

class BubblesRun : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/bubbles-run-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern + "/";
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    std::string write(const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the text is in the file
        // before the program is started.
        std::ofstream(dir_ + name) << text;
        return dir_ + name;
    }
    // Options every run gets: its own settings store.
    std::string common() const { return "--headless --data-dir " + quoted(dir_ + "data"); }

    // Ends with a slash, so file names are appended to it directly.
    std::string dir_;
};

// The colour of a pixel of a PNG file; alpha 0 when the file cannot be read.
SDL_Color pixelOf(const std::string& png, int x, int y, int* width = nullptr, int* height = nullptr) {
    SDL_Color colour{0, 0, 0, 0};
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return colour;
    // RGBA32 has its bytes in the order red, green, blue, alpha on any processor, which lets p[0]
    // to p[3] be read as they stand below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return colour;
    // The size is reported even when the point lies outside the picture; the colour then keeps its
    // alpha of 0.
    if (width) *width = rgba->w;
    if (height) *height = rgba->h;
    if (x >= 0 && y >= 0 && x < rgba->w && y < rgba->h) {
        // Rows are stepped by pitch because they may be padded beyond w * 4 bytes. At x = 360 the
        // pixel starts 1440 bytes into its row.
        const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
        colour = SDL_Color{p[0], p[1], p[2], p[3]};
    }
    SDL_FreeSurface(rgba);
    return colour;
}

bool sameColour(SDL_Color c, engine::Color3B expected) {
    // Requiring full alpha also makes an unreadable picture fail, even where the expected colour
    // is black.
    return c.a == 255 && c.r == expected.r && c.g == expected.g && c.b == expected.b;
}

TEST_F(BubblesRun, AScriptedTapPressesTheSampleButton) {
    // The two pictures stand ten frames before and after the tap, which leaves the scene time to
    // start and to react.
    const std::string script = write("tap.txt",
                                     "# before and after one tap on the button\n"
                                     "10 screenshot " +
                                         dir_ +
                                         "before.png\n"
                                         "20 tap 360 " +
                                         std::to_string(static_cast<int>(SampleLayer::kButtonY)) +
                                         "\n"
                                         "30 screenshot " +
                                         dir_ + "after.png\n");
    ProgramRun run = runBubbles(common() + " --sample --script " + quoted(script));
    ASSERT_EQ(run.status, 0) << run.output;

    // The indicator's centre, in pixels of the 720 x 1280 frame (y down).
    const int x = 360, y = 1280 - static_cast<int>(SampleLayer::kIndicatorY);
    // These stay 0 when the picture cannot be read, so the size checks fail along with the colour
    // check.
    int width = 0, height = 0;
    EXPECT_TRUE(sameColour(pixelOf(dir_ + "before.png", x, y, &width, &height), SampleLayer::kIdleColour));
    EXPECT_EQ(width, 720);
    EXPECT_EQ(height, 1280);
    EXPECT_TRUE(sameColour(pixelOf(dir_ + "after.png", x, y), SampleLayer::kTappedColour));
}

TEST_F(BubblesRun, TheBackKeyAndTheBackgroundReachTheApplication) {
    // Tap, go away and come back (the count stays), then the back key resets it.
    const std::string script =
        write("back.txt", "5 tap 360 " + std::to_string(static_cast<int>(SampleLayer::kButtonY)) +
                              "\n"
                              "10 background\n"
                              "20 foreground\n"
                              "25 screenshot " +
                              dir_ +
                              "tapped.png\n"
                              "30 key back\n"
                              "31 screenshot " +
                              dir_ +
                              "reset.png\n"
                              "31 quit\n");
    // The script quits at frame 31; the limit of 500 frames only ends the run if that command has
    // no effect.
    ProgramRun run = runBubbles(common() + " --sample --frames 500 --script " + quoted(script));
    ASSERT_EQ(run.status, 0) << run.output;
    // The scene's y grows upwards while picture rows count down from the top: an indicator at y =
    // 800 would be in row 480. The script takes the button's y unflipped.
    const int x = 360, y = 1280 - static_cast<int>(SampleLayer::kIndicatorY);
    EXPECT_TRUE(sameColour(pixelOf(dir_ + "tapped.png", x, y), SampleLayer::kTappedColour));
    EXPECT_TRUE(sameColour(pixelOf(dir_ + "reset.png", x, y), SampleLayer::kIdleColour));
}

TEST_F(BubblesRun, TheGameStartsHeadlessKeepsItsSettingsAndLeavesItsLastFrame) {
    ProgramRun run =
        runBubbles(common() + " --frame 1536x2048 --frames 5 --screenshot " + quoted(dir_ + "game.png") +
                   " --screenshot-every 2 " + quoted(dir_ + "frames"));
    ASSERT_EQ(run.status, 0) << run.output;
    int width = 0, height = 0;
    EXPECT_EQ(pixelOf(dir_ + "game.png", 0, 0, &width, &height).a, 255);
    EXPECT_EQ(width, 1536);
    EXPECT_EQ(height, 2048);
    // With a picture every 2 frames and 5 frames in all, frames 2 and 4 are saved and frame 5 is
    // not, although --screenshot still saves the last frame under its own name.
    EXPECT_TRUE(std::filesystem::exists(dir_ + "frames/frame_000002.png"));
    EXPECT_TRUE(std::filesystem::exists(dir_ + "frames/frame_000004.png"));
    EXPECT_FALSE(std::filesystem::exists(dir_ + "frames/frame_000005.png"));
    // The "frames" folder does not exist beforehand, so the program has to create it and say so.
    EXPECT_NE(run.output.find("created the screenshot folder"), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::exists(dir_ + "data/UserDefault.sqlite"));
}

size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    // Moving on by one character counts overlapping matches too: "aa" is found twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// Level files of the real assets, counted as the game counts them: from level 1 up to the first gap.
int levelFilesInAssets() {
    // With files for levels 1, 2 and 4 the result is 2, which is also the highest level that can
    // be asked for.
    int count = 0;
    while (std::filesystem::exists(std::string(BUBBLES_SOURCE_DIR) + "/assets/qam_Level/Level_" +
                                   std::to_string(count + 1) + ".json"))
        ++count;
    return count;
}

TEST_F(BubblesRun, FrameTimesHaveALineForTheLaunchAndEachFrame) {
    ProgramRun run =
        runBubbles(common() + " --level 1 --frames 4 --frame-times " + quoted(dir_ + "times.txt"));
    ASSERT_EQ(run.status, 0) << run.output;
    std::ifstream in(dir_ + "times.txt");
    std::string header;
    std::getline(in, header);
    EXPECT_EQ(header, "# frame update_ms draw_ms total_ms drawn culled");
    unsigned long frame = 0;
    double update = 0, draw = 0, total = 0;
    unsigned drawn = 0, culled = 0;
    // Both the next frame number and the count of lines. It runs from 0 for the launch to 4 and
    // ends at 5; a malformed line stops the loop early and leaves it lower.
    unsigned long expected = 0;
    while (in >> frame >> update >> draw >> total >> drawn >> culled) {
        EXPECT_EQ(frame, expected++);
        EXPECT_GT(update, 0);
        EXPECT_GE(draw, 0);
        // The slack of 0.001 ms leaves room for rounding in the printed figures.
        EXPECT_GE(total + 1e-3, update + draw) << "frame " << frame;
        // The launch draws nothing; every frame of the level draws its board and HUD.
        EXPECT_EQ(drawn > 0, frame > 0) << "frame " << frame;
    }
    EXPECT_EQ(expected, 5u);
}

TEST_F(BubblesRun, AWindowWithoutADisplayFailsAndSuggestsHeadless) {
    // SDL picks a driver that draws nowhere when there is no display, or when told to.
    for (const std::string environment : {"SDL_VIDEODRIVER=dummy", "SDL_VIDEODRIVER=offscreen",
                                          "-u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY"}) {
        // common() is left out because it passes --headless, and here the start with a window has
        // to fail.
        ProgramRun run = runBubbles("--data-dir " + quoted(dir_ + "data") + " --frames 5", environment);
        EXPECT_EQ(run.status, 1) << environment << "\n" << run.output;
        EXPECT_NE(run.output.find("there is no display"), std::string::npos) << environment << "\n"
                                                                             << run.output;
        EXPECT_NE(run.output.find("run with --headless"), std::string::npos) << environment << "\n"
                                                                             << run.output;
    }
}

TEST_F(BubblesRun, HeadlessRunsCanDrawWithOpenGl) {
    // Mesa's GL driver keeps allocations to the end of the process, which the leak checker would
    // count against us.
    ProgramRun run =
        runBubbles(common() + " --renderer gl --frames 3 --screenshot " + quoted(dir_ + "gl.png"),
                   "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0");
    ASSERT_EQ(run.status, 0) << run.output;
    // Guards against a silent fallback: a software run would also leave a good picture. The search
    // below stops after "opengl", so longer driver names such as opengles2 match as well.
    EXPECT_EQ(run.output.find("with the software renderer"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("3 frames with the opengl"), std::string::npos) << run.output;
    int width = 0, height = 0;
    EXPECT_EQ(pixelOf(dir_ + "gl.png", 0, 0, &width, &height).a, 255);
    EXPECT_EQ(width, 720);
    EXPECT_EQ(height, 1280);
}

TEST_F(BubblesRun, BadRequestsFailWithAClearMessage) {
    const std::string badScript = write("bad.txt", "10 down 1 2\n11 wiggle\n");
    const int levels = levelFilesInAssets();
    // With no level files, the case for level levels + 1 would ask for level 1 and expect the
    // range "1 to 0".
    ASSERT_GT(levels, 0);
    const struct {
        std::string arguments;
        // In this table 2 stands for an option, script or level that is refused, and 1 for a
        // missing assets folder or an output file that cannot be written.
        int status;
        std::string message;
    } cases[] = {
        {"--frame 0x1280", 2, "--frame takes WxH"},
        {"--frames", 2, "--frames needs a number of frames"},
        {"--wobble", 2, "unknown option '--wobble'"},
        {"--script " + quoted(badScript), 2, "bad.txt:2: unknown command 'wiggle'"},
        {"--script " + quoted(dir_ + "none.txt"), 2, "cannot read the script"},
        {"--assets " + quoted(dir_ + "no-such-folder"), 1, "the assets folder"},
        {"--frames 1 --screenshot " + quoted(dir_ + "no/such/folder/x.png"), 1,
         "cannot write the screenshot"},
        {"--frames 1 --frame-times " + quoted(dir_ + "no/such/folder/t.txt"), 1,
         "cannot write the frame times"},
        {"--renderer vulkan", 2, "--renderer takes gl or software"},
        {"--level " + std::to_string(levels + 1), 2,
         "there is no level " + std::to_string(levels + 1) + ": the assets hold levels 1 to " +
             std::to_string(levels)},
        {"--level 1 --assets " + quoted(dir_ + "."), 2, "there is no level 1: the assets hold no levels"},
    };
    for (const auto& c : cases) {
        ProgramRun run = runBubbles(common() + " " + c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.output;
        // Exactly once: a message that is printed twice, on one stream or across both, fails here.
        EXPECT_EQ(occurrences(run.output, c.message), 1u) << c.arguments << "\n" << run.output;
    }
    ProgramRun help = runBubbles("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("--screenshot-every N DIR"), std::string::npos);
}

}  // namespace
