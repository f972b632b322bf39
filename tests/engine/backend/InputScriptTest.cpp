/*
 * Checks that a text script of timed input is parsed into an ordered command list, that bad lines
 * are refused with a usable message, and that the commands arrive as touches and keys. The parser
 * tests need no engine. The last test starts a recording application through the native entry,
 * applies the parsed commands one after another and compares what an InputRecorder heard.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InputRecorder.h"
#include "engine/backend/InputScript.h"
#include "engine/host/NativeEntry.h"
#include "support/EngineTest.h"
#include "support/RecordingApplication.h"

using engine::InputScript;
using Kind = engine::InputScript::Kind;

namespace {

TEST(InputScript, ReadsEveryCommandInFrameOrder) {
    // The lines are out of frame order on purpose, one ends in a carriage return and the last has
    // no line break. Nine command lines give ten commands, because a tap becomes a Down in its own
    // frame and an Up in the next.
    const std::string text =
        "# warm up\n"
        "\n"
        "40 key back\n"
        "30 down 360 640\r\n"
        "31 move 370.5 -2 3\n"
        "30 tap 10 20\n"
        "50 screenshot out dir/shot 1.png  \n"
        "60 background\n"
        "61 foreground\n"
        "62 key menu\n"
        "70 quit";
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse(text, "run.txt", error)) << error;
    const auto& c = script.commands();
    ASSERT_EQ(c.size(), 10u);
    // Commands of the same frame keep the order of their lines: the down of frame 30 precedes the
    // tap, and the move of frame 31 precedes the Up that the tap left there.
    const std::vector<std::pair<unsigned long, Kind>> expected = {
        {30, Kind::Down},    {30, Kind::Down},       {31, Kind::Move},       {31, Kind::Up},
        {40, Kind::BackKey}, {50, Kind::Screenshot}, {60, Kind::Background}, {61, Kind::Foreground},
        {62, Kind::MenuKey}, {70, Kind::Quit}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(c[i].frame, expected[i].first) << i;
        EXPECT_EQ(c[i].kind, expected[i].second) << i;
    }
    EXPECT_EQ(c[0].point, engine::Vec2(360, 640));
    EXPECT_EQ(c[1].point, engine::Vec2(10, 20));  // the tap, after the line before it
    EXPECT_EQ(c[2].point, engine::Vec2(370.5f, -2));
    EXPECT_EQ(c[2].touchId, 3);
    EXPECT_EQ(c[3].point, engine::Vec2(10, 20));
    // Blanks inside the file name belong to it, while those at the end of the line are dropped.
    EXPECT_EQ(c[5].path, "out dir/shot 1.png");
    EXPECT_EQ(script.lastFrame(), 70u);
}

TEST(InputScript, RejectsMalformedLinesNamingFileAndLine) {
    // Each case pairs a bad line with a piece of the message it must cause. Frames count from 1, a
    // number too large for its type is refused instead of wrapped, and coordinates must be finite
    // as floats, which rules out nan and 1e40.
    const std::pair<const char*, const char*> cases[] = {
        {"0 down 1 2", "frame number"},
        {"x down 1 2", "frame number"},
        {"-3 down 1 2", "frame number"},
        {"999999999999999999999 quit", "frame number"},
        {"5", "command must follow"},
        {"5 jump", "unknown command 'jump'"},
        {"5 down 1", "takes x y"},
        {"5 down a 2", "numbers for x and y"},
        {"5 down nan 2", "numbers for x and y"},
        {"5 move 1 1e40", "numbers for x and y"},
        {"5 up 1 2 1001", "touch id"},
        {"5 up 1 2 -1", "touch id"},
        {"5 key home", "'back' or 'menu'"},
        {"5 quit now", "takes nothing more"},
        {"5 screenshot   ", "needs a file name"},
    };
    for (const auto& [line, message] : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.parse(std::string("1 quit\n") + line + "\n", "bad.txt", error)) << line;
        EXPECT_NE(error.find("bad.txt:2: "), std::string::npos) << error;
        EXPECT_NE(error.find(message), std::string::npos) << line << " -> " << error;
        EXPECT_TRUE(script.commands().empty());
    }
    InputScript missing;
    std::string error;
    EXPECT_FALSE(missing.load("/nonexistent/script.txt", error));
    EXPECT_NE(error.find("/nonexistent/script.txt"), std::string::npos);
}

// Scripted input goes through the native entry of a running application, as in the runner.
class InputScriptDirector : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::NativeEntry::getInstance().setApplicationFactory(RecordingApplication::factory(lifecycle_));
        // The factory has to be in place first, since the application is made through it when the
        // surface arrives.
        engine::NativeEntry::getInstance().surfaceCreated(720, 1280);
    }
    std::vector<std::string> lifecycle_;
};

TEST_F(InputScriptDirector, InputCommandsReachTheDispatchersInDesignPoints) {
    InputRecorder recorder;
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse(
        "1 down 5 6 2\n1 move 7 8 2\n2 up 9 10 2\n3 key back\n4 key menu\n5 screenshot x.png\n", "s", error));
    // The frame numbers are not waited for here: the commands are applied at once in list order.
    // The screenshot command is passed along too and must leave no trace in the recorder.
    for (const auto& command : script.commands()) InputScript::applyInput(command);
    EXPECT_EQ(recorder.events,
              (std::vector<std::string>{"began 2 5,6", "moved 2 7,8", "ended 2 9,10", "back", "menu"}));
}

}  // namespace
