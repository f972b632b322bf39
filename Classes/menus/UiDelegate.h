#pragma once

namespace engine {
class Node;
}

// How the panels of the main scene ask it to open and close things: they never add or remove a
// sibling themselves, they send a request code with themselves as the sender.
class UiDelegate {
  public:
    // Request codes.
    static constexpr int kOpenLevelMap = 19991;     // main menu, play button
    static constexpr int kBackToMainMenu = 1981;    // level map, back button
    static constexpr int kOpenFreeCoins = 199982;   // level map, coin buttons
    static constexpr int kOpenVideoLoading = 3001;  // a video was asked for
    static constexpr int kFreeCoinsClosed = 3003;
    static constexpr int kVideoFailClosed = 3005;
    static constexpr int kOpenSettings = 19992;
    static constexpr int kSettingsClosed = 2031;

    virtual ~UiDelegate() = default;

    // Opens the panel that tells the player a video failed to load.
    virtual void addVideoLoadFailLayer() = 0;
    // A request from a hosted panel (the sender); unknown codes do nothing.
    virtual void removeThisNode(int code, engine::Node* sender) = 0;
};
