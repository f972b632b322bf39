#pragma once

// Which dialog a level lost on its shots opens, once a continue may be offered: the continue
// offer (a video for five more shots), the rate dialog (a rating for five more shots) or the
// result dialog.
class ContinueChoice {
  public:
    enum class Dialog { Result, ContinueOffer, Rate };

    // A continue can be offered at all: a video is ready, or the player has not rated yet and the
    // level is above 3.
    static bool offered(bool videoReady, bool rated, int level);
    // The dialog for an offered continue; `percent` is the draw 0..99 that splits a ready video
    // between the continue offer (0..89) and the rate dialog (90..99) for a player who has not
    // rated, past level 3.
    static Dialog choose(bool videoReady, bool rated, int level, int percent);
    // The draw: lrand48 scaled to 0..99.
    static int drawPercent();
};
