/*
 * Registers armature files with the shared cache and creates armatures from the names they define.
 * A file has to be added before create can find its names, and a LogCapture in each test checks
 * how many lines each refusal writes. The cache is one instance shared by its users, so the tests
 * also pin down what a second registration and its destruction change.
 */
#include <gtest/gtest.h>

#include "ArmatureFixture.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataCache.h"
#include "engine/scene/Scene.h"
#include "support/LogCapture.h"

using engine::Armature;
using engine::ArmatureDataCache;
using testing_support::LogCapture;

namespace {

constexpr const char* kHero = "armature/hero/hero.ExportJson";
constexpr const char* kOther = "armature/other.json";

using ArmatureDataCacheTest = ArmatureFixture;

TEST_F(ArmatureDataCacheTest, RegistersEachFileOnceAndKeepsTheFirstDefinitionOfAName) {
    ArmatureDataCache& cache = ArmatureDataCache::getInstance();
    LogCapture log;
    ASSERT_TRUE(cache.addArmatureFile(kHero));
    auto hero = cache.getArmatureData("hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_NE(cache.getArmatureData("hero_badge"), nullptr);
    EXPECT_TRUE(log.lines().empty());

    EXPECT_TRUE(cache.addArmatureFile(kHero));  // again: harmless, nothing re-read
    EXPECT_EQ(cache.getArmatureData("hero"), hero);
    EXPECT_TRUE(log.lines().empty());

    // This file defines 'hero' again next to a new 'spark'. The call still succeeds: the clash
    // costs one log line, the first 'hero' stays, and 'spark' is registered.
    ASSERT_TRUE(cache.addArmatureFile(kOther));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("armature 'hero' is registered already"), 1);
    EXPECT_EQ(cache.getArmatureData("hero"), hero);
    EXPECT_NE(cache.getArmatureData("spark"), nullptr);
}

TEST_F(ArmatureDataCacheTest, MissingOrRejectedFilesRegisterNothing) {
    ArmatureDataCache& cache = ArmatureDataCache::getInstance();
    const char* files[] = {"armature/none.ExportJson", "armature/truncated.ExportJson",
                           "armature/wrong_version.json", "../armature/hero/hero.ExportJson"};
    for (const char* file : files) {
        // A new capture for each file, so the check for exactly one line is not disturbed by the
        // files before.
        LogCapture log;
        EXPECT_FALSE(cache.addArmatureFile(file)) << file;
        EXPECT_FALSE(cache.isFileRegistered(file));
        ASSERT_EQ(log.lines().size(), 1u) << file;
        EXPECT_EQ(log.count(file), 1) << log.lines()[0];
    }
    EXPECT_EQ(cache.getArmatureData("hero"), nullptr);
}

TEST_F(ArmatureDataCacheTest, CreateNeedsARegisteredNameAndOutlivesTheCache) {
    LogCapture log;
    EXPECT_EQ(Armature::create("hero"), nullptr);
    EXPECT_EQ(log.count("'hero'"), 1);
    ASSERT_TRUE(ArmatureDataCache::getInstance().addArmatureFile(kHero));
    // Names are matched with their case. Each of the three failed creates logs one line and the
    // successful registration none, which makes the 3 below.
    EXPECT_EQ(Armature::create("Hero"), nullptr);
    EXPECT_EQ(Armature::create(""), nullptr);
    EXPECT_EQ(log.lines().size(), 3u);

    engine::RefPtr<Armature> hero(Armature::create("hero"));
    ASSERT_TRUE(hero);
    // Done while the armature is held but before it plays, so playback cannot lean on the cache.
    // Afterwards the name is unknown again, as the last check shows.
    ArmatureDataCache::destroyInstance();
    // The instance shares the data: it still plays after the cache is gone.
    runScene()->addChild(hero.get());
    hero->getAnimation()->play("hero_Remove");
    runFrames(12);
    EXPECT_FALSE(hero->getAnimation()->isPlaying());
    EXPECT_EQ(hero->getBone("body")->getPositionX(), 110);
    EXPECT_EQ(Armature::create("hero"), nullptr);
}

}  // namespace
