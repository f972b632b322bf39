/*
 * Turns a random value into a draw, the draw into a prize size and that into a picture path,
 * keeping no state.
 */
#include "menus/GiftPrize.h"

namespace GiftPrize {

int drawFor(long random) {
    const double unit = static_cast<double>(random) / 2147483648.0;
    const int draw = static_cast<int>(unit * kDrawRange);
    return draw < 0 ? 0 : (draw >= kDrawRange ? kDrawRange - 1 : draw);
}

int bubblesFor(int draw, int rolls) {
    const int one = 20 - 5 * rolls;
    // With 2 rolls the limits are 10 and 70, so a draw of 12 wins 3 and one of 75 wins 5.
    const int three = one > 0 ? 80 - 5 * rolls : 60;
    if (draw < one) return 1;
    if (draw < three) return 3;
    return 5;
}

const char* pictureFor(int bubbles) {
    switch (bubbles) {
        case 1:
            return "UI/UI/qam_ADplay/1.png";
        case 3:
            return "UI/UI/qam_ADplay/3.png";
        default:
            return "UI/UI/qam_ADplay/5.png";
    }
}

}  // namespace GiftPrize
