/*
 * Feeds argument lists to Options::parse within the test process and checks the values it stores
 * or the error it writes. The helper puts a program name in front of each list, as main would
 * receive it. One test gives many options at once, then parses an empty list into the same object
 * to see the defaults return. The other walks through a table of lists that must be refused and
 * looks for a part of the message in each error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Options.h"

namespace {

bool parse(std::vector<const char*> args, Options& out, std::string& error) {
    // By convention the first argument is the program's name and options start after it. The list
    // is taken by value because this insert changes it, which also lets callers pass constant
    // lists.
    args.insert(args.begin(), "bubbles");
    return Options::parse(static_cast<int>(args.size()), args.data(), out, error);
}

TEST(Options, ReadsEveryOption) {
    Options o;
    std::string error;
    ASSERT_TRUE(parse({"--frame",    "1080x1920",
                       "--assets",   "a",
                       "--data-dir", "d",
                       "--headless", "--frames",
                       "90",         "--seconds",
                       "2.5",        "--screenshot",
                       "s.png",      "--screenshot-every",
                       "10",         "shots",
                       "--script",   "run.txt",
                       "--seed",     "-7",
                       "--host",     "video=0",
                       "--sample",   "--renderer",
                       "gl",         "--assets",
                       "b",          "--frame-times",
                       "t.txt",      "--debug-log",
                       "--autoplay", "--skill",
                       "1",          "--record",
                       "out.txt",    "--no-draw"},
                      o, error))
        << error;
    EXPECT_EQ(o.frameWidth, 1080);
    EXPECT_EQ(o.frameHeight, 1920);
    // --assets is given twice, with other options between, and both folders are kept in the order
    // given.
    EXPECT_EQ(o.assetsDirs, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 90);
    EXPECT_DOUBLE_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.screenshot, "s.png");
    EXPECT_EQ(o.screenshotEvery, 10);
    EXPECT_EQ(o.screenshotDir, "shots");
    EXPECT_EQ(o.script, "run.txt");
    EXPECT_TRUE(o.seedGiven);
    // A value may start with a dash: -7 after --seed is read as the number, not as an unknown
    // option.
    EXPECT_EQ(o.seed, -7);
    EXPECT_EQ(o.hostSettings, "video=0");
    EXPECT_TRUE(o.sample);
    EXPECT_EQ(o.renderer, Options::Renderer::Gl);
    EXPECT_EQ(o.frameTimes, "t.txt");
    EXPECT_TRUE(o.debugLog);
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.skill, 1);
    EXPECT_EQ(o.record, "out.txt");
    EXPECT_TRUE(o.noDraw);
    EXPECT_FALSE(o.help);

    // `o` still holds the values of the first call, so these checks pass only if parse puts the
    // defaults back: a frameWidth left at 1080 would fail.
    ASSERT_TRUE(parse({}, o, error));
    EXPECT_EQ(o.frameWidth, 0);
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.seedGiven);
    EXPECT_EQ(o.renderer, Options::Renderer::Default);
    EXPECT_TRUE(o.frameTimes.empty());
    EXPECT_FALSE(o.debugLog);
    EXPECT_FALSE(o.autoplay);
    EXPECT_EQ(o.skill, 3);
}

TEST(Options, RefusesBadValuesNamingTheOption) {
    // Each text is searched for within the error, so it may be just its beginning. "12abc" begins
    // with a valid number and must still be refused, 99999999999 does not fit in 32 bits, and inf
    // and nan are spellings that the C library's number parsing accepts.
    const std::vector<std::pair<std::vector<const char*>, const char*>> cases = {
        {{"--frame", "1080"}, "--frame takes WxH"},
        {{"--frame", "x1920"}, "--frame takes WxH"},
        {{"--frame", "1080x"}, "--frame takes WxH"},
        {{"--frame", "-5x10"}, "--frame takes WxH"},
        {{"--frame", "20000x10"}, "--frame takes WxH"},
        {{"--frame", "10x10x10"}, "--frame takes WxH"},
        {{"--frame"}, "--frame needs"},
        {{"--frames", "0"}, "--frames takes"},
        {{"--frames", "12abc"}, "--frames takes"},
        {{"--seconds", "0"}, "--seconds takes"},
        {{"--seconds", "inf"}, "--seconds takes"},
        {{"--seconds", "nan"}, "--seconds takes"},
        {{"--screenshot-every", "5"}, "--screenshot-every needs a folder"},
        {{"--screenshot-every", "x", "dir"}, "--screenshot-every takes a whole number"},
        {{"--seed", "99999999999"}, "--seed takes"},
        {{"--assets", ""}, "--assets needs a non-empty value"},
        {{"--script"}, "--script needs a path"},
        {{"--renderer", "vulkan"}, "--renderer takes gl or software, not 'vulkan'"},
        {{"--skill", "4"}, "--skill takes 1, 2 or 3, not '4'"},
        {{"--skill", "0"}, "--skill takes 1, 2 or 3"},
        {{"--record"}, "--record needs a path"},
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"extra"}, "unknown option 'extra'"},
    };
    for (const auto& [args, message] : cases) {
        // Fresh for each case, so that an error left by the one before cannot satisfy the search.
        Options o;
        std::string error;
        // No list in the table is empty, so args[0] exists; it is the option itself, as the
        // program name went into the helper's copy.
        EXPECT_FALSE(parse(args, o, error)) << args[0];
        EXPECT_NE(error.find(message), std::string::npos) << args[0] << " -> " << error;
    }
}

}  // namespace
