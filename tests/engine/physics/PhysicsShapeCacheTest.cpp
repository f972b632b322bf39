/*
 * Loads shape definitions from fixture files into the singleton cache, turns them into Box2D
 * fixtures on bodies of a private world, and compares the result with numbers worked out in
 * metres. Each test follows the same path: a file goes in by name through the search folder, a
 * body name is looked up, and the body or the captured log is examined. The cache is shared by the
 * whole process, so it is destroyed after each test. The later tests cover refused input: unknown
 * names, unreadable files, bad elements and calls made while the world is locked.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/PhysicsShapeCache.h"
#include "engine/platform/FileUtils.h"
#include "support/LogCapture.h"

using engine::PhysicsShapeCache;
using engine::Vec2;
using testing_support::LogCapture;

namespace {

class PhysicsShapeCacheTest : public ::testing::Test {
  protected:
    // The names passed to addShapesWithFile are relative, so the search folder has to be set
    // before a test loads its first file.
    void SetUp() override {
        engine::FileUtils::getInstance().setSearchPaths({BUBBLES_FIXTURES_DIR "/physics"});
    }
    // The next test must start with an empty cache and default search paths. The cache reference
    // below must not be used after this point.
    void TearDown() override {
        PhysicsShapeCache::destroyInstance();
        engine::FileUtils::destroyInstance();
    }

    // The world owns the returned body and frees it when the fixture object goes, so tests keep
    // bare pointers and delete nothing.
    b2Body* newBody() {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        return world.CreateBody(&def);
    }

    static std::vector<b2Fixture*> fixturesOf(b2Body* body) {
        std::vector<b2Fixture*> list;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) list.push_back(f);
        return list;
    }

    // Bound when the fixture object is built, which is before SetUp runs.
    PhysicsShapeCache& cache = PhysicsShapeCache::getInstance();
    b2World world{b2Vec2(0, -10)};
};

}  // namespace

TEST_F(PhysicsShapeCacheTest, BuildsFixturesWithTheirSettingsInMetres) {
    ASSERT_TRUE(cache.addShapesWithFile("shapes.plist"));
    b2Body* body = newBody();
    ASSERT_TRUE(cache.addFixturesToBody(body, "gem"));

    int polygons = 0, circles = 0;
    for (b2Fixture* f : fixturesOf(body)) {
        const b2Filter& filter = f->GetFilterData();
        if (f->GetType() == b2Shape::e_polygon) {
            ++polygons;
            EXPECT_FLOAT_EQ(f->GetDensity(), 1.5f);
            EXPECT_FLOAT_EQ(f->GetFriction(), 0.25f);
            EXPECT_FLOAT_EQ(f->GetRestitution(), 0.5f);
            EXPECT_EQ(filter.categoryBits, 4);
            EXPECT_EQ(filter.maskBits, 0xFFFD);
            EXPECT_EQ(filter.groupIndex, -2);
            EXPECT_FALSE(f->IsSensor());
        } else {
            ASSERT_EQ(f->GetType(), b2Shape::e_circle);
            ++circles;
            auto* circle = static_cast<b2CircleShape*>(f->GetShape());
            // 0.25 m is 8 points at 32 points per metre.
            EXPECT_FLOAT_EQ(circle->m_radius, 0.25f);
            EXPECT_FLOAT_EQ(circle->m_p.y, -1.0f);
            EXPECT_FLOAT_EQ(f->GetDensity(), 3.0f);
            // Keys left out take Box2D's fixture defaults.
            EXPECT_FLOAT_EQ(f->GetFriction(), b2FixtureDef().friction);
            EXPECT_EQ(filter.categoryBits, 8);
            EXPECT_EQ(filter.maskBits, 1);
            EXPECT_EQ(filter.groupIndex, 0);
            EXPECT_TRUE(f->IsSensor());
        }
    }
    EXPECT_EQ(polygons, 2);
    // The circle is a sensor but still adds to the mass: 1.5 * (1 + 0.25) = 1.875 for the polygons
    // plus about 0.589 for the circle, some 2.464 kg.
    EXPECT_EQ(circles, 1);
    // 1 m x 1 m square and a 1 m x 0.5 m triangle at density 1.5, a 0.25 m circle at density 3: the
    // mass shows that every outline came through at 32 points per metre.
    EXPECT_NEAR(body->GetMass(), 1.5f * 1.25f + 3.0f * b2_pi * 0.0625f, 1e-4f);
    EXPECT_EQ(cache.anchorPointForShape("gem"), Vec2(0.25f, 0.75f));
    EXPECT_EQ(cache.anchorPointForShape("plain"), Vec2(0.5f, 0.5f));
}

TEST_F(PhysicsShapeCacheTest, UnknownBodyLogsAndFallsBack) {
    ASSERT_TRUE(cache.addShapesWithFile("shapes.plist"));
    LogCapture log;
    b2Body* body = newBody();
    EXPECT_FALSE(cache.addFixturesToBody(body, "nothing"));
    EXPECT_EQ(body->GetFixtureList(), nullptr);
    EXPECT_EQ(cache.anchorPointForShape("nothing"), Vec2(0.5f, 0.5f));
    EXPECT_FALSE(cache.addFixturesToBody(nullptr, "gem"));
    // Three calls cannot succeed and three lines result; two of them name the unknown body.
    EXPECT_EQ(log.count("nothing"), 2);
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(PhysicsShapeCacheTest, LoadingTwiceIsHarmlessAndTheFirstDefinitionOfANameStays) {
    LogCapture log;
    ASSERT_TRUE(cache.addShapesWithFile("shapes.plist"));
    ASSERT_TRUE(cache.addShapesWithFile("shapes.plist"));
    // A repeat of the same file is silent, unlike the different file below that reuses a name.
    EXPECT_TRUE(log.lines().empty());

    ASSERT_TRUE(cache.addShapesWithFile("other.plist"));
    EXPECT_EQ(log.count("'plain' is already defined"), 1);
    EXPECT_EQ(cache.anchorPointForShape("plain"), Vec2(0.5f, 0.5f));

    // Each file converts with its own scale: 64 points at 64 points per metre.
    b2Body* body = newBody();
    ASSERT_TRUE(cache.addFixturesToBody(body, "wide"));
    // With the first file's 32 points per metre the same radius would come out as 2.
    EXPECT_FLOAT_EQ(body->GetFixtureList()->GetShape()->m_radius, 1.0f);
}

TEST_F(PhysicsShapeCacheTest, ResetForgetsBodiesAndFiles) {
    ASSERT_TRUE(cache.addShapesWithFile("shapes.plist"));
    cache.reset();
    EXPECT_FALSE(cache.hasShape("gem"));
    // If reset forgot the bodies but still remembered the file as loaded, this call could succeed
    // without bringing "gem" back.
    ASSERT_TRUE(cache.addShapesWithFile("shapes.plist"));
    EXPECT_TRUE(cache.hasShape("gem"));

    PhysicsShapeCache::destroyInstance();
    // Goes through getInstance again because cache still refers to the destroyed object.
    EXPECT_FALSE(PhysicsShapeCache::getInstance().hasShape("gem"));
}

TEST_F(PhysicsShapeCacheTest, UnreadableFilesAreRejectedWithOneLine) {
    // The last name leads back to the real shapes.plist in the search folder, so its rejection
    // comes from the ".." in the name and not from an absent file.
    for (const char* name : {"truncated.plist", "missing.plist", "../physics/shapes.plist"}) {
        SCOPED_TRACE(name);
        // A new capture per name makes the count of one line apply to that name alone.
        LogCapture log;
        EXPECT_FALSE(PhysicsShapeCache::getInstance().addShapesWithFile(name));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.count(name), 1);
        EXPECT_FALSE(PhysicsShapeCache::getInstance().hasShape("gem"));
    }
}

TEST_F(PhysicsShapeCacheTest, BadElementsAreSkippedAndTheRestIsKept) {
    LogCapture log;
    ASSERT_TRUE(cache.addShapesWithFile("bad_elements.plist"));
    // The load as a whole succeeds, with one line for each of the two bad elements.
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.count("bad_elements.plist: body 'twoVertices' fixture 0 polygon 0: 2 vertices"), 1);
    EXPECT_EQ(log.count("bad_elements.plist: body 'stringDensity' fixture 0: density is a string"), 1);

    b2Body* triangle = newBody();
    ASSERT_TRUE(cache.addFixturesToBody(triangle, "twoVertices"));
    EXPECT_EQ(fixturesOf(triangle).size(), 1u);
    b2Body* circle = newBody();
    ASSERT_TRUE(cache.addFixturesToBody(circle, "stringDensity"));
    ASSERT_EQ(fixturesOf(circle).size(), 1u);
    EXPECT_FLOAT_EQ(circle->GetFixtureList()->GetShape()->m_radius, 0.125f);
}

namespace {
// Tries to add fixtures from inside the step, where Box2D forbids changing the world.
class AddDuringStep : public b2ContactListener {
  public:
    void BeginContact(b2Contact* contact) override {
        added =
            PhysicsShapeCache::getInstance().addFixturesToBody(contact->GetFixtureA()->GetBody(), "plain");
        called = true;
    }
    bool called = false;
    // Starts as true so that the test can pass only if the callback ran and stored a refusal.
    bool added = true;
};
}  // namespace

TEST_F(PhysicsShapeCacheTest, RefusesToAddFixturesDuringAStep) {
    ASSERT_TRUE(cache.addShapesWithFile("shapes.plist"));
    // Both bodies are created at the origin, so their shapes overlap and the first step begins a
    // contact.
    ASSERT_TRUE(cache.addFixturesToBody(newBody(), "plain"));
    ASSERT_TRUE(cache.addFixturesToBody(newBody(), "plain"));
    AddDuringStep listener;
    // The world stores just the pointer, so the listener has to outlive the step.
    world.SetContactListener(&listener);
    LogCapture log;
    world.Step(1 / 60.0f, 8, 3);
    ASSERT_TRUE(listener.called);
    EXPECT_FALSE(listener.added);
    EXPECT_EQ(log.count("during a world step"), 1);
}
