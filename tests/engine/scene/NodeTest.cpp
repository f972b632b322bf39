/*
 * Checks the node tree: child order, coordinate conversion, cascading colour and opacity, life
 * cycle, scheduling and drawing. Journal nodes write a line before passing each life-cycle call to
 * the base class, which then walks the children, so the journal shows the order of the walk and a
 * one-shot hook can change the tree in the middle of it. Counting nodes show when a node is really
 * destroyed. Ownership matters throughout: a created node is held by the autorelease pool until a
 * frame has run, and after that only by its parent or a RefPtr, so several tests run a frame
 * before checking that removal frees a node.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/MoveBy.h"
#include "engine/scene/Node.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

using engine::Node;
using engine::Vec2;

namespace {

// A node that writes its life-cycle hooks and draws into a shared journal. A hook set with
// runOnce runs once, when the journal line it names has just been written.
class JournalNode : public Node {
  public:
    static JournalNode* create(std::string name, std::vector<std::string>* journal) {
        auto* node = new JournalNode(std::move(name), journal);
        return engine::createAutoreleased(node, node->init());
    }
    // Replaces any hook set before. The line must match the whole journal text, such as "exit a".
    void runOnce(std::string line, std::function<void()> hook) {
        hookLine_ = std::move(line);
        hook_ = std::move(hook);
    }
    void onEnter() override {
        // Written before the base call, so a parent's line comes before its children's. A hook
        // fired here also runs before the base class has entered this node or walked its children.
        note("enter " + name_);
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        note("entered " + name_);
        Node::onEnterTransitionDidFinish();
    }
    void onExit() override {
        note("exit " + name_);
        Node::onExit();
    }
    void cleanup() override {
        note("cleanup " + name_);
        Node::cleanup();
    }
    void draw(engine::Renderer&, const engine::AffineTransform&) override {
        // Goes straight to the journal and not through note(), so a draw line never fires a hook.
        journal_->push_back("draw " + name_);
    }

  private:
    JournalNode(std::string name, std::vector<std::string>* journal)
        : name_(std::move(name)), journal_(journal) {}
    void note(const std::string& line) {
        journal_->push_back(line);
        if (line != hookLine_ || !hook_) return;
        // The hook is moved out of the member before it runs. If it causes the same line to be
        // written again it finds hook_ empty and does not recurse, and it may set a new hook
        // without destroying the function that is running.
        std::function<void()> hook;
        hook.swap(hook_);
        hook();
    }
    std::string name_;
    std::vector<std::string>* journal_;
    std::string hookLine_;
    std::function<void()> hook_;
};

// Satisfies visit(), which needs a renderer, and discards what it is given; the journal records
// the draws instead.
class NullRenderer : public engine::Renderer {
  public:
    void drawTexture(const engine::Texture2D*, const engine::Rect&, const engine::Size&,
                     const engine::AffineTransform&, engine::Color4B, bool, bool) override {}
    void fillRect(const engine::Rect&, const engine::AffineTransform&, engine::Color4B) override {}
    void pushClip(const engine::Rect&) override {}
    void popClip() override {}
};

// Adds one to the caller's counter on destruction, which shows when the last reference went. The
// counter must outlive the node.
struct Counted : Node {
    explicit Counted(int* deaths) : deaths_(deaths) {}
    ~Counted() override { ++*deaths_; }
    int* deaths_;
};

class NodeTest : public EngineTest {};

TEST_F(NodeTest, ChildrenSortByZOrderStablyAndReorderToTheEnd) {
    Node* parent = Node::create();
    // The index of each entry becomes the child's tag. Sorted by z this gives tag 3 (-1), then 1
    // and 4 (0), then 0 and 2 (1), with equal values kept in the order they were added.
    const int zs[] = {1, 0, 1, -1, 0};
    for (int i = 0; i < 5; ++i) parent->addChild(Node::create(), zs[i], i);
    auto tags = [&] {
        std::vector<int> out;
        for (Node* c : parent->getChildren()) out.push_back(c->getTag());
        return out;
    };
    EXPECT_EQ(tags(), (std::vector<int>{3, 1, 4, 0, 2}));
    // Tag 1 joins the children at z 1 behind tags 0 and 2, which were there before it.
    parent->reorderChild(parent->getChildByTag(1), 1);
    EXPECT_EQ(tags(), (std::vector<int>{3, 4, 0, 2, 1}));
    // Setting the order on the child itself must move it within the parent's list, just as
    // reorderChild does.
    parent->getChildByTag(2)->setZOrder(-5);
    EXPECT_EQ(tags(), (std::vector<int>{2, 3, 4, 0, 1}));
    parent->removeChildByTag(4);
    EXPECT_EQ(parent->getChildByTag(4), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 4u);
}

TEST_F(NodeTest, SpaceConversionsRoundTripThroughAnchorScaleAndRotation) {
    Node* outer = Node::create();
    outer->setPosition(100, 200);
    outer->setScale(2);
    Node* inner = Node::create();
    inner->setContentSize({40, 20});
    inner->setAnchorPoint({0.5f, 0.5f});
    inner->setPosition(10, 10);
    inner->setRotation(90);  // clockwise
    outer->addChild(inner);

    // The inner anchor sits at outer (10, 10) -> world (120, 220).
    EXPECT_TRUE(inner->convertToWorldSpaceAR({0, 0}).fuzzyEquals({120, 220}, 1e-4f));
    // Local +x turns to world -y under a clockwise quarter turn, scaled by 2.
    EXPECT_TRUE(inner->convertToWorldSpaceAR({5, 0}).fuzzyEquals({120, 210}, 1e-4f));
    // Any point will do here: going to world space and back must undo position, anchor, scale and
    // rotation together.
    Vec2 p(37, -12);
    EXPECT_TRUE(inner->convertToNodeSpace(inner->convertToWorldSpace(p)).fuzzyEquals(p, 1e-3f));
    engine::Rect box = inner->getBoundingBox();  // rotated: 20 wide, 40 high around (10, 10)
    // The box is in the parent's space, so the outer scale of 2 plays no part: 10 minus half of
    // the turned width of 20 gives 0.
    EXPECT_NEAR(box.getMinX(), 0, 1e-4f);
    EXPECT_NEAR(box.size.width, 20, 1e-4f);
    EXPECT_NEAR(box.size.height, 40, 1e-4f);

    // Scenes and layers place their corner, whatever the anchor.
    engine::Scene* scene = engine::Scene::create();
    scene->setPosition(5, 5);
    EXPECT_TRUE(scene->convertToWorldSpace({0, 0}).fuzzyEquals({5, 5}, 1e-4f));
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyThroughEnabledParents) {
    Node* root = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    root->setOpacity(128);
    mid->setOpacity(128);
    leaf->setOpacity(255);
    root->setColor({255, 0, 128});
    // No parent cascades yet, so the leaf shows its own value although both nodes above it are at
    // 128.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);
    mid->setCascadeOpacityEnabled(true);
    // Only mid passes its opacity on, and root does not yet reach mid, so the leaf shows 255 * 128
    // / 255 = 128.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128);
    root->setCascadeOpacityEnabled(true);
    // Now both factors count: 128 * 128 / 255 is about 64.25, stored as 64. The change at root has
    // to travel down two levels to reach the leaf.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);
    EXPECT_EQ(mid->getDisplayedOpacity(), 64);
    root->setCascadeColorEnabled(true);
    // Colour has its own switch: mid takes root's colour here, although opacity cascading was
    // turned on earlier without affecting colour.
    EXPECT_EQ(mid->getDisplayedColor(), engine::Color3B(255, 0, 128));
    EXPECT_EQ(leaf->getDisplayedColor(), engine::Color3B(255, 255, 255));  // mid does not cascade colour
}

TEST_F(NodeTest, RefusesChildrenThatWouldBreakTheTree) {
    testing_support::LogCapture log;
    Node* a = Node::create();
    Node* b = Node::create();
    Node* other = Node::create();
    // The one valid call; the four after it must each be refused with one log line and leave the
    // tree as it is.
    a->addChild(b);
    a->addChild(nullptr);
    b->addChild(a);      // an ancestor
    other->addChild(b);  // has a parent
    a->addChild(a);
    EXPECT_EQ(log.lines().size(), 4u);
    EXPECT_EQ(b->getParent(), a);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(other->getChildrenCount(), 0u);
}

TEST_F(NodeTest, LifeCycleHooksRunParentFirstAndCleanupStopsWork) {
    std::vector<std::string> journal;
    engine::Scene* scene = runScene();
    auto* parent = JournalNode::create("p", &journal);
    // Keeps the parent alive while it is out of the scene, when neither the scene nor, after a
    // frame, the autorelease pool holds it.
    engine::RefPtr<Node> hold(parent);
    parent->addChild(JournalNode::create("c", &journal));
    scene->addChild(parent);
    // The whole subtree enters before any node is told that the transition has finished.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter p", "enter c", "entered p", "entered c"}));

    int ticks = 0;
    parent->schedule([&](float) { ++ticks; }, "tick");
    parent->runAction(engine::MoveBy::create(1, {10, 0}));
    journal.clear();
    // Without cleanup the node exits but keeps its timer and its action. Both are only paused, so
    // they can go on when it returns.
    parent->removeFromParentAndCleanup(false);
    runFrames(3);
    EXPECT_EQ(ticks, 0) << "a node out of the running scene is paused";
    EXPECT_EQ(parent->getNumberOfRunningActions(), 1u);
    scene->addChild(parent);  // the scene holds it again
    runFrames(2);
    // Two frames after the return give two ticks; the three frames spent outside the scene are not
    // caught up.
    EXPECT_EQ(ticks, 2);

    journal.clear();
    parent->removeFromParent();
    // The exit walk finishes for the whole subtree before the cleanup walk starts, again with the
    // parent first.
    EXPECT_EQ(journal, (std::vector<std::string>{"exit p", "exit c", "cleanup p", "cleanup c"}));
    EXPECT_FALSE(parent->isScheduled("tick"));
    EXPECT_EQ(parent->getNumberOfRunningActions(), 0u);
}

// A hook that adds, removes or reorders its siblings while their parent walks them: every child
// that was there when the walk began and is still there is walked once, a child added meanwhile
// only through its own adding, and a child removed (and freed) meanwhile not at all.
TEST_F(NodeTest, HooksThatChangeTheirSiblingsDuringAWalkLeaveEachChildWalkedOnce) {
    struct Case {
        const char* what;
        const char* line;  // the hook runs after this journal line
        std::function<void(Node* parent, JournalNode* a, std::vector<std::string>* journal)> change;
        std::vector<std::string> expected;
    };
    // The children a, b and c carry tags 1, 2 and 3 and share z 0, so their order is the order of
    // adding. Setting a's z to the 0 it already has still moves it behind b and c, which is why
    // the third case exits b, c, a. In the first case b goes before it has entered, so it is
    // cleaned up but has no exit line.
    const std::vector<Case> cases = {
        {"remove the next sibling on enter",
         "enter a",
         [](Node* p, JournalNode*, std::vector<std::string>*) { p->removeChildByTag(2); },
         {"enter p", "enter a", "cleanup b", "enter c", "entered p", "entered a", "entered c", "exit p",
          "exit a", "exit c", "cleanup p", "cleanup a", "cleanup c"}},
        {"add a sibling when entered",
         "entered a",
         [](Node* p, JournalNode*, std::vector<std::string>* journal) {
             // The parent is already running, so d is entered and told so inside addChild, between
             // the lines of a and b. The walk in progress must not report it a second time. At z 0
             // it stands last, so it exits last.
             p->addChild(JournalNode::create("d", journal), 0, 4);
         },
         {"enter p",   "enter a",   "enter b",   "enter c",   "entered p", "entered a", "enter d",
          "entered d", "entered b", "entered c", "exit p",    "exit a",    "exit b",    "exit c",
          "exit d",    "cleanup p", "cleanup a", "cleanup b", "cleanup c", "cleanup d"}},
        {"move itself to the end when entered",
         "entered a",
         [](Node*, JournalNode* a, std::vector<std::string>*) { a->setZOrder(0); },
         {"enter p", "enter a", "enter b", "enter c", "entered p", "entered a", "entered b", "entered c",
          "exit p", "exit b", "exit c", "exit a", "cleanup p", "cleanup b", "cleanup c", "cleanup a"}},
        {"remove all siblings on exit",
         "exit a",
         [](Node* p, JournalNode*, std::vector<std::string>*) {
             // The exit walk has not yet reached b and c, so they get a cleanup line and no exit
             // line, and the walk must not touch them after they are freed.
             p->removeChildByTag(2);
             p->removeChildByTag(3);
         },
         {"enter p", "enter a", "enter b", "enter c", "entered p", "entered a", "entered b", "entered c",
          "exit p", "exit a", "cleanup b", "cleanup c", "cleanup p", "cleanup a"}},
    };
    engine::Scene* scene = runScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> journal;
        // Held by the test because the parent is not in a scene while the frame below runs, and
        // the pool then lets go of it.
        engine::RefPtr<JournalNode> parent(JournalNode::create("p", &journal));
        JournalNode* a = JournalNode::create("a", &journal);
        parent->addChild(a, 0, 1);
        parent->addChild(JournalNode::create("b", &journal), 0, 2);
        parent->addChild(JournalNode::create("c", &journal), 0, 3);
        runFrames(1);  // the parent alone holds its children from here, so a removed child is freed
        // The captured references are valid because the hook fires within this pass of the loop,
        // during addChild or removeFromParent below.
        a->runOnce(c.line, [&] { c.change(parent.get(), a, &journal); });
        scene->addChild(parent.get());
        // Drives the second half of the expected journal: the exit walk, then the cleanup walk.
        parent->removeFromParent();
        EXPECT_EQ(journal, c.expected);
    }
}

TEST_F(NodeTest, NodeCanRemoveItselfFromItsOwnScheduledCallback) {
    engine::Scene* scene = runScene();
    int deaths = 0;
    auto* node = new Counted(&deaths);
    node->autorelease();
    scene->addChild(node);
    int calls = 0;
    // Removing the node drops its last reference while its own callback is running, so the
    // scheduler must keep the function alive until it returns. The node pointer is copied into the
    // callback, and the counters outlive it.
    node->schedule(
        [&, node](float) {
            ++calls;
            node->removeFromParent();
        },
        "selfremove", 0.1f);
    // Due at 0.5 s, well after the removal at about 0.1 s. If it survived the node, calls would
    // end at 2.
    node->scheduleOnce([&](float) { ++calls; }, 0.5f, "later");
    runSeconds(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(NodeTest, DestroyedNodeLeavesNoCallbackBehind) {
    runScene();
    int calls = 0;
    Node* loose = Node::create();  // never added: dies at the end of the next frame
    // Kept only as a key for asking the scheduler afterwards; it is never followed, since the node
    // is gone by then.
    const void* address = loose;
    loose->schedule([&](float) { ++calls; }, "t");
    loose->scheduleUpdate();  // would call into the dead node if it survived
    runFrames(3);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(director().getScheduler().isScheduled("t", address));
    EXPECT_FALSE(director().getScheduler().isUpdateScheduled(address));
}

TEST_F(NodeTest, VisitDrawsNegativeZFirstAndSkipsInvisibleSubtrees) {
    std::vector<std::string> journal;
    auto* root = JournalNode::create("root", &journal);
    root->addChild(JournalNode::create("front", &journal), 1);
    root->addChild(JournalNode::create("back", &journal), -1);
    auto* hidden = JournalNode::create("hidden", &journal);
    // This child is visible itself; it must be left out because its parent is hidden.
    hidden->addChild(JournalNode::create("under-hidden", &journal));
    hidden->setVisible(false);
    root->addChild(hidden, 2);
    NullRenderer renderer;
    // visit() is called directly, without a scene or a running frame, so the journal holds only
    // draw lines.
    root->visit(renderer, engine::AffineTransform::identity());
    // Children with a negative z are drawn before their parent and the others after it, so the
    // root's line stands between back and front.
    EXPECT_EQ(journal, (std::vector<std::string>{"draw back", "draw root", "draw front"}));
}

TEST_F(NodeTest, RemovingAllChildrenExitsAndReleasesEach) {
    engine::Scene* scene = runScene();
    int deaths = 0;
    for (int i = 0; i < 3; ++i) {
        auto* child = new Counted(&deaths);
        child->autorelease();
        scene->addChild(child);
    }
    // Drains the autorelease pool, so the scene alone holds the children. Otherwise they would
    // outlive removeAllChildren() and the count checked below would still be 0.
    runFrames(1);
    scene->removeAllChildren();
    EXPECT_EQ(deaths, 3);
}

}  // namespace
