/*
 * Checks that a game played by the program itself can be written down as a script and played back
 * to an identical end. One test turns commands into script lines and parses them again within the
 * test process; the others launch the built program through program_run. In the replay test, an
 * autoplay run records a script, a second run is fed with it, and the two are compared by their
 * result lines and a hash of the last frame. The fixture gives each of these runs a place in a
 * temporary folder for scripts, pictures, the log and settings.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "ProgramRun.h"
#include "ScriptRecorder.h"
#include "engine/backend/InputScript.h"

namespace {

namespace fs = std::filesystem;
using program_run::quoted;
using Kind = engine::InputScript::Kind;

TEST(ScriptRecorder, EveryLineReadsBackAsTheCommandItCameFrom) {
    std::vector<engine::InputScript::Command> commands(7);
    const Kind kinds[] = {Kind::Down,    Kind::Move,       Kind::Up,        Kind::BackKey,
                          Kind::MenuKey, Kind::Background, Kind::Foreground};
    for (std::size_t i = 0; i < commands.size(); ++i) {
        // Frames run from 85 to 91, one apart, so a lost or shifted frame number shows up in the
        // comparison below.
        commands[i].frame = 85 + i;
        commands[i].kind = kinds[i];
    }
    // Points keep every digit: a replay must touch exactly where the run did.
    commands[0].point = engine::Vec2(150.345993f, 553.579712f);
    // Six decimals would not do for these: they would come back as 0.333333 and 0.000000.
    commands[1].point = engine::Vec2(1.0f / 3, 1e-7f);
    commands[2].point = engine::Vec2(719.999939f, 0.1f);
    commands[2].touchId = 3;
    std::string text;
    for (const auto& command : commands) text += ScriptRecorder::line(command) + "\n";
    engine::InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse(text, "record", error)) << error << "\n" << text;
    // Stops the test on a mismatch, because the loop below indexes the parsed commands by the
    // positions of the written ones.
    ASSERT_EQ(script.commands().size(), commands.size()) << text;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const auto& read = script.commands()[i];
        EXPECT_EQ(read.frame, commands[i].frame) << i;
        EXPECT_EQ(read.kind, commands[i].kind) << i;
        // Exact equality on purpose: EXPECT_FLOAT_EQ would accept values a few representable steps
        // apart.
        EXPECT_EQ(read.point.x, commands[i].point.x) << i;
        EXPECT_EQ(read.point.y, commands[i].point.y) << i;
        EXPECT_EQ(read.touchId, commands[i].touchId) << i;
    }
    engine::InputScript::Command picture;
    picture.kind = Kind::Screenshot;
    picture.path = "a.png";
    EXPECT_EQ(ScriptRecorder::line(picture), "") << "pictures are the replay's own business";
}

class AutoplayRun : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* tmp = std::getenv("TMPDIR");
        // mkdtemp replaces the six X in place, so the pattern must end with them and be writable.
        // An empty TMPDIR counts as unset.
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/bubbles-autoplay-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern + "/";
    }
    void TearDown() override {
        // With an error_code, a cleanup that fails does not throw out of TearDown.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // A run on levels of a fixture folder, searched before the game's assets, with a settings store
    // of its own.
    program_run::ProgramRun run(const std::string& levels, const std::string& arguments,
                                const std::string& data) {
        // `data` names a folder under dir_, so runs given different names do not share settings.
        // The log file in dir_ is overwritten by the next run, but its text is already in the
        // returned ProgramRun by then.
        return program_run::runBubbles("--headless --renderer software --assets " +
                                           quoted(BUBBLES_FIXTURES_DIR "/" + levels) + " --assets " +
                                           quoted(BUBBLES_SOURCE_DIR "/assets") + " --data-dir " +
                                           quoted(dir_ + data) + " " + arguments,
                                       dir_);
    }

    // Gives an empty string for a missing file, so a search in it fails the test instead of
    // throwing.
    std::string read(const std::string& name) const {
        std::ifstream in(dir_ + name);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string dir_;
};

struct ReplayCase {
    const char* name;
    const char* levels;  // fixture folder
    int level;
    int skill;
    // Goes to both runs, so that the frame size is the same in each; replayOptions go to the
    // replay alone.
    const char* options;
    const char* replayOptions;
};

// The player's run is not drawn. Each replay must end alike, to the last frame's pixels.
TEST_F(AutoplayRun, ARecordedRunReplaysToTheSameEndAndTheSameLastFrame) {
    const ReplayCase cases[] = {
        // A short level, replayed with every frame drawn: drawing changes nothing in the play.
        {"skill 3, drawn replay", "autoplay", 1, 3, "", ""},
        // A copy of a real level. A casual player's aim errs by its own random numbers, never the
        // game's; side bars move every touch off the board's own coordinates.
        {"skill 1, side bars", "golden", 11, 1, "--frame 1536x2048", "--no-draw"},
    };
    for (const ReplayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The skill also names the files and data folders, so two cases with the same skill would
        // share them within dir_.
        const std::string skill = std::to_string(c.skill);
        const std::string level = std::to_string(c.level);
        const std::string record = dir_ + "record" + skill + ".txt";
        const program_run::ProgramRun played =
            run(c.levels,
                std::string(c.options) + " --autoplay --skill " + skill + " --level " + level +
                    " --seed 7 --no-draw --record " + quoted(record) + " --screenshot " +
                    quoted(dir_ + "played" + skill + ".png"),
                "played" + skill);
        ASSERT_EQ(played.status, 0) << played.log;
        ASSERT_EQ(played.results().size(), 1u) << played.out;
        EXPECT_EQ(played.results()[0].rfind("level " + level + ": ", 0), 0u) << played.results()[0];
        // The last word of the result line is the end frame. If it is 812, the record must hold
        // the line "812 quit"; the newline in front keeps 1812 from matching.
        const std::string end = played.results()[0].substr(played.results()[0].rfind(' ') + 1);
        EXPECT_NE(read("record" + skill + ".txt").find("\n" + end + " quit\n"), std::string::npos)
            << "the record does not end on the level's last frame, " << end;

        // No --autoplay here: the touches come from the record alone. The seed is the same 7, and
        // the fresh data folder keeps the first run's settings out.
        const program_run::ProgramRun replayed =
            run(c.levels,
                std::string(c.options) + " " + c.replayOptions + " --level " + level + " --seed 7 --script " +
                    quoted(record) + " --screenshot " + quoted(dir_ + "replayed" + skill + ".png"),
                "replayed" + skill);
        ASSERT_EQ(replayed.status, 0) << replayed.log;
        EXPECT_EQ(replayed.results(), played.results());
        const std::string playedFrame = program_run::pictureHash(dir_ + "played" + skill + ".png");
        // An unreadable picture hashes to an empty string, and two of those would compare equal.
        EXPECT_FALSE(playedFrame.empty());
        EXPECT_EQ(program_run::pictureHash(dir_ + "replayed" + skill + ".png"), playedFrame)
            << "the replay's last frame differs";
    }
}

TEST_F(AutoplayRun, WithoutALevelItPlaysTheMapsNextLevelAndSaysWhichInTheRecord) {
    // The data folder is new, so the map's next level is level 1, which the record has to name.
    const program_run::ProgramRun played =
        run("golden", "--autoplay --no-draw --frames 400 --record " + quoted(dir_ + "record.txt"), "data");
    EXPECT_EQ(played.status, 0) << played.log;
    EXPECT_TRUE(played.results().empty()) << "the first level ended within 400 frames";
    const std::string record = read("record.txt");
    EXPECT_NE(record.find("replay it with --level 1\n"), std::string::npos) << record;
    EXPECT_NE(record.find(" down "), std::string::npos) << "no shot within 400 frames:\n" << record;
}

}  // namespace
