// Loads the packed assets through the game's own readers and checks that everything they name is
// there: a table row, a level placement or a picture that no reader rejects and no screen misses.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/ArmatureFileList.h"
#include "data/UiConfig.h"
#include "data/qam_GameBubbleData.h"
#include "data/qam_UpData.h"
#include "data/qam_planeData.h"
#include "data/qam_planeMapData.h"
#include "data/qam_underDataLayer.h"
#include "engine/physics/PhysicsShapeCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/LabelAtlas.h"
#include "engine/render/TextureCache.h"
#include "shell/qam_SoundControl.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace {

using testing_support::LogCapture;

// The level number takes the place of %d, so level 7 is read from qam_Level/Level_7.json. The
// number of levels found through this pattern later bounds the loop that loads them, counting from
// 1.
constexpr const char* kLevelPattern = "qam_Level/Level_%d.json";

class PackedAssetsTest : public EngineTest {
  protected:
    // The base runs first, so that any search path it sets is replaced by the asset folder alone.
    void SetUp() override {
        EngineTest::SetUp();
        // The real assets only: a fixture of the same name must not stand in for a missing file.
        engine::FileUtils::getInstance().setSearchPaths({BUBBLES_SOURCE_DIR "/assets"});
    }

    // The tables are singletons and a table that is already filled does not read its file again,
    // so leaving one alive would let the next test pass without touching the assets. They go
    // before the base takes down the engine.
    void TearDown() override {
        qam_planeData::destroyInstance();
        qam_planeMapData::destroyInstance();
        qam_GameBubbleData::destroyInstance();
        qam_UpData::destroyInstance();
        qam_underDataLayer::destroyInstance();
        UiConfig::destroyInstance();
        EngineTest::TearDown();
    }

    // Lookups by key need this first. Complaints about the tables go to the log, so a caller sees
    // them only if its LogCapture exists before the call.
    void loadTables() {
        qam_GameBubbleData::SharedBubbleDate()->initData();
        qam_UpData::SharedUpDate()->initData();
        qam_underDataLayer::SharedDownDate()->initData();
    }

    // Goes through the texture cache instead of looking for the file, so the picture has to load
    // and not merely exist.
    static bool hasPicture(const std::string& name) {
        return engine::TextureCache::getInstance().addImage(name) != nullptr;
    }

    // The check does not end the test, so a loop over a table reports every bad picture in one
    // run; usedBy tells which row or screen needs it.
    static void expectPicture(const std::string& name, const std::string& usedBy) {
        EXPECT_TRUE(hasPicture(name)) << name << " (" << usedBy << ")";
    }

    // Builds a label the way a screen would, from cells of width by height pixels starting at '0'.
    // Both sizes must be above zero, because the cell count divides by them.
    static void expectAtlas(const std::string& picture, int width, int height, const std::string& usedBy) {
        LogCapture log;
        engine::LabelAtlas* label = engine::LabelAtlas::create("0123456789:", picture, width, height, '0');
        EXPECT_NE(label, nullptr) << picture << " (" << usedBy << ")";
        EXPECT_TRUE(log.lines().empty()) << picture << ": " << (log.lines().empty() ? "" : log.lines()[0]);
        // The checks above let the test go on after a failure, so the label can still be null
        // here.
        if (label && label->getTexture()) {
            // Every character up to ':' needs its own cell in the map.
            const int cells = (label->getTexture()->getPixelsWide() / width) *
                              (label->getTexture()->getPixelsHigh() / height);
            // In ASCII ':' is ten places after '0', so the last character sits in cell 10 and
            // eleven cells are needed. The integer division drops cells that are cut off: 300
            // pixels at a width of 26 give 11 columns.
            EXPECT_GE(cells, 11) << picture;
        }
    }
};

// One capture spans the whole test, so a message logged by a later lookup or file list fails the
// final check as well.
TEST_F(PackedAssetsTest, KindTablesLoadCleanlyAndCoverEveryKindCode) {
    LogCapture log;
    loadTables();
    // The streamed text is evaluated only when the check fails, and then the log holds at least
    // one line, so index 0 exists.
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];

    const auto& kinds = qam_GameBubbleData::SharedBubbleDate()->GetBubbleDate();
    std::set<std::string> keys;
    std::set<int> codes;
    std::set<std::string> plainColours;
    for (const BUBBLE_DATA& d : kinds) {
        // A lookup returns the first row with a key, so a second row with the same key could not
        // be reached.
        EXPECT_TRUE(keys.insert(d.key).second) << "key twice: " << d.key;
        EXPECT_FALSE(d.armatureName.empty()) << d.key;
        EXPECT_FALSE(d.armatureFile.empty()) << d.key;
        codes.insert(d.kindCode);
        if (d.kindCode == 0) {
            EXPECT_EQ(d.bodyKind, "0") << d.key;
            plainColours.insert(d.color);
            // The picture is named after the armature and not after the key: the armature name
            // qam_hong would give qam_Dots/qam_hong.png.
            expectPicture("qam_Dots/" + d.armatureName + ".png", "aim dots of " + d.key);
        }
    }
    // Each code from 0 to 6 needs at least one row. The set drops repeats, so the number of rows
    // per code does not matter.
    for (int code = 0; code <= 6; ++code) EXPECT_TRUE(codes.count(code)) << "no kind with code " << code;
    EXPECT_GE(plainColours.size(), 6u);
    expectPicture("qam_Dots/qam_hong.png", "aim dots of the skills");

    // The cat of "catsave" and a coloured gem with numbered armature files.
    EXPECT_EQ(qam_GameBubbleData::SharedBubbleDate()->GetBubbleDateByKey("cat").armatureName, "qam_cat");
    // An unknown key yields the last row instead of an error, so the fields are compared to prove
    // that the right row was found.
    const BUBBLE_DATA gem = qam_GameBubbleData::SharedBubbleDate()->GetBubbleDateByKey("baoshi");
    EXPECT_EQ(gem.kindCode, 6);
    EXPECT_EQ(gem.bodyKind, "1");
    // A refused pattern gives an empty list and a count of 0 gives one plain path, so the sizes
    // agree only if the gem really has numbered files and its pattern can be filled.
    EXPECT_EQ(armatureFilesOf(gem.armatureFile, gem.armatureFileCount).size(),
              static_cast<std::size_t>(gem.armatureFileCount));

    // Stops the test if the table is empty, before element 0 is read.
    ASSERT_EQ(qam_underDataLayer::SharedDownDate()->GetDownDate().size(), 1u);
    EXPECT_EQ(qam_underDataLayer::SharedDownDate()->GetDownDate()[0].armatureName, "qam_star");
    ASSERT_FALSE(qam_UpData::SharedUpDate()->GetUpDate().empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PackedAssetsTest, EveryLevelLoadsAndNamesOnlyKnownKindsAndGoals) {
    loadTables();
    UiConfig* cfg = UiConfig::getInstance();
    // Capturing starts after the kind tables are loaded, so only messages from the interface
    // settings, the level map and the levels count here.
    LogCapture log;
    cfg->InitUiConfig(UiConfig::kFile);
    const int levels = cfg->getMaxConfigLevel(kLevelPattern);
    ASSERT_GE(levels, 30);
    // The level count in the settings and the entries of the level map are kept apart from the
    // level files, so adding a level means changing all three together.
    EXPECT_EQ(cfg->levelCount, levels);
    EXPECT_EQ(static_cast<int>(qam_planeMapData::ShareLevelMapData()->GetUserLevelData().size()), levels);

    auto* bubbles = qam_GameBubbleData::SharedBubbleDate();
    auto* downs = qam_underDataLayer::SharedDownDate();
    auto* ups = qam_UpData::SharedUpDate();
    std::set<int> goalTypes;
    int tallest = 0;
    // One shared object takes each level in turn, so values of the level before stay in it until a
    // load overwrites them.
    qam_planeData* level = qam_planeData::getInstance();
    for (int n = 1; n <= levels; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        // The marker shows whether the load took place. Without it, a level that failed to load
        // would be checked against the values of its predecessor and pass.
        level->goalNumber = -1;
        level->InitLveleData(n);
        ASSERT_NE(level->goalNumber, -1) << "not loaded";
        EXPECT_GT(level->ballNumber, 0);
        EXPECT_LT(level->star1, level->star2);
        EXPECT_LT(level->star2, level->star3);
        ASSERT_FALSE(level->objChanceList.empty());
        // The lookup falls back to the last row for an unknown key, so the returned key is
        // compared with the one asked for; a non-empty result would prove nothing.
        for (const ObjChance& c : level->objChanceList)
            EXPECT_EQ(bubbles->GetBubbleDateByKey(c.Key).key, c.Key);
        std::set<int> cells;
        for (const LEVELDATA& b : level->bubbleList) {
            EXPECT_EQ(bubbles->GetBubbleDateByKey(b.key).key, b.key);
            // "N" stands for no top piece, and any other value must be a key of the top piece
            // table.
            if (b.F != "N") {
                EXPECT_EQ(ups->GetUpDateByKey(b.F).key, b.F);
            }
            // x is the row and y the place in it. Even rows have 11 places and odd rows 10, so
            // 4,10 is a valid cell and 5,10 is not.
            EXPECT_TRUE(b.x >= 0 && b.x < 200 && b.y >= 0 && b.y < (b.x % 2 == 0 ? 11 : 10))
                << "cell " << b.x << "," << b.y;
            // With y below 11, x * 11 + y is different for each cell: 2,3 becomes 25 and 3,0
            // becomes 33. The insert fails when the number is already taken.
            EXPECT_TRUE(cells.insert(b.x * 11 + b.y).second) << "two bubbles on " << b.x << "," << b.y;
            tallest = std::max(tallest, b.x + 1);
        }
        for (const DOWNDATA& t : level->tileList) {
            EXPECT_EQ(downs->GetUnderDateByKey(t.key).key, t.key);
            // Uses the same cell numbers as the bubbles, so the bubble loop has to fill the set
            // first.
            EXPECT_TRUE(cells.count(t.x * 11 + t.y)) << "tile without a bubble over it";
        }
        goalTypes.insert(level->goalType);
        const GOALMAP* goal = cfg->goalMapFor(level->goalKey);
        // A fatal check, since the goal is dereferenced on the next line.
        ASSERT_NE(goal, nullptr) << "no goal display for " << level->goalKey;
        expectPicture(goal->picpath, "goal " + goal->key);
    }
    // The sets must be equal, so the levels together use each of the three goal types and no
    // other.
    EXPECT_EQ(goalTypes, (std::set<int>{0, 1, 2}));
    // Rows count from 0, so some level has a bubble in row 199, the last one that the range check
    // above admits.
    EXPECT_EQ(tallest, 200);
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
}

TEST_F(PackedAssetsTest, UiConfigurationLoadsAndItsPicturesAndFontsExist) {
    LogCapture log;
    UiConfig* cfg = UiConfig::getInstance();
    cfg->InitUiConfig(UiConfig::kFile);
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
    EXPECT_GT(cfg->initgold, 0);
    EXPECT_FALSE(cfg->debug);

    // Skill numbers are positions in "skillitems".
    const int skills = static_cast<int>(cfg->skillitems.size());
    for (const INITSKILL& s : cfg->initskill) EXPECT_LT(s.skillth, skills);
    // Both selections hold three skill numbers each, and a number without an entry ends the test.
    for (const SKILLSELECT* sel : {&cfg->selectedskill, &cfg->mainskill}) {
        for (int s : {sel->first, sel->second, sel->three}) {
            ASSERT_NE(cfg->skillItemFor(s), nullptr) << "skill " << s;
        }
    }
    for (const SKILLITEMS& item : cfg->skillitems) {
        ASSERT_EQ(item.param.size(), 3u);
        for (const SKILLIT& pack : item.param) {
            EXPECT_GT(pack.goldnumber, 0);
            EXPECT_GT(pack.beishunumber, 0);
            expectPicture(pack.picpath, "skill " + std::to_string(item.skillth));
        }
    }
    for (const GOALMAP& g : cfg->goalmaps) expectPicture(g.picpath, "goal " + g.key);
    for (const SCROLLVIEWBG& bg : cfg->scrollviewbg) expectPicture(bg.bgpath, "scrollviewbg");
    for (const SCROLLMENUPIC& pic : cfg->scrollmenupic) expectPicture(pic.picpath, "scrollmenupic");
    for (const SCOREPARAM& s : cfg->scoreparam) expectAtlas(s.atlaspng, s.width, s.height, "scoreparam");
    for (const BIGSCOREPARAM& s : cfg->bigscoreparam)
        expectAtlas(s.atlaspng, s.width, s.height, "bigscoreparam");
    const LAVEBUBBLEPARAM& shots = cfg->lavebubbleparam;
    expectAtlas(shots.atlaspng, shots.width, shots.height, "lavebubbleparam");
    for (const COMBOFONT& f : cfg->ComboFont) expectAtlas(f.picpath, f.width, f.heigh, "ComboFont");
    for (const COMBOFONTPARAM& p : cfg->ComboFontParam) {
        bool found = false;
        // Labels refer to a font by its th value and not by its position in the list, so the fonts
        // are searched.
        for (const COMBOFONT& f : cfg->ComboFont) found = found || f.th == p.th;
        EXPECT_TRUE(found) << "combo label " << p.num << " names no font " << p.th;
    }
    // A score beyond every bound still finds its style, and the counter a colour for few shots.
    EXPECT_NE(cfg->scoreParamFor(1 << 30), nullptr);
    EXPECT_NE(cfg->laveBubbleColorFor(1), nullptr);
    for (int type = 0; type <= 2; ++type) EXPECT_NE(cfg->selectedNoticeFor(type), nullptr) << type;

    // The pictures are read only once the guide of level 1 is known to exist.
    ASSERT_TRUE(cfg->getHaveGuid(1));
    EXPECT_FALSE(cfg->getGuidPicArray(1).picarray.empty());
}

TEST_F(PackedAssetsTest, SoundTableNamesEverySoundTheGameAsksFor) {
    const std::string text = engine::FileUtils::getInstance().getStringFromFile(qam_SoundControl::kTableFile);
    std::vector<SOUNDPARAM> sounds;
    LogCapture log;
    ASSERT_TRUE(qam_SoundControl::ParseSoundTable(text, sounds));
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];

    const char* requested[] = {
        "bgm",       "btn",          "buy",           "target",        "selectprop",   "shoot",     "wallhit",
        "eliminate", "noeliminate",  "switch",        "5combo",        "complete",     "fire_end",  "collect",
        "bonus",     "catsave",      "fire",          "bomb",          "lightning",    "blackhole", "rock",
        "canhit",    "b_drop_green", "b_hit_maoqiu1", "starbegin",     "star_lighten", "star1",     "star2",
        "star3",     "win",          "lose",          "ui_open_chest", "ui_info_swoop"};
    for (const char* name : requested) {
        const SOUNDPARAM* entry = nullptr;
        for (const SOUNDPARAM& s : sounds) {
            // A switched-off row is passed over, so a later row of the same name that is open
            // still counts.
            if (s.name == name && s.open) {
                entry = &s;
                break;
            }
        }
        ASSERT_NE(entry, nullptr) << "no enabled sound " << name;
        // An MPEG audio file starts with a frame sync (eleven set bits).
        const std::string data = engine::FileUtils::getInstance().getStringFromFile(entry->path);
        // Rules out an empty or cut-off file and guarantees that the two bytes read next exist.
        ASSERT_GT(data.size(), 100u) << entry->path;
        // Where char is signed, the byte 0xFF reads as -1 and would not equal 255 without the
        // cast. The bytes FF FB pass, since FB & E0 is E0; a file that opens with an ID3 tag does
        // not.
        EXPECT_TRUE(static_cast<unsigned char>(data[0]) == 0xFF &&
                    (static_cast<unsigned char>(data[1]) & 0xE0) == 0xE0)
            << entry->path;
        // The path of this sound is also a constant in the code, so the table and the constant
        // have to change together.
        if (entry->name == "eliminate") {
            EXPECT_EQ(entry->path, qam_SoundControl::kPopPath);
        }
    }
}

TEST_F(PackedAssetsTest, ShapeFilesLoadWithEveryBodyTheBoardAsksFor) {
    auto& shapes = engine::PhysicsShapeCache::getInstance();
    LogCapture log;
    const char* files[] = {"qam_box2d/bubble.plist", "qam_box2d/gem.plist",  "qam_box2d/1-01.plist",
                           "qam_box2d/1-02.plist",   "qam_box2d/2-01.plist", "qam_box2d/2-02.plist",
                           "qam_box2d/3-01.plist",   "qam_box2d/3-02.plist"};
    // All files fill one shared cache, and the bodies are then found by name, whichever file they
    // came from.
    for (const char* file : files) EXPECT_TRUE(shapes.addShapesWithFile(file)) << file;
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];

    // Each outline lies within its picture (anchor in the middle) and fills most of it.
    struct Outline {
        const char* body;
        std::string picture;
    };
    const Outline outlines[] = {{"gem", "Centro/qam_zuanshi1/qam_zuanshi1.png"},
                                {"1-01", "qam_box2d/1-01.png"},
                                {"1-02", "qam_box2d/1-02.png"},
                                {"2-01", "qam_box2d/2-01.png"},
                                {"2-02", "qam_box2d/2-02.png"},
                                {"3-01", "qam_box2d/3-01.png"},
                                {"3-02", "qam_box2d/3-02.png"}};
    // The world is never stepped, so gravity has no effect and each body stays at the origin. The
    // bounds of its fixtures can then be read as distances from the middle of the picture.
    b2World world(b2Vec2(0, -10));
    for (const Outline& o : outlines) {
        SCOPED_TRACE(o.body);
        ASSERT_TRUE(shapes.hasShape(o.body));
        EXPECT_EQ(shapes.anchorPointForShape(o.body), engine::Vec2(0.5f, 0.5f));
        b2BodyDef def;
        def.type = b2_dynamicBody;
        b2Body* body = world.CreateBody(&def);
        ASSERT_TRUE(shapes.addFixturesToBody(body, o.body));
        ASSERT_NE(body->GetFixtureList(), nullptr);
        // The first fixture supplies the starting box, because a default b2AABB is not
        // initialised; combining it with itself in the loop changes nothing.
        b2AABB box = body->GetFixtureList()->GetAABB(0);
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) box.Combine(f->GetAABB(0));
        engine::Texture2D* picture = engine::TextureCache::getInstance().addImage(o.picture);
        ASSERT_NE(picture, nullptr) << o.picture;
        // Half the picture in world units, at 32 pixels to the unit: a picture 64 pixels wide
        // reaches 1 to either side of the anchor.
        const float halfW = picture->getPixelsWide() / 2.f / 32.f;
        const float halfH = picture->getPixelsHigh() / 2.f / 32.f;
        // Box2D adds a thin skin of b2_polygonRadius around polygons, which their bounds include,
        // so an outline that touches the picture's edge lies slightly beyond it.
        const float slop = 2.f * b2_polygonRadius;
        EXPECT_GE(box.lowerBound.x, -halfW - slop);
        EXPECT_LE(box.upperBound.x, halfW + slop);
        EXPECT_GE(box.lowerBound.y, -halfH - slop);
        EXPECT_LE(box.upperBound.y, halfH + slop);
        // The picture is 2 * halfW wide, so the outline must span more than half of it. An outline
        // loaded at too small a scale would pass the four checks above and fail here.
        EXPECT_GT(box.upperBound.x - box.lowerBound.x, halfW);
    }
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
}

// These paths come from a list kept by hand and not from a loaded table, so a new fixed picture is
// checked only once it is added here.
TEST_F(PackedAssetsTest, FixedPicturesOfTheScreensExist) {
    const char* pictures[] = {"UI/UI/qam_bg/bg_game.jpg",
                              "UI/UI/qam_bg/bg_level.jpg",
                              "UI/UI/qam_bg/bg_main.jpg",
                              "UI/Photo/transmit1.png",
                              "UI/Photo/top.png",
                              "UI/Photo/coins.png",
                              "UI/Photo/coins_reward_bottom.png",
                              "UI/UI/qam_level/level_lock.png",
                              "UI/UI/qam_level/level_unlock.png",
                              "UI/UI/qam_level/level_star1.png",
                              "UI/UI/qam_level/level_star2.png",
                              "UI/UI/qam_level/loading.png",
                              "UI/UI/qam_level/load_imge.png",
                              "UI/UI/qam_ADplay/1.png",
                              "UI/UI/qam_ADplay/3.png",
                              "UI/UI/qam_ADplay/5.png"};
    for (const char* picture : pictures) expectPicture(picture, "screens");
    // The cell sizes are part of the check: at 31 pixels each, eleven characters in a single row
    // need a picture at least 341 pixels wide.
    expectAtlas("UI/UI/font/font-level&AD-number-buy coins.png", 31, 56, "level number");
    expectAtlas("UI/UI/font/font-level-scores.png", 26, 41, "level score");
    expectAtlas("UI/Photo/coins_font.png", 38, 38, "coins popup");
}

}  // namespace
