/*
 * Drives a LevelGoal through arrivals, tile recounts and removals, and checks both its counters
 * and the Change each step returns, which tells the caller whether to complete the level or offer
 * its end again.
 */
#include <gtest/gtest.h>

#include "level/LevelGoal.h"

namespace {

using Change = LevelGoal::Change;

// Progress runs 1, 2, 3 and completes at 3; the fourth arrival is still counted, giving 4.
TEST(LevelGoal, ArrivalsCompleteOnceAtTheGoalNumber) {
    LevelGoal goal(1, 3);
    EXPECT_EQ(goal.addGainGoalNumber(1), Change::Nothing);
    EXPECT_EQ(goal.addGainGoalNumber(1), Change::Nothing);
    EXPECT_FALSE(goal.isGameWin());
    EXPECT_EQ(goal.addGainGoalNumber(1), Change::Complete);
    EXPECT_TRUE(goal.isGameWin());
    // A recount reaching the number again does not start the completion twice.
    EXPECT_EQ(goal.addGainGoalNumber(1), Change::Nothing);
    EXPECT_EQ(goal.getGainGoalNum(), 4);
}

// A recount replaces the progress instead of adding to it: 2 followed by 1 leaves 1, not 3.
TEST(LevelGoal, TileRecountSetsProgressAndCoveringLowersIt) {
    LevelGoal goal(0, 5);
    EXPECT_EQ(goal.setTileCount(2), Change::Nothing);
    EXPECT_EQ(goal.getGainGoalNum(), 2);
    EXPECT_EQ(goal.setTileCount(1), Change::Nothing);
    EXPECT_EQ(goal.getGainGoalNum(), 1);
    EXPECT_EQ(goal.setTileCount(5), Change::Complete);
}

TEST(LevelGoal, PopStarNumberUncountsButNeverBelowZero) {
    LevelGoal goal(0, 5);
    goal.popStarNumber();
    EXPECT_EQ(goal.getGainGoalNum(), 0);
    EXPECT_EQ(goal.getFlightsStarted(), 0);
    EXPECT_EQ(goal.getSignGainGoal(), 0);
    // Each of the three counters is raised to 1 by its own call, so one pop must lower them all.
    goal.countAtRemoval();
    goal.flightStarted();
    goal.setTileCount(1);
    goal.popStarNumber();
    EXPECT_EQ(goal.getGainGoalNum(), 0);
    EXPECT_EQ(goal.getFlightsStarted(), 0);
    EXPECT_EQ(goal.getSignGainGoal(), 0);
}

// Removals alone set this win mark, with no arrival counted yet.
TEST(LevelGoal, CountAtRemovalMarksWinAtTheNumber) {
    LevelGoal goal(2, 2);
    goal.countAtRemoval();
    EXPECT_FALSE(goal.isWin());
    goal.countAtRemoval();
    EXPECT_TRUE(goal.isWin());
}

TEST(LevelGoal, LastFlightArrivingAfterShotsRanOutReopensTheEndOffer) {
    // Two flights cannot reach 10, so completion never hides the answer: the first arrival leaves
    // one flight out, the second matches both started and ends the waiting.
    LevelGoal goal(1, 10);
    goal.flightStarted();
    goal.flightStarted();
    goal.setWaitingForFlights(true);
    EXPECT_EQ(goal.addGainGoalNumber(1), Change::Nothing);
    EXPECT_TRUE(goal.isWaitingForFlights());
    EXPECT_EQ(goal.addGainGoalNumber(1), Change::ReopenEndOffer);
    EXPECT_FALSE(goal.isWaitingForFlights());
}

TEST(LevelGoal, UnknownTypeHasNoGoal) {
    EXPECT_EQ(LevelGoal(7, 3).getType(), LevelGoal::Type::None);
    EXPECT_EQ(LevelGoal(-1, 3).getType(), LevelGoal::Type::None);
}

}  // namespace
