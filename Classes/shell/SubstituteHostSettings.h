#pragma once

#include <set>
#include <string>

// How the desktop's substitute host answers the game. Times are game seconds (engine frames).
struct SubstituteHostSettings {
    static constexpr int kMaxPays = 5;
    bool videoReady = true;               // callIsVideoReady
    int videoRewardCoins = 30;            // paid after a video is played
    int videoPays = 1;                    // rewards one played video pays, one delay apart (0..kMaxPays)
    float rewardDelay = 2.0f;             // seconds from callVideoPlay / the offer wall to the reward
    float videoReload = 0.0f;             // seconds after a played video until the next is ready
    bool giftAdAvailable = true;          // GiftAdAvailable
    std::set<std::string> nativeAdPages;  // pages isNativeAdsAvailable answers true for
    bool hasIcon = false;                 // hasIcon
    bool hasOffer = false;                // hasOffer
    int offerRewardCoins = 100;           // paid after the offer wall was opened (when it has offers)
    int pendingRewardCoins = 0;           // delivered on callOnRewardAwaken / getcoins until setcoins
    bool backPressedHandled = true;       // callOnBackPressed

    // Reads "key=value" entries separated by commas over the defaults, for example
    // "video=0,reward=50,delay=1.5,pays=0,native=PAGE_PAUSE+PAGE_FAIL". An unknown key or a bad value is
    // logged with `origin` (where the text came from) and that entry keeps its default.
    static SubstituteHostSettings parse(const std::string& text, const std::string& origin);
};
