/*
 * Feeds JSON text to the armature reader and checks the data it builds and the lines it logs. Two
 * kinds of failure are kept apart: a file that is unusable as a whole returns false with no
 * armatures, while a bad element inside a usable file costs one log line and is skipped or
 * replaced by a default. Most texts are written inline and go through parse; the last test reads a
 * fixture file with many bad elements at once.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/armature/ArmatureFileReader.h"
#include "engine/platform/FileUtils.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

using engine::ArmatureData;
using engine::ArmatureFileReader;
using engine::DisplayData;
using engine::KeyFrame;
using testing_support::LogCapture;

namespace {

// No file of this name is opened by parse. The reader uses it for two things the tests check: its
// folder is put in front of image names, and it appears in the log lines.
constexpr const char* kFile = "Centro/t/t.ExportJson";

// Passes pointer and length rather than a C string, so a text with a NUL byte inside reaches the
// reader complete.
bool parse(const std::string& text, ArmatureFileReader::Armatures& out) {
    return ArmatureFileReader::read(text.data(), text.size(), kFile, out);
}

// A file holding a valid armature "good" followed by `other`.
std::string withGood(const std::string& other) {
    // 'good' is always armature 0, so the element under test is armature 1 in the log lines, and
    // the file stays usable even when that element is dropped.
    return R"({"version":1,"armatures":[{"name":"good","bones":[{"name":"r"}]},)" + other + "]}";
}

TEST(ArmatureFileReader, ReadsBonesDisplaysAnimationsWithTheirDefaults) {
    // Leaves values out on purpose: 'root' names no parent or display, 'kid' has no position, and
    // the second key gives only x. The events are listed out of frame order, 20 before 3, to show
    // that the reader sorts them.
    const std::string text = R"({"version":1,"armatures":[{"name":"a","bones":[
        {"name":"root","x":1,"y":2,"rotation":30,"scaleX":2,"scaleY":0.5,"opacity":100,
         "displays":[{"type":"image","image":"pics/a.png","rect":[1,2,3,4],"anchor":[0,1],"x":7},
                     {"type":"empty"}]},
        {"name":"kid","parent":"root","z":-3,"display":-1}],
      "animations":[{"name":"a_Run","frames":20,"loop":true,
        "tracks":[{"bone":"root","keys":[{"frame":0,"display":1,"ease":"sineOut"},{"frame":5,"x":9},
                                         {"frame":20,"display":0}]}],
        "events":[{"frame":20,"name":"end"},{"frame":3,"name":"to_fly","bone":"kid"},{"frame":3,"name":"b"}]}]}]})";
    LogCapture log;
    ArmatureFileReader::Armatures out;
    ASSERT_TRUE(parse(text, out));
    EXPECT_TRUE(log.lines().empty());
    ASSERT_EQ(out.size(), 1u);
    // This reference and those taken from it below point into `out`, which has to stay unchanged
    // while they are used.
    const ArmatureData& a = *out[0];
    ASSERT_EQ(a.bones.size(), 2u);
    const auto& root = a.bones[0];
    // Parents are stored as indexes into the bone list, with -1 for a bone without one; 'kid'
    // therefore gets 0.
    EXPECT_EQ(root.parent, -1);
    EXPECT_EQ(root.setup.position, engine::Vec2(1, 2));
    EXPECT_EQ(root.setup.rotation, 30);
    EXPECT_EQ(root.setup.scaleY, 0.5f);
    EXPECT_EQ(root.setup.opacity, 100);
    // A bone with displays starts with the first one unless the file says otherwise, while -1, as
    // on 'kid', shows none.
    EXPECT_EQ(root.display, 0);
    ASSERT_EQ(root.displays.size(), 2u);
    EXPECT_EQ(root.displays[0].type, DisplayData::Type::Image);
    EXPECT_EQ(root.displays[0].image, "Centro/t/pics/a.png");  // relative to the file's folder
    EXPECT_TRUE(root.displays[0].hasRect);
    EXPECT_EQ(root.displays[0].rect, engine::Rect(1, 2, 3, 4));
    EXPECT_EQ(root.displays[0].anchor, engine::Vec2(0, 1));
    // The display's own offset: x comes from the file and the missing y is 0, not the bone's 2.
    EXPECT_EQ(root.displays[0].pose.position, engine::Vec2(7, 0));
    EXPECT_EQ(root.displays[1].type, DisplayData::Type::Empty);
    EXPECT_EQ(a.bones[1].parent, 0);
    EXPECT_EQ(a.bones[1].zOrder, -3);
    EXPECT_EQ(a.bones[1].display, -1);

    const engine::AnimationData* run = a.findAnimation("a_Run");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(a.findAnimation("a_Walk"), nullptr);
    EXPECT_EQ(run->frames, 20);
    EXPECT_TRUE(run->loop);
    ASSERT_EQ(run->tracks.size(), 1u);
    const auto& keys = run->tracks[0].keys;
    ASSERT_EQ(keys.size(), 3u);
    // Missing values are the setup pose; a key without a display keeps the track's last one.
    EXPECT_EQ(keys[0].pose.position, engine::Vec2(1, 2));
    EXPECT_EQ(keys[0].pose.opacity, 100);
    EXPECT_EQ(keys[0].easing, engine::Easing::SineOut);
    // x is the key's own 9 and y falls back to the bone's setup value 2.
    EXPECT_EQ(keys[1].pose.position, engine::Vec2(9, 2));
    // The key at frame 0 chose display 1 and this key names none, so 1 carries on.
    EXPECT_EQ(keys[1].display, 1);
    EXPECT_EQ(keys[1].easing, engine::Easing::Linear);
    EXPECT_EQ(keys[2].display, 0);
    // Events by frame, equal frames in file order; the bone defaults to the first.
    ASSERT_EQ(run->events.size(), 3u);
    EXPECT_EQ(run->events[0].name, "to_fly");
    EXPECT_EQ(run->events[0].bone, 1);
    EXPECT_EQ(run->events[1].name, "b");
    EXPECT_EQ(run->events[1].bone, 0);
    EXPECT_EQ(run->events[2].frame, 20);
}

TEST(ArmatureFileReader, RejectsAFileThatCannotBeReadAsAWhole) {
    // A valid text with two armatures. The truncated, NUL and trailing cases are cut or altered
    // copies of it, so what makes them fail is the alteration alone.
    const std::string good = withGood(R"({"name":"b","bones":[{"name":"r"}]})");
    // Besides broken JSON, these cover a root that is not an object, a version that is missing, a
    // string or not 1, and an armature list that is of the wrong type or empty. The NUL case
    // passes the length 7 because the literal would otherwise end at its NUL; its seven characters
    // replace the opening brace.
    const std::string cases[] = {
        "",
        good.substr(0, good.size() / 2),  // truncated
        "[1, 2]",
        R"({"armatures":[]})",
        R"({"version":"1","armatures":[]})",
        R"({"version":2,"armatures":[]})",
        R"({"version":1,"armatures":{}})",
        R"({"version":1,"armatures":[]})",
        std::string(good).replace(0, 1, "{\"x\":\0,", 7),  // a NUL byte
        good + " trailing",
    };
    for (const std::string& text : cases) {
        LogCapture log;
        ArmatureFileReader::Armatures out;
        EXPECT_FALSE(parse(text, out)) << text;
        // A rejected file must leave nothing behind, not even the valid 'good' that a truncated or
        // trailing text begins with.
        EXPECT_TRUE(out.empty());
        ASSERT_EQ(log.lines().size(), 1u) << text;
        EXPECT_NE(log.lines()[0].find(kFile), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find("file rejected"), std::string::npos) << log.lines()[0];
    }
    // A hundred thousand open brackets would exhaust the stack of a parser that recursed without a
    // depth limit; the reader has to return false instead. The null pointer with a length of 10
    // must be refused before it is read.
    std::string deep = R"({"version":1,"armatures":[)" + std::string(100000, '[');
    ArmatureFileReader::Armatures out;
    LogCapture log;
    EXPECT_FALSE(parse(deep, out));
    EXPECT_FALSE(ArmatureFileReader::read(nullptr, 10, kFile, out));
}

TEST(ArmatureFileReader, SkipsEachBadElementWithOneLineNamingIt) {
    // `armature` is the JSON placed after 'good', `where` the position the log line must name, and
    // `what` the reason it must give. Positions count from 0 and add the element's name in
    // brackets when it has one.
    struct Case {
        std::string armature;
        const char* where;
        const char* what;
    };
    // Ranges in the messages follow from the data. One display allows -1..0, so display 1 is
    // refused; a bone without displays allows only -1. Event frames may equal the length, so 3
    // frames allow 0..3 and 4 is out. A parent must be an earlier bone, which rules out a bone
    // naming itself, and key frames must strictly increase.
    const Case cases[] = {
        {R"(7)", "armature 1", "not an object; armature skipped"},
        {R"({"bones":[{"name":"r"}]})", "armature 1", "no 'name'"},
        {R"({"name":"good","bones":[{"name":"r"}]})", "armature 1 ('good')", "used twice"},
        {R"({"name":"b","bones":{}})", "armature 1 ('b')", "no 'bones' list"},
        {R"({"name":"b","bones":[]})", "armature 1 ('b')", "no usable bone; armature skipped"},
        {R"({"name":"b","bones":[{"name":"r"},5]})", "bone 1", "not an object; bone skipped"},
        {R"({"name":"b","bones":[{"name":"r"},{"name":"s","y":"up"}]})", "bone 1 ('s')",
         "'y' is not a number"},
        {R"({"name":"b","bones":[{"name":"r"},{"name":"s","opacity":300}]})", "bone 1 ('s')",
         "'opacity' is out of range 0..255"},
        {R"({"name":"b","bones":[{"name":"r"},{"name":"s","scaleX":1e9}]})", "bone 1 ('s')",
         "'scaleX' is out of range"},
        {R"({"name":"b","bones":[{"name":"r"},{"name":"s","parent":"s"}]})", "bone 1 ('s')",
         "not an earlier bone"},
        {R"({"name":"b","bones":[{"name":"r"},{"name":"r"}]})", "bone 1 ('r')", "used twice"},
        {R"({"name":"b","bones":[{"name":"r"},{"name":"s","display":1,"displays":[{"type":"empty"}]}]})",
         "bone 1 ('s')", "'display' is out of range -1..0"},
        {R"({"name":"b","bones":[{"name":"r","displays":[{"type":"gif"}]}]})", "bone 0 ('r') display 0",
         "unknown type 'gif'; the slot stays empty"},
        {R"({"name":"b","bones":[{"name":"r","displays":[{"type":"image","image":"../../x.png"}]}]})",
         "display 0", "not a safe relative name"},
        {R"({"name":"b","bones":[{"name":"r","displays":[{"type":"image","image":"x.png","rect":[0,0,0,4]}]}]})",
         "display 0", "'rect' has no area"},
        {R"({"name":"b","bones":[{"name":"r","displays":[{"type":"image"}]}]})", "display 0", "no 'image'"},
        {R"({"name":"b","bones":[{"name":"r"}],"animations":[{"name":"m","frames":1.5}]})",
         "animation 0 ('m')", "'frames' is not an integer"},
        {R"({"name":"b","bones":[{"name":"r"}],"animations":[{"name":"m"}]})", "animation 0 ('m')",
         "no 'frames'"},
        {R"({"name":"b","bones":[{"name":"r"}],"animations":[{"name":"m","frames":3,"tracks":[{"bone":"q","keys":[{"frame":0}]}]}]})",
         "track 0", "no bone 'q'; track skipped"},
        {R"({"name":"b","bones":[{"name":"r"}],"animations":[{"name":"m","frames":3,"tracks":[{"bone":"r","keys":[{"frame":0},{"frame":1,"display":0}]}]}]})",
         "track 0 ('r') key 1", "'display' is out of range -1..-1"},
        {R"({"name":"b","bones":[{"name":"r"}],"animations":[{"name":"m","frames":3,"tracks":[{"bone":"r","keys":[{"frame":0},{"frame":1,"ease":"elastic"}]}]}]})",
         "key 1", "unknown ease 'elastic'"},
        {R"({"name":"b","bones":[{"name":"r"}],"animations":[{"name":"m","frames":3,"tracks":[{"bone":"r","keys":[{"frame":2},{"frame":2}]}]}]})",
         "key 1", "does not follow frame 2"},
        {R"({"name":"b","bones":[{"name":"r"}],"animations":[{"name":"m","frames":3,"events":[{"frame":4,"name":"e"}]}]})",
         "event 0", "'frame' is out of range 0..3"},
        {R"({"name":"b","bones":[{"name":"r"}],"animations":[{"name":"m","frames":3,"events":[{"frame":1,"name":"e","bone":"z"}]}]})",
         "event 0", "no bone 'z'"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        ArmatureFileReader::Armatures out;
        // The read succeeds in every case because 'good' remains. `out` holds one armature when
        // the second was dropped and two when only a part of it was, hence the check for at least
        // one.
        EXPECT_TRUE(parse(withGood(c.armature), out)) << c.armature;
        ASSERT_GE(out.size(), 1u);
        EXPECT_EQ(out[0]->name, "good");
        // Exactly one line: a skipped element must not cause further complaints about what it
        // contained.
        ASSERT_EQ(log.lines().size(), 1u) << c.armature;
        const std::string& line = log.lines()[0];
        EXPECT_NE(line.find(std::string(kFile) + ": "), std::string::npos) << line;
        EXPECT_NE(line.find(c.where), std::string::npos) << line;
        EXPECT_NE(line.find(c.what), std::string::npos) << line;
    }
}

// A suite of its own, because googletest does not allow TEST and TEST_F to share a suite name. The
// tests above need only text in memory, while this one reads a fixture through FileUtils and so
// needs the engine set up.
class ArmatureFileReaderFiles : public EngineTest {};

TEST_F(ArmatureFileReaderFiles, KeepsTheGoodPartsOfAFileWithBadElements) {
    const std::string name = "armature/bad_elements.ExportJson";
    const std::string text = engine::FileUtils::getInstance().getStringFromFile(name);
    ASSERT_FALSE(text.empty());
    LogCapture log;
    ArmatureFileReader::Armatures out;
    ASSERT_TRUE(ArmatureFileReader::read(text.data(), text.size(), name, out));
    // The fixture is expected to cause 14 lines. The next check compares that count with all
    // captured lines, so a line that fails to name the file is caught too.
    EXPECT_EQ(log.count(name), 14) << ::testing::PrintToString(log.lines());
    EXPECT_EQ(log.count(name), static_cast<int>(log.lines().size()));
    ASSERT_EQ(out.size(), 1u);
    const ArmatureData& broken = *out[0];
    ASSERT_EQ(broken.bones.size(), 1u);
    ASSERT_EQ(broken.bones[0].displays.size(), 2u);
    // A display that cannot be used keeps its place as an empty slot, as the 'gif' case above
    // states; removing it would shift the indexes that bones and keys use to choose a display.
    EXPECT_EQ(broken.bones[0].displays[1].type, DisplayData::Type::Empty);
    ASSERT_EQ(broken.animations.size(), 1u);
    // at(0) throws when the track is missing, which fails the test, where [0] would read past the
    // end.
    const auto& keys = broken.animations[0].tracks.at(0).keys;
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].frame, 0);
    EXPECT_EQ(keys[1].frame, 8);
    EXPECT_EQ(keys[1].display, KeyFrame::kKeepDisplay);
    ASSERT_EQ(broken.animations[0].events.size(), 1u);
    EXPECT_EQ(broken.animations[0].events[0].name, "ok");
}

}  // namespace
