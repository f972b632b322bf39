/*
 * Fits pictures and 720 x 1280 layouts to the window's real size. Pictures are stretched by scale,
 * while layouts keep their size and are only moved, through shiftLayout. The loading picture is
 * built on the full-screen one, and addCentredLayout joins reading, centring and adding a layout
 * into one call for dialogs.
 */
#include "menus/MenuScreen.h"

#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/UILayer.h"
#include "engine/ui/Widget.h"
#include "shell/DialogLayer.h"

namespace menu_screen {

namespace {

constexpr const char* kLevelBackground = "UI/UI/qam_bg/bg_level.jpg";
constexpr const char* kLoadingSign = "UI/UI/qam_level/loading.png";
constexpr const char* kSpinner = "UI/UI/qam_level/load_imge.png";
constexpr float kSpinnerRise = 70.f;
constexpr float kSpinnerQuarterSeconds = 0.5f;

const engine::Size& window() {
    return engine::Director::getInstance().getWinSize();
}

engine::Sprite* pictureOrEmpty(const std::string& file) {
    if (engine::Sprite* picture = engine::Sprite::create(file)) return picture;
    return engine::Sprite::create();
}

// Moves relative to the present position, so it must run once per layout: a second call would
// shift it again. A window 800 wide gives (800 - 720) / 2 = 40 to the right; a narrower one than
// 720 gives a shift to the left.
void shiftLayout(engine::Widget* root, float up) {
    if (!root) return;
    const float across = (window().width - kDesignWidth) / 2;
    root->setPosition(root->getPosition() + engine::Vec2(across, up));
}

}  // namespace

engine::Sprite* fullScreenPicture(const std::string& file) {
    engine::Sprite* picture = pictureOrEmpty(file);
    const engine::Size& size = picture->getContentSize();
    // Guards the division, as an empty sprite has no size. A 720 x 1280 picture in a 1080 x 1920
    // window is scaled by 1.5 both ways.
    if (size.width > 0 && size.height > 0) {
        picture->setScale(window().width / size.width, window().height / size.height);
    } else {
        picture->setContentSize(window());
    }
    picture->setPosition(window().width / 2, window().height / 2);
    return picture;
}

engine::Sprite* loadingPicture() {
    engine::Sprite* background = fullScreenPicture(kLevelBackground);
    // The content size is the width before scaling, which is the space the children are placed in.
    const float x = background->getContentSize().width * 0.5f;
    const float y = window().height * 0.25f;

    engine::Sprite* sign = pictureOrEmpty(kLoadingSign);
    sign->setPosition(x, y);
    background->addChild(sign);

    engine::Sprite* spinner = pictureOrEmpty(kSpinner);
    spinner->setPosition(x, y + kSpinnerRise);
    background->addChild(spinner);
    // The angles are absolute targets, so the sequence steps through the four quarters; a full
    // turn takes 4 x 0.5 = 2 seconds.
    spinner->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::RotateTo::create(kSpinnerQuarterSeconds, 90),
                                 engine::RotateTo::create(kSpinnerQuarterSeconds, 180),
                                 engine::RotateTo::create(kSpinnerQuarterSeconds, 270),
                                 engine::RotateTo::create(kSpinnerQuarterSeconds, 360))));
    return background;
}

void centreLayout(engine::Widget* root) {
    shiftLayout(root, (window().height - kDesignHeight) / 2);
}

void pinLayoutToTop(engine::Widget* root) {
    // In a window 1400 high this lifts the layout by 120, bringing its top from 1280 to 1400;
    // centring would lift it by 60.
    shiftLayout(root, window().height - kDesignHeight);
}

engine::UILayer* addCentredLayout(DialogLayer* dialog, const char* file, int zOrder) {
    engine::Widget* root = engine::LayoutReader::getInstance().widgetFromFile(file);
    if (!root) return nullptr;
    centreLayout(root);
    engine::UILayer* layout = engine::UILayer::create();
    layout->addWidget(root);
    dialog->addTouchLayer(layout, zOrder);
    return layout;
}

}  // namespace menu_screen
