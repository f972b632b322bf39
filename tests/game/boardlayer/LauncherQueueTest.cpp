/*
 * Checks how the launcher's queue of two bubbles fills, swaps, advances after a shot and runs dry.
 * The fixture lays out a level and fills the launcher; the tests then alternate taps with counted
 * frames, because a tap on the launcher is taken or refused by the time that has passed. A shot
 * makes the bubble of slot 2 current at once, while its move, its growth and the refill of slot 2
 * take about 30 frames more.
 */
#include <box2d/box2d.h>

#include <string>

#include "BoardLayerFixture.h"
#include "board/LevelWorld.h"
#include "engine/render/Sprite.h"

namespace {

constexpr float kPtm = LevelWorld::kPointsPerMetre;

class LauncherQueueTest : public BoardLayerTest {
  protected:
    void SetUp() override {
        BoardLayerTest::SetUp();
        ASSERT_NE(makeBoard(kOpenLevel), nullptr);
        // The level's bubbles come first because the kinds offered to the launcher are picked from
        // what hangs on the board.
        state().placeLevelBubbles();
        fillLauncher();
    }

    engine::Vec2 launcher() const { return board->getLauncher()->getPosition(); }
    engine::Vec2 slot(int n) const { return board->getReadyPos(n); }
    void shootUp() { tap(bodyPoints(board->getCurrentBubble()) + engine::Vec2(0, 300)); }
    // Frames until the advance after a shot has ended; -1 when it does not end within two seconds.
    int framesUntilAdvanced() {
        // Steps before it looks, so a finished advance gives at least 1 and callers can tell it
        // from the -1 of a timeout with a plain > 0.
        for (int n = 1; n <= 120; ++n) {
            frames(1);
            if (!board->getAdvancing()) return n;
        }
        return -1;
    }
    void expectAtSlot(const qam_GameBubble* bubble, int n, float scale) {
        ASSERT_NE(bubble, nullptr);
        EXPECT_LT(bubble->getDisplay()->getPosition().distance(slot(n)), 0.01);
        EXPECT_FLOAT_EQ(bubble->getDisplay()->getScale(), scale);
        ASSERT_NE(bubble->GetBody(), nullptr);
        EXPECT_EQ(jointCount(bubble->GetBody()), 4);
        EXPECT_EQ(bubble->GetBody()->GetJointList()->other, state().launcherAnchor);
        EXPECT_FALSE(bubble->GetBody()->GetFixtureList()->IsSensor());
    }
};

TEST_F(LauncherQueueTest, FillingPutsTheCurrentBubbleInSlot1AndTheNextInSlot2) {
    const engine::Vec2 l = launcher();
    const float w = board->getLauncher()->getContentSize().width;
    ASSERT_GT(w, 0);
    EXPECT_EQ(slot(1), l + engine::Vec2(5, 44));
    EXPECT_EQ(slot(2), l + engine::Vec2(w / 4 - 1, -42));
    EXPECT_EQ(slot(10), l + engine::Vec2(-w / 4 + 6, -25));
    EXPECT_EQ(slot(3), engine::Vec2());

    frames(1);
    qam_GameBubble* current = board->getCurrentBubble();
    qam_GameBubble* next = board->getNextBubble();
    expectAtSlot(current, 1, 1.0f);
    expectAtSlot(next, 2, 0.8f);
    EXPECT_EQ(current->getZOrder(), qam_atlasMapLayer::kReadyBubbleZOrder);
    const b2Fixture* small = current->GetBody()->GetFixtureList();
    EXPECT_FLOAT_EQ(small->GetShape()->m_radius * kPtm, 18);
    EXPECT_FLOAT_EQ(small->GetRestitution(), 1);
    EXPECT_FLOAT_EQ(current->GetBody()->GetGravityScale(), 0);
    ASSERT_FALSE(aim.colours.empty());
    EXPECT_EQ(aim.colours.back(), current);
}

TEST_F(LauncherQueueTest, ATapOnTheLauncherSwapsOnlyAfterTheFirstHalfSecond) {
    engine::RefPtr<qam_GameBubble> first(board->getCurrentBubble());
    engine::RefPtr<qam_GameBubble> second(board->getNextBubble());
    // 20 frames are 0.333 s and the tap is refused; 12 more make 32 frames, 0.533 s, and the same
    // tap is taken.
    frames(20);  // a third of a second
    tap(launcher());
    EXPECT_FALSE(board->getSwapping());
    frames(12);  // past half a second
    tap(launcher());
    EXPECT_TRUE(board->getSwapping());
    EXPECT_TRUE(board->getQueueBusy());
    EXPECT_EQ(control.swapSounds, 1);
    // A sensor gives no collision response, so the two bubbles can cross on their way;
    // expectAtSlot checks that they are solid again afterwards.
    EXPECT_TRUE(first->GetBody()->GetFixtureList()->IsSensor());
    EXPECT_EQ(control.shots, 20);  // a tap on the launcher is no shot

    frames(14);  // the 0.2 s moves and the frame that ends the swap
    EXPECT_FALSE(board->getSwapping());
    EXPECT_FALSE(board->getQueueBusy());
    EXPECT_EQ(board->getCurrentBubble(), second.get());
    EXPECT_EQ(board->getNextBubble(), first.get());
    EXPECT_EQ(board->getExchangeBubble(), first.get());
    expectAtSlot(second.get(), 1, 1.0f);
    expectAtSlot(first.get(), 2, 0.8f);
    EXPECT_EQ(aim.colours.back(), second.get());
    frames(5);
    expectAtSlot(second.get(), 1, 1.0f);  // pinned
}

TEST_F(LauncherQueueTest, AfterAShotTheNextBubbleAdvancesAndANewOneTakesSlot2) {
    frames(40);
    engine::RefPtr<qam_GameBubble> next(board->getNextBubble());
    shootUp();
    EXPECT_TRUE(board->getAdvancing());
    EXPECT_TRUE(board->getQueueBusy());
    // The bubble of slot 2 is current from the moment of the shot, though still on its way; slot 2
    // reads as null until the advance ends.
    EXPECT_EQ(board->getCurrentBubble(), next.get());
    EXPECT_EQ(board->getNextBubble(), nullptr);
    EXPECT_TRUE(next->getIsReadyMove());
    EXPECT_EQ(aim.colours.back(), next.get());

    frames(13);
    EXPECT_LT(next->getDisplay()->getPosition().distance(slot(1)), 0.01);  // moved in 0.2 s
    EXPECT_LT(next->getDisplay()->getScale(), 1.0f);                       // still growing
    EXPECT_TRUE(board->getAdvancing());
    // The growth follows the move: 12 + 18 = 30 frames in all, of which 13 are spent, so about 17
    // should remain.
    const int more = framesUntilAdvanced();
    ASSERT_GT(more, 0);
    EXPECT_NEAR(13 + more, 30, 2);  // 0.2 s move + 0.3 s growth
    EXPECT_FALSE(board->getQueueBusy());
    expectAtSlot(next.get(), 1, 1.0f);
    ASSERT_NE(board->getNextBubble(), nullptr);
    EXPECT_EQ(board->getExchangeBubble(), board->getNextBubble());
    EXPECT_LT(board->getNextBubble()->getDisplay()->getPosition().distance(slot(2)), 0.01);

    // No swap during the 0.2 s pause after an advance; one after it.
    frames(2);
    // This is 2 frames, 0.033 s, into the pause; with the 12 below it is 14 frames, 0.233 s, and
    // the pause is over.
    tap(launcher());
    EXPECT_FALSE(board->getSwapping());
    frames(12);
    tap(launcher());
    EXPECT_TRUE(board->getSwapping());
}

TEST_F(LauncherQueueTest, WithOneShotLeftSlot2StaysEmptyAndTheLastShotStartsTheGameOverWatch) {
    // Both slots were filled before the count is cut to 2. The first shot leaves 1, which is the
    // bubble moving into slot 1, so nothing is drawn for slot 2.
    control.shots = 2;
    frames(40);
    shootUp();
    EXPECT_EQ(control.shots, 1);
    EXPECT_EQ(logic.gameOverWatches, 0);
    ASSERT_GT(framesUntilAdvanced(), 0);
    EXPECT_EQ(board->getNextBubble(), nullptr);
    EXPECT_EQ(board->getExchangeBubble(), nullptr);
    // 20 frames are 0.333 s, longer than the 0.2 s pause, so the refusal below comes from the
    // empty slot 2.
    frames(20);
    tap(launcher());
    EXPECT_FALSE(board->getSwapping());

    shootUp();
    EXPECT_EQ(control.shots, 0);
    EXPECT_EQ(logic.gameOverWatches, 1);
    EXPECT_EQ(board->getCurrentBubble(), nullptr);
    frames(5);
    tap(launcher());  // nothing left to shoot or swap
    EXPECT_EQ(control.shots, 0);
}

TEST_F(LauncherQueueTest, NoSwapForASkillBubbleOrAMetGoal) {
    frames(40);
    qam_GameBubble* current = board->getCurrentBubble();
    // One obstacle at a time is set and taken away again; the last tap succeeds with neither,
    // which shows that nothing else, such as the opening half second, had blocked the others.
    current->setIsHuoQiu(true);
    tap(launcher());
    EXPECT_FALSE(board->getSwapping());
    current->setIsHuoQiu(false);
    control.goalCount = control.goalTarget;
    tap(launcher());
    EXPECT_FALSE(board->getSwapping());
    control.goalCount = 0;
    tap(launcher());
    EXPECT_TRUE(board->getSwapping());
}

TEST_F(LauncherQueueTest, ABubbleWhoseKindLeftTheBoardIsReplacedWhenItAdvances) {
    frames(40);
    engine::RefPtr<qam_GameBubble> next(board->getNextBubble());
    const std::string gone = next->getType().key;
    shootUp();
    // Only grid cells are emptied, and only after the shot, while the next bubble is already on
    // its way to slot 1. Its kind is therefore missing when the advance ends, and another bubble
    // has to take its place.
    for (const engine::RefPtr<qam_GameBubble>& bubble : state().bubbleList) {
        if (bubble->getType().key == gone)
            state().grid.bubbles().set(bubble->getRowIndex(), bubble->getColumnIndex(), nullptr);
    }
    ASSERT_GT(framesUntilAdvanced(), 0);
    ASSERT_NE(board->getCurrentBubble(), nullptr);
    EXPECT_NE(board->getCurrentBubble(), next.get());
    EXPECT_NE(board->getCurrentBubble()->getType().key, gone);
    EXPECT_EQ(next->getParent(), nullptr);
    expectAtSlot(board->getCurrentBubble(), 1, 1.0f);
}

}  // namespace
