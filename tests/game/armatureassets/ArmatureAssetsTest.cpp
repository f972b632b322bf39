// The packed armature files: every file the game registers reads without a rejected element, every
// armature the game creates exists with the movements the game plays, the movements the game waits
// for come to an end, and the frame events the game listens for are raised.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/ArmatureFileList.h"
#include "data/FormatName.h"
#include "data/UiConfig.h"
#include "data/qam_GameBubbleData.h"
#include "data/qam_UpData.h"
#include "data/qam_underDataLayer.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace {

using engine::AnimationData;
using engine::Armature;
using engine::ArmatureDataCache;
using testing_support::LogCapture;

// Files the game registers by name rather than through a table.
const std::vector<std::string> kFixedFiles = {
    "Centro/qam_maoqiu_hong/qam_maoqiu_hong.ExportJson",
    "Centro/qam_maoqiu_huang/qam_maoqiu_huang.ExportJson",
    "Centro/qam_maoqiu_lan/qam_maoqiu_lan.ExportJson",
    "Centro/qam_fireball/qam_fireball.ExportJson",
    "Centro/qam_zhadan/qam_zhadan.ExportJson",
    "Centro/qam_caiqiu/qam_caiqiu.ExportJson",
    "Centro/qam_tube/qam_tube.ExportJson",
    "Centro/tube1/tube1.ExportJson",
    "Centro/qam_shandianEnd/qam_shandianEnd.ExportJson",
    "Centro/qam_glowEnd/qam_glowEnd.ExportJson",
    "Centro/qam_lightball/qam_lightball.ExportJson",
    "Centro/qam_coin/qam_coin.ExportJson",
    "Centro/qam_GoalStar/qam_GoalStar.ExportJson",
    "Centro/qam_win_star/qam_win_star.ExportJson",
    "Centro/qam_libaohe1/qam_libaohe1.ExportJson",
    "Centro/qam_UILevel_whirl/qam_UILevel_whirl.ExportJson",
    "UI/UI/qam_Guid/qam_tutorialFinger/qam_tutorialFinger.ExportJson",
    "UI/load/load.ExportJson",
};

// A movement the game plays; `ends` when the game waits for its end (a looping one would never
// complete, or would keep the tube busy for ever).
struct Movement {
    std::string name;
    bool ends;
};

// An armature and the movements it must have; an empty list, as for tube1, asks just that it can
// be created.
struct Effect {
    std::string armature;
    std::vector<Movement> movements;
};

// Names are matched letter by letter and do not always repeat the armature's: those of
// qam_libaohe1 start with qam_libaohe, those of qam_GoalStar with qam_goalStar. An `ends` of false
// demands nothing about looping; it just leaves the movement out of that check.
const std::vector<Effect> kEffects = {
    {"qam_maoqiu_lan",
     {{"qam_maoqiu_lan_Add", true},
      {"qam_maoqiu_lan_Add02", true},
      {"qam_maoqiu_lan_Static", false},
      {"qam_maoqiu_lan_Hit", true},
      {"qam_maoqiu_lan_Remove", true}}},
    {"qam_maoqiu_huang",
     {{"qam_maoqiu_huang_Add", true},
      {"qam_maoqiu_huang_Add02", true},
      {"qam_maoqiu_huang_Static", false},
      {"qam_maoqiu_huang_Hit", true},
      {"qam_maoqiu_huang_Remove", true}}},
    {"qam_maoqiu_hong",
     {{"qam_maoqiu_hong_Add", true},
      {"qam_maoqiu_hong_Add02", true},
      {"qam_maoqiu_hong_Static", false},
      {"qam_maoqiu_hong_Hit", true},
      {"qam_maoqiu_hong_Remove", true}}},
    {"qam_fireball",
     {{"qam_fireball_Round", false},
      {"qam_fireball_Moving", false},
      {"qam_fireball_Static", false},
      {"qam_fireball_Remove", true}}},
    {"qam_zhadan",
     {{"qam_zhadan_Round", false},
      {"qam_zhadan_Moving", false},
      {"qam_zhadan_Static", false},
      {"qam_zhadan_Remove", true}}},
    {"qam_caiqiu",
     {{"qam_caiqiu_Round", false},
      {"qam_caiqiu_Moving", false},
      {"qam_caiqiu_Static", false},
      {"qam_caiqiu_Remove", true}}},
    {"qam_tube", {{"qam_tube_emit", true}}},
    {"tube1", {}},
    {"qam_shandianEnd", {{"qam_shandianEnd_Add", true}}},
    {"qam_glowEnd", {{"qam_glowEnd_run", false}}},
    {"qam_lightball", {{"qam_lightball", true}}},
    {"qam_coin", {{"qam_coin_add", true}}},
    {"qam_GoalStar", {{"qam_goalStar_add", true}, {"qam_goalStar_fly", false}, {"qam_goalStar_get", true}}},
    {"qam_win_star", {{"qam_win_star_Light", false}}},
    {"qam_libaohe1",
     {{"qam_libaohe_Static", false}, {"qam_libaohe_Lizi", true}, {"qam_libaohe_Shuaxin", false}}},
    {"qam_UILevel_whirl", {{"qam_whirl_add", false}}},
    {"qam_tutorialFinger", {{"qam_tutorialFinger_add", false}}},
    {"load", {{"add", false}}},
    {"heidong",
     {{"heidong_Hit", true},
      {"heidong_Static01", false},
      {"heidong_Hit01", true},
      {"heidong_Static02", false}}},
};

// Loads the game's data tables and offers helpers that create armatures, look up their movements
// and play them. A test has to call registerAll before it creates an armature, because creation
// needs the armature's file in the cache.
class ArmatureAssetsTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The real assets only: a fixture of the same name must not stand in for a missing file.
        engine::FileUtils::getInstance().setSearchPaths({BUBBLES_SOURCE_DIR "/assets"});
        // The tables are loaded after the search path is set, so that their files are looked up in
        // the real assets too.
        qam_GameBubbleData::SharedBubbleDate()->initData();
        qam_UpData::SharedUpDate()->initData();
        qam_underDataLayer::SharedDownDate()->initData();
        UiConfig::getInstance()->InitUiConfig(UiConfig::kFile);
    }

    // The tables are singletons and would outlive the test, so they are destroyed here, before the
    // engine they were loaded under is torn down.
    void TearDown() override {
        qam_GameBubbleData::destroyInstance();
        qam_UpData::destroyInstance();
        qam_underDataLayer::destroyInstance();
        UiConfig::destroyInstance();
        EngineTest::TearDown();
    }

    // Every armature file the game registers, in the game's order.
    static std::vector<std::string> gameFiles() {
        // The tables must be loaded by now. Nothing is sorted or made unique, so a file named by
        // two rows is listed, and registered, twice.
        std::vector<std::string> files = allKindArmatureFiles();
        files.insert(files.end(), kFixedFiles.begin(), kFixedFiles.end());
        for (const COMBOARM& combo : UiConfig::getInstance()->ComboArm) files.push_back(combo.armpath);
        for (const GOALMAP& goal : UiConfig::getInstance()->goalmaps) files.push_back(goal.armpath);
        return files;
    }

    // Results are not looked at here: a file that fails to register shows up when its armature
    // cannot be created, and the test that reads the files checks each result.
    static void registerAll() {
        for (const std::string& file : gameFiles()) ArmatureDataCache::getInstance().addArmatureFile(file);
    }

    // Creates the armature (its pictures load, or the texture cache says so) and checks the movements.
    static Armature* expectArmature(const std::string& name, const std::vector<std::string>& movements) {
        // The capture has to start before the armature is created, or messages about its pictures
        // would be missed.
        LogCapture log;
        Armature* armature = Armature::create(name);
        EXPECT_NE(armature, nullptr) << name;
        // The text after << is evaluated only when the check fails, so front() is not called on an
        // empty log.
        EXPECT_TRUE(log.lines().empty()) << name << ": " << log.lines().front();
        // The failed check above does not stop the test, so null goes back to the caller, who must
        // test for it or pass it to movement(), which accepts it.
        if (!armature) return nullptr;
        for (const std::string& movement : movements) {
            EXPECT_TRUE(armature->getAnimation()->hasMovement(movement)) << name << " lacks " << movement;
        }
        return armature;
    }

    // Null means either no armature or no such movement, so callers have one pointer to test.
    static const AnimationData* movement(const Armature* armature, const std::string& name) {
        return armature ? armature->getArmatureData().findAnimation(name) : nullptr;
    }

    // Counts the frame events with the given name, or all of them when the name is empty; a null
    // animation counts as 0. For the events "end", "end" and "to_fly" the result is 3 without a
    // name and 2 for "end".
    static int eventCount(const AnimationData* animation, const std::string& name = {}) {
        int n = 0;
        if (animation) {
            for (const engine::FrameEvent& event : animation->events) n += name.empty() || event.name == name;
        }
        return n;
    }

    // Plays the movement in the running scene and gives the frame events it raised until it completed.
    std::vector<std::string> playToEnd(Armature* armature, const std::string& name) {
        std::vector<std::string> seen;
        bool complete = false;
        armature->retain();  // starting the scene drains the pool the armature is in
        engine::Scene* scene = runScene();
        // The scene takes its own hold on the armature before the extra one is released, so the
        // armature is not freed in between.
        scene->addChild(armature);
        armature->release();
        // Both callbacks are set before play, so that an event on the very first frame is not
        // lost.
        armature->getAnimation()->setFrameEventCallback(
            [&seen](engine::Bone*, const std::string& event, int) { seen.push_back(event); });
        armature->getAnimation()->setMovementEventCallback(
            [&complete](Armature*, engine::MovementEventType type, const std::string&) {
                // The flag can turn true but not back, so a later event of another type does not
                // hide the completion.
                complete = complete || type == engine::MovementEventType::Complete;
            });
        armature->getAnimation()->play(name);
        const AnimationData* animation = movement(armature, name);
        // Two frames more than the movement's length leave room for the completion to arrive: 30
        // frames are given 32. A missing movement gets a single frame.
        runFrames(animation ? animation->frames + 2 : 1);
        EXPECT_TRUE(complete) << name << " never completes";
        // The callbacks write to local variables of this function, so the armature must leave the
        // running scene before the function returns.
        armature->removeFromParent();
        return seen;
    }

    // The armature names a bubble row gives: one per numbered file for a coloured kind.
    static std::vector<std::string> armatureNamesOf(const BUBBLE_DATA& kind) {
        // Below 1 the name is used as it stands; otherwise it is a pattern filled with 1 up to the
        // count, so a count of 3 gives three names. A pattern that cannot be filled fails the
        // test, but the loop goes on.
        if (kind.armatureFileCount < 1) return {kind.armatureName};
        std::vector<std::string> names;
        for (int n = 1; n <= kind.armatureFileCount; ++n) {
            std::string name;
            EXPECT_TRUE(formatIntegerName(kind.armatureName, {n}, name)) << kind.armatureName;
            names.push_back(name);
        }
        return names;
    }
};

TEST_F(ArmatureAssetsTest, EveryFileTheGameRegistersReadsWithoutARejectedElement) {
    LogCapture log;
    const std::vector<std::string> files = gameFiles();
    // With empty tables just the fixed files would be left, and the test would pass without having
    // read one file from a table.
    ASSERT_GT(files.size(), kFixedFiles.size()) << "the kind tables name no armature file";
    for (const std::string& file : files) {
        EXPECT_TRUE(ArmatureDataCache::getInstance().addArmatureFile(file)) << file;
    }
    // A file can be accepted although one of its elements was rejected, so each logged line counts
    // as a failure of its own.
    for (const std::string& line : log.lines()) ADD_FAILURE() << line;
}

TEST_F(ArmatureAssetsTest, BubbleKindsHaveTheirMovementsAndPopOnce) {
    registerAll();
    for (const BUBBLE_DATA& kind : qam_GameBubbleData::SharedBubbleDate()->GetBubbleDate()) {
        // Rows with another bodyKind need just an armature that can be created; the five movements
        // and the single pop event are asked of these two values.
        const bool onBoard = kind.bodyKind == "0" || kind.bodyKind == "1";
        for (const std::string& name : armatureNamesOf(kind)) {
            if (!onBoard) {
                expectArmature(name, {});
                continue;
            }
            Armature* armature = expectArmature(
                name, {name + "_Static", name + "_Remove", name + "_Round", name + "_Moving", name + "_Add"});
            // The pop starts the goal flight through its one frame event, so more would fly twice.
            const AnimationData* pop = movement(armature, name + "_Remove");
            // No event name is given, so a second event fails the check whatever it is called, and
            // so does a missing movement, which counts as 0.
            EXPECT_EQ(eventCount(pop), 1) << name;
            // _Static and _Round are left out: they must exist, but they may loop.
            for (const char* ending : {"_Remove", "_Add", "_Moving"}) {
                const AnimationData* animation = movement(armature, name + ending);
                EXPECT_TRUE(animation && !animation->loop) << name << ending << " must end";
            }
        }
    }
}

TEST_F(ArmatureAssetsTest, BoardPiecesHaveTheirMovements) {
    registerAll();
    for (const Down_Ddata& piece : qam_underDataLayer::SharedDownDate()->GetDownDate()) {
        // The two qam_star movements keep their names on each piece, whatever its armature is
        // called; just the _Static one is built from the armature's name.
        Armature* armature = expectArmature(
            piece.armatureName, {piece.armatureName + "_Static", "qam_star_Hit", "qam_star_Static"});
        const AnimationData* hit = movement(armature, "qam_star_Hit");
        // The pointer is tested first, so a missing movement fails the check instead of being
        // read.
        EXPECT_TRUE(hit && !hit->loop) << piece.armatureName;
    }
    for (const Up_Ddata& piece : qam_UpData::SharedUpDate()->GetUpDate()) {
        expectArmature(piece.armatureName, {piece.armatureName + "_Remove"});
    }
    // The key must lead to a row that names an armature. The armature itself is then checked under
    // its literal name, independent of what the loop above went through.
    EXPECT_NE(qam_UpData::SharedUpDate()->GetUpDateByKey("yunduo").armatureName, "");
    expectArmature("qam_yunduo", {"qam_yunduo_Remove"});
}

TEST_F(ArmatureAssetsTest, EffectsHaveTheirMovementsAndTheAwaitedOnesEnd) {
    registerAll();
    for (const Effect& effect : kEffects) {
        std::vector<std::string> names;
        for (const Movement& m : effect.movements) names.push_back(m.name);
        Armature* armature = expectArmature(effect.armature, names);
        for (const Movement& m : effect.movements) {
            const AnimationData* animation = movement(armature, m.name);
            // A missing movement has already failed in expectArmature, so it is passed over here
            // rather than reported twice. The loop flag is read from the data; nothing is played.
            if (animation && m.ends) {
                EXPECT_FALSE(animation->loop) << m.name;
            }
        }
    }
}

TEST_F(ArmatureAssetsTest, GoalItemsFlyAndRaiseEndWhenCollected) {
    registerAll();
    // An empty table would let the loop below pass without checking anything.
    ASSERT_FALSE(UiConfig::getInstance()->goalmaps.empty());
    for (const GOALMAP& goal : UiConfig::getInstance()->goalmaps) {
        Armature* armature =
            expectArmature(goal.name, {goal.staticName, goal.fly, goal.collect, goal.remove});
        // The failure is already recorded at this point; going on to the next goal avoids playing
        // a movement that is not there.
        if (!armature || !armature->getAnimation()->hasMovement(goal.collect)) continue;
        const std::vector<std::string> events = playToEnd(armature, goal.collect);
        // Other events may be raised during the movement, but "end" must come exactly once.
        EXPECT_EQ(std::count(events.begin(), events.end(), "end"), 1) << goal.collect;
    }
}

TEST_F(ArmatureAssetsTest, ListenedFrameEventsAreRaisedInPlay) {
    registerAll();
    Armature* star = expectArmature("qam_GoalStar", {"qam_goalStar_add"});
    ASSERT_NE(star, nullptr);
    // The whole list is compared, so "to_fly" must be the one event raised, and raised once.
    EXPECT_EQ(playToEnd(star, "qam_goalStar_add"), std::vector<std::string>{"to_fly"});

    Armature* bubble = expectArmature("qam_hong", {"qam_hong_Remove"});
    ASSERT_NE(bubble, nullptr);
    // Here the event's name is left open and its number counts: the rule checked on the data of
    // the bubble kinds is seen to hold while the movement plays.
    EXPECT_EQ(playToEnd(bubble, "qam_hong_Remove").size(), 1u);
}

TEST_F(ArmatureAssetsTest, CombosHaveTheirBonesAndShowNothingUntilPlayed) {
    registerAll();
    const UiConfig& cfg = *UiConfig::getInstance();
    ASSERT_FALSE(cfg.ComboFontParam.empty());
    ASSERT_FALSE(cfg.ComboArmParam.empty());
    // The armatures gathered here are not retained and rely on the pool, so no frame may run
    // before the last loop is done with them.
    std::vector<Armature*> combos;
    for (const COMBOFONTPARAM& label : cfg.ComboFontParam) {
        Armature* armature = expectArmature(label.armname, {label.displayname});
        if (!armature) continue;
        // The label's bone is looked up by the name in the table, so renaming it in the armature
        // or in the table alone fails here.
        EXPECT_NE(armature->getBone(label.exchangebone), nullptr)
            << label.armname << " " << label.exchangebone;
        combos.push_back(armature);
    }
    bool hasPop = false;
    for (const COMBOARMPARAM& effect : cfg.ComboArmParam) {
        Armature* armature = expectArmature(effect.armname, {effect.displayname, effect.armname + "_add"});
        // Taken from the row itself, before the null check: it tells that the table lists this
        // effect, while expectArmature tells whether the armature can be created.
        hasPop = hasPop || effect.armname == "qam_comboFX_pop";
        if (armature) combos.push_back(armature);
    }
    EXPECT_TRUE(hasPop);
    // The HUD adds them all when a level starts: the setup pose must be invisible.
    for (Armature* armature : combos) {
        const std::vector<engine::BoneData>& bones = armature->getArmatureData().bones;
        std::vector<float> opacity(bones.size(), 1.f);
        // Works out each bone's opacity with its parents' multiplied in. One pass is enough as
        // long as a parent stands before its children in the list; a parent further on would still
        // count as 1.
        for (std::size_t i = 0; i < bones.size(); ++i) {
            const float parent =
                bones[i].parent >= 0 ? opacity[static_cast<std::size_t>(bones[i].parent)] : 1.f;
            // A hidden parent hides its children: with the parent at 0, a child of 255 gives 0 *
            // 255 / 255 = 0.
            opacity[i] = parent * bones[i].setup.opacity / 255.f;
            // A negative display index means the bone shows nothing; it is tested first so that it
            // does not index the displays.
            const bool showsPicture =
                bones[i].display >= 0 && bones[i].displays[static_cast<std::size_t>(bones[i].display)].type ==
                                             engine::DisplayData::Type::Image;
            if (showsPicture) {
                // Exact comparison works because a product with a zero factor is exactly 0; an
                // opacity of just 1 out of 255 would already fail.
                EXPECT_EQ(opacity[i], 0.f) << armature->getArmatureName() << " " << bones[i].name;
            }
        }
    }
}

}  // namespace
