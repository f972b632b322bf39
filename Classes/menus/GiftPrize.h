#pragma once

// The gift box's prize: 1, 3 or 5 extra bubbles for a draw r of 0 to 98, with the odds of the
// run's roll count n (gift boxes opened so far): below 20 - 5n one bubble, below 80 - 5n (60 once
// one bubble can no longer be won) three, else five. So one bubble is 20 in 99 on the first roll
// and never from the fifth on.
namespace GiftPrize {

constexpr int kDrawRange = 99;

// The draw for a non-negative 31-bit random value (lrand48): floor(random / 2^31 x 99).
int drawFor(long random);
int bubblesFor(int draw, int rolls);
// The prize's picture.
const char* pictureFor(int bubbles);

}  // namespace GiftPrize
