/*
 * Drives the match logic through its contact lists, one bubble kind at a time. A test lays bubbles
 * into cells with place, makes a flying one with shot, queues fixture pairs in the list under
 * test, and calls update(0) to have them handled without time passing. Cells, flags and recorded
 * reports are then read back; where an effect waits for a pop to run, frames() lets time pass
 * first. Rows are staggered: (1, c) touches (0, c) and (0, c + 1), while (2, c) touches (1, c - 1)
 * and (1, c).
 */
#include <algorithm>
#include <vector>

#include "ShiftLogicFixture.h"
#include "board/qam_ContactListener.h"
#include "engine/physics/Box2DCompat.h"

namespace {

TEST_F(ShiftLogicTest, TouchedAirBubblePopsAndTheShotFliesOn) {
    // Holds the air bubble to the top row. A cut-off air bubble also pops in place, so without
    // this link the test could not tell a touch from a drop.
    place("hong", 0, 0);
    qam_GameBubble* air = place("kongqi", 1, 0);
    qam_GameBubble* flying = shot("lan", RowCol(2, 0));
    // The pair is queued in both orders: the touch has to be recognised whichever fixture comes
    // first, and a repeated entry must do no harm.
    queue(contacts().kongqiList, air, flying);
    queue(contacts().kongqiList, flying, air);
    logic->update(0);
    EXPECT_TRUE(contacts().kongqiList.empty());
    EXPECT_TRUE(popping(air));
    EXPECT_EQ(at(1, 0), nullptr);
    EXPECT_FALSE(flying->getIsRemoving());
    EXPECT_FALSE(flying->getIsWaitRemove());
}

TEST_F(ShiftLogicTest, LightningPopsEveryBodiedBubbleOfItsRow) {
    for (int col = 0; col < 11; ++col) place("lv", 0, col);
    qam_GameBubble* lightning = place("shandian", 2, 0);
    qam_GameBubble* rock = place("shitou", 2, 3);
    qam_GameBubble* hole = place("heidong", 2, 5);
    qam_GameBubble* concealed = place("hong", 2, 7);
    // These two link the lightning at (2, 0) and the concealed bubble at (2, 7) to the full top
    // row. Without (1, 7) the concealed one would be cut off and leave its cell for a reason that
    // has nothing to do with the lightning.
    place("lan", 1, 0);
    place("lan", 1, 7);
    concealed->concealBody();
    qam_GameBubble* flying = shot("hong", RowCol(3, 0));
    queue(contacts().shandianList, flying, lightning);
    logic->update(0);
    EXPECT_TRUE(popping(lightning));
    EXPECT_TRUE(popping(rock));
    EXPECT_TRUE(popping(hole));
    EXPECT_TRUE(popping(flying));
    EXPECT_EQ(at(2, 7), concealed);
    EXPECT_FALSE(concealed->getIsWaitRemove());
    EXPECT_TRUE(contacts().shandianList.empty());
}

TEST_F(ShiftLogicTest, ShotLandingBetweenTwoLightningBubblesFiresBothRows) {
    qam_GameBubble* upper = place("shandian", 0, 1);
    qam_GameBubble* upperRow = place("hong", 0, 6);
    qam_GameBubble* lower = place("shandian", 2, 1);
    qam_GameBubble* lowerRow = place("lan", 2, 6);
    qam_GameBubble* flying = shot("lv", RowCol(1, 1));
    // Only the upper lightning is reported as touched, and in the ordinary landing list. The lower
    // row fires because (2, 1) is a neighbour of the landing cell (1, 1).
    queue(contacts().contactList, flying, upper);
    logic->update(0);
    for (qam_GameBubble* b : {upper, upperRow, lower, lowerRow}) EXPECT_TRUE(popping(b));
}

TEST_F(ShiftLogicTest, PlainPopNextToARockBreaksItOnceThePopRuns) {
    place("hong", 0, 0);
    qam_GameBubble* neighbour = place("hong", 0, 1);
    qam_GameBubble* rock = place("shitou", 0, 3);
    qam_GameBubble* keepsRow = place("lan", 0, 6);
    qam_GameBubble* flying = shot("hong", RowCol(0, 2));
    queue(contacts().contactList, flying, neighbour);
    logic->update(0);
    // update only schedules the group of three; the rock goes when a pop beside it actually runs,
    // after its ripple delay.
    EXPECT_FALSE(rock->getIsWaitRemove());
    frames(30);
    EXPECT_TRUE(popping(rock));
    EXPECT_EQ(at(0, 3), nullptr);
    EXPECT_EQ(at(0, 6), keepsRow);
}

TEST_F(ShiftLogicTest, CloudsGoWhenABubbleLandsOrAPlainBubblePopsNextToThem) {
    qam_GameBubble* besideLanding = place("lan", 0, 0, 0, 0, "yunduo");
    qam_GameBubble* besidePop = place("lv", 0, 5, 0, 0, "yunduo");
    qam_GameBubble* apart = place("lv", 0, 9, 0, 0, "yunduo");
    place("hong", 0, 3);
    qam_GameBubble* popped = place("hong", 0, 4);
    ASSERT_TRUE(besideLanding->getIsFunction());
    qam_GameBubble* landing = shot("zi", RowCol(0, 1));
    queue(contacts().contactList, landing, besideLanding);
    logic->update(0);
    EXPECT_FALSE(besideLanding->getIsFunction());
    EXPECT_TRUE(besidePop->getIsFunction());

    // Landing at (1, 3) joins (0, 3) and (0, 4) into a group of three. The cloud at (0, 5) does
    // not touch (1, 3), so it can only be cleared by the pop of (0, 4), once the frames below have
    // run.
    qam_GameBubble* popping3 = shot("hong", RowCol(1, 3));
    queue(contacts().contactList, popping3, popped);
    logic->update(0);
    frames(30);
    EXPECT_FALSE(besidePop->getIsFunction());
    EXPECT_TRUE(apart->getIsFunction());
}

TEST_F(ShiftLogicTest, BlackHoleSwallowsTwoShotsAndTheThirdDestroysIt) {
    qam_GameBubble* hole = place("heidong", 0, 3);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        qam_GameBubble* flying = shot("hong", RowCol(1, 3));
        queue(contacts().heidongList, hole, flying);
        queue(contacts().contactList, flying, hole);  // no landing while the hole takes the shot
        logic->update(0);
        EXPECT_TRUE(flying->getIsRemoving());
        EXPECT_EQ(at(1, 3), nullptr);
        EXPECT_TRUE(contacts().heidongList.empty());
        EXPECT_EQ(reactions.count("DropInBlackHolemusicBubble"), i);
        EXPECT_EQ(hole->getIsWaitRemove(), i == 3);
        EXPECT_EQ(at(0, 3) == hole, i < 3);
    }
    // The 300 points are searched for in the whole list, as other scores may have been recorded
    // before them.
    frames(5);
    EXPECT_NE(std::find(control.scores.begin(), control.scores.end(), 300), control.scores.end());
}

TEST_F(ShiftLogicTest, GemOfTheShotsColourBreaksWithItsNeighbours) {
    qam_GameBubble* gem = place("baoshi", 0, 2, 0, 1);  // C 1: red
    // These are the gem's four neighbours. The shot's landing cell (2, 2) does not touch the gem,
    // so the blast has to be measured from the gem's cell and not from where the shot would land.
    std::vector<qam_GameBubble*> around = {place("lan", 0, 1), place("lv", 0, 3), place("zi", 1, 1),
                                           place("lan", 1, 2)};
    qam_GameBubble* far = place("lv", 0, 8);
    qam_GameBubble* flying = shot("hong", RowCol(2, 2));
    queue(contacts().gemList, flying, gem);
    logic->update(0);
    EXPECT_TRUE(popping(gem));
    EXPECT_TRUE(popping(flying));
    for (qam_GameBubble* b : around) EXPECT_TRUE(popping(b));
    EXPECT_EQ(at(0, 8), far);
    EXPECT_EQ(at(2, 2), nullptr);
}

TEST_F(ShiftLogicTest, GemOfAnotherColourTakesTheShotsColourAndTheShotStays) {
    qam_GameBubble* gem = place("baoshi", 0, 2, 0, 1);
    qam_GameBubble* flying = shot("lan", RowCol(1, 2));  // colour 3
    queue(contacts().gemList, gem, flying);
    logic->update(0);
    EXPECT_EQ(gem->getType().levelC, 3);
    EXPECT_FALSE(gem->getIsWaitRemove());
    // The shot itself leaves, and a bubble of its kind stands in the landing cell. As nothing
    // popped, the combo is reported as 0.
    EXPECT_TRUE(flying->getIsRemoving());
    ASSERT_NE(at(1, 2), nullptr);
    EXPECT_EQ(at(1, 2)->getType().key, "lan");
    EXPECT_EQ(reactions.combos, std::vector<int>{0});
}

TEST_F(ShiftLogicTest, BombPopsAroundItsLandingCellButLeavesGems) {
    qam_GameBubble* left = place("hong", 1, 1);
    qam_GameBubble* up = place("lan", 0, 2);
    qam_GameBubble* gem = place("baoshi", 0, 3, 0, 2);
    qam_GameBubble* outside = place("lv", 0, 5);
    qam_GameBubble* bomb = shot("hong", RowCol(1, 2));
    bomb->changeToZhaDan();
    // Two contacts of one bomb amount to a single blast around (1, 2). The gem at (0, 3) is inside
    // that ring and is spared by its kind; (0, 5) is outside it.
    queue(contacts().zhadanList, bomb, up);
    queue(contacts().zhadanList, bomb, left);
    logic->update(0);
    EXPECT_TRUE(popping(left));
    EXPECT_TRUE(popping(up));
    EXPECT_EQ(at(0, 3), gem);
    EXPECT_FALSE(gem->getIsWaitRemove());
    EXPECT_EQ(at(0, 5), outside);
    EXPECT_TRUE(contacts().zhadanList.empty());
}

TEST_F(ShiftLogicTest, FireballBurnsThroughBubblesUntilAGemStopsIt) {
    qam_GameBubble* first = place("hong", 0, 0);
    qam_GameBubble* second = place("lan", 0, 1);
    qam_GameBubble* gem = place("baoshi", 0, 2, 0, 1);
    qam_GameBubble* beyond = place("lv", 0, 3);
    qam_GameBubble* fireball = shot("hong", RowCol(-1, -1));
    fireball->changeToHuoQiu();
    // Queue order is the order of flight: two bubbles burn, the gem ends the flight, and the entry
    // for the bubble beyond it must then be dropped.
    queue(contacts().huoqiuList, fireball, first);
    queue(contacts().huoqiuList, second, fireball);
    queue(contacts().huoqiuList, fireball, gem);
    queue(contacts().huoqiuList, fireball, beyond);
    logic->update(0);
    EXPECT_TRUE(popping(first));
    EXPECT_TRUE(popping(second));
    EXPECT_EQ(at(0, 2), gem);
    EXPECT_EQ(at(0, 3), beyond);
    EXPECT_FALSE(beyond->getIsWaitRemove());
    EXPECT_FALSE(listed(fireball));
    EXPECT_TRUE(contacts().huoqiuList.empty());
}

TEST_F(ShiftLogicTest, RainbowPopsItsTargetsKindOnlyNearTheBottom) {
    qam_GameBubble* top = place("hong", 0, 0);
    place("lan", 0, 1);
    qam_GameBubble* high = place("hong", 9, 3);
    // With the lowest row at 20, row 10 is the last one in reach and row 9 is just out of it.
    qam_GameBubble* edge = place("hong", 10, 3);
    qam_GameBubble* other = place("lan", 15, 4);
    qam_GameBubble* gem = place("baoshi", 18, 0, 0, 1);
    qam_GameBubble* target = place("hong", 20, 3);
    reactions.lowestRow = 20;
    qam_GameBubble* rainbow = shot("lv", RowCol(21, 3));
    rainbow->changeToCaiQiu();
    queue(contacts().caiqiuList, target, rainbow);
    logic->update(0);
    EXPECT_TRUE(popping(target));
    // popping() is false for a falling bubble, so this also shows that the rainbow's pops come
    // before the drop: nothing links row 10 to the top either.
    EXPECT_TRUE(popping(edge));
    EXPECT_EQ(at(0, 0), top);
    EXPECT_FALSE(popping(top));
    EXPECT_FALSE(popping(high));  // cut off, so it falls, but the rainbow did not reach it
    EXPECT_TRUE(high->getIsfall());
    EXPECT_TRUE(other->getIsfall());
    EXPECT_FALSE(gem->getIsfall());  // a cut-off gem pops where it is
    EXPECT_TRUE(contacts().caiqiuList.empty());
}

TEST_F(ShiftLogicTest, SpecialShotReachingTheCeilingBurstsWithoutTouchingTheBoard) {
    engine::Node* ceiling = engine::userData<engine::Node>(state().ceiling);
    ASSERT_NE(ceiling, nullptr);
    qam_GameBubble* bystander = place("hong", 0, 4);
    qam_GameBubble* bomb = shot("hong", RowCol(0, 5));
    bomb->changeToZhaDan();
    // Pushed by hand because queue() takes bubbles, and the ceiling is a bare body.
    contacts().contactList.push_back(Contact{state().ceiling->GetFixtureList(), fixtureOf(bomb)});
    logic->update(0);
    EXPECT_TRUE(bomb->getIsRemoving());
    EXPECT_EQ(at(0, 5), nullptr);
    EXPECT_EQ(at(0, 4), bystander);
    EXPECT_FALSE(bystander->getIsWaitRemove());
    EXPECT_TRUE(reactions.combos.empty());
}

}  // namespace
