#pragma once

// The three score thresholds of a level: how many stars a score earns, the star progress bar and
// which stars start flying in as the score grows (each star flies once).
class LevelStars {
  public:
    LevelStars() = default;
    LevelStars(int star1, int star2, int star3) : thresholds_{star1, star2, star3} {}

    // 0 to 3.
    int findStarNum(int score) const;
    // 0 to 100: a third of the bar per star.
    int progressPercent(int score) const;
    // The stars (1 to 3) that start flying for this score, at most two per call: star 3, then
    // star 2 or else star 1. Each is reported once; `out` receives up to two numbers.
    int takeStarsToShow(int score, int out[2]);
    bool isShown(int star) const { return star >= 1 && star <= 3 && shown_[star - 1]; }

  private:
    int thresholds_[3] = {0, 0, 0};
    bool shown_[3] = {false, false, false};
};
