/*
 * Follows furballs through their life in the zone: added by tianjiaMaoQiu, raised in level once
 * the slots are full, hit by falling bubbles and removed by shanchuMaoQiu. Levels 1, 2 and 3 show
 * as the blue, yellow and red armatures, and many checks read the level together with the current
 * animation. Hits come from the physics world through the contact listener's queue, which the test
 * drains by hand before calling scoreFurballHit. Awards and sounds end up in the fixture's fake
 * scores.
 */
#include <cstdlib>

#include "CatchZoneFixture.h"
#include "board/BoardTags.h"
#include "board/LevelWorld.h"
#include "board/qam_ContactListener.h"
#include "board/qam_GameBubble.h"
#include "board/qam_ScroeMaoqiu.h"
#include "engine/armature/Armature.h"

namespace {

// An empty slot gives null, so the count is the number of slots in use.
int furballCount(const qam_bottomLayer* zone) {
    int n = 0;
    for (int i = 0; i < qam_ScroeMaoqiu::kSlotCount; ++i) n += zone->getFurball(i) != nullptr;
    return n;
}

// Counts every body in the world, so tests compare it before and after a call rather than with a
// fixed number.
int bodyCount(b2World* world) {
    int n = 0;
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) ++n;
    return n;
}

}  // namespace

TEST_F(CatchZoneTest, ClearingShotsFillEverySlotWithAFloatingBlueFurball) {
    // One call adds exactly one furball while a slot is free. Which slot it takes is not checked
    // here, only the running total.
    for (int shot = 1; shot <= qam_ScroeMaoqiu::kSlotCount; ++shot) {
        zone->tianjiaMaoQiu();
        EXPECT_EQ(furballCount(zone), shot);
    }
    for (int i = 0; i < qam_ScroeMaoqiu::kSlotCount; ++i) {
        SCOPED_TRACE(i);
        qam_ScroeMaoqiu* furball = zone->getFurball(i);
        ASSERT_NE(furball, nullptr);
        EXPECT_EQ(furball->getIndex(), i);
        EXPECT_EQ(furball->getlevel(), 1);
        EXPECT_EQ(furball->getParent(), zone);
        EXPECT_EQ(furball->getPicture()->getTag(), kFurballTag);
        EXPECT_EQ(furball->getArmature()->getArmatureName(), "qam_maoqiu_lan");
        EXPECT_EQ(furball->getArmature()->getAnimation()->getCurrentMovementID(), "qam_maoqiu_lan_Add");
        b2Body* body = furball->getBody();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetType(), b2_staticBody);
        const engine::Vec2 at = qam_ScroeMaoqiu::slotPosition(i);
        // The body's position is in metres and the slot's in board points, hence the scale.
        EXPECT_FLOAT_EQ(body->GetPosition().x * LevelWorld::kPointsPerMetre, at.x);
        EXPECT_FLOAT_EQ(body->GetPosition().y * LevelWorld::kPointsPerMetre, at.y);
        const b2Fixture* fixture = body->GetFixtureList();
        EXPECT_FLOAT_EQ(fixture->GetShape()->m_radius, 0.375f);
        EXPECT_EQ(fixture->GetFilterData().categoryBits, 4);
        // 0xFFFD has every bit set except 2, so a body whose only category is 2 does not match
        // this mask.
        EXPECT_EQ(fixture->GetFilterData().maskBits, 0xFFFD);
        EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0.8f);
        EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.f);
    }
    // The Add animation ends in the resting one.
    frames(240);
    EXPECT_EQ(zone->getFurball(0)->getArmature()->getAnimation()->getCurrentMovementID(),
              "qam_maoqiu_lan_Static");
}

// Slots full: a clearing shot upgrades one furball; level 1 mostly to 2, sometimes straight to 3,
// level 2 rarely to 3; once all are red, nothing changes.
TEST_F(CatchZoneTest, FullSlotsUpgradeUntilAllRedAndThenNothingChanges) {
    for (int i = 0; i < qam_ScroeMaoqiu::kSlotCount; ++i) zone->tianjiaMaoQiu();
    int shots = 0;
    auto levelSum = [&]() {
        int sum = 0;
        for (int i = 0; i < qam_ScroeMaoqiu::kSlotCount; ++i) sum += zone->getFurball(i)->getlevel();
        return sum;
    };
    // Six furballs at level 3 add up to 18. The cap on shots ends the loop if the upgrades never
    // get there, as a shot at yellow furballs often changes nothing.
    while (levelSum() < 18 && shots < 2000) {
        const int before = levelSum();
        bool anyBlue = false;
        for (int i = 0; i < qam_ScroeMaoqiu::kSlotCount; ++i) anyBlue |= zone->getFurball(i)->getlevel() == 1;
        zone->tianjiaMaoQiu();
        ++shots;
        // A blue furball always goes up a level or two; a yellow one only now and then.
        if (anyBlue) {
            EXPECT_GT(levelSum(), before);
        }
        // One shot touches one furball, and the largest step is from 1 to 3, so the sum rises by 2
        // at most.
        EXPECT_LE(levelSum() - before, 2);
    }
    ASSERT_EQ(levelSum(), 18);
    for (int i = 0; i < qam_ScroeMaoqiu::kSlotCount; ++i) {
        EXPECT_EQ(zone->getFurball(i)->getArmature()->getArmatureName(), "qam_maoqiu_hong");
    }
    // With no slot free and no level left to gain, another shot must not leave an extra body in
    // the world either.
    const int bodies = bodyCount(state().getWorld());
    zone->tianjiaMaoQiu();
    EXPECT_EQ(levelSum(), 18);
    EXPECT_EQ(furballCount(zone), 6);
    EXPECT_EQ(bodyCount(state().getWorld()), bodies);
}

TEST_F(CatchZoneTest, LevelChangesReplaceTheArmature) {
    zone->tianjiaMaoQiu();
    qam_ScroeMaoqiu* furball = nullptr;
    // The slot taken by a single shot is not assumed, so the first one in use is looked up.
    for (int i = 0; i < qam_ScroeMaoqiu::kSlotCount && !furball; ++i) furball = zone->getFurball(i);
    ASSERT_NE(furball, nullptr);
    engine::Node* picture = furball->getPicture();

    furball->LevelUp();
    EXPECT_EQ(furball->getlevel(), 2);
    // The picture node stays the same across levels while the armature under it, child tag 1, is
    // swapped. A child count of one shows that the old armature is gone.
    EXPECT_EQ(picture->getChildByTag(1), furball->getArmature());
    EXPECT_EQ(picture->getChildrenCount(), 1u);
    EXPECT_EQ(furball->getArmature()->getAnimation()->getCurrentMovementID(), "qam_maoqiu_huang_Add");

    // LevelUp goes up one level, while changeColor goes to red. Coming from yellow it plays the
    // plain Add animation; coming from blue it plays Add02, as the next test shows.
    furball->changeColor();
    EXPECT_EQ(furball->getlevel(), 3);
    EXPECT_EQ(furball->getArmature()->getAnimation()->getCurrentMovementID(), "qam_maoqiu_hong_Add");

    engine::Armature* red = furball->getArmature();
    // At the top level the call does nothing: the same armature object stays in place.
    furball->LevelUp();
    EXPECT_EQ(furball->getlevel(), 3);
    EXPECT_EQ(furball->getArmature(), red);
    EXPECT_EQ(picture->getChildrenCount(), 1u);
}

TEST_F(CatchZoneTest, BlueStraightToRedPlaysTheSecondAddAnimation) {
    zone->tianjiaMaoQiu();
    qam_ScroeMaoqiu* furball = nullptr;
    for (int i = 0; i < qam_ScroeMaoqiu::kSlotCount && !furball; ++i) furball = zone->getFurball(i);
    ASSERT_NE(furball, nullptr);
    furball->changeColor();
    EXPECT_EQ(furball->getlevel(), 3);
    EXPECT_EQ(furball->getArmature()->getAnimation()->getCurrentMovementID(), "qam_maoqiu_hong_Add02");
}

TEST_F(CatchZoneTest, NonClearingShotRemovesAFurballOfTheHighestLevel) {
    zone->shanchuMaoQiu();  // none there: nothing happens
    EXPECT_EQ(furballCount(zone), 0);
    EXPECT_TRUE(scores.sounds.empty());

    for (int i = 0; i < 3; ++i) zone->tianjiaMaoQiu();
    int yellowSlot = -1;
    for (int i = 0; i < qam_ScroeMaoqiu::kSlotCount && yellowSlot < 0; ++i) {
        if (zone->getFurball(i)) yellowSlot = i;
    }
    // One furball is now at level 2 and the other two at level 1, so the removal has a single
    // right choice.
    zone->getFurball(yellowSlot)->LevelUp();
    // The reference keeps the furball alive after the zone has let go of it, so its body,
    // animation and parent can still be read below.
    engine::RefPtr<qam_ScroeMaoqiu> yellow = zone->getFurball(yellowSlot);
    const int bodies = bodyCount(state().getWorld());

    zone->shanchuMaoQiu();
    EXPECT_EQ(zone->getFurball(yellowSlot), nullptr);
    EXPECT_EQ(furballCount(zone), 2);
    // Removal has two stages. The slot and the body are given up at once, so nothing more can
    // bounce off it, but the node stays in the zone until its Remove animation has played.
    EXPECT_EQ(yellow->getBody(), nullptr);
    EXPECT_EQ(bodyCount(state().getWorld()), bodies - 1);
    EXPECT_EQ(yellow->getArmature()->getAnimation()->getCurrentMovementID(), "qam_maoqiu_huang_Remove");
    EXPECT_EQ(yellow->getParent(), zone);
    frames(240);
    EXPECT_EQ(yellow->getParent(), nullptr);
    EXPECT_TRUE(scores.sounds.empty());  // only a red furball's removal asks for its (silent) sound
}

TEST_F(CatchZoneTest, RedFurballRemovalAsksForItsSound) {
    zone->tianjiaMaoQiu();
    // One shot filled one slot, so this turns that furball red wherever it is.
    for (int i = 0; i < qam_ScroeMaoqiu::kSlotCount; ++i) {
        if (zone->getFurball(i)) zone->getFurball(i)->changeColor();
    }
    zone->shanchuMaoQiu();
    EXPECT_EQ(furballCount(zone), 0);
    EXPECT_EQ(scores.sounds, (std::vector<std::string>{"mao_remove"}));
}

TEST_F(CatchZoneTest, HitPointsGrowWithEachHitOfOneBubble) {
    struct Case {
        int level;
        int combo;
        int hit;
        int points;
    };
    // At level 2 with a combo of 3, the first three hits pay 25, 50 and 75, and the fourth jumps
    // to 200. A higher combo raises the base: 5 instead of 3 turns the first hit from 25 into 50.
    for (const Case c :
         {Case{1, 0, 1, 10}, Case{1, 5, 1, 25}, Case{2, 3, 1, 25}, Case{2, 3, 2, 50}, Case{2, 3, 3, 75},
          Case{2, 3, 4, 200}, Case{2, 5, 1, 50}, Case{3, 4, 1, 50}, Case{3, 5, 5, 1000}}) {
        EXPECT_EQ(qam_ScroeMaoqiu::hitPoints(c.level, c.combo, c.hit), c.points)
            << c.level << " " << c.combo << " " << c.hit;
    }
}

// A falling bubble bounces off a furball; the match logic hands the hit to the zone, which counts
// it on the bubble and awards it at the furball.
TEST_F(CatchZoneTest, FallingBubbleHittingAFurballScoresAtTheFurball) {
    srand48(3);
    // Filling every slot guarantees a furball in slot 0, and the LevelUp below then makes it
    // yellow.
    for (int i = 0; i < qam_ScroeMaoqiu::kSlotCount; ++i) zone->tianjiaMaoQiu();
    qam_ScroeMaoqiu* furball = zone->getFurball(0);
    furball->LevelUp();
    scores.combo = 3;
    qam_GameBubble* bubble = dropBubble(furball->getPicture()->getPosition() + engine::Vec2(0, 80));
    ASSERT_NE(bubble, nullptr);
    // Three hits already counted make the coming one the fourth. With level 2 and combo 3 that
    // pays 200, as in the table above.
    bubble->setNum(3);

    ContactList& hits = state().getContacts().maoqiuList;
    ASSERT_TRUE(framesUntil(hits, 120));
    // Copied by value, because pop_front destroys the queue's own entry.
    const Contact entry = hits.front();
    hits.pop_front();
    // The furball may be on either side of the contact, so its tag decides which node to take.
    engine::Node* picture =
        nodeOf(entry.fixtureA)->getTag() == kFurballTag ? nodeOf(entry.fixtureA) : nodeOf(entry.fixtureB);
    ASSERT_EQ(picture, furball->getPicture());
    EXPECT_TRUE(zone->scoreFurballHit(picture, bubble));
    // The board is not a furball's picture, so this call is refused. The bubble's count of 4 and
    // the single award below show that it changed nothing.
    EXPECT_FALSE(zone->scoreFurballHit(board, bubble));

    EXPECT_EQ(bubble->getNum(), 4);
    ASSERT_EQ(scores.awards.size(), 1u);
    EXPECT_EQ(scores.awards[0].points, 200);
    EXPECT_EQ(scores.awards[0].at.x, picture->getPositionX());
    EXPECT_EQ(scores.awards[0].at.y, picture->getPositionY());
    EXPECT_EQ(scores.sounds, (std::vector<std::string>{"b_hit_maoqiu1"}));
    EXPECT_EQ(furball->getArmature()->getAnimation()->getCurrentMovementID(), "qam_maoqiu_huang_Hit");
}

TEST_F(CatchZoneTest, RemovingAFurballDropsItsPendingHit) {
    zone->tianjiaMaoQiu();
    qam_ScroeMaoqiu* furball = nullptr;
    for (int i = 0; i < qam_ScroeMaoqiu::kSlotCount && !furball; ++i) furball = zone->getFurball(i);
    ASSERT_NE(furball, nullptr);
    dropBubble(furball->getPicture()->getPosition() + engine::Vec2(0, 80));
    ContactList& hits = state().getContacts().maoqiuList;
    ASSERT_TRUE(framesUntil(hits, 120));

    // The queued contact points at a fixture that Box2D frees along with the furball's body, so
    // the entry has to leave the queue in this same call.
    zone->shanchuMaoQiu();
    EXPECT_TRUE(hits.empty());
    // Long enough for the Remove animation to finish, so a late award would show up.
    frames(240);
    EXPECT_TRUE(scores.awards.empty());
}
