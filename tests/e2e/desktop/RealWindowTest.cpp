// The desktop game in a real X window, used as a person uses it: Xvfb is the screen, xdotool moves
// the mouse and presses keys through the X server, and the pictures are read back from the server,
// which is what a person would see. The game runs in real time here, so the test waits for what it
// looks for, each wait with a deadline.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

// Last: Xlib defines macros (None, Bool, Status) that other headers use as names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

using Clock = std::chrono::steady_clock;

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (!folder.empty() && access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

// Polls `done` every 50 ms until it holds or `seconds` have passed.
bool waitFor(double seconds, const std::function<bool()>& done) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// A program this test starts; it is stopped, if it still runs, when the object goes.
class Child {
  public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        if (exitStatus(2) == kRunning) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    // `environment`: "NAME=value" sets a variable, "-NAME" removes it. Output goes to `log`;
    // `keepOpen` is a descriptor the program inherits.
    bool start(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               const std::string& log, int keepOpen = -1) {
        pid_ = fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            for (const std::string& change : environment) {
                if (change[0] == '-') {
                    unsetenv(change.c_str() + 1);
                } else {
                    const size_t equals = change.find('=');
                    setenv(change.substr(0, equals).c_str(), change.substr(equals + 1).c_str(), 1);
                }
            }
            const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out >= 0) {
                dup2(out, 1);
                dup2(out, 2);
            }
            for (int fd = 3; fd < 256; ++fd) {
                if (fd != keepOpen) close(fd);
            }
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
        return true;
    }

    static constexpr int kRunning = -1000;
    // The exit status once the program has ended within `seconds`; minus the signal number when a
    // signal ended it; kRunning when it still runs.
    int exitStatus(double seconds) {
        if (finished_) return status_;
        int raw = 0;
        const bool ended = waitFor(seconds, [&] { return waitpid(pid_, &raw, WNOHANG) == pid_; });
        if (!ended) return kRunning;
        finished_ = true;
        pid_ = 0;
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
        return status_;
    }

  private:
    pid_t pid_ = 0;
    bool finished_ = false;
    int status_ = 0;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The pixels of a rectangle of a window, as the X server holds them.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB, rows top down

    bool operator==(const Picture& other) const { return rgb == other.rgb; }
    // The share of pixels that differ from `other`'s (1 when the sizes differ).
    double changedShare(const Picture& other) const {
        if (rgb.size() != other.rgb.size() || rgb.empty()) return 1;
        size_t changed = 0;
        for (size_t i = 0; i < rgb.size(); ++i) changed += rgb[i] != other.rgb[i];
        return static_cast<double>(changed) / static_cast<double>(rgb.size());
    }
    // The share of clearly green pixels.
    double greenShare() const {
        size_t green = 0;
        for (uint32_t p : rgb) {
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            green += g > r + 40 && g > b + 40;
        }
        return rgb.empty() ? 0 : static_cast<double>(green) / static_cast<double>(rgb.size());
    }
};

// A rectangle of the 720 x 1280 window, in pixels from its top left.
struct Rect {
    int x, y, width, height;
};

class RealWindowTest : public ::testing::Test {
  protected:
    static constexpr int kScreenWidth = 800;
    static constexpr int kScreenHeight = 1400;  // room for the whole 720 x 1280 window

    void SetUp() override {
        if (std::string(BUBBLES_RUN_PREFIX) != "")
            GTEST_SKIP() << "a cross build runs the game under an emulator: the real-window test runs in the "
                            "native build";
        if (!onPath("Xvfb") || !onPath("xdotool"))
            GTEST_SKIP() << "Xvfb or xdotool is not installed (scripts/setup installs both): the real-window "
                            "test does not run";
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/bubbles-window-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern + "/";
        ASSERT_NO_FATAL_FAILURE(startScreen());
    }

    void TearDown() override {
        if (display_) XCloseDisplay(display_);
        if (!dir_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(dir_, ignored);
        }
    }

    // Xvfb picks a free display number and writes it to a pipe once it accepts clients.
    void startScreen() {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const bool started = xvfb_.start(
            {"Xvfb", "-displayfd", std::to_string(pipeEnds[1]), "-screen", "0",
             std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24", "-nolisten", "tcp"},
            {}, dir_ + "xvfb.log", pipeEnds[1]);
        close(pipeEnds[1]);
        ASSERT_TRUE(started);
        std::string number;
        pollfd readable{pipeEnds[0], POLLIN, 0};
        char c = 0;
        while (poll(&readable, 1, 20000) == 1 && read(pipeEnds[0], &c, 1) == 1 && c != '\n') number += c;
        close(pipeEnds[0]);
        ASSERT_FALSE(number.empty()) << "Xvfb did not start: " << readFile(dir_ + "xvfb.log");
        displayName_ = ":" + number;
        display_ = XOpenDisplay(displayName_.c_str());
        ASSERT_NE(display_, nullptr) << "cannot connect to Xvfb on " << displayName_;
        // A window that goes away between two requests is an error the waits simply see as no
        // picture; Xlib's default handler would end the test instead.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    }

    void startGame(const std::vector<std::string>& arguments) {
        std::vector<std::string> argv = {BUBBLES_EXECUTABLE, "--data-dir", dir_ + "data", "--seed", "1"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        // Mesa's GL driver keeps allocations to the end of the process, which the leak checker would
        // count against the game; the headless tests check the game's own leaks.
        ASSERT_TRUE(game_.start(argv,
                                {"DISPLAY=" + displayName_, "-SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy",
                                 "ASAN_OPTIONS=detect_leaks=0"},
                                gameLog()));
    }
    std::string gameLog() const { return dir_ + "game.log"; }

    // Starts the game in a 720 x 1280 window drawn with the accelerated renderer, and finds it.
    void openGame(const std::vector<std::string>& arguments, Window& window) {
        std::vector<std::string> all = {"--renderer", "gl", "--frame", "720x1280"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        ASSERT_NO_FATAL_FAILURE(startGame(all));
        window = findWindow("Bubbles", 60);
        ASSERT_NE(window, 0u) << "no game window appeared\n" << readFile(gameLog());
        EXPECT_TRUE(
            waitFor(30, [&] { return readFile(gameLog()).find("pixels with the") != std::string::npos; }));
        ASSERT_NE(readFile(gameLog()).find("pixels with the opengl renderer"), std::string::npos)
            << "the window does not draw with the accelerated renderer\n"
            << readFile(gameLog());
    }

    // Closes the window as a person does and expects the game to end as it should: exit status 0,
    // its teardown done, and the settings store closed, not abandoned (no write-ahead log is left),
    // holding what a first run writes.
    void closeAndExpectACleanEnd(Window window) {
        askToClose(window);
        const int status = game_.exitStatus(30);
        ASSERT_NE(status, Child::kRunning) << "the game did not end when its window was closed";
        EXPECT_EQ(status, 0) << readFile(gameLog());
        EXPECT_NE(readFile(gameLog()).find("application teardown"), std::string::npos) << readFile(gameLog());
        EXPECT_TRUE(std::filesystem::exists(dir_ + "data/UserDefault.sqlite"));
        EXPECT_FALSE(std::filesystem::exists(dir_ + "data/UserDefault.sqlite-wal"));
        engine::FileUtils::getInstance().setWritablePath(dir_ + "data");
        EXPECT_TRUE(engine::UserDefault::getInstance().getBoolForKey("FIRST_TIME_VALUE", false));
        EXPECT_FLOAT_EQ(engine::UserDefault::getInstance().getFloatForKey("SOUND_VOLUME_PERCENT", 0), 50);
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
    }

    // The mapped top-level window named `name`, or 0 when none shows up within `seconds`.
    Window findWindow(const std::string& name, double seconds) {
        Window found = 0;
        waitFor(seconds, [&] {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
                return false;
            for (unsigned i = 0; i < count && !found; ++i) {
                char* title = nullptr;
                XWindowAttributes attributes;
                if (XFetchName(display_, children[i], &title) && title && name == title &&
                    XGetWindowAttributes(display_, children[i], &attributes) &&
                    attributes.map_state == IsViewable)
                    found = children[i];
                if (title) XFree(title);
            }
            if (children) XFree(children);
            return found != 0;
        });
        return found;
    }

    Picture grab(Window window, const Rect& r) {
        Picture picture;
        XImage* image = XGetImage(display_, window, r.x, r.y, static_cast<unsigned>(r.width),
                                  static_cast<unsigned>(r.height), AllPlanes, ZPixmap);
        if (!image) return picture;
        picture.width = r.width;
        picture.height = r.height;
        picture.rgb.reserve(static_cast<size_t>(r.width) * static_cast<size_t>(r.height));
        for (int row = 0; row < r.height; ++row) {
            for (int col = 0; col < r.width; ++col)
                picture.rgb.push_back(static_cast<uint32_t>(XGetPixel(image, col, row) & 0xFFFFFF));
        }
        XDestroyImage(image);
        return picture;
    }

    // Waits until `still` has shown the same pixels for a second while `alive` kept changing, so
    // that a game that has stopped drawing is not taken for one at rest.
    bool waitUntilSteady(Window window, const Rect& still, const Rect& alive, double seconds,
                         Picture& steady) {
        Picture since, lively;
        auto sinceTime = Clock::now();
        bool moved = false;
        return waitFor(seconds, [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            Picture now = grab(window, still);
            Picture living = grab(window, alive);
            if (now.rgb.empty() || !(now == since)) {
                since = std::move(now);
                sinceTime = Clock::now();
                moved = false;
            } else if (!(living == lively)) {
                moved = true;
            }
            lively = std::move(living);
            steady = since;
            return moved && Clock::now() - sinceTime >= std::chrono::seconds(1);
        });
    }

    // One xdotool command line, through the X server's test extension like a real device.
    bool xdotool(const std::vector<std::string>& arguments) {
        std::vector<std::string> argv = {"xdotool"};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        Child tool;
        return tool.start(argv, {"DISPLAY=" + displayName_}, dir_ + "xdotool.log") &&
               tool.exitStatus(10) == 0;
    }

    // What a window manager sends when a person clicks the window's close button.
    void askToClose(Window window) {
        XEvent event;
        std::memset(&event, 0, sizeof event);
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, window, False, NoEventMask, &event);
        XFlush(display_);
    }

    std::string dir_;
    std::string displayName_;
    Display* display_ = nullptr;
    Child xvfb_;
    Child game_;
};

// Where the launcher's shots label sits (design point (302, 275), y up), where its waiting bubble
// hops, and the main menu's play button (design point (360, 560)).
constexpr Rect kShotsLabel{272, 985, 60, 40};
constexpr Rect kLauncherBubble{330, 895, 70, 70};
constexpr Rect kPlayButton{200, 670, 320, 100};
constexpr int kPlayX = 360, kPlayY = 720;
// The pause dialog's green resume button (design point (560, 545): the dialog stands 100 points
// above the middle without a native ad).
constexpr Rect kResumeButton{490, 710, 140, 50};
constexpr int kResumeX = 560, kResumeY = 735;

TEST_F(RealWindowTest, AMouseDragFiresAShotTheBackKeyPausesAndClosingTheWindowEndsTheGameCleanly) {
    Window window = 0;
    ASSERT_NO_FATAL_FAILURE(openGame({"--level", "10"}, window));

    // The board scrolls in over the launcher; then the shots label holds still.
    Picture before;
    ASSERT_TRUE(waitUntilSteady(window, kShotsLabel, kLauncherBubble, 60, before))
        << "the level never came to rest";

    // Press above the launcher, drag to aim, release to fire: the shot count goes down. Play starts
    // a moment after the board has arrived, so a press that comes too early is tried again.
    const std::string id = std::to_string(window);
    bool fired = false;
    for (int attempt = 0; attempt < 5 && !fired; ++attempt) {
        ASSERT_TRUE(
            xdotool({"mousemove", "--window", id, "360", "700", "mousedown", "1", "mousemove", "--window", id,
                     "340", "600", "mousemove", "--window", id, "320", "520", "mouseup", "1"}));
        Picture after;
        ASSERT_TRUE(waitUntilSteady(window, kShotsLabel, kLauncherBubble, 30, after))
            << "the level never came to rest again";
        fired = after.changedShare(before) > 0.05;
        before = after;
    }
    ASSERT_TRUE(fired) << "no press fired a shot: the shots label never changed\n" << readFile(gameLog());

    // The back key pauses the level: the pause dialog dims it and shows its resume button, which
    // brings the level back as it was.
    ASSERT_TRUE(xdotool({"key", "Escape"}));
    auto paused = [&] {
        return grab(window, kResumeButton).greenShare() > 0.3 &&
               grab(window, kShotsLabel).changedShare(before) > 0.5;
    };
    ASSERT_TRUE(waitFor(10, paused)) << "the back key did not open the pause dialog";
    std::this_thread::sleep_for(
        std::chrono::milliseconds(600));  // its buttons take taps once it has popped in
    ASSERT_TRUE(xdotool(
        {"mousemove", "--window", id, std::to_string(kResumeX), std::to_string(kResumeY), "click", "1"}));
    EXPECT_TRUE(waitFor(10, [&] { return grab(window, kShotsLabel) == before; }))
        << "resuming did not bring the level back";
    ASSERT_NO_FATAL_FAILURE(closeAndExpectACleanEnd(window));
}

TEST_F(RealWindowTest, AClickOpensTheMapAndTheBackKeyLeadsBackToTheMenu) {
    Window window = 0;
    ASSERT_NO_FATAL_FAILURE(openGame({}, window));
    auto menuShows = [&] { return grab(window, kPlayButton).greenShare() > 0.3; };
    ASSERT_TRUE(waitFor(60, menuShows)) << "the main menu's green play button never showed";

    const std::string id = std::to_string(window);
    ASSERT_TRUE(
        xdotool({"mousemove", "--window", id, std::to_string(kPlayX), std::to_string(kPlayY), "click", "1"}));
    EXPECT_TRUE(waitFor(10, [&] { return !menuShows(); })) << "the play button did not open the level map";

    ASSERT_TRUE(xdotool({"key", "Escape"}));
    EXPECT_TRUE(waitFor(10, menuShows)) << "the back key did not lead back to the main menu";
    ASSERT_NO_FATAL_FAILURE(closeAndExpectACleanEnd(window));
}

}  // namespace
