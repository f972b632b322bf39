/*
 * Checks how stacked dialogs share touches. A dialog takes its touch priority when it is made, its
 * button layer gets that same priority, and the dialog itself comes one later as a shield for
 * whatever lies beneath. Taps go through the director's touch dispatcher, and the journal of
 * button names tells which dialog received them. The order of creation and removal matters, since
 * a new dialog's priority depends on those still open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/UILayer.h"
#include "shell/DialogLayer.h"
#include "shell/TouchPriorities.h"
#include "support/EngineTest.h"

namespace {

// A dialog whose one button, at the middle of the window, writes its name into a journal.
class NamedDialog : public DialogLayer {
  public:
    // The dialog is handed to the autorelease pool with the result of init(), so a test must add
    // it to a scene to keep it. The journal is borrowed and has to outlive the dialog.
    static NamedDialog* create(std::string name, std::vector<std::string>* journal) {
        auto* dialog = new NamedDialog(std::move(name), journal);
        return engine::createAutoreleased(dialog, dialog->init());
    }
    bool init() override {
        if (!DialogLayer::init()) return false;
        layout = engine::UILayer::create();
        engine::Button* button = engine::Button::create();
        button->setSize(engine::Size(100, 100));
        button->setPosition({360, 640});
        // Writes on the end of the touch and ignores the other events, so a full tap leaves one
        // entry.
        button->setTouchListener([this](engine::Widget*, engine::TouchEventType type) {
            if (type == engine::TouchEventType::Ended) journal_->push_back(name_);
        });
        layout->addWidget(button);
        // Registering the layer is what ties its buttons to the priority of this dialog.
        addTouchLayer(layout);
        return true;
    }
    engine::UILayer* layout = nullptr;

  private:
    NamedDialog(std::string name, std::vector<std::string>* journal)
        : name_(std::move(name)), journal_(journal) {}
    std::string name_;
    std::vector<std::string>* journal_;
};

class DialogLayerTest : public EngineTest {
  protected:
    void tap(engine::Vec2 at) {
        director().getTouchDispatcher().handleTouchBegan(0, at);
        director().getTouchDispatcher().handleTouchEnded(0, at);
    }
};

}  // namespace

TEST_F(DialogLayerTest, TheNewestDialogIsAskedFirstAndEachShieldsWhatIsUnderIt) {
    engine::Scene* scene = runScene();
    std::vector<std::string> journal;
    NamedDialog* first = NamedDialog::create("first", &journal);
    scene->addChild(first, 34);
    EXPECT_EQ(first->getDialogPriority(), TouchPriority::kDialog);
    EXPECT_EQ(first->layout->getTouchPriority(), TouchPriority::kDialog);
    // Lower numbers are asked first, so at one above the buttons the shield takes only what they
    // did not claim.
    EXPECT_EQ(first->getTouchPriority(), TouchPriority::kDialog + 1);
    EXPECT_EQ(first->getDim()->getOpacity(), DialogLayer::kDimOpacity);

    NamedDialog* second = NamedDialog::create("second", &journal);
    scene->addChild(second, 34);
    // One step lower puts both the buttons and the shield of the second dialog ahead of the first.
    // Both buttons lie at the same spot, so the tap at the middle shows who is asked first.
    EXPECT_EQ(second->getDialogPriority(), TouchPriority::kDialog - TouchPriority::kDialogStep);
    tap({360, 640});
    tap({50, 50});  // off every button: the shield of the second takes it
    EXPECT_EQ(journal, std::vector<std::string>{"second"});

    second->removeFromParent();
    tap({360, 640});
    // With the second dialog gone its shield is gone too, and the same tap reaches the first.
    EXPECT_EQ(journal, (std::vector<std::string>{"second", "first"}));

    // A dialog opened once the others are gone starts again at the first priority.
    first->removeFromParent();
    NamedDialog* third = NamedDialog::create("third", &journal);
    scene->addChild(third);
    EXPECT_EQ(third->getDialogPriority(), TouchPriority::kDialog);
}
