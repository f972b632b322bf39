/*
 * Checks which handlers hear a touch or the back key. Handlers register with a priority and a
 * swallow flag; when a finger goes down they are asked from the lowest priority number upwards,
 * and only those that claim the touch hear how it goes on. Most tests drive a dispatcher of their
 * own with handlers that write to a shared journal, so the order of delivery can be compared as a
 * list of strings. The last test uses the director's dispatchers and shows that layers are
 * registered only while their scene runs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

using engine::Touch;
using engine::TouchDispatcher;
using engine::TouchHandler;
using engine::Vec2;

namespace {

// Touches are auto-released by the dispatcher; drain them so no test leaves objects behind.
class TouchDispatcherTest : public ::testing::Test {
  protected:
    void TearDown() override { engine::AutoreleasePool::shared().drain(); }
};

// Writes every event into a journal; claims touches when told to and can run a hook on began.
class Recorder : public TouchHandler {
  public:
    Recorder(std::string name, std::vector<std::string>* journal, bool claims)
        : name_(std::move(name)), journal_(journal), claims_(claims) {}
    bool ccTouchBegan(Touch* t) override {
        journal_->push_back(name_ + " began " + std::to_string(t->getId()));
        // Runs after the journal entry and before the answer, so a hook can change the
        // dispatcher's handlers in the middle of a dispatch.
        if (onBegan) onBegan();
        return claims_;
    }
    void ccTouchMoved(Touch*) override { journal_->push_back(name_ + " moved"); }
    void ccTouchEnded(Touch* t) override {
        journal_->push_back(name_ + " ended");
        lastEnd = t->getLocation();
    }
    void ccTouchCancelled(Touch*) override { journal_->push_back(name_ + " cancelled"); }

    std::function<void()> onBegan;
    Vec2 lastEnd;

  private:
    std::string name_;
    // Not owned; the journal has to outlive the recorder.
    std::vector<std::string>* journal_;
    bool claims_;
};

TEST_F(TouchDispatcherTest, LowerPriorityFirstAndSwallowingStopsTheTouch) {
    struct Case {
        const char* name;
        bool firstClaims, firstSwallows;
        std::vector<std::string> expected;
    };
    // The third case shows that swallowing counts only together with a claim: hi is set to swallow
    // but declines, so lo is still asked and is then the only one to hear the move and the end.
    const Case cases[] = {
        {"claim and swallow", true, true, {"hi began 0", "hi moved", "hi ended"}},
        {"claim without swallowing",
         true,
         false,
         {"hi began 0", "lo began 0", "hi moved", "lo moved", "hi ended", "lo ended"}},
        {"no claim", false, true, {"hi began 0", "lo began 0", "lo moved", "lo ended"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> journal;
        TouchDispatcher d;
        Recorder lo("lo", &journal, true), hi("hi", &journal, c.firstClaims);
        // lo is added first although it is asked second, so the expected order can come only from
        // the priorities.
        d.addTargetedDelegate(&lo, 10, true);
        d.addTargetedDelegate(&hi, -128, c.firstSwallows);
        d.handleTouchBegan(0, {1, 2});
        d.handleTouchMoved(0, {3, 4});
        d.handleTouchEnded(0, {5, 6});
        d.handleTouchMoved(0, {7, 8});  // over: nobody hears it
        EXPECT_EQ(journal, c.expected) << c.name;
    }
}

TEST_F(TouchDispatcherTest, EqualPrioritiesKeepTheOrderOfAddingAndTouchesCarryTheirPath) {
    std::vector<std::string> journal;
    TouchDispatcher d;
    // a is asked first and declines, so the touch goes on to b, which claims it and alone hears
    // the rest.
    Recorder a("a", &journal, false), b("b", &journal, true);
    d.addTargetedDelegate(&a, 0, true);
    d.addTargetedDelegate(&b, 0, true);
    d.handleTouchBegan(3, {10, 10});
    d.handleTouchMoved(3, {12, 15});
    d.handleTouchEnded(3, {20, 30});
    EXPECT_EQ(journal, (std::vector<std::string>{"a began 3", "b began 3", "b moved", "b ended"}));
    // The touch reports the point where it was lifted, not the (10, 10) where it went down.
    EXPECT_EQ(b.lastEnd, Vec2(20, 30));
}

TEST_F(TouchDispatcherTest, LowestPriorityInARangeSkipsHandlersOutsideIt) {
    std::vector<std::string> journal;
    TouchDispatcher d;
    Recorder a("a", &journal, true), b("b", &journal, true), c("c", &journal, true);
    EXPECT_EQ(d.lowestPriorityIn(-100, 0), std::nullopt);
    d.addTargetedDelegate(&a, -500, true);
    d.addTargetedDelegate(&b, -20, true);
    d.addTargetedDelegate(&c, -60, true);
    // a has the lowest number of all but lies outside the range; of the two inside, -60 is lower
    // than -20. Widening the range to -1000 brings in a's -500.
    EXPECT_EQ(d.lowestPriorityIn(-100, 0), -60);
    EXPECT_EQ(d.lowestPriorityIn(-1000, 0), -500);
    EXPECT_EQ(d.lowestPriorityIn(-10, 0), std::nullopt);
    d.removeDelegate(&c);
    EXPECT_EQ(d.lowestPriorityIn(-100, 0), -20);
}

TEST_F(TouchDispatcherTest, HandlersRemovedOrAddedDuringDispatchAreSafe) {
    std::vector<std::string> journal;
    TouchDispatcher d;
    // On the heap because the hook destroys it while the dispatcher is still working through its
    // handlers.
    auto* later = new Recorder("later", &journal, true);
    Recorder first("first", &journal, false), added("added", &journal, true);
    first.onBegan = [&] {
        // Removal comes before the delete, since the dispatcher holds a plain pointer that would
        // otherwise be left dangling.
        d.removeDelegate(later);
        delete later;  // gone for good: must not be called
        later = nullptr;
        // A handler added during a dispatch is not offered the touch being dispatched, even though
        // its priority of 5 comes after the running one. It takes part from the next touch on.
        d.addTargetedDelegate(&added, 5, true);
    };
    d.addTargetedDelegate(&first, 0, true);
    d.addTargetedDelegate(later, 10, true);
    d.handleTouchBegan(0, {});
    EXPECT_EQ(journal, (std::vector<std::string>{"first began 0"}));
    // The hook must not run twice: later is null by now, and added is already registered.
    first.onBegan = nullptr;
    d.handleTouchBegan(1, {});
    EXPECT_EQ(journal.back(), "added began 1");
}

TEST_F(TouchDispatcherTest, ClaimingHandlerRemovedMidTouchHearsNoMoreAndCancelReachesClaimers) {
    std::vector<std::string> journal;
    TouchDispatcher d;
    Recorder a("a", &journal, true), b("b", &journal, true);
    d.addTargetedDelegate(&a, 0, true);
    d.handleTouchBegan(0, {});
    // a has claimed touch 0, but removal also ends its part in touches under way, so the end below
    // reaches nobody.
    d.removeDelegate(&a);
    d.handleTouchEnded(0, {});
    d.addTargetedDelegate(&b, 0, true);
    d.handleTouchBegan(1, {});
    d.handleTouchBegan(2, {});
    // b holds touches 1 and 2 at the same time and gets one cancel for each.
    d.cancelAllTouches();
    EXPECT_EQ(journal, (std::vector<std::string>{"a began 0", "b began 1", "b began 2", "b cancelled",
                                                 "b cancelled"}));
}

// A layer that records touches and the back key.
class KeyLayer : public engine::Layer {
  public:
    static KeyLayer* create(std::string name, std::vector<std::string>* journal) {
        auto* layer = new KeyLayer(std::move(name), journal);
        return engine::createAutoreleased(layer, layer->init());
    }
    bool ccTouchBegan(Touch*) override {
        journal_->push_back(name_ + " touch");
        return true;
    }
    void keyBackClicked() override { journal_->push_back(name_ + " back"); }

  private:
    KeyLayer(std::string name, std::vector<std::string>* journal)
        : name_(std::move(name)), journal_(journal) {}
    std::string name_;
    std::vector<std::string>* journal_;
};

class LayerInputTest : public EngineTest {};

TEST_F(LayerInputTest, LayersTakeInputOnlyWhileTheirSceneRuns) {
    std::vector<std::string> journal;
    engine::Scene* first = runScene();
    auto* dialog = KeyLayer::create("dialog", &journal);
    dialog->setTouchEnabled(true);
    // Set after touches were enabled and still in force once the layer joins the scene: the dialog
    // is added last but gets the touch first, and the board hears nothing of it.
    dialog->setTouchPriority(-128);
    dialog->setKeypadEnabled(true);
    auto* board = KeyLayer::create("board", &journal);
    board->setTouchEnabled(true);
    board->setKeypadEnabled(true);
    first->addChild(board);
    first->addChild(dialog);
    engine::TouchDispatcher& touches = director().getTouchDispatcher();
    touches.handleTouchBegan(0, {});
    touches.handleTouchEnded(0, {});
    // The back key is not claimed by one layer. Both hear it, here in the order in which they
    // joined the scene, whatever their touch priority.
    director().getKeypadDispatcher().dispatchBackClicked();
    EXPECT_EQ(journal, (std::vector<std::string>{"dialog touch", "board back", "dialog back"}));

    journal.clear();
    // Switching touches off works at once in a running scene, so the board now gets the touch that
    // the dialog took before.
    dialog->setTouchEnabled(false);
    touches.handleTouchBegan(0, {});
    touches.handleTouchEnded(0, {});
    runScene();  // the first scene exits and its layers go quiet
    touches.handleTouchBegan(1, {});
    director().getKeypadDispatcher().dispatchBackClicked();
    EXPECT_EQ(journal, (std::vector<std::string>{"board touch"}));
    EXPECT_FALSE(touches.hasDelegate(board));
}

}  // namespace
