#include "level/LevelStars.h"

#include <cstdint>

int LevelStars::findStarNum(int score) const {
    for (int star = 3; star >= 1; --star) {
        if (score >= thresholds_[star - 1]) return star;
    }
    return 0;
}

int LevelStars::progressPercent(int score) const {
    if (score < 0) return 0;
    const int s1 = thresholds_[0];
    const int s2 = thresholds_[1];
    const int s3 = thresholds_[2];
    // Only reached with from <= at < to, so the band is never empty. Thresholds come from level
    // files and may lie anywhere in the int range: the differences are taken in 64 bits.
    auto band = [](std::int64_t from, std::int64_t to, std::int64_t at, double offset) {
        const float ratio = static_cast<float>(at - from) / static_cast<float>(to - from) * 100;
        return static_cast<int>(ratio * 0.33 + offset);
    };
    if (score < s1) return band(0, s1, score, 0);
    if (score < s2) return band(s1, s2, score, 33);
    if (score < s3) return band(s2, s3, score, 66);
    return 100;
}

int LevelStars::takeStarsToShow(int score, int out[2]) {
    int count = 0;
    if (score >= thresholds_[2] && !shown_[2]) {
        shown_[2] = true;
        out[count++] = 3;
    }
    if (score >= thresholds_[1] && !shown_[1]) {
        shown_[1] = true;
        out[count++] = 2;
    } else if (score >= thresholds_[0] && !shown_[0]) {
        shown_[0] = true;
        out[count++] = 1;
    }
    return count;
}
