/*
 * Works out where a dialog's button row ends, so that the host can put its advertisement there,
 * and lifts the layout when there is none. The fraction handed over is a share of the visible
 * height.
 */
#include "level/NativeAdPlace.h"

#include "engine/scene/Director.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/Widget.h"
#include "shell/OpJni.h"

namespace {

const engine::Size& visibleSize() {
    return engine::Director::getInstance().getVisibleSize();
}

}  // namespace

// With a visible height of 1480, a panel at layout y 640 gives 640 - (1280 - 1480) * 0.5 = 740.
float NativeAdPlace::panelBase(const engine::Widget* panel) {
    return (panel ? panel->getPositionY() : kDesignHeight / 2) -
           (kDesignHeight - visibleSize().height) * 0.5f;
}

float NativeAdPlace::place(engine::UILayer* layout, const char* page, const engine::Widget* panel,
                           const engine::Widget* buttonRow, const engine::Widget* button) {
    const float height = visibleSize().height;
    const float base = panelBase(panel);
    float shift = 0;
    if (OpJni::isNativeAdsAvailable(page)) {
        const float panelScale = panel ? panel->getScaleY() : 1.f;
        const float rowY = buttonRow ? buttonRow->getPositionY() : 0.f;
        const float rowScale = buttonRow ? buttonRow->getScaleY() : 1.f;
        const float buttonHeight = button ? button->getSize().height : 0.f;
        const float fraction = (base + rowY * panelScale - buttonHeight * rowScale * 0.5f) / height;
        OpJni::gameResultAd(page, fraction, 1);
    } else {
        // At height 1280 and base 640 this is 640 - 640 - 100 = -100, and subtracting it below
        // raises the layout by 100.
        shift = base - height * 0.5f - kNoAdLift;
        OpJni::gameResultAd(page, 0, 2);
    }
    if (layout) {
        layout->setPosition((visibleSize().width - kDesignWidth) * 0.5f,
                            (height - kDesignHeight) * 0.5f - shift);
    }
    return shift;
}
