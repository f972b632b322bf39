/*
 * Checks helpers that let code written for an older Box2D keep its spring frequencies, default
 * mass and plain user data pointers on an API that takes stiffness and damping. The first tests
 * compare joint definitions with values worked out from the masses; others step a world and look
 * at where bodies end up. A spring's stiffness depends on the masses of both bodies, so bodies
 * need their fixtures before a definition is made from them. The fixture's world owns all bodies
 * and joints.
 */
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "engine/physics/Box2DCompat.h"
#include "support/LogCapture.h"

using testing_support::LogCapture;

namespace {

class Box2DCompatTest : public ::testing::Test {
  protected:
    // Mass follows from the fixture as density times the circle's area: radius 0.5625 with density
    // 1.2 gives about 1.19 kg. Box2D reports zero mass for static and kinematic bodies whatever
    // their density.
    b2Body* ball(b2BodyType type, b2Vec2 position, float radius, float density) {
        b2BodyDef def;
        def.type = type;
        def.position = position;
        b2Body* body = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = radius;
        body->CreateFixture(&circle, density);
        return body;
    }

    // The spring of Box2D 2.2: k = m w^2, c = 2 m zeta w, w = 2 pi f.
    static void expectSpring(float k, float c, float mass, float hz, float zeta) {
        const float omega = 2 * b2_pi * hz;
        // The tolerance is a thousandth of the value. The small constant keeps the comparison
        // meaningful when the value is zero, as the damping is for a damping ratio of 0.
        EXPECT_NEAR(k, mass * omega * omega, 1e-3f * k + 1e-6f);
        EXPECT_NEAR(c, 2 * mass * zeta * omega, 1e-3f * c + 1e-6f);
    }

    b2World world{b2Vec2(0, -10)};
};

}  // namespace

TEST_F(Box2DCompatTest, SpringStiffnessFollowsTheFrequencyFormula) {
    b2Body* anchor = ball(b2_kinematicBody, b2Vec2(0, 0), 1, 0.1f);
    b2Body* a = ball(b2_dynamicBody, b2Vec2(0, 0), 0.5625f, 1.2f);
    b2Body* b = ball(b2_dynamicBody, b2Vec2(3, 0), 1.0f, 2.0f);
    const float mA = a->GetMass(), mB = b->GetMass();
    ASSERT_GT(mA, 0);

    // The second case puts the anchor second, so the massless body is recognised on either side.
    // In the third both bodies move: about 1.19 and 6.28 kg give a reduced mass of about 1.0 kg.
    struct {
        b2Body* first;
        b2Body* second;
        float reducedMass;
        float hz, zeta;
    } cases[] = {
        {anchor, a, mA, 2.8f, 0.0f},  // a kinematic anchor has no mass: the bubble's own counts
        {a, anchor, mA, 1.0f, 0.7f},
        {a, b, mA * mB / (mA + mB), 4.0f, 0.5f},
    };
    for (const auto& c : cases) {
        b2DistanceJointDef distance = engine::springJointDef(c.first, c.second, c.first->GetPosition(),
                                                             c.second->GetPosition(), c.hz, c.zeta);
        expectSpring(distance.stiffness, distance.damping, c.reducedMass, c.hz, c.zeta);
    }

    // The spring of a weld joint turns instead of stretching, so moments of inertia take the place
    // of the masses.
    const float iA = a->GetInertia(), iB = b->GetInertia();
    b2WeldJointDef weld;
    // Comes before setSpringFrequency, which reads the two bodies from the definition.
    weld.Initialize(a, b, a->GetPosition());
    engine::setSpringFrequency(weld, 3.0f, 0.25f);
    expectSpring(weld.stiffness, weld.damping, iA * iB / (iA + iB), 3.0f, 0.25f);

    b2WeldJointDef rigid;
    rigid.Initialize(anchor, a, a->GetPosition());
    // A frequency of zero asks for no spring; Box2D treats a weld with zero stiffness as rigid.
    engine::setSpringFrequency(rigid, 0, 0);
    EXPECT_EQ(rigid.stiffness, 0.0f);
}

TEST_F(Box2DCompatTest, WarnsWhenTheMassIsNotKnownYet) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    // A dynamic body without fixtures has no mass to derive a stiffness from, so the helper warns.
    b2Body* bare = world.CreateBody(&def);
    b2Body* anchor = ball(b2_staticBody, b2Vec2(0, 0), 1, 1);
    LogCapture log;
    engine::springJointDef(anchor, bare, b2Vec2(0, 0), b2Vec2(1, 0), 2.8f, 0);
    EXPECT_EQ(log.count("without fixtures"), 1);

    // A fresh definition has null bodies. The helper logs this and leaves the stiffness at zero.
    b2DistanceJointDef empty;
    engine::setSpringFrequency(empty, 2.8f, 0);
    EXPECT_EQ(log.count("without both bodies"), 1);
    EXPECT_EQ(empty.stiffness, 0.0f);
}

TEST_F(Box2DCompatTest, HelperSpringStretchesUnderLoadWhilePlainInitializeStaysRigid) {
    b2Body* anchor = ball(b2_staticBody, b2Vec2(0, 0), 0.1f, 1);
    auto hang = [&](const b2DistanceJointDef& def) {
        return static_cast<b2DistanceJoint*>(world.CreateJoint(&def));
    };
    // The three bodies hang side by side, each 1 m below its own anchor point on the one static
    // body. Anchor points are world positions and need not lie within the body's circle.
    b2Body* soft = ball(b2_dynamicBody, b2Vec2(0, -1), 0.1f, 1);
    b2Body* rod = ball(b2_dynamicBody, b2Vec2(5, -1), 0.1f, 1);
    b2Body* rigid = ball(b2_dynamicBody, b2Vec2(10, -1), 0.1f, 1);
    // Without rotation or contact response, only gravity and the joint decide the length that is
    // measured.
    for (b2Body* body : {soft, rod, rigid}) body->SetFixedRotation(true);
    for (b2Body* body : {soft, rod, rigid}) body->GetFixtureList()->SetSensor(true);

    b2DistanceJoint* spring =
        hang(engine::springJointDef(anchor, soft, b2Vec2(0, 0), soft->GetPosition(), 1.0f, 0.7f));
    // What a direct port of 2.2 code does: the stiffness is set but the limits stay at the rest length.
    b2DistanceJointDef plain;
    plain.Initialize(anchor, rod, b2Vec2(5, 0), rod->GetPosition());
    engine::setSpringFrequency(plain, 1.0f, 0.7f);
    b2DistanceJoint* stiff = hang(plain);
    // The helper with frequency zero must give a rigid rod, not a slack joint.
    b2DistanceJoint* none =
        hang(engine::springJointDef(anchor, rigid, b2Vec2(10, 0), rigid->GetPosition(), 0, 0));

    // Five seconds of simulated time, long enough for the damped 1 Hz spring to come to rest.
    for (int i = 0; i < 300; ++i) world.Step(1 / 60.0f, 12, 1);

    // Static stretch of a 1 Hz spring under 10 m/s^2: g / w^2 = 0.253 m.
    EXPECT_NEAR(spring->GetCurrentLength(), 1.253f, 0.03f);
    EXPECT_NEAR(stiff->GetCurrentLength(), 1.0f, 0.01f);
    EXPECT_NEAR(none->GetCurrentLength(), 1.0f, 0.01f);
    EXPECT_GT(spring->GetMaxLength(), 2.0f);
}

TEST_F(Box2DCompatTest, MasslessDynamicBodyWeighsOneKilogramAndBouncesOffAWall) {
    b2Body* wall = ball(b2_staticBody, b2Vec2(2, 0), 0.5f, 0);
    b2Body* shot = ball(b2_dynamicBody, b2Vec2(0, 0), 0.5f, 0);
    b2Body* heavy = ball(b2_dynamicBody, b2Vec2(0, 5), 0.5f, 2);
    const float heavyMass = heavy->GetMass();
    // Only shot is changed: heavy has a mass from its density, and the wall is static and stays at
    // zero. A null body is accepted and ignored.
    for (b2Body* body : {wall, shot, heavy}) engine::giveLegacyMass(body);
    engine::giveLegacyMass(nullptr);
    EXPECT_FLOAT_EQ(shot->GetMass(), 1.f);
    EXPECT_FLOAT_EQ(heavy->GetMass(), heavyMass) << "a body with its own mass keeps it";
    EXPECT_FLOAT_EQ(wall->GetMass(), 0.f);

    // With its kilogram the shot is turned back by the wall instead of passing through it.
    shot->GetFixtureList()->SetRestitution(1);
    // Without gravity the shot flies straight along x. It has a gap of 1 m to cover at 5 m/s, so
    // it hits after about 0.2 s of the one second simulated.
    world.SetGravity(b2Vec2(0, 0));
    shot->SetLinearVelocity(b2Vec2(5, 0));
    for (int i = 0; i < 60; ++i) world.Step(1 / 60.0f, 8, 3);
    EXPECT_LT(shot->GetLinearVelocity().x, -4.f);
}

TEST_F(Box2DCompatTest, UserDataRoundTrips) {
    int bodyTag = 8888, fixtureTag = 65824, later = 9999;
    b2BodyDef bodyDef;
    // Only the address is stored, so the tagged variable has to outlive the body. CreateBody takes
    // the pointer over from the definition; after that it is changed on the body itself, and null
    // clears it.
    engine::setUserData(bodyDef, &bodyTag);
    b2Body* body = world.CreateBody(&bodyDef);
    EXPECT_EQ(engine::userData<int>(body), &bodyTag);
    engine::setUserData(body, &later);
    EXPECT_EQ(engine::userData<int>(body), &later);
    engine::setUserData(body, nullptr);
    EXPECT_EQ(engine::userData<int>(body), nullptr);

    b2CircleShape circle;
    circle.m_radius = 1;
    b2FixtureDef fixtureDef;
    fixtureDef.shape = &circle;
    engine::setUserData(fixtureDef, &fixtureTag);
    b2Fixture* fixture = body->CreateFixture(&fixtureDef);
    EXPECT_EQ(engine::userData<int>(fixture), &fixtureTag);
    engine::setUserData(fixture, &later);
    EXPECT_EQ(*engine::userData<int>(fixture), 9999);
}
