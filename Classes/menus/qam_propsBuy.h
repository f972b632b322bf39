#pragma once

#include "engine/ui/Widget.h"
#include "shell/DialogLayer.h"

struct SKILLIT;

namespace engine {
class UILayer;
}  // namespace engine

// The props purchase dialog ("UI/Item_UI.ExportJson"): three packs of the skill the shared state's
// buy skill type names, at the prices of the UI configuration, and the coin balance. Packs the
// player cannot afford are disabled; buying one spends its price once and sets the skill's count to
// the pack's size. It closes after its "Remove" animation and posts "buy_xn_nnn_msg" after a
// purchase or "buy_close_msg" after its close button, once. Coins paid while it shows are shown
// (and may make a pack affordable) at the next frame.
class qam_propsBuy : public DialogLayer {
  public:
    static constexpr const char* kLayoutFile = "UI/Item_UI.ExportJson";
    static constexpr int kLayoutZOrder = 20;
    static constexpr int kCloseTag = 20011;
    static constexpr int kFirstBuyTag = 20012;
    static constexpr int kPacks = 3;

    // Null when the layout cannot be built or the skill has no offer in the configuration.
    static qam_propsBuy* create();
    bool init() override;

    void refreshShow();
    engine::UILayer* getUiLayer() const { return uiLayer_; }
    int getSkill() const { return skill_; }
    // The tag of the last button tapped, -1 until then.
    int getChosenButton() const { return chosen_; }
    bool isBusy() const { return busy_; }
    // The pack can be sold: a size of at least one for a price that is not negative.
    static bool forSale(const SKILLIT& pack);

    void onEnterTransitionDidFinish() override;
    void update(float dt) override;

  protected:
    qam_propsBuy() = default;

  private:
    void bindWidgets();
    void setTouchable(bool touchable);
    void onButton(engine::Widget* button, engine::TouchEventType type);
    void buy(int pack);
    void closeDialog();
    const SKILLIT* pack(int index) const;

    engine::UILayer* uiLayer_ = nullptr;  // a touch layer of the dialog
    engine::Widget* close_ = nullptr;     // widgets of the layout, alive with it
    engine::Widget* buyButtons_[kPacks] = {nullptr, nullptr, nullptr};
    engine::Widget* pictures_[kPacks] = {nullptr, nullptr, nullptr};
    int skill_ = 0;
    int shownCoins_ = 0;
    int chosen_ = -1;
    bool busy_ = false;
};
