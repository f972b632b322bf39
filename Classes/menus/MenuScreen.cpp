#include "menus/MenuScreen.h"

#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/ui/Widget.h"

namespace menu_screen {

namespace {

constexpr const char* kLevelBackground = "UI/UI/qam_bg/bg_level.jpg";
constexpr const char* kLoadingSign = "UI/UI/qam_level/loading.png";
constexpr const char* kSpinner = "UI/UI/qam_level/load_imge.png";
constexpr float kSpinnerRise = 70.f;
constexpr float kSpinnerQuarterSeconds = 0.5f;
// Tag of the press action of a button, so a new press replaces the old one.
constexpr int kPressActionTag = 0x50524553;

const engine::Size& window() {
    return engine::Director::getInstance().getWinSize();
}

engine::Sprite* pictureOrEmpty(const std::string& file) {
    if (engine::Sprite* picture = engine::Sprite::create(file)) return picture;
    return engine::Sprite::create();
}

void shiftLayout(engine::Widget* root, float up) {
    if (!root) return;
    const float across = (window().width - kDesignWidth) / 2;
    root->setPosition(root->getPosition() + engine::Vec2(across, up));
}

}  // namespace

engine::Sprite* fullScreenPicture(const std::string& file) {
    engine::Sprite* picture = pictureOrEmpty(file);
    const engine::Size& size = picture->getContentSize();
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
    const float x = background->getContentSize().width * 0.5f;
    const float y = window().height * 0.25f;

    engine::Sprite* sign = pictureOrEmpty(kLoadingSign);
    sign->setPosition(x, y);
    background->addChild(sign);

    engine::Sprite* spinner = pictureOrEmpty(kSpinner);
    spinner->setPosition(x, y + kSpinnerRise);
    background->addChild(spinner);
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
    shiftLayout(root, window().height - kDesignHeight);
}

void pressTo(engine::Node* button, float scale, float seconds, engine::FiniteTimeAction* then) {
    if (!button) return;
    button->stopActionByTag(kPressActionTag);
    engine::FiniteTimeAction* scaling = engine::ScaleTo::create(seconds, scale);
    engine::Action* press = then ? static_cast<engine::Action*>(engine::Sequence::create(scaling, then))
                                 : static_cast<engine::Action*>(scaling);
    press->setTag(kPressActionTag);
    button->runAction(press);
}

}  // namespace menu_screen
