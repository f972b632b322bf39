/*
 * Checks how a contact listener sorts Box2D contacts into queues and when a shot is given a
 * landing cell. A test puts bodies into a ContactRig, gives the moving ones a velocity where
 * needed and steps the world; the listener fills its lists during the step, and the test reads
 * them between steps. Landings are read from the fake board that the rig hands to the listener.
 * Flags that describe a bubble have to be set before the step in which it first touches something,
 * because that contact is sorted by them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "ContactRig.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace {

using board_test::BubbleBody;
using board_test::ContactRig;
using Sizes = std::map<std::string, size_t>;

// At 32 points per metre and 60 steps a second this is 50 * 32 / 60, about 26.7 points a step,
// which is less than a bubble's radius of 32. The step limits in the tests below are chosen
// against this figure.
constexpr float kShotSpeed = 50;  // m/s

class ContactListenerTest : public EngineTest {
  protected:
    // Keeps the listener's per-contact diagnostics out of the test output.
    testing_support::LogCapture logs_;
};

TEST_F(ContactListenerTest, ShotLandsInTheFreeCellItArrivesFrom) {
    ContactRig rig;
    const BoardGrid& grid = rig.board.grid;
    const engine::Vec2 target = grid.getPosByRowAndCol(5, 5);
    const engine::Vec2 from = grid.getPosByRowAndCol(6, 5);
    // Marks the cell as taken so that the landing has to go elsewhere. The pointer is not a
    // bubble, it just has to be non-null, so nothing in this test may dereference it.
    rig.board.grid.bubbles().set(5, 5, reinterpret_cast<qam_GameBubble*>(&rig));
    const BubbleBody grid55 = rig.addBubble(target, 5, b2_staticBody);

    // Fly along the line from cell (6,5) through (5,5): the shot touches (5,5) about where (6,5) is.
    const engine::Vec2 direction = (target - from).normalized();
    // Row -1 stands for a bubble that is not in the grid, which is how the tests here mark a shot.
    // It starts 300 points short of cell (6,5), about 11 steps of flight, well inside the limit of
    // 60.
    const BubbleBody shot = rig.addBubble(from - direction * 300, -1);
    ContactRig::shoot(shot.body, b2Vec2(direction.x * kShotSpeed, direction.y * kShotSpeed));

    ASSERT_TRUE(rig.stepUntilQueued(60));
    EXPECT_EQ(rig.queueSizes(), (Sizes{{"contact", 1}}));
    EXPECT_EQ(rig.board.landings, 1);
    EXPECT_EQ(rig.board.landing, RowCol(6, 5));
    const Contact& queued = rig.listener.contactList.front();
    // The grid bubble is fixture A because its body was created before the shot's.
    EXPECT_EQ(queued.fixtureA, grid55.body->GetFixtureList());
    EXPECT_EQ(queued.fixtureB, shot.body->GetFixtureList());
    EXPECT_TRUE(shot.bubble->collision);
    EXPECT_FALSE(shot.bubble->shoot);
    EXPECT_FALSE(shot.bubble->readyShow);
    EXPECT_FALSE(shot.display->isVisible());

    // The landing is recorded once per shot.
    rig.step(10);
    EXPECT_EQ(rig.board.landings, 1);
}

// One shot produces two queue entries but a single landing, so the landing must be guarded by the
// shot's own state and not by the number of contacts. The gap between columns 5 and 6 of row 5
// lies over column 6 of row 6, hence the cell (6,6).
TEST_F(ContactListenerTest, TwoBubblesInOneStepRecordTheFirstLandingOnly) {
    ContactRig rig;
    const BoardGrid& grid = rig.board.grid;
    const engine::Vec2 left = grid.getPosByRowAndCol(5, 5);
    const engine::Vec2 right = grid.getPosByRowAndCol(5, 6);
    rig.addBubble(left, 5, b2_staticBody);
    rig.addBubble(right, 5, b2_staticBody);
    // Straight up between the two: it meets both at the same moment.
    const BubbleBody shot = rig.addBubble(engine::Vec2((left.x + right.x) / 2, left.y - 400), -1);
    ContactRig::shoot(shot.body, b2Vec2(0, kShotSpeed));

    ASSERT_TRUE(rig.stepUntilQueued(60));
    EXPECT_EQ(rig.queueSizes(), (Sizes{{"contact", 2}}));
    EXPECT_EQ(rig.board.landings, 1);
    EXPECT_EQ(rig.board.landing, RowCol(6, 6));
}

// The shot's first contact is not solved in its step when the shot is the contact's first fixture.
TEST_F(ContactListenerTest, FirstContactIsDisabledOnlyWithTheShotFirst) {
    // Two circles are ordered within a contact by the creation of their fixtures, so swapping the
    // two addBubble calls swaps fixture A and B while the positions stay the same.
    for (const bool shotFirst : {true, false}) {
        ContactRig rig;
        BubbleBody shot{};
        if (shotFirst) shot = rig.addBubble(engine::Vec2(360, 700), -1);
        rig.addBubble(engine::Vec2(360, 760), 3, b2_staticBody);
        if (!shotFirst) shot = rig.addBubble(engine::Vec2(360, 700), -1);
        // No velocity is needed: the centres are 60 points apart and the radii add up to 64, so
        // the circles already overlap and the contact begins in the first step.
        rig.step();
        ASSERT_EQ(rig.listener.contactList.size(), 1u);
        const b2Contact* contact = rig.world().GetContactList();
        ASSERT_NE(contact, nullptr);
        EXPECT_EQ(contact->GetFixtureA() == shot.body->GetFixtureList(), shotFirst);
        // Box2D enables a contact again at each update, so the flag read here is what the listener
        // left behind in this step.
        EXPECT_EQ(contact->IsEnabled(), !shotFirst) << "shot first: " << shotFirst;
    }
}

enum class Mover { Shot, Fireball, Bomb, Rainbow, Falling, Plain };
enum class Target { Bubble, Wall, Rim, Furball, Bucket, Ceiling };

// One row of the table below. The names in expected are those of ContactRig::queueSizes(), which
// leaves out empty queues, so {} means that nothing was queued at all.
struct QueueCase {
    const char* what;
    Mover mover;
    Target target;
    int kind;  // kind code of a target bubble
    Sizes expected;
    int landings;
};

// A body moving up at 50 m/s into one target: which queues it reaches at the first contact.
TEST_F(ContactListenerTest, ContactsGoToTheirQueues) {
    // The mover's flags take precedence over the target's kind: a bomb on an air bubble goes to
    // "zhadan", not to "kongqi". A kind without a queue of its own, such as the rock, falls back
    // to "contact". Queue and landing are separate results: a black hole has its own queue and
    // still gives a landing, while an air bubble gives none. A falling bubble in a bucket is the
    // one case here that fills two queues.
    const QueueCase cases[] = {
        {"shot on a bubble", Mover::Shot, Target::Bubble, 0, {{"contact", 1}}, 1},
        {"shot on a wall", Mover::Shot, Target::Wall, 0, {{"wall", 1}}, 0},
        {"falling bubble on a wall", Mover::Falling, Target::Wall, 0, {{"wall", 1}}, 0},
        {"shot on a bucket rim", Mover::Shot, Target::Rim, 0, {{"bucket", 1}}, 0},
        {"shot on a furball", Mover::Shot, Target::Furball, 0, {{"maoqiu", 1}}, 0},
        {"furball and a body that is no bubble", Mover::Plain, Target::Furball, 0, {}, 0},
        {"falling bubble in a bucket", Mover::Falling, Target::Bucket, 0, {{"gather", 1}, {"contact", 1}}, 0},
        {"shot on the ceiling", Mover::Shot, Target::Ceiling, 0, {{"contact", 1}}, 1},
        {"fireball on the ceiling", Mover::Fireball, Target::Ceiling, 0, {}, 0},
        {"bomb on the ceiling", Mover::Bomb, Target::Ceiling, 0, {{"contact", 1}}, 1},
        {"rainbow on the ceiling", Mover::Rainbow, Target::Ceiling, 0, {{"contact", 1}}, 1},
        {"shot on an air bubble", Mover::Shot, Target::Bubble, 1, {{"kongqi", 1}}, 0},
        {"shot on a lightning bubble", Mover::Shot, Target::Bubble, 2, {{"shandian", 1}}, 0},
        {"shot on a black hole", Mover::Shot, Target::Bubble, 4, {{"heidong", 1}}, 1},
        {"shot on a gem", Mover::Shot, Target::Bubble, 6, {{"gem", 1}}, 1},
        {"shot on a rock", Mover::Shot, Target::Bubble, 3, {{"contact", 1}}, 1},
        {"fireball on a bubble", Mover::Fireball, Target::Bubble, 0, {{"huoqiu", 1}}, 0},
        {"bomb on a bubble", Mover::Bomb, Target::Bubble, 0, {{"zhadan", 1}}, 1},
        {"rainbow on a bubble", Mover::Rainbow, Target::Bubble, 0, {{"caiqiu", 1}}, 1},
        {"bomb on an air bubble", Mover::Bomb, Target::Bubble, 1, {{"zhadan", 1}}, 1},
    };
    for (const QueueCase& c : cases) {
        // A fresh rig for each case keeps queues and landing counts from carrying over.
        ContactRig rig;
        const engine::Vec2 at(360, 800);
        switch (c.target) {
            case Target::Bubble: {
                const BubbleBody target = rig.addBubble(at, 4, b2_staticBody);
                target.bubble->kind = c.kind;
                break;
            }
            case Target::Wall:
                rig.addWall(engine::Vec2(0, at.y), engine::Vec2(720, at.y));
                break;
            case Target::Rim:
                // The offset picks a rim other than the first, so the test covers the tag range
                // and not just its first value. The bucket below does the same.
                rig.addBox(kBucketRimFirstTag + 2, at, 100, 20);
                break;
            case Target::Furball:
                rig.addCircle(kFurballTag, at);
                break;
            case Target::Bucket:
                // The bucket is a sensor: the contact is reported but does not push the bubble
                // back.
                rig.addBox(kBucketFirstTag + 3, at, 120, 100, b2_staticBody, true);
                break;
            case Target::Ceiling:
                rig.addBox(kCeilingTag, at, 710, 32);
                break;
        }
        const engine::Vec2 start(360, 500);
        b2Body* mover = nullptr;
        if (c.mover == Mover::Plain) {
            // The node on this body has a tag that is not the bubble display's, and its parent is
            // no bubble, so the listener has to tell it apart by the tag before it looks for a
            // bubble.
            mover = rig.addCircle(7, start, b2_dynamicBody);
        } else {
            // A falling bubble gets an ordinary board row, so its fall flag is what sets it apart
            // from one that hangs in the grid.
            const BubbleBody bubble = rig.addBubble(start, c.mover == Mover::Falling ? 3 : -1);
            bubble.bubble->fall = c.mover == Mover::Falling;
            bubble.bubble->huoQiu = c.mover == Mover::Fireball;
            bubble.bubble->zhaDan = c.mover == Mover::Bomb;
            bubble.bubble->caiQiu = c.mover == Mover::Rainbow;
            mover = bubble.body;
        }
        ContactRig::shoot(mover, b2Vec2(0, kShotSpeed));
        // The result is ignored because two cases expect no entry and run through all 30 frames.
        // The bubble target is 300 points away and is touched after 300 - 64 = 236 points, in
        // about the ninth step.
        rig.stepUntilQueued(30);
        EXPECT_EQ(rig.queueSizes(), c.expected) << c.what;
        EXPECT_EQ(rig.board.landings, c.landings) << c.what;
    }
}

TEST_F(ContactListenerTest, ShotPassesThroughAirAndStopsOnABlackHole) {
    ContactRig rig;
    const BubbleBody air = rig.addBubble(engine::Vec2(200, 800), 4, b2_staticBody);
    air.bubble->kind = 1;
    const BubbleBody hole = rig.addBubble(engine::Vec2(500, 800), 4, b2_staticBody);
    hole.bubble->kind = 4;
    const BubbleBody throughAir = rig.addBubble(engine::Vec2(200, 500), -1);
    const BubbleBody intoHole = rig.addBubble(engine::Vec2(500, 500), -1);
    ContactRig::shoot(throughAir.body, b2Vec2(0, kShotSpeed));
    ContactRig::shoot(intoHole.body, b2Vec2(0, kShotSpeed));

    // Thirty steps carry an unhindered shot 800 points, from 500 to 1300, so the one through the
    // air bubble has long left it by the time of the checks.
    rig.step(30);
    // At 64 points above the air bubble's centre the two circles no longer overlap. The unchanged
    // speed shows that the contact was not solved on the way through either.
    EXPECT_GT(throughAir.display->getPositionY(), 800 + 64);
    EXPECT_FLOAT_EQ(throughAir.body->GetLinearVelocity().y, kShotSpeed);
    EXPECT_LT(intoHole.display->getPositionY(), 800);
    EXPECT_LT(intoHole.body->GetLinearVelocity().Length(), 1e-3f);
    EXPECT_FALSE(intoHole.display->isVisible());
    // One entry for the whole passage, and it stays queued after the two bubbles have separated.
    EXPECT_EQ(rig.listener.kongqiList.size(), 1u);
    EXPECT_EQ(rig.listener.heidongList.size(), 1u);
}

TEST_F(ContactListenerTest, RainbowShotActsOnItsFirstBubbleOnly) {
    ContactRig rig;
    rig.addBubble(engine::Vec2(360, 800), 4, b2_staticBody);
    const BubbleBody shot = rig.addBubble(engine::Vec2(360, 500), -1);
    shot.bubble->caiQiu = true;
    ContactRig::shoot(shot.body, b2Vec2(0, kShotSpeed));
    ASSERT_TRUE(rig.stepUntilQueued(30));
    EXPECT_TRUE(shot.bubble->skip);

    // A bubble pressed against the shot afterwards is ignored.
    rig.addBubble(shot.display->getPosition() + engine::Vec2(60, 0), 4, b2_staticBody);
    rig.step(5);
    EXPECT_EQ(rig.queueSizes(), (Sizes{{"caiqiu", 1}}));
    EXPECT_EQ(rig.board.landings, 1);
}

TEST_F(ContactListenerTest, FireballQueuesEveryBubbleAndNeverLands) {
    ContactRig rig;
    rig.addBubble(engine::Vec2(360, 800), 4, b2_staticBody);
    rig.addBubble(engine::Vec2(360, 1000), 3, b2_staticBody);
    // A fireball's fixture is a sensor: it flies through what it meets.
    const BubbleBody shot = rig.addBubble(engine::Vec2(360, 500), -1, b2_dynamicBody, true);
    shot.bubble->huoQiu = true;
    ContactRig::shoot(shot.body, b2Vec2(0, kShotSpeed));
    // Forty steps cover about 1067 points, which takes the fireball from 500 past both bubbles at
    // 800 and 1000.
    rig.step(40);
    EXPECT_EQ(rig.queueSizes(), (Sizes{{"huoqiu", 2}}));
    EXPECT_EQ(rig.board.landings, 0);
    EXPECT_FALSE(shot.bubble->collision);
}

TEST_F(ContactListenerTest, FallingBubblesPassThroughEachOther) {
    ContactRig rig;
    const BubbleBody up = rig.addBubble(engine::Vec2(360, 500), 3);
    const BubbleBody down = rig.addBubble(engine::Vec2(360, 800), 2);
    up.bubble->fall = true;
    down.bubble->fall = true;
    ContactRig::shoot(up.body, b2Vec2(0, 10));
    ContactRig::shoot(down.body, b2Vec2(0, -10));
    // At 10 m/s a body moves 320 points in 60 steps: the first goes from 500 to 820 and the second
    // from 800 to 480. Had they touched and been solved, neither would have reached the other's
    // starting height.
    rig.step(60);
    EXPECT_GT(up.display->getPositionY(), 800);
    EXPECT_LT(down.display->getPositionY(), 500);
    EXPECT_FLOAT_EQ(up.body->GetLinearVelocity().y, 10);
}

TEST_F(ContactListenerTest, EndedContactLeavesOnlyTheGeneralQueue) {
    ContactRig rig;
    rig.addBubble(engine::Vec2(200, 800), 4, b2_staticBody);
    rig.addWall(engine::Vec2(400, 800), engine::Vec2(720, 800));
    // Two bubbles on the board (not flying) bounce off a bubble and off the wall.
    const BubbleBody onBubble = rig.addBubble(engine::Vec2(200, 700), 5);
    const BubbleBody onWall = rig.addBubble(engine::Vec2(560, 700), 5);
    for (const BubbleBody& b : {onBubble, onWall}) {
        // Box2D mixes the restitution of two fixtures by taking the larger one, so setting it on
        // the moving bubble is enough for a full bounce. It has to be set before the first step,
        // because a contact takes its value when it is created.
        b.body->GetFixtureList()->SetRestitution(1);
        ContactRig::shoot(b.body, b2Vec2(0, 10));
    }
    // The entry in the general queue disappears when the bubble bounces off, so the peak is
    // recorded after each step; the size at the end would not show that it had been there.
    size_t mostQueued = 0;
    for (int frame = 0; frame < 60; ++frame) {
        rig.step();
        mostQueued = std::max(mostQueued, rig.listener.contactList.size());
    }
    EXPECT_EQ(mostQueued, 1u);
    EXPECT_LT(onBubble.body->GetLinearVelocity().y, 0);
    // The contact with the bubble is gone from "contact", while the wall's entry outlives the
    // touch. Code that reads the wall queue must therefore expect bodies that have already moved
    // away.
    EXPECT_EQ(rig.queueSizes(), (Sizes{{"wall", 1}}));
}

// A shot that meets a wall and a bubble in the same step sits in two queues. Destroying its body
// must take it out of both, leaving other bodies' entries alone.
TEST_F(ContactListenerTest, DestroyedBodyIsForgottenInEveryQueue) {
    ContactRig rig;
    // The wall at x = 330 is 30 points from the shot and 20 from the other bubble, both less than
    // the radius of 32, and the shot is 60 points from the static bubble. One step therefore
    // yields all three contacts.
    rig.addWall(engine::Vec2(330, 0), engine::Vec2(330, 1280));
    rig.addBubble(engine::Vec2(360, 800), 4, b2_staticBody);
    const BubbleBody shot = rig.addBubble(engine::Vec2(360, 740), -1);
    const BubbleBody other = rig.addBubble(engine::Vec2(310, 300), 6);
    rig.step();
    ASSERT_EQ(rig.queueSizes(), (Sizes{{"contact", 1}, {"wall", 2}}));
    EXPECT_EQ(rig.board.landings, 1);

    // Drained as the match logic drains: each entry is taken off before it is handled, and
    // handling the shot destroys its body.
    while (!rig.listener.contactList.empty()) {
        // A copy, because a reference to the front would dangle after pop_front. The fixtures are
        // compared before DestroyBody frees the shot's.
        const Contact entry = rig.listener.contactList.front();
        rig.listener.contactList.pop_front();
        ASSERT_EQ(entry.fixtureB, shot.body->GetFixtureList());
        rig.world().DestroyBody(shot.body);
    }
    // The end of a contact does not clear a wall entry, so the shot's entry has to be removed
    // through the body's destruction. Left in the list, it would point to a freed fixture.
    ASSERT_EQ(rig.listener.wallList.size(), 1u);
    EXPECT_EQ(rig.listener.wallList.front().fixtureB, other.body->GetFixtureList());

    // Forgetting also works for a body that still exists and still touches the wall.
    rig.listener.forgetBody(other.body);
    EXPECT_EQ(rig.queueSizes(), Sizes{});
}

}  // namespace
