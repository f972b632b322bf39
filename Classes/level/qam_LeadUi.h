#pragma once

#include <string>

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class Armature;
class LayerColor;
class TextLabel;
class UILayer;
}  // namespace engine

// The tutorial overlay of a level ("UI/guidUi_1.json"): the pages the UI configuration gives the
// level, each a picture with a line of text, over the dimmed board. A tap on "Next" shows the next
// page; past the last page the overlay plays its closing animation and goes. A finger page lets
// touches through to the board and shows the finger where to shoot. The first shot closes the
// overlay at once, whatever page shows. While it stands, the progress store's tutorial-finished
// flag is false (the level's back key and pause button wait for it).
class qam_LeadUi : public engine::Layer {
  public:
    static constexpr const char* kLayoutFile = "UI/guidUi_1.json";
    static constexpr const char* kFingerFile =
        "UI/UI/qam_Guid/qam_tutorialFinger/qam_tutorialFinger.ExportJson";
    static constexpr const char* kFingerArmature = "qam_tutorialFinger";
    static constexpr const char* kFingerPage = "guid_finger";
    static constexpr const char* kShotNotice = "shoot_the_first_bubble";
    static constexpr int kDimOpacity = 200;

    // Null when the layout cannot be built.
    static qam_LeadUi* create();
    bool init() override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    bool ccTouchBegan(engine::Touch* touch) override;

    // Shows the page at the page index (or, past the last one, closes).
    void shuaxinLayer();
    // The first shot: the overlay goes at once, unless it is closing already.
    void closeGuidCallback();

    int getLevel() const { return level_; }
    int getPageIndex() const { return page_; }
    bool isFinished() const { return finished_; }
    // A finger page shows: touches go through to the board.
    bool isFingerPage() const { return fingerPage_; }
    engine::Armature* getFinger() const { return finger_; }
    engine::UILayer* getUiLayer() const { return uiLayer_; }

  protected:
    qam_LeadUi() = default;
    ~qam_LeadUi() override;

  private:
    void clickPannelEvent(engine::Widget* skip, engine::TouchEventType type);
    void showFingerPage();
    void showPicturePage(const std::string& picture, int fontSize, const std::string& text);
    // Off the level, and the player may use the back key and the pause button again.
    void leave();

    int level_ = 0;
    int page_ = 0;
    bool finished_ = false;
    bool fingerPage_ = false;
    float skipScale_ = 1.0f;
    engine::UILayer* uiLayer_ = nullptr;   // a child
    engine::TextLabel* notice_ = nullptr;  // a widget of the layout
    engine::Widget* skip_ = nullptr;       // a widget of the layout
    engine::Armature* finger_ = nullptr;   // a child, on a finger page
};
