/*
 * Turns the command line into an Options value and holds the help text. parse walks the arguments
 * once, from left to right, and stops at the first bad one with a message. Whole numbers go
 * through parseLong, which parseFrame uses for both sides of a frame size. A repeated option
 * overwrites its earlier value, except --assets, which collects folders. Options are judged one by
 * one: no check here compares two of them.
 */
#include "Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Accepts a decimal number within [min, max] that fills the text to its end: "12" passes, while
// "12x", "" and a null text fail. strtol skips leading blanks and takes a sign, so " +12" passes
// as 12. `out` is written only on success.
bool parseLong(const char* text, long min, long max, long& out) {
    if (!text || !*text) return false;
    // strtol reports overflow through errno and does not clear it on success, so an old value
    // would look like a failure.
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    // Text without digits leaves `end` at its start, so the test for the closing zero refuses
    // "abc" as well.
    if (errno != 0 || *end != '\0' || value < min || value > max) return false;
    out = value;
    return true;
}

// "1080x1920" splits at the first x. "1080" and "x1920" fail, and so does "10x20x30", whose height
// text would be "20x30". Both sides are parsed into locals, so width and height change together or
// not at all.
bool parseFrame(const char* text, int& width, int& height) {
    const char* x = std::strchr(text, 'x');
    if (!x) return false;
    // The width is copied out because parseLong wants text that ends with the number; the height
    // already runs to the end of the argument.
    std::string w(text, static_cast<size_t>(x - text));
    long wv = 0, hv = 0;
    if (!parseLong(w.c_str(), 1, Options::kMaxFrameSide, wv) ||
        !parseLong(x + 1, 1, Options::kMaxFrameSide, hv))
        return false;
    width = static_cast<int>(wv);
    height = static_cast<int>(hv);
    return true;
}

}  // namespace

const char* Options::usage() {
    // The ranges and defaults named here are plain text, so a change in parse or in the runner has
    // to be repeated by hand.
    return "Usage: bubbles [options]\n"
           "\n"
           "  --frame WxH              frame size in pixels (default: a 9:16 window that fits the\n"
           "                           screen; 720x1280 headless). 1080x1920 is a phone, 1536x2048 a\n"
           "                           tablet with side bars\n"
           "  --assets DIR             the game's packed data files (default: assets/ next to the\n"
           "                           program, else the source tree's); given again, the folders\n"
           "                           are searched in the order given (a level folder of your own\n"
           "                           first, then the game's assets)\n"
           "  --data-dir DIR           where the settings store is kept (default:\n"
           "                           $XDG_DATA_HOME/bubbles or ~/.local/share/bubbles)\n"
           "  --headless               draw offscreen with the software renderer: no window, no\n"
           "                           sound device, frames stepped by exactly 1/60 s\n"
           "  --renderer gl|software   draw with SDL's OpenGL renderer or its software one (default:\n"
           "                           software headless, the best one SDL offers in a window). A\n"
           "                           headless gl run draws into a hidden window's texture, which\n"
           "                           needs a video driver: SDL_VIDEODRIVER=offscreen, or a display\n"
           "  --frames N               stop after N frames\n"
           "  --seconds S              stop after S seconds (headless: S x 60 frames)\n"
           "  --screenshot PATH        write the last frame as a PNG picture\n"
           "  --screenshot-every N DIR write every Nth frame to DIR/frame_NNNNNN.png\n"
           "  --script FILE            play touches and keys at given frames (see docs/desktop.md)\n"
           "  --frame-times FILE       write each frame's CPU time (update, draw, total) to FILE\n"
           "  --seed N                 seed the random numbers (default: 1 headless, the time otherwise)\n"
           "  --host SETTINGS          how the substitute host answers, e.g. video=0,reward=50\n"
           "  --sample                 run the engine's sample scene instead of the game\n"
           "  --debug-log              also log the diagnostic lines of per-frame and per-contact paths\n"
           "  --level N                start level N straight away (a developer shortcut)\n"
           "  --autoplay               the autoplay player plays level N (--level), or the map's\n"
           "                           next level, through touches; a headless run ends when the\n"
           "                           level ends\n"
           "  --skill 1|2|3            how well it plays: 1 casual, 2 careful, 3 looking ahead\n"
           "                           (default 3)\n"
           "  --record FILE            write the touches and keys played as a --script file\n"
           "  --no-draw                headless: draw only the frames pictures are taken of (much\n"
           "                           faster; the game plays the same)\n"
           "  --help                   show this text\n"
           "\n"
           "Controls: the mouse is the finger; Escape or Backspace is the back key.\n";
}

bool Options::parse(int argc, const char* const* argv, Options& out, std::string& error) {
    // Starting afresh makes the defaults hold even for an object used before. After a failure
    // `out` keeps what was read up to the bad argument.
    out = Options();
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Takes the next argument and moves `i` onto it, so the loop does not read it as an
        // option. Null comes back only at the end of the line: in `--script --headless` the value
        // is "--headless".
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                error = option + " needs " + what;
                return nullptr;
            }
            return argv[++i];
        };
        if (option == "--help" || option == "-h") {
            // Parsing goes on, so a bad argument after --help still makes the call fail.
            out.help = true;
        } else if (option == "--headless") {
            out.headless = true;
        } else if (option == "--sample") {
            out.sample = true;
        } else if (option == "--debug-log") {
            out.debugLog = true;
        } else if (option == "--autoplay") {
            out.autoplay = true;
        } else if (option == "--no-draw") {
            out.noDraw = true;
        } else if (option == "--skill") {
            const char* v = value("a skill from 1 to 3");
            if (!v) return false;
            long skill = 0;
            if (!parseLong(v, 1, 3, skill)) {
                error = std::string("--skill takes 1, 2 or 3, not '") + v + "'";
                return false;
            }
            out.skill = static_cast<int>(skill);
        } else if (option == "--frame") {
            const char* v = value("a size WxH, e.g. 1080x1920");
            if (!v) return false;
            if (!parseFrame(v, out.frameWidth, out.frameHeight)) {
                error = "--frame takes WxH with sides from 1 to " + std::to_string(kMaxFrameSide) +
                        ", not '" + v + "'";
                return false;
            }
        } else if (option == "--assets" || option == "--data-dir" || option == "--screenshot" ||
                   option == "--script" || option == "--frame-times" || option == "--host" ||
                   option == "--record") {
            const char* v = value(option == "--host" ? "settings" : "a path");
            if (!v) return false;
            // An empty argument is refused because an empty string in these fields stands for an
            // option that was not given.
            if (!*v) {
                error = option + " needs a non-empty value";
                return false;
            }
            // Folders are appended to keep their search order. Without the `continue` the folder
            // would also land in hostSettings, the last case of the chain below.
            if (option == "--assets") {
                out.assetsDirs.push_back(v);
                continue;
            }
            // Any name not matched here ends in hostSettings, so an option added to the condition
            // above needs its own arm in this chain.
            std::string& target = option == "--data-dir"      ? out.dataDir
                                  : option == "--screenshot"  ? out.screenshot
                                  : option == "--script"      ? out.script
                                  : option == "--frame-times" ? out.frameTimes
                                  : option == "--record"      ? out.record
                                                              : out.hostSettings;
            target = v;
        } else if (option == "--renderer") {
            const char* v = value("gl or software");
            if (!v) return false;
            const std::string name = v;
            if (name == "gl") {
                out.renderer = Renderer::Gl;
            } else if (name == "software") {
                out.renderer = Renderer::Software;
            } else {
                error = "--renderer takes gl or software, not '" + name + "'";
                return false;
            }
        } else if (option == "--frames") {
            const char* v = value("a number of frames");
            if (!v) return false;
            // The lower bound of 1 keeps 0 free to mean "no limit".
            if (!parseLong(v, 1, 100000000, out.frames)) {
                error = std::string("--frames takes a whole number from 1 to 100000000, not '") + v + "'";
                return false;
            }
        } else if (option == "--seconds") {
            const char* v = value("a number of seconds");
            if (!v) return false;
            errno = 0;
            char* end = nullptr;
            double s = std::strtod(v, &end);
            // strtod also reads exponents and words: "1e3" passes as 1000, while "inf" and "nan"
            // are stopped by isfinite. Empty text needs its own test, because there `end` already
            // points at the closing zero.
            if (!*v || errno != 0 || *end != '\0' || !std::isfinite(s) || s <= 0 || s > 1e6) {
                error = std::string("--seconds takes a number above 0 and up to 1000000, not '") + v + "'";
                return false;
            }
            out.seconds = s;
        } else if (option == "--screenshot-every") {
            const char* n = value("a frame interval and a folder");
            if (!n) return false;
            // This option takes two arguments: `--screenshot-every 30 shots` calls value twice and
            // so moves `i` by two.
            if (!parseLong(n, 1, 100000000, out.screenshotEvery)) {
                error =
                    std::string("--screenshot-every takes a whole number of frames first, not '") + n + "'";
                return false;
            }
            const char* dir = value("a folder after the interval");
            if (!dir) return false;
            if (!*dir) {
                error = "--screenshot-every needs a non-empty folder";
                return false;
            }
            out.screenshotDir = dir;
        } else if (option == "--level") {
            const char* v = value("a level number");
            if (!v) return false;
            long level = 0;
            // Whether the assets hold the level is settled later, by Runner::checkLevel. The range
            // here keeps the cast to int lossless and 0 free for "no level asked for".
            if (!parseLong(v, 1, 100000, level)) {
                error = std::string("--level takes a level number from 1 to 100000, not '") + v + "'";
                return false;
            }
            out.level = static_cast<int>(level);
        } else if (option == "--seed") {
            const char* v = value("a number");
            if (!v) return false;
            // The lowest bound is written as a subtraction because 2147483648, before the minus
            // applies, does not fit a 32-bit long.
            if (!parseLong(v, -2147483647L - 1, 2147483647L, out.seed)) {
                error = std::string("--seed takes a whole number, not '") + v + "'";
                return false;
            }
            // 0 is a seed like any other, so a flag has to tell a given seed from none.
            out.seedGiven = true;
        } else {
            error = "unknown option '" + option + "'";
            return false;
        }
    }
    return true;
}
