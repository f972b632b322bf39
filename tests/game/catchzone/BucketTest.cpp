/*
 * Checks the buckets at the foot of the board: where they stand, which one a falling bubble
 * reaches, and what a catch pays. A test drops a bubble, runs frames until the contact listener
 * queues a bucket contact, and passes that bucket's tag to playTubeBall. The zone then starts the
 * tube's animation and reports points and sound to the fake scores, which the test reads back. The
 * layout tests look at pictures, tubes and physics bodies without dropping anything.
 */
#include "CatchZoneFixture.h"
#include "board/BoardTags.h"
#include "board/qam_ContactListener.h"
#include "board/qam_GameBubble.h"
#include "engine/armature/Armature.h"
#include "engine/render/Sprite.h"
#include "shell/GlobalData.h"

namespace {

bool isBucket(const engine::Node* node) {
    return node && node->getTag() >= kBucketFirstTag && node->getTag() <= kBucketLastTag;
}

}  // namespace

// Drains the bucket queue as the match logic does: the caught bubble goes, then the award.
TEST_F(CatchZoneTest, FallingBubbleIsCaughtByTheBucketBelowForItsPoints) {
    struct Case {
        int tag;
        int points;
    };
    for (const Case c :
         {Case{50001, 1000}, Case{50002, 200}, Case{50003, 500}, Case{50004, 500}, Case{50005, 200}}) {
        SCOPED_TRACE(c.tag);
        // All five cases run against one fixture, so the award of the previous bucket has to go
        // before the check for exactly one award.
        scores.awards.clear();
        engine::Sprite* bucket = zone->getPicture(c.tag);
        ASSERT_NE(bucket, nullptr);
        qam_GameBubble* bubble = dropBubble(bucket->getPosition() + engine::Vec2(0, 120));
        ASSERT_NE(bubble, nullptr);
        // The first bucket this bubble reached.
        ContactList& gathered = state().getContacts().gatherList;
        // Nothing in this loop pops entries, so contacts queued for an earlier bucket would
        // otherwise still be here.
        gathered.clear();
        engine::Node* caughtBy = nullptr;
        // The inner break only ends the scan of the queue; the outer loop stops because caughtBy
        // is then set. A bubble that reaches nothing within 120 frames leaves it null, which fails
        // the isBucket check.
        for (int i = 0; i < 120 && !caughtBy; ++i) {
            frames(1);
            for (const Contact& entry : gathered) {
                // Box2D does not promise which of the two fixtures is the bubble's, so both sides
                // are compared. Entries of other bodies are skipped, as bubbles from earlier cases
                // are not removed here.
                const bool aIsBubble = entry.fixtureA->GetBody() == bubble->GetBody();
                if (!aIsBubble && entry.fixtureB->GetBody() != bubble->GetBody()) continue;
                caughtBy = nodeOf(aIsBubble ? entry.fixtureB : entry.fixtureA);
                break;
            }
        }
        ASSERT_TRUE(isBucket(caughtBy));
        EXPECT_EQ(caughtBy->getTag(), c.tag);
        zone->playTubeBall(caughtBy->getTag());

        ASSERT_EQ(scores.awards.size(), 1u);
        EXPECT_EQ(scores.awards[0].points, c.points);
        const engine::Vec2 tube = zone->getTube(c.tag)->getPosition();
        EXPECT_EQ(scores.awards[0].at.x, tube.x);
        // The award appears 30 points below the tube's position, not at the bucket or the bubble.
        EXPECT_EQ(scores.awards[0].at.y, tube.y - 30);
        EXPECT_EQ(zone->getTube(c.tag)->getAnimation()->getCurrentMovementID(), "qam_tube_emit");
    }
}

TEST_F(CatchZoneTest, BusyTubeIsNotRestartedButStillAwards) {
    zone->playTubeBall(50003);
    engine::ArmatureAnimation* tube = zone->getTube(50003)->getAnimation();
    // A few frames move the animation off its first frame. Without them a restart would give the
    // same frame number and the comparison below would prove nothing.
    frames(3);
    const float frame = tube->getCurrentFrame();
    ASSERT_TRUE(tube->isPlaying());
    ASSERT_GT(frame, 0);

    zone->playTubeBall(50003);
    EXPECT_EQ(tube->getCurrentFrame(), frame);
    ASSERT_EQ(scores.awards.size(), 2u);
    EXPECT_EQ(scores.awards[1].points, 500);
    EXPECT_EQ(scores.sounds, (std::vector<std::string>{"b_drop_green", "b_drop_green"}));
}

TEST_F(CatchZoneTest, OtherTagsOnlySound) {
    // 50011 is the rim paired with bucket 50002 in the layout test. Neither a rim nor a furball
    // pays, but each call still asks for the sound.
    zone->playTubeBall(50011);
    zone->playTubeBall(kFurballTag);
    EXPECT_TRUE(scores.awards.empty());
    EXPECT_EQ(scores.sounds.size(), 2u);
}

// The pieces stand where the catch-zone layout puts them: symmetric about the column centre on
// the base height, pictures on their static bodies.
TEST_F(CatchZoneTest, BucketsAndRimsLayout) {
    const float y0 = zone->getBaseHeight();
    engine::Sprite* centre = zone->getPicture(50001);
    ASSERT_NE(centre, nullptr);
    // The base height depends on the centre picture: half its height plus 250. A picture 100 high
    // would give a base of 300 and a centre bucket at 205.
    EXPECT_EQ(y0, centre->getContentSize().height / 2 + 250);
    EXPECT_EQ(centre->getPositionX(), 360);
    EXPECT_EQ(centre->getPositionY(), y0 - 95);
    EXPECT_EQ(zone->getPicture(50003)->getPositionY(), y0 - 80);
    EXPECT_EQ(zone->getPicture(50002)->getPositionY(), y0 - 60);
    EXPECT_EQ(zone->getPicture(50005)->getPositionY(), y0 - 55);
    EXPECT_LT(zone->getPicture(50002)->getPositionX(), zone->getPicture(50003)->getPositionX());
    EXPECT_LT(zone->getPicture(50004)->getPositionX(), zone->getPicture(50005)->getPositionX());
    // Rim tags do not follow bucket order: entry i is the rim of bucket 50001 + i, so 50001 goes
    // with 50013 and 50002 with 50011.
    const int rimFor[] = {50013, 50011, 50012, 50014, 50015};
    const int zOrders[] = {5, 3, 4, 4, 3};
    for (int i = 0; i < 5; ++i) {
        engine::Sprite* bucket = zone->getPicture(50001 + i);
        engine::Sprite* rim = zone->getPicture(rimFor[i]);
        ASSERT_NE(rim, nullptr);
        EXPECT_EQ(bucket->getZOrder(), zOrders[i]);
        // A rim is drawn 5000 above its own bucket and tube, for example 5005 over 5 at the
        // centre, so a caught bubble can pass between the two.
        EXPECT_EQ(rim->getZOrder(), zOrders[i] + 5000);
        EXPECT_EQ(zone->getTube(50001 + i)->getZOrder(), zOrders[i]);
        EXPECT_EQ(bucket->getParent(), board);
    }
    int statics = 0;
    for (b2Body* body = state().getWorld()->GetBodyList(); body; body = body->GetNext()) {
        engine::Node* node = nodeOf(body->GetFixtureList());
        // The tag range runs from the first bucket to the last rim, which leaves out bubbles and
        // other board bodies. Five buckets and five rims make the ten counted below.
        if (!node || node->getTag() < kBucketFirstTag || node->getTag() > kBucketRimLastTag) continue;
        EXPECT_EQ(body->GetType(), b2_staticBody);
        EXPECT_NE(body->GetFixtureList(), nullptr);
        ++statics;
    }
    EXPECT_EQ(statics, 10);
}

// With side bars the playing column is the play area, not the whole screen.
TEST_F(CatchZoneTest, SideBarsCentreTheBucketsOnThePlayArea) {
    GlobalData* global = GlobalData::sharedGlobalData();
    // Both settings must be in place before create, since the positions are read right after it.
    // Half of 600 puts the centre at 300, against 360 in the layout test.
    global->setHasSideBars(true);
    global->setPlayAreaWidth(600);
    qam_bottomLayer* narrow = qam_bottomLayer::create(state());
    ASSERT_NE(narrow, nullptr);
    board->addChild(narrow);
    EXPECT_EQ(narrow->getPicture(50001)->getPositionX(), 300);
    EXPECT_EQ(narrow->getPicture(50013)->getPositionX(), 300);
    EXPECT_LT(narrow->getPicture(50003)->getPositionX(), 300);
    EXPECT_GT(narrow->getPicture(50004)->getPositionX(), 300);
}
