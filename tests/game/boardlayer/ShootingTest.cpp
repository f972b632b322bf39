/*
 * Checks when a release fires the launcher's bubble and how the shot then flies. The first test
 * covers the aiming arithmetic alone; the others work on a board, where a touch begins, may move
 * and ends, and where a refused release must leave the shot count and the current bubble as they
 * were. In flight the speed is put back to 50 metres per second, and height decides when a shot or
 * a fireball ends. Several tests set a body's position or velocity by hand to reach such a limit
 * within a single frame.
 */
#include <box2d/box2d.h>

#include <cmath>
#include <string>

#include "BoardLayerFixture.h"
#include "board/LevelWorld.h"
#include "board/ShotAim.h"
#include "engine/input/Touch.h"

namespace {

constexpr float kPtm = LevelWorld::kPointsPerMetre;

TEST(ShotAimTest, FlatOrDownwardAimsAreInvalidAndDoNotFire) {
    const engine::Vec2 from(365, 344);
    // The limit for |dx|/d lies between 0.968 and 0.980. The point below is refused for its
    // direction and not for flatness, as 35/56.2 is only 0.62. On the bubble itself d is 0, so
    // there is no ratio to form and the aim has to count as invalid.
    const struct {
        const char* name;
        engine::Vec2 to;
        bool invalid;
        bool fires;
    } cases[] = {
        {"straight up", {365, 600}, false, true},
        {"steep right", {365 + 96, 344 + 25}, false, true},  // |dx|/d = 0.968
        {"too flat", {365 + 98, 344 + 20}, true, false},     // |dx|/d = 0.980
        {"below", {400, 300}, true, false},
        {"level", {500, 344}, true, false},
        {"on the bubble", {365, 344}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShotAim::isInvalid(from, c.to), c.invalid);
        EXPECT_EQ(ShotAim::canFire(from, c.to), c.fires);
    }
    // 30 and 40 are the short sides of a right triangle with hypotenuse 50, so at speed 50 the
    // velocity equals the offset.
    const b2Vec2 v = ShotAim::velocity(engine::Vec2(0, 0), engine::Vec2(30, 40));
    EXPECT_NEAR(v.x, 30, 1e-4);
    EXPECT_NEAR(v.y, 40, 1e-4);
}

class ShootingTest : public BoardLayerTest {
  protected:
    void SetUp() override {
        BoardLayerTest::SetUp();
        ASSERT_NE(makeBoard(kOpenLevel), nullptr);
        state().placeLevelBubbles();
        fillLauncher();
        frames(40);  // past the first half second
        ASSERT_NE(board->getCurrentBubble(), nullptr);
        // Read only after the wait, with the bubble in its slot; the targets in the tests are
        // offsets from this point.
        from = bodyPoints(board->getCurrentBubble());
    }

    // Fires towards `to` and returns the shot.
    engine::RefPtr<qam_GameBubble> shootAt(const engine::Vec2& to) {
        engine::RefPtr<qam_GameBubble> shot(board->getCurrentBubble());
        tap(to);
        EXPECT_TRUE(shot->getIsMoving());
        return shot;
    }

    engine::Vec2 from;
};

TEST_F(ShootingTest, AShotLeavesAt50MetresPerSecondTowardsTheTouchAndBouncesOffTheWall) {
    // |dx|/d is 335/369.5 = 0.907, which the aim rule allows and which is flat enough to reach the
    // right wall soon, at 45.3 metres per second sideways.
    const engine::Vec2 to = from + engine::Vec2(335, 156);
    engine::RefPtr<qam_GameBubble> shot = shootAt(to);
    b2Body* body = shot->GetBody();
    const b2Vec2 v = body->GetLinearVelocity();
    EXPECT_NEAR(v.Length(), 50, 1e-3);
    const engine::Vec2 way = (to - from) * (1 / to.distance(from));
    EXPECT_NEAR(v.x / 50, way.x, 1e-4);
    EXPECT_NEAR(v.y / 50, way.y, 1e-4);
    EXPECT_TRUE(shot->getIsShootBubble());
    EXPECT_FALSE(shot->isJoined());
    EXPECT_EQ(jointCount(body), 0);
    EXPECT_EQ(control.shots, 19);
    EXPECT_NE(board->getCurrentBubble(), shot.get());
    EXPECT_FALSE(aim.drawing);

    int frame = 0;
    while (body->GetLinearVelocity().x > 0 && frame < 30) {
        frames(1);
        ++frame;
    }
    ASSERT_LT(frame, 30) << "the shot never turned back";
    // A body of radius 18 touches the wall with its centre at 702; one point of overlap is
    // allowed.
    EXPECT_LE(body->GetPosition().x * kPtm, 720 - 17);
    EXPECT_GE(frame, 8);  // 720 - 18 - 365 points at 1600 points per second is about 13 frames
    EXPECT_FALSE(state().getContacts().wallList.empty());
    // The bounce may change the speed; the next frame scales it back to 50 and keeps the new
    // direction.
    frames(1);
    EXPECT_NEAR(body->GetLinearVelocity().Length(), 50, 1e-3);
    EXPECT_LT(body->GetLinearVelocity().x, 0);
    EXPECT_GT(body->GetLinearVelocity().y, 0);
    EXPECT_TRUE(board->getSomethingFlying());
    EXPECT_TRUE(board->IsMoving());
}

// On a scrolled board the first launcher bubble rises into its slot from far below. Fired before it
// arrives, its picture must fly with its body: the landing cell is read off the picture.
class ShotWhileFillingTest : public BoardLayerTest {};

TEST_F(ShotWhileFillingTest, AShotFiredDuringTheLaunchersFirstMoveFliesWithItsPicture) {
    ASSERT_NE(makeBoard(kOpenLevel), nullptr);
    state().placeLevelBubbles();
    // The offset is raised only while the launcher fills and is taken back before the first frame.
    // That leaves the picture more than 100 points away from its body, which is the state the shot
    // has to be fired in.
    state().grid.setScrollOffset(2000);
    fillLauncher();
    state().grid.setScrollOffset(0);
    frames(1);
    qam_GameBubble* shot = board->getCurrentBubble();
    ASSERT_NE(shot, nullptr);
    const engine::RefPtr<qam_GameBubble> keep(shot);
    ASSERT_GT(bodyPoints(shot).distance(shot->getDisplay()->getPosition()), 100.f)
        << "the first launcher bubble no longer moves in from below";
    tap(bodyPoints(shot) + engine::Vec2(0, 300));
    ASSERT_TRUE(shot->getIsMoving());
    for (int frame = 0; frame < 12; ++frame) {
        frames(1);
        SCOPED_TRACE(frame);
        EXPECT_LT(bodyPoints(shot).distance(shot->getDisplay()->getPosition()), 1.f);
    }
}

TEST_F(ShootingTest, ASlowedShotIsBroughtBackTo50InTheNextFrame) {
    engine::RefPtr<qam_GameBubble> shot = shootAt(from + engine::Vec2(0, 300));
    b2Body* body = shot->GetBody();
    // Length 5 is scaled by 10, so the direction 3:4 stays and (30, 40) comes out.
    body->SetLinearVelocity(b2Vec2(3, 4));
    frames(1);
    EXPECT_NEAR(body->GetLinearVelocity().x, 30, 1e-3);
    EXPECT_NEAR(body->GetLinearVelocity().y, 40, 1e-3);
}

TEST_F(ShootingTest, AShotMoreThan50PointsAboveTheTopIsRemoved) {
    engine::RefPtr<qam_GameBubble> shot = shootAt(from + engine::Vec2(0, 300));
    b2Body* body = shot->GetBody();
    // Stopped, so that 49 against 51 decides: at 1600 points per second a single frame would carry
    // the shot 26.7 points. x 800 lies beyond the wall at 720, away from the bubbles.
    body->SetLinearVelocity(b2Vec2(0, 0));
    body->SetTransform(b2Vec2(800 / kPtm, (1280 + 49) / kPtm), 0);
    frames(1);
    EXPECT_NE(shot->GetBody(), nullptr);
    EXPECT_EQ(shot->getParent(), board);
    body->SetTransform(b2Vec2(800 / kPtm, (1280 + 51) / kPtm), 0);
    frames(1);
    EXPECT_EQ(shot->GetBody(), nullptr);
    EXPECT_EQ(shot->getParent(), nullptr);
}

TEST_F(ShootingTest, AFireballEndsAsSoonAsItIsHigherThan35PointsBelowTheTop) {
    engine::RefPtr<qam_GameBubble> shot = shootAt(from + engine::Vec2(0, 300));
    shot->setIsHuoQiu(true);
    b2Body* body = shot->GetBody();
    body->SetLinearVelocity(b2Vec2(0, 0));
    body->SetTransform(b2Vec2(600 / kPtm, (1280 - 36) / kPtm), 0);
    // An entry is put in first, or the empty list at the end would prove nothing.
    state().getContacts().huoqiuList.push_back(Contact{});
    frames(1);
    EXPECT_FALSE(shot->getIsRemoving());
    body->SetTransform(b2Vec2(600 / kPtm, (1280 - 34) / kPtm), 0);
    frames(1);
    EXPECT_TRUE(shot->getIsRemoving());
    EXPECT_EQ(shot->GetBody(), nullptr);
    EXPECT_TRUE(state().getContacts().huoqiuList.empty());
}

TEST_F(ShootingTest, ReleasesThatMustNotShoot) {
    const float slot1 = board->getReadyPos(1).y;
    // 60 points up clears the 50 point line, so the flat release is refused by its angle alone:
    // 300/306 = 0.981. The release exactly 50 above shows that the line itself does not count yet,
    // although the aim is already drawn there.
    const struct {
        const char* name;
        engine::Vec2 to;
        int finger;
        bool aimDrawn;
    } cases[] = {
        {"exactly 50 above slot 1", {from.x, slot1 + 50}, 0, true},
        {"within 14 degrees of horizontal", from + engine::Vec2(300, 60), 0, false},
        {"below the bubble", from + engine::Vec2(-200, -20), 0, false},
        {"a second finger", from + engine::Vec2(0, 300), 1, false},
    };
    qam_GameBubble* current = board->getCurrentBubble();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        aim.drawing = false;
        engine::Touch* touch = engine::Touch::create(c.finger, c.to);
        EXPECT_EQ(board->ccTouchBegan(touch), c.finger == 0);
        EXPECT_EQ(aim.drawing, c.aimDrawn);
        board->ccTouchEnded(touch);
        EXPECT_FALSE(aim.drawing);
        EXPECT_EQ(control.shots, 20);
        EXPECT_EQ(board->getCurrentBubble(), current);
        EXPECT_FALSE(current->getIsMoving());
        EXPECT_FALSE(board->getSwapping());
    }
    control.won = true;
    tap(from + engine::Vec2(0, 300));
    EXPECT_EQ(control.shots, 20);
    control.won = false;
    state().levelCompleted = true;
    tap(from + engine::Vec2(0, 300));
    EXPECT_EQ(control.shots, 20);
    state().levelCompleted = false;

    // One point higher than the first case fires, which also shows that the refusals above left
    // nothing behind that blocks a shot.
    tap(engine::Vec2(from.x, slot1 + 51));
    EXPECT_EQ(control.shots, 19);
    EXPECT_TRUE(current->getIsMoving());
}

TEST_F(ShootingTest, TouchesWhileTheBoardScrollsInSpeedItUpUntilReleased) {
    scrolling.scrolledIn = false;
    scrolling.speed = 0.3f;
    engine::Touch* touch = engine::Touch::create(0, from + engine::Vec2(0, 300));
    board->ccTouchBegan(touch);
    EXPECT_FLOAT_EQ(scrolling.speed, 0.3f * 5.5f);
    board->ccTouchEnded(touch);
    // The release sets 0.1, not the 0.3 from before the touch.
    EXPECT_FLOAT_EQ(scrolling.speed, 0.1f);
}

TEST_F(ShootingTest, AimFollowsTheFingerOnlyAboveTheLauncher) {
    const float slot1 = board->getReadyPos(1).y;
    engine::Touch* touch = engine::Touch::create(0, from + engine::Vec2(20, 300));
    board->ccTouchBegan(touch);
    EXPECT_TRUE(aim.drawing);
    EXPECT_EQ(aim.cue, from + engine::Vec2(20, 300));
    // At 29 points above slot 1 the target keeps its old value. At 60 points it is taken over, but
    // 0.981 is too flat for a line, so only the drawing stops.
    touch->moveTo(engine::Vec2(from.x, slot1 + 29));
    board->ccTouchMoved(touch);
    EXPECT_EQ(aim.cue, from + engine::Vec2(20, 300));
    touch->moveTo(from + engine::Vec2(300, 60));
    board->ccTouchMoved(touch);
    EXPECT_EQ(aim.cue, from + engine::Vec2(300, 60));
    EXPECT_FALSE(aim.drawing);
}

}  // namespace
