/*
 * Turns goal events into counter changes and tells the controller, through the returned Change,
 * when the level is complete or the end offer may reopen.
 */
#include "level/LevelGoal.h"

LevelGoal::LevelGoal(int type, int number) : number_(number) {
    type_ = (type >= 0 && type <= 2) ? static_cast<Type>(type) : Type::None;
}

void LevelGoal::countAtRemoval() {
    ++sign_;
    if (sign_ == number_) isWin_ = true;
}

LevelGoal::Change LevelGoal::popStarNumber() {
    if (sign_ > 0) --sign_;
    if (flights_ > 0) --flights_;
    return addGainGoalNumber(-1);
}

LevelGoal::Change LevelGoal::setTileCount(int freeTiles) {
    gain_ = freeTiles;
    return addGainGoalNumber(0);
}

LevelGoal::Change LevelGoal::addGainGoalNumber(int k) {
    gain_ += k;
    if (gain_ < 0) gain_ = 0;
    if (waitingForFlights_ && gain_ == flights_) {
        waitingForFlights_ = false;
        return Change::ReopenEndOffer;
    }
    // gameWin_ stays set, so Complete is returned once at most: with number_ 3, gains of 2, 3 and
    // 4 give Nothing, Complete, Nothing.
    if (gain_ < number_ || gameWin_) return Change::Nothing;
    gameWin_ = true;
    return Change::Complete;
}
