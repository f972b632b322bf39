#pragma once

#include <functional>

class UiDelegate;

namespace engine {
class Node;
class Ref;
}  // namespace engine

// The panels the main scene and the level map open but do not make themselves: the gift box offer,
// the free-coins video panel, the video loading and failure panels and the props purchase dialog.
// The code that builds a panel installs its factory here. While a factory is missing, asking for
// its panel logs one line naming it and gives null, and the caller carries on without it.
class MenuPanels {
  public:
    // The panel with the given delegate, auto-released.
    using DelegatedFactory = std::function<engine::Node*(UiDelegate* delegate)>;
    using Factory = std::function<engine::Node*()>;

    static void setGiftBoxFactory(Factory factory);
    static void setFreeCoinsPanelFactory(DelegatedFactory factory);
    static void setVideoLoadingPanelFactory(DelegatedFactory factory);
    static void setVideoFailPanelFactory(DelegatedFactory factory);
    static void setPropsPurchaseFactory(Factory factory);

    static engine::Node* createGiftBox();
    static engine::Node* createFreeCoinsPanel(UiDelegate* delegate);
    static engine::Node* createVideoLoadingPanel(UiDelegate* delegate);
    static engine::Node* createVideoFailPanel(UiDelegate* delegate);
    static engine::Node* createPropsPurchase();

    // Forgets every factory.
    static void reset();
};

// The gift box offer as the main scene's back key sees it: the node tagged kTag in the running
// scene, which the back key asks to close.
class GiftBoxOffer {
  public:
    static constexpr int kTag = 5001;
    static constexpr int kZOrder = 500;

    virtual ~GiftBoxOffer() = default;
    virtual void closeGiftBox(engine::Ref* sender) = 0;
};
