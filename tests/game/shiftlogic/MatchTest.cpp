/*
 * Checks how the match logic finds groups, pops them, drops what is left hanging and ends a level.
 * The search functions are called directly on small tables of boards, while landings go through
 * the contact lists and update(0), as in play. Popping and falling take time, so those tests step
 * frames and watch the flags of bubbles that have already left the grid; the fixture's references
 * keep them readable. The last tests cover the end of a level, which has to wait for shots in
 * flight, running pops and falling bubbles.
 */
#include <box2d/box2d.h>

#include <cmath>
#include <vector>

#include "ShiftLogicFixture.h"
#include "board/qam_ContactListener.h"
#include "engine/physics/Box2DCompat.h"

namespace {

struct Placed {
    const char* key;
    int row;
    int col;
};

TEST_F(ShiftLogicTest, SameKindGroupsGrowBreadthFirstInNeighbourOrder) {
    // Each case gives the expected group in search order, with the start cell first. From (0, 1)
    // in a row of three the result is (0, 1), (0, 0), (0, 2), so left comes before right; from (1,
    // 1) the cell above comes before the one up and to the right. A group pops from three bubbles
    // on.
    const struct {
        const char* name;
        std::vector<Placed> board;
        RowCol start;
        std::vector<RowCol> group;
        bool pops;
    } cases[] = {
        {"row from its left end",
         {{"hong", 0, 0}, {"hong", 0, 1}, {"hong", 0, 2}},
         {0, 0},
         {{0, 0}, {0, 1}, {0, 2}},
         true},
        {"row from its middle",
         {{"hong", 0, 0}, {"hong", 0, 1}, {"hong", 0, 2}},
         {0, 1},
         {{0, 1}, {0, 0}, {0, 2}},
         true},
        {"another key breaks the chain",
         {{"hong", 0, 0}, {"lan", 0, 1}, {"hong", 0, 2}},
         {0, 0},
         {{0, 0}},
         false},
        {"odd row reaches up and up-right",
         {{"hong", 0, 1}, {"hong", 0, 2}, {"hong", 1, 1}, {"lan", 1, 0}},
         {1, 1},
         {{1, 1}, {0, 1}, {0, 2}},
         true},
        {"two of a kind do not pop", {{"lv", 3, 4}, {"lv", 3, 5}}, {3, 5}, {{3, 5}, {3, 4}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one board, so the grid is emptied first; a leftover bubble could join
        // the next case's group.
        state().grid.bubbles().clear();
        for (const Placed& p : c.board) ASSERT_NE(place(p.key, p.row, p.col), nullptr);
        // The vectors are compared element by element, so the order counts as well as the cells:
        // it decides the order in which a group pops.
        EXPECT_EQ(logic->findSameBubble(at(c.start.row, c.start.col)), c.group);
        EXPECT_EQ(logic->findClearBubble(at(c.start.row, c.start.col)).empty(), !c.pops);
    }
    EXPECT_TRUE(logic->findClearBubble(nullptr).empty());
}

TEST_F(ShiftLogicTest, LandedShotPopsItsGroupInARippleAndDropsWhatHungFromIt) {
    qam_GameBubble* left2 = place("hong", 0, 0);
    qam_GameBubble* left1 = place("hong", 0, 1);
    qam_GameBubble* right1 = place("hong", 0, 3);
    qam_GameBubble* right2 = place("hong", 0, 4);
    qam_GameBubble* hanging = place("lan", 1, 4);  // held only by (0, 4)
    qam_GameBubble* other = place("lan", 0, 8);
    qam_GameBubble* flying = shot("hong", RowCol(0, 2));
    // One contact is enough. The group is searched from the landing cell (0, 2), which closes the
    // gap between the two pairs and makes five in a row.
    queue(contacts().contactList, flying, left1);
    logic->update(0);

    EXPECT_TRUE(contacts().contactList.empty());
    EXPECT_TRUE(flying->getIsRemoving());
    EXPECT_EQ(logic->getComboCount(), 1);
    EXPECT_EQ(reactions.combos, std::vector<int>{1});
    EXPECT_EQ(reactions.count("tianjiaMaoQiu"), 1);
    EXPECT_EQ(reactions.count("shanchuMaoQiu"), 0);
    // The landed bubble is a separate object from the shot and has already left the grid and the
    // bubble list, so it is looked up among the container's children by the cell it remembers.
    qam_GameBubble* landed = nullptr;
    for (engine::Node* child : state().container->getChildren()) {
        auto* b = dynamic_cast<qam_GameBubble*>(child);
        if (b && b->getRowIndex() == 0 && b->getColumnIndex() == 2) landed = b;
    }
    ASSERT_NE(landed, nullptr);
    // Breadth-first order from (0, 2): the bubble itself, then both at distance one, then both at
    // distance two, left before right each time. Remove indices count from 1, so the landed bubble
    // has 1 and (0, 4) has 5.
    const std::vector<qam_GameBubble*> ripple = {landed, left1, right1, left2, right2};
    for (std::size_t i = 0; i < ripple.size(); ++i) {
        EXPECT_EQ(ripple[i]->getIRemoveIndex(), static_cast<int>(i) + 1);
        EXPECT_FALSE(listed(ripple[i]));
    }
    for (int col = 0; col < 5; ++col) EXPECT_EQ(at(0, col), nullptr);
    EXPECT_TRUE(hanging->getIsfall());
    EXPECT_EQ(at(1, 4), nullptr);
    EXPECT_EQ(at(0, 8), other);

    // Each pop starts 0.07 s after the one before it.
    std::vector<int> popFrame(ripple.size(), -1);
    for (int frame = 1; frame <= 40; ++frame) {
        frames(1);
        for (std::size_t i = 0; i < ripple.size(); ++i) {
            if (popFrame[i] < 0 && ripple[i]->getIsRemoveBack()) popFrame[i] = frame;
        }
    }
    for (std::size_t i = 0; i < ripple.size(); ++i) {
        SCOPED_TRACE(i);
        // Index 1 is due at 0.07 s and index 5 at 0.35 s, converted here to frames. The tolerance
        // of 1.5 frames absorbs the rounding to whole frames.
        const float expected = qam_ShiftLogic::kRippleStep * static_cast<float>(i + 1) / kFrameTime;
        EXPECT_NEAR(popFrame[i], expected, 1.5);
        if (i > 0) {
            EXPECT_GT(popFrame[i], popFrame[i - 1]);
        }
    }
}

TEST_F(ShiftLogicTest, ShotThatPopsNothingStaysResetsTheComboAndTakesAFurball) {
    place("hong", 0, 0);
    qam_GameBubble* neighbour = place("hong", 0, 1);
    qam_GameBubble* first = shot("hong", RowCol(0, 2));
    queue(contacts().contactList, first, neighbour);
    logic->update(0);
    ASSERT_EQ(logic->getComboCount(), 1);

    place("lan", 0, 6);
    qam_GameBubble* second = shot("lv", RowCol(0, 7));
    // lv beside lan makes no group, so this shot is a miss right after a hit. That is what shows
    // the combo falling from 1 back to 0 instead of merely staying at 0.
    queue(contacts().contactList, second, at(0, 6));
    logic->update(0);
    EXPECT_EQ(logic->getComboCount(), 0);
    EXPECT_EQ(reactions.combos, (std::vector<int>{1, 0}));
    EXPECT_EQ(reactions.count("musicShotNotRemove"), 1);
    EXPECT_EQ(reactions.count("shanchuMaoQiu"), 1);
    qam_GameBubble* fixed = at(0, 7);
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->getType().key, "lv");
    EXPECT_TRUE(listed(fixed));
    ASSERT_NE(fixed->GetBody(), nullptr);
    EXPECT_GT(fixed->GetBody()->GetLinearVelocity().y, 0);  // bounces into place
}

TEST_F(ShiftLogicTest, OnlyBubblesChainedToTheTopRowAreHeld) {
    // Being linked to other bubbles is not enough: (1, 0) and (1, 1) touch each other, yet both
    // are dropped because row 0 is empty. In the second case (2, 0) hangs from (1, 0) and that
    // from (0, 0), while the empty row 3 cuts (4, 0) off.
    const struct {
        const char* name;
        std::vector<Placed> board;
        std::vector<RowCol> dropped;
    } cases[] = {
        {"top row empty: everything goes",
         {{"hong", 1, 0}, {"lan", 1, 1}, {"lv", 4, 2}},
         {{1, 0}, {1, 1}, {4, 2}}},
        {"chain from the top holds", {{"hong", 0, 0}, {"lan", 1, 0}, {"lv", 2, 0}, {"lv", 4, 0}}, {{4, 0}}},
        {"everything held", {{"hong", 0, 3}, {"hong", 0, 4}, {"lan", 1, 3}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        state().grid.bubbles().clear();
        for (const Placed& p : c.board) ASSERT_NE(place(p.key, p.row, p.col), nullptr);
        EXPECT_EQ(logic->checkFallBubble(), c.dropped);
    }
}

TEST_F(ShiftLogicTest, CutOffSpecialBubblesPopInPlaceWhilePlainOnesFall) {
    const char* keys[] = {"kongqi", "shitou", "heidong", "cat", "baoshi", "hong"};
    std::vector<qam_GameBubble*> placed;
    // All six sit side by side in row 2 with nothing above, so every one is cut off and its kind
    // alone decides how it leaves.
    for (int i = 0; i < 6; ++i) placed.push_back(place(keys[i], 2, i));
    logic->dropCutOffBubbles();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(keys[i]);
        ASSERT_NE(placed[i], nullptr);
        EXPECT_EQ(at(2, i), nullptr);
        EXPECT_FALSE(listed(placed[i]));
        EXPECT_EQ(popping(placed[i]), i < 5);
        EXPECT_EQ(placed[i]->getIsfall(), i == 5);
    }
}

TEST_F(ShiftLogicTest, CutOffLightningClearsItsRowBeforeTheRestOfTheDropList) {
    qam_GameBubble* lightning = place("shandian", 1, 0);
    qam_GameBubble* sameRow = place("hong", 1, 3);
    qam_GameBubble* rock = place("shitou", 1, 5);
    qam_GameBubble* below = place("lan", 2, 0);
    // With row 0 empty all four are cut off. If (1, 3) were handled as an ordinary drop before the
    // lightning had cleared row 1, it would fall, and popping() would be false for it.
    logic->dropCutOffBubbles();
    EXPECT_TRUE(popping(lightning));
    EXPECT_TRUE(popping(sameRow));  // popped by the lightning, not dropped
    EXPECT_TRUE(popping(rock));
    EXPECT_TRUE(below->getIsfall());
    EXPECT_TRUE(state().bubbleList.empty());
}

TEST_F(ShiftLogicTest, CutOffLightningWithoutABodyStillLeaves) {
    qam_GameBubble* lightning = place("shandian", 1, 0);
    qam_GameBubble* sameRow = place("hong", 1, 3);
    // Clearing a row passes over bubbles without a body, so the lightning would be skipped by its
    // own row clear and has to be removed separately.
    lightning->concealBody();
    logic->dropCutOffBubbles();
    EXPECT_EQ(at(1, 0), nullptr);
    EXPECT_TRUE(popping(lightning));
    EXPECT_TRUE(popping(sameRow));
}

TEST_F(ShiftLogicTest, CompletionWaitsForTheShotInFlightThenClearsAndThrowsTheRest) {
    place("hong", 0, 0);
    qam_GameBubble* below = place("lan", 1, 0);
    qam_GameBubble* flying = shot("lv", RowCol(3, 3));
    reactions.shots = 2;
    // With a shot still in the air the call does not complete the level. It pops the shot and
    // leaves completion to a later retry.
    logic->completiong();
    EXPECT_FALSE(logic->isCompleting());
    EXPECT_TRUE(popping(flying));
    frames(10);
    EXPECT_FALSE(logic->isCompleting());
    frames(40);  // the shot has popped by the retry half a second later
    ASSERT_TRUE(logic->isCompleting());
    EXPECT_TRUE(board->getLevelCompleted());
    EXPECT_EQ(reactions.count("musicComplete"), 1);
    EXPECT_EQ(reactions.count("musicFireEndBubbleSpark"), 1);
    EXPECT_EQ(at(0, 0), nullptr);
    EXPECT_TRUE(below->getIsfall());

    frames(30);
    EXPECT_EQ(reactions.shots, 0);
    EXPECT_EQ(reactions.count("musicShotLaveBubble"), 2);
    EXPECT_EQ(reactions.count("gameOver"), 0);  // the bonus shots are still in the air
    // Once completion has begun another call must change nothing, so the music count stays at 1.
    logic->completiong();
    EXPECT_EQ(reactions.count("musicComplete"), 1);
}

TEST_F(ShiftLogicTest, GameOverWaitsUntilNothingFallsOrPops) {
    qam_GameBubble* falling = place("hong", 3, 3);
    logic->dropCutOffBubbles();
    ASSERT_TRUE(falling->getIsfall());
    logic->checkGameOver();
    // The call only starts the wait. Nothing catches the bubble here, so it is still falling after
    // 90 frames and the end must not have been reported.
    frames(90);
    EXPECT_EQ(reactions.count("gameOver"), 0);
    falling->removeBubble2();  // caught
    frames(40);
    EXPECT_EQ(reactions.count("gameOver"), 1);
    // Further frames show that the end is reported once and not again on each later check.
    frames(60);
    EXPECT_EQ(reactions.count("gameOver"), 1);
}

// A fallen bubble wedged above the buckets (here in a small cup) must not hold the level's end up for
// good: once it lies still it counts as caught by the bucket nearest below it.
TEST_F(ShiftLogicTest, FallenBubbleComingToRestCountsAsCaughtByTheNearestBucket) {
    qam_GameBubble* falling = place("hong", 3, 3);
    const b2Vec2 at = falling->GetBody()->GetPosition();
    std::vector<engine::RefPtr<engine::Node>> nodes;
    // Adds a fixed box, since a Box2D body definition is static by default. The body refers to its
    // node through a plain pointer, so `nodes` has to keep the nodes alive; the tag is what
    // identifies a bucket.
    auto staticBox = [&](int tag, const b2Vec2& centre, float halfWidth, float halfHeight = 0.2f) {
        nodes.emplace_back(engine::Node::create());
        nodes.back()->setTag(tag);
        b2BodyDef def;
        def.position = centre;
        engine::setUserData(def, nodes.back().get());
        b2Body* body = state().getWorld()->CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(halfWidth, halfHeight);
        body->CreateFixture(&box, 0);
    };
    // Both buckets lie 40 below the bubble, out of its reach, and differ in sideways distance: 1.5
    // for 50003 against 8 for 50001. Hence 50003 is the one expected.
    staticBox(50003, b2Vec2(at.x + 1.5f, at.y - 40), 1);
    staticBox(50001, b2Vec2(at.x + 8, at.y - 40), 1);
    // A small cup above the buckets for the bubble to come to rest in.
    staticBox(0, b2Vec2(at.x, at.y - 3), 1.6f);
    staticBox(0, b2Vec2(at.x - 1.6f, at.y - 2), 0.2f, 1);
    staticBox(0, b2Vec2(at.x + 1.6f, at.y - 2), 0.2f, 1);

    logic->dropCutOffBubbles();
    ASSERT_TRUE(falling->getIsfall());
    logic->checkGameOver();
    const engine::RefPtr<qam_GameBubble> keep(falling);
    // Stops as soon as the bubble loses its body, which is the sign that it was caught, and gives
    // up after 600 frames so that a failure cannot hang the run.
    for (int i = 0; i < 60 * 10 && falling->GetBody(); ++i) frames(1);
    EXPECT_EQ(falling->GetBody(), nullptr) << "the bubble still lies in the cup";
    EXPECT_EQ(reactions.buckets, std::vector<int>{50003});
    frames(40);
    EXPECT_EQ(reactions.count("gameOver"), 1) << "the level never ended";
}

TEST_F(ShiftLogicTest, BucketQueueForgetsABubbleOnceItIsGone) {
    engine::RefPtr<engine::Node> bucketNode(engine::Node::create());
    bucketNode->setTag(50002);
    b2BodyDef def;
    engine::setUserData(def, bucketNode.get());
    b2Body* bucket = state().getWorld()->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(1, 1);
    bucket->CreateFixture(&box, 0);

    qam_GameBubble* bubble = place("hong", 5, 5);
    logic->dropCutOffBubbles();
    contacts().gatherList.push_back(Contact{bucket->GetFixtureList(), fixtureOf(bubble)});
    // The same contact again: handling the first entry catches the bubble, and the second must not
    // report the bucket twice.
    contacts().gatherList.push_back(Contact{bucket->GetFixtureList(), fixtureOf(bubble)});
    qam_GameBubble* atWall = place("lan", 0, 0);
    // Three wall entries handled in one update make a single sound.
    for (int i = 0; i < 3; ++i) queue(contacts().wallList, atWall, atWall);
    logic->update(0);
    EXPECT_EQ(reactions.buckets, std::vector<int>{50002});
    EXPECT_TRUE(contacts().gatherList.empty());
    EXPECT_EQ(reactions.count("BubbleHitWallmusic"), 1);
    EXPECT_TRUE(contacts().wallList.empty());
}

}  // namespace
