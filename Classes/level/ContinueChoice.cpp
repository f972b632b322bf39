/*
 * Decides from the caller's flags, level and draw alone, with no state kept, whether a lost level
 * offers a continue and which dialog opens.
 */
#include "level/ContinueChoice.h"

#include <cstdlib>

namespace {

constexpr int kFirstRatedLevel = 4;
constexpr int kLastOfferPercent = 89;

}  // namespace

bool ContinueChoice::offered(bool videoReady, bool rated, int level) {
    return videoReady || (!rated && level >= kFirstRatedLevel);
}

ContinueChoice::Dialog ContinueChoice::choose(bool videoReady, bool rated, int level, int percent) {
    const bool mayAskForRating = !rated && level >= kFirstRatedLevel;
    if (videoReady) {
        if (rated) return Dialog::ContinueOffer;
        if (!mayAskForRating) return Dialog::Result;
        return percent <= kLastOfferPercent ? Dialog::ContinueOffer : Dialog::Rate;
    }
    return mayAskForRating ? Dialog::Rate : Dialog::Result;
}

int ContinueChoice::drawPercent() {
    // lrand48 stays below 2147483648, so the quotient is below 1 and the cast gives at most 99; a
    // draw of 1073741824 gives 50.
    return static_cast<int>(static_cast<double>(lrand48()) / 2147483648.0 * 100);
}
