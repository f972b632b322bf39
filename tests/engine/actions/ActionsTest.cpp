/*
 * Runs actions on a live node and checks what the node shows after a known number of frames. The
 * fixture puts a fresh node in a running scene, and each test starts actions on it or on a node of
 * its own, lets time pass through runFrames, runSeconds or a single director step, then reads
 * position, scale, rotation, opacity or the count of running actions. Expected values follow from
 * a frame being 1/60 s, so 30 frames are half of a one-second action. The later tests cover
 * lifetime and control: targets removed while their actions run, tags, pausing, and running one
 * action object again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// Counts its own destruction through a pointer to a counter in the test. The counter has to
// outlive the node, because the destructor writes to it.
struct Counted : Node {
    explicit Counted(int* deaths) : deaths_(deaths) {}
    ~Counted() override { ++*deaths_; }
    int* deaths_;
};

class ActionsTest : public EngineTest {
  protected:
    // The base SetUp has to come first, since runScene needs the engine it prepares. The node is
    // attached to the running scene because actions on a node off the stage do not advance.
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = runScene();
        node_ = Node::create();
        scene_->addChild(node_);
    }
    // Plain pointers: the running scene is what keeps node_ in use, so a test that took it out of
    // the scene could not go on relying on it.
    Scene* scene_ = nullptr;
    Node* node_ = nullptr;
};

TEST_F(ActionsTest, IntervalActionsLandExactlyOnTheirEndValues) {
    // One row per action: how to build it, which property to read afterwards and the value that
    // property must hold. Expected values assume the start state set in the loop below: position
    // (10, 20), scale (1, 2), rotation 10, opacity 255.
    struct Case {
        const char* name;
        std::function<Action*()> make;
        std::function<float(Node*)> read;
        float expected;
    };
    auto x = [](Node* n) { return n->getPositionX(); };
    auto y = [](Node* n) { return n->getPositionY(); };
    auto sx = [](Node* n) { return n->getScaleX(); };
    auto sy = [](Node* n) { return n->getScaleY(); };
    auto rot = [](Node* n) { return n->getRotation(); };
    auto alpha = [](Node* n) { return static_cast<float>(n->getOpacity()); };
    BezierConfig curve{{30, 90}, {60, -40}, {101.3f, 7.7f}};
    // The relative actions add to or multiply the start state: MoveBy ends at y 20 + 33.3 = 53.3,
    // ScaleBy at y scale 2 * 3 = 6, BezierBy at x 10 + 101.3 = 111.3. RotateTo 350 from 10 turns
    // back by 20 to -10 instead of forward by 340, while RotateBy 725 is not wrapped and ends at
    // 735.
    const Case cases[] = {
        {"MoveTo",
         [] {
             return MoveTo::create(0.5f, {101.3f, -7.7f});
         },
         x, 101.3f},
        {"MoveBy",
         [] {
             return MoveBy::create(0.5f, {0, 33.3f});
         },
         y, 53.3f},
        {"ScaleTo", [] { return ScaleTo::create(0.3f, 0.37f); }, sy, 0.37f},
        {"ScaleTo xy", [] { return ScaleTo::create(0.3f, 1.7f, 0.2f); }, sx, 1.7f},
        {"ScaleBy", [] { return ScaleBy::create(0.3f, 1.5f, 3.0f); }, sy, 6.0f},
        {"RotateTo short way", [] { return RotateTo::create(0.4f, 350); }, rot, -10},
        {"RotateBy", [] { return RotateBy::create(0.4f, 725); }, rot, 735},
        {"FadeOut", [] { return FadeOut::create(0.2f); }, alpha, 0},
        {"FadeTo", [] { return FadeTo::create(0.2f, 77); }, alpha, 77},
        {"BezierTo", [&] { return BezierTo::create(0.7f, curve); }, y, 7.7f},
        {"BezierBy", [&] { return BezierBy::create(0.7f, curve); }, x, 111.3f},
        {"EaseSineIn",
         [] {
             return EaseSineIn::create(MoveTo::create(0.5f, {77.7f, 0}));
         },
         x, 77.7f},
        {"EaseSineOut",
         [] {
             return EaseSineOut::create(MoveTo::create(0.5f, {77.7f, 0}));
         },
         x, 77.7f},
        {"EaseIn", [] { return EaseIn::create(ScaleTo::create(0.5f, 0.3f), 2.5f); }, sx, 0.3f},
        {"EaseOut", [] { return EaseOut::create(ScaleTo::create(0.5f, 0.3f), 2.5f); }, sx, 0.3f},
        {"EaseInOut", [] { return EaseInOut::create(ScaleTo::create(0.5f, 0.3f), 2.5f); }, sx, 0.3f},
    };
    for (const Case& c : cases) {
        // Every property is reset for each case, since the one before has left its end value on
        // the same node.
        node_->setPosition(10, 20);
        node_->setScale(1, 2);
        node_->setRotation(10);
        node_->setOpacity(255);
        node_->runAction(c.make());
        // One second outlasts the longest case, 0.7 s, so the last update overshoots the duration
        // and must be clamped to the end.
        runSeconds(1);
        // The comparison allows only a few rounding steps, so an action that summed small
        // increments and drifted would fail here. A finished action must also be gone from the
        // node.
        EXPECT_FLOAT_EQ(c.read(node_), c.expected) << c.name;
        EXPECT_EQ(node_->getNumberOfRunningActions(), 0u) << c.name;
    }
}

TEST_F(ActionsTest, EasingReshapesTheMiddleOfTheMove) {
    struct Case {
        const char* name;
        std::function<ActionInterval*(ActionInterval*)> wrap;
        float halfway;  // progress at half the duration
    };
    // At half time the rate easings raise 0.5 to a power: in with rate 2 gives 0.5 * 0.5 = 0.25,
    // out with rate 2 gives the square root, about 0.707. In-out is symmetric, so it passes
    // through 0.5 whatever its rate.
    const Case cases[] = {
        {"linear", [](ActionInterval* a) { return a; }, 0.5f},
        {"sine in", [](ActionInterval* a) { return EaseSineIn::create(a); }, 1 - std::cos(float(M_PI) / 4)},
        {"sine out", [](ActionInterval* a) { return EaseSineOut::create(a); }, std::sin(float(M_PI) / 4)},
        {"in rate 2", [](ActionInterval* a) { return EaseIn::create(a, 2); }, 0.25f},
        {"out rate 2", [](ActionInterval* a) { return EaseOut::create(a, 2); }, std::sqrt(0.5f)},
        {"in-out rate 3", [](ActionInterval* a) { return EaseInOut::create(a, 3); }, 0.5f},
    };
    for (const Case& c : cases) {
        node_->setPosition(0, 0);
        node_->runAction(c.wrap(MoveBy::create(1, {100, 0})));
        // 30 frames are 0.5 s of the one-second move, so x is 100 times the eased progress.
        runFrames(30);
        EXPECT_NEAR(node_->getPositionX(), 100 * c.halfway, 1e-3f) << c.name;
        // The move is only half done; left running, it would add its second half to the next case.
        node_->stopAllActions();
    }
}

TEST_F(ActionsTest, BezierFollowsTheCubicCurve) {
    node_->setPosition(100, 100);
    // The points are offsets from the start. Halfway, x has moved 3/8 * 0 + 3/8 * 100 + 1/8 * 100
    // = 50 and y 3/8 * 100 + 3/8 * 100 + 0 = 75.
    node_->runAction(BezierBy::create(1, {{0, 100}, {100, 100}, {100, 0}}));
    runFrames(30);
    // B(0.5) = 3/8 c1 + 3/8 c2 + 1/8 end.
    EXPECT_TRUE(node_->getPosition().fuzzyEquals({100 + 50, 100 + 75}, 1e-3f));
}

TEST_F(ActionsTest, SequenceRunsEachPartOnceInOrderEvenAcrossOneLongFrame) {
    std::vector<std::string> calls;
    node_->setPosition(0, 0);
    node_->runAction(
        Sequence::create(MoveBy::create(0.04f, {10, 0}), CallFunc::create([&] { calls.push_back("a"); }),
                         DelayTime::create(0.02f),
                         CallFuncN::create([&](Node* n) { calls.push_back(n == node_ ? "b" : "?"); }),
                         MoveBy::create(0.03f, {0, 10}), nullptr));
    // The parts last 0.04 + 0.02 + 0.03 = 0.09 s, less than this step. Parts that begin and end
    // inside the one frame must still reach their end values, and both callbacks must fire once.
    director().step(0.1f);  // one frame covers the whole sequence
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(node_->getPosition(), Vec2(10, 10));
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, SpawnLastsAsLongAsItsLongestPart) {
    auto* spawn =
        Spawn::create(MoveBy::create(0.5f, {50, 0}), RotateBy::create(1, 90), FadeOut::create(0.25f));
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1);
    node_->setPosition(0, 0);
    node_->setRotation(0);
    node_->runAction(spawn);
    // After 0.5 s the move has just ended and the fade ended at 0.25 s, while the turn is halfway
    // at 45 degrees. The parts that are done must hold their end values until the longest one
    // finishes.
    runFrames(30);
    EXPECT_EQ(node_->getPositionX(), 50);
    EXPECT_EQ(node_->getOpacity(), 0);
    EXPECT_NEAR(node_->getRotation(), 45, 1e-3f);
    runFrames(30);
    EXPECT_EQ(node_->getRotation(), 90);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatCountsRoundsAndRepeatForeverCarriesOverTime) {
    int calls = 0;
    node_->runAction(
        Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })), 3));
    // Three rounds take 0.3 s; the rest of the second shows that no fourth round starts.
    runSeconds(1);
    EXPECT_EQ(calls, 3);

    node_->setPosition(0, 0);
    node_->runAction(RepeatForever::create(MoveBy::create(0.25f, {1, 0})));
    // Two seconds hold eight rounds of 0.25 s, each adding 1 to x. Time lost at the end of a round
    // would leave x short of 8.
    runSeconds(2);
    EXPECT_NEAR(node_->getPositionX(), 8, 1e-3f);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    // Repeat needs an action and at least one round; otherwise create returns null.
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(Repeat::create(DelayTime::create(1), 0), nullptr);
}

TEST_F(ActionsTest, TargetRemovedMidSequenceStopsTheRestAndDiesAfterwards) {
    int deaths = 0;
    auto* node = new Counted(&deaths);
    // Gives up the reference that came with new, so the count of deaths depends on the scene and
    // the running action alone.
    node->autorelease();
    scene_->addChild(node);
    bool after = false;
    node->runAction(Sequence::create(MoveBy::create(0.1f, {5, 0}), RemoveSelf::create(),
                                     CallFunc::create([&] { after = true; }), MoveBy::create(0.1f, {5, 0})));
    // About 0.05 s, half of the first move, so RemoveSelf has not been reached and the node is
    // still in the scene.
    runFrames(3);
    EXPECT_EQ(node->getParent(), scene_);
    runSeconds(0.5f);
    EXPECT_FALSE(after);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(scene_->getChildrenCount(), 1u);  // node_ only
}

TEST_F(ActionsTest, CallbackThatRemovesItsNodeStopsItsOtherActions) {
    int deaths = 0;
    auto* node = new Counted(&deaths);
    node->autorelease();
    scene_->addChild(node);
    int ticks = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] { ++ticks; }))));
    // The loop ticks every 0.05 s and the removal comes at 0.2 s, the moment the fourth tick is
    // due. Which of the two runs first is left open, hence the 3 or 4 accepted below.
    node->runAction(Sequence::create(DelayTime::create(0.2f), CallFuncN::create([](Node* n) {
                                         n->removeFromParent();
                                         n->setPosition(
                                             1, 1);  // still alive: the running action retains its target
                                     })));
    runSeconds(1);
    EXPECT_EQ(deaths, 1);
    EXPECT_GE(ticks, 3);
    EXPECT_LE(ticks, 4);
}

TEST_F(ActionsTest, TagsFindAndStopActions) {
    Action* slow = node_->runAction(MoveBy::create(5, {1, 0}));
    slow->setTag(7);
    node_->runAction(RotateBy::create(5, 10))->setTag(8);
    // Carries no tag, so it must survive both stops by tag and be the one action left before
    // stopAllActions.
    node_->runAction(FadeOut::create(5));
    EXPECT_EQ(node_->getNumberOfRunningActions(), 3u);
    EXPECT_EQ(node_->getActionByTag(7), slow);
    node_->stopActionByTag(7);
    EXPECT_EQ(node_->getActionByTag(7), nullptr);
    EXPECT_NE(node_->getActionByTag(8), nullptr);
    node_->stopAction(node_->getActionByTag(8));
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    node_->stopAllActions();
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node_->getActionByTag(8), nullptr);
}

TEST_F(ActionsTest, ActionsWaitWhileTheNodeIsPausedOrOffStage) {
    node_->setPosition(0, 0);
    node_->runAction(MoveBy::create(1, {60, 0}));
    // Paused frames must not count as elapsed time: the move covers 1 unit per frame, so x is 10
    // after the ten frames that follow the resume, not 20.
    node_->pauseSchedulerAndActions();
    runFrames(10);
    EXPECT_EQ(node_->getPositionX(), 0);
    node_->resumeSchedulerAndActions();
    runFrames(10);
    EXPECT_NEAR(node_->getPositionX(), 10, 1e-3f);

    Node* loose = Node::create();
    scene_->addChild(loose);
    loose->removeFromParentAndCleanup(false);
    // The action is started off stage and the node hidden afterwards. Had Show taken effect or
    // been dropped at this point, one of the two visibility checks below would fail; it has to
    // wait until the node is back in the scene.
    loose->runAction(Show::create());
    loose->setVisible(false);
    runFrames(1);
    EXPECT_FALSE(loose->isVisible());
    scene_->addChild(loose);
    runFrames(1);
    EXPECT_TRUE(loose->isVisible());
    loose->runAction(Hide::create());
    runFrames(1);
    EXPECT_FALSE(loose->isVisible());
}

TEST_F(ActionsTest, AnActionCannotRunTwiceAtOnceButCanRunAgainWhenDone) {
    // The reference held here keeps the action alive after the node has let go of it, which is
    // what allows the second run.
    RefPtr<Action> move(MoveBy::create(0.1f, {1, 0}));
    node_->setPosition(0, 0);
    node_->runAction(move.get());
    node_->runAction(move.get());  // refused while running
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    runSeconds(0.5f);
    node_->runAction(move.get());
    runSeconds(0.5f);
    // Two accepted runs move the node by 1 each, and the refused call adds nothing.
    EXPECT_EQ(node_->getPositionX(), 2);
}

}  // namespace
