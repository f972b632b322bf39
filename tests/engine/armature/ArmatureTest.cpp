/*
 * Loads the hero armature, plays its two animations in a running scene and checks the bone poses,
 * displays, callback lines and texture draws that result. A test creates the hero, lets a Reports
 * object listen to it, calls play() and steps frames, so each reported line carries the step in
 * which it arrived. At normal speed, animation frame n is shown in step n + 1, and the expected
 * lists rest on that. DrawLog and WindowLog stand in as the director's renderer and hold what the
 * latest frame asked for. They are locals of a test, so the director must let go of them before
 * the test ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArmatureFixture.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataCache.h"
#include "engine/render/LabelAtlas.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "support/LogCapture.h"

using engine::Armature;
using engine::ArmatureAnimation;
using engine::Bone;
using engine::MovementEventType;
using engine::Vec2;
using testing_support::LogCapture;

namespace {

// Keeps the texture draws of a frame.
struct DrawLog : engine::Renderer {
    struct Draw {
        const engine::Texture2D* texture;
        engine::Size size;
        engine::AffineTransform world;
        engine::Color4B tint;
    };
    std::vector<Draw> draws;
    // Dropping the earlier draws here means that after several frames the list describes the
    // latest one alone, so draw counts do not grow with the number of frames run.
    void beginFrame() override { draws.clear(); }
    void drawTexture(const engine::Texture2D* texture, const engine::Rect&, const engine::Size& size,
                     const engine::AffineTransform& world, engine::Color4B tint, bool, bool) override {
        draws.push_back({texture, size, world, tint});
    }
    void fillRect(const engine::Rect&, const engine::AffineTransform&, engine::Color4B) override {}
    void pushClip(const engine::Rect&) override {}
    void popClip() override {}
};

// A 720 x 1280 window: it can show a rectangle only when the rectangle, placed in the world,
// overlaps the window. Keeps the rectangles it was asked about with their placement, and the draws.
struct WindowLog : DrawLog {
    struct Asked {
        engine::Rect local;
        engine::AffineTransform world;
    };
    std::vector<Asked> asked;
    void beginFrame() override {
        // The base call has to stay. Without it the draws of earlier frames would pile up, and the
        // tests that count or pair draws would read old entries.
        DrawLog::beginFrame();
        asked.clear();
    }
    bool canShow(const engine::Rect& local, const engine::AffineTransform& world) const override {
        // The method is const in the interface, yet the question has to be recorded. The cast is
        // well defined because the tests declare their WindowLog objects non-const.
        const_cast<WindowLog*>(this)->asked.push_back({local, world});
        // The overlap is judged after placing the rectangle in the world: a hero at (360, 640) is
        // inside 720 x 1280, while one at (5000, 5000) gives false.
        return world.applyToRect(local).intersectsRect(engine::Rect(0, 0, 720, 1280));
    }
};

// What the callbacks of an armature reported, with the frame (step number) they came in.
struct Reports {
    std::vector<std::string> lines;
    int step = 0;

    // Both callbacks capture the address of this object, so it must stay alive and in place while
    // the armature can still report. Setting one callback again replaces just that one: the
    // chaining test swaps the movement callback and still gets its frame lines from here.
    void listen(Armature* armature) {
        armature->getAnimation()->setMovementEventCallback(
            [this](Armature*, MovementEventType type, const std::string& name) {
                lines.push_back(std::to_string(step) +
                                (type == MovementEventType::Complete ? " complete " : " loop ") + name);
            });
        armature->getAnimation()->setFrameEventCallback(
            [this](Bone* bone, const std::string& event, int frame) {
                lines.push_back(std::to_string(step) + " " + event + "@" + std::to_string(frame) + " " +
                                bone->getBoneName());
            });
    }
};

class ArmatureTest : public ArmatureFixture {
  protected:
    // Armature::create("hero") needs the data in the cache, and the caches start empty, so the
    // file is loaded for each test. If loading fails, the assertion ends SetUp and gtest does not
    // run the test body.
    void SetUp() override {
        ArmatureFixture::SetUp();
        ASSERT_TRUE(
            engine::ArmatureDataCache::getInstance().addArmatureFile("armature/hero/hero.ExportJson"));
        scene_ = runScene();
    }

    // Returns null, with the scene unchanged, when the armature cannot be created. Otherwise the
    // scene is its parent and the returned pointer is borrowed, so it must not be used once the
    // hero has been removed.
    Armature* addHero() {
        Armature* hero = Armature::create("hero");
        if (hero) scene_->addChild(hero);
        return hero;
    }

    // Steps frames one by one, numbering them for the reports.
    void step(Reports& reports, int frames) {
        for (int i = 0; i < frames; ++i) {
            // Raised before the frame runs, because the callbacks fire inside runFrames() and read
            // this number. The first frame therefore reports as step 1, not 0.
            ++reports.step;
            runFrames(1);
        }
    }

    engine::Scene* scene_ = nullptr;
};

TEST_F(ArmatureTest, BuildsTheBoneTreeWithItsSetupPoseAndPictures) {
    Armature* hero = addHero();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getArmatureName(), "hero");
    ASSERT_EQ(hero->getBones().size(), 4u);
    Bone* body = hero->getBone("body");
    Bone* arm = hero->getBone("arm");
    ASSERT_NE(body, nullptr);
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(hero->getBone("leg"), nullptr);
    EXPECT_EQ(body->getParent(), hero->getBone("root"));
    EXPECT_EQ(arm->getParent(), body);
    EXPECT_EQ(body->getPosition(), Vec2(10, 20));
    // The bone itself has no size. The 20 x 10 checked below belongs to the picture it displays.
    EXPECT_EQ(body->getContentSize(), engine::Size());

    ASSERT_NE(body->getDisplay(), nullptr);
    EXPECT_EQ(body->getDisplayIndex(), 0);
    EXPECT_EQ(body->getDisplay()->getContentSize(), engine::Size(20, 10));
    ASSERT_NE(arm->getDisplay(), nullptr);
    EXPECT_EQ(arm->getDisplay()->getContentSize(), engine::Size(8, 8));  // its rect of the picture
    EXPECT_EQ(arm->getDisplay()->getAnchorPoint(), Vec2(0, 0.5f));
    EXPECT_EQ(arm->getDisplay()->getRotation(), 90);
    Bone* label = hero->getBone("label");
    EXPECT_EQ(label->getDisplayCount(), 1);
    EXPECT_EQ(label->getDisplay(), nullptr);  // an empty slot
}

TEST_F(ArmatureTest, ReportsFrameEventsAndCompletionAtTheirFrames) {
    Armature* hero = addHero();
    Reports reports;
    reports.listen(hero);
    ArmatureAnimation* animation = hero->getAnimation();
    animation->play("hero_Remove");
    EXPECT_TRUE(animation->isPlaying());
    EXPECT_EQ(animation->getCurrentMovementID(), "hero_Remove");

    // Step 1 shows frame 0; each later step is one frame on.
    step(reports, 1);
    EXPECT_EQ(animation->getCurrentFrame(), 0);
    EXPECT_EQ(hero->getBone("body")->getPositionX(), 10);
    step(reports, 5);
    EXPECT_EQ(animation->getCurrentFrame(), 5);
    // The body moves from x 10 at frame 0 to 110 at frame 10, so frame 5 gives 10 + 5 x 10 = 60.
    // Its opacity still has 100 to lose by frame 10, from 155 to 55.
    EXPECT_FLOAT_EQ(hero->getBone("body")->getPositionX(), 60);
    EXPECT_EQ(hero->getBone("body")->getOpacity(), 155);
    EXPECT_EQ(hero->getBone("body")->getDisplayIndex(), 0);
    step(reports, 10);

    // The event at frame 4 arrives in step 5. Step 11 reaches frame 10, where the frame event is
    // reported before the completion. Sixteen steps have run by now, so the list also shows that
    // nothing follows the completion.
    const std::vector<std::string> expected = {"5 to_fly@4 body", "11 end@10 root",
                                               "11 complete hero_Remove"};
    EXPECT_EQ(reports.lines, expected);
    EXPECT_FALSE(animation->isPlaying());
    Bone* body = hero->getBone("body");
    EXPECT_EQ(body->getPositionX(), 110);
    EXPECT_EQ(body->getOpacity(), 55);
    EXPECT_EQ(body->getDisplayIndex(), 1);  // switched by the last key
    EXPECT_EQ(body->getDisplay()->getContentSize(), engine::Size(8, 8));

    // Played again, it starts over from the setup pose.
    animation->play("hero_Remove");
    // No frame has run since play(), so play() itself must have moved the bone from 110 back to
    // its place at frame 0.
    EXPECT_EQ(body->getPositionX(), 10);
    EXPECT_EQ(body->getDisplayIndex(), 1);  // the track's first key names no display
}

TEST_F(ArmatureTest, ALoopingAnimationReportsEveryPass) {
    Armature* hero = addHero();
    Reports reports;
    reports.listen(hero);
    hero->getAnimation()->play("hero_Static");
    step(reports, 9);
    // A pass lasts four frames: steps 1 to 4 show frames 0 to 3, and step 5 is both the end of
    // that pass and frame 0 of the next. In that shared step the loop line comes before the new
    // tick.
    const std::vector<std::string> expected = {"1 tick@0 root", "3 half@2 arm", "5 loop hero_Static",
                                               "5 tick@0 root", "7 half@2 arm", "9 loop hero_Static",
                                               "9 tick@0 root"};
    EXPECT_EQ(reports.lines, expected);
    EXPECT_TRUE(hero->getAnimation()->isPlaying());
    // Step 9 is frame 0 of the third pass, so the arm has turned back to 0. One frame later it
    // stands at 20.
    EXPECT_FLOAT_EQ(hero->getBone("arm")->getRotation(), 0);
    step(reports, 1);
    EXPECT_FLOAT_EQ(hero->getBone("arm")->getRotation(), 20);
}

TEST_F(ArmatureTest, SpeedStopAndUnknownNames) {
    Armature* hero = addHero();
    Reports reports;
    reports.listen(hero);
    ArmatureAnimation* animation = hero->getAnimation();
    LogCapture log;
    // A negative and an infinite scale are both refused with one log line each, and the scale
    // stays at 1.
    animation->setSpeedScale(-1);
    animation->setSpeedScale(std::numeric_limits<float>::infinity());
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(animation->getSpeedScale(), 1);

    animation->setSpeedScale(2);
    animation->play("hero_Remove");
    // At scale 2 the first step still shows frame 0 and each later one adds two frames, so step 6
    // shows 5 x 2 = 10, the last frame.
    step(reports, 6);
    EXPECT_EQ(reports.lines.back(), "6 complete hero_Remove");

    animation->play("hero_Static");
    step(reports, 2);
    animation->stop();
    EXPECT_FALSE(animation->isPlaying());
    const float frame = animation->getCurrentFrame();
    // The steps before stop() have already reported lines. They are cleared so that the list shows
    // what arrives after the stop.
    reports.lines.clear();
    step(reports, 5);
    EXPECT_TRUE(reports.lines.empty());
    EXPECT_EQ(animation->getCurrentFrame(), frame);

    log.clear();
    // The unknown name follows a valid play() with no frame between them. It must also end
    // hero_Static, so that not even its tick@0 gets out in the five steps below, and its single
    // log line names both the animation and the armature.
    animation->play("hero_Static");
    animation->play("hero_Walk");  // nothing plays
    EXPECT_FALSE(animation->isPlaying());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("'hero_Walk'"), 1);
    EXPECT_EQ(log.count("'hero'"), 1);
    EXPECT_FALSE(animation->hasMovement("hero_Walk"));
    EXPECT_TRUE(animation->hasMovement("hero_Static"));
    step(reports, 5);
    EXPECT_TRUE(reports.lines.empty());
}

TEST_F(ArmatureTest, PlaysOnlyInTheRunningSceneAndShowsFrameZeroFirst) {
    Armature* hero = Armature::create("hero");
    // No parent owns the armature yet, so the test holds a reference of its own while frames run.
    engine::RefPtr<Armature> hold(hero);
    Reports reports;
    reports.listen(hero);
    hero->getAnimation()->play("hero_Remove");
    // Frames that run while the armature is outside the scene use up none of its animation: it
    // counts as playing but stays at frame 0 and reports nothing.
    step(reports, 20);
    EXPECT_TRUE(hero->getAnimation()->isPlaying());
    EXPECT_EQ(hero->getAnimation()->getCurrentFrame(), 0);

    scene_->addChild(hero);
    step(reports, 1);
    EXPECT_EQ(hero->getAnimation()->getCurrentFrame(), 0);
    step(reports, 4);
    // Twenty steps passed outside the scene and step 21 showed frame 0, so frame 4 falls in step
    // 25.
    EXPECT_EQ(reports.lines, std::vector<std::string>{"25 to_fly@4 body"});
}

TEST_F(ArmatureTest, ABonesDisplayCanBeReplacedByAnyNode) {
    // The label finds its picture in the texture cache by this key, so the picture must be added
    // before the label is created. Its 100 x 10 pixels give ten cells of 10 x 10, enough for '0'
    // to '9'.
    addPicture("armature/digits.png", 100, 10);
    Armature* hero = addHero();
    Bone* label = hero->getBone("label");
    engine::LabelAtlas* digits = engine::LabelAtlas::create("12", "armature/digits.png", 10, 10, '0');
    ASSERT_NE(digits, nullptr);
    digits->setRotation(90);
    LogCapture log;
    // The bone has one slot, so index 2 lies beyond the next free one, and a null node is no
    // display. Each call is refused with a log line. An index equal to the count is accepted, as
    // adding the plain node at 1 shows later.
    EXPECT_FALSE(label->addDisplay(digits, 2));
    EXPECT_FALSE(label->addDisplay(nullptr, 0));
    EXPECT_EQ(log.lines().size(), 2u);

    ASSERT_TRUE(label->addDisplay(digits, 0));
    EXPECT_EQ(label->getDisplay(), digits);
    EXPECT_EQ(digits->getParent(), label);
    EXPECT_EQ(digits->getRotation(), 90);  // the node keeps its own placement

    DrawLog renderer;
    director().setRenderer(&renderer);
    hero->setPosition(100, 200);
    hero->getAnimation()->play("hero_Remove");  // has no track for the label's bone
    runFrames(3);
    EXPECT_EQ(label->getDisplay(), digits);
    EXPECT_EQ(digits->convertToWorldSpace(Vec2()), Vec2(100, 170));
    int glyphs = 0;
    // The hero's own pictures are in the log too, so the draws are picked out by the digits'
    // texture. The text "12" gives one draw for each character.
    for (const auto& draw : renderer.draws) glyphs += draw.texture == digits->getTexture();
    EXPECT_EQ(glyphs, 2);

    // A second slot, then back to the label.
    engine::Node* plain = engine::Node::create();
    ASSERT_TRUE(label->addDisplay(plain, 1));
    // Switching takes the shown node off the bone, but its slot keeps it: the digits lose their
    // parent here and return when index 0 is chosen again. Index -1 shows nothing and succeeds,
    // while 2 is refused because the slots are 0 and 1.
    ASSERT_TRUE(label->changeDisplayWithIndex(1));
    EXPECT_EQ(digits->getParent(), nullptr);
    EXPECT_EQ(plain->getParent(), label);
    EXPECT_TRUE(label->changeDisplayWithIndex(-1));
    EXPECT_EQ(label->getDisplay(), nullptr);
    EXPECT_FALSE(label->changeDisplayWithIndex(2));
    EXPECT_TRUE(label->changeDisplayWithIndex(0));
    EXPECT_EQ(digits->getParent(), label);
    director().setRenderer(nullptr);
}

TEST_F(ArmatureTest, DrawsItsPicturesThroughTheRendererWithCascadedOpacity) {
    Armature* hero = addHero();
    hero->setPosition(100, 200);
    hero->setOpacity(128);
    DrawLog renderer;
    director().setRenderer(&renderer);
    runFrames(1);
    // Detached straight after the frame, so a failing assertion below cannot leave the director
    // pointing at a local that is gone. The recorded draws stay readable, since no new frame
    // clears them.
    director().setRenderer(nullptr);
    ASSERT_EQ(renderer.draws.size(), 2u);  // body, then its child bone's arm; the label slot is empty
    const auto& body = renderer.draws[0];
    EXPECT_EQ(body.size, engine::Size(20, 10));
    // Centred on the bone: armature (100, 200) + bone (10, 20) - half the picture.
    EXPECT_FLOAT_EQ(body.world.tx, 100);
    EXPECT_FLOAT_EQ(body.world.ty, 215);
    // The opacity was set on the armature alone and reaches the picture by multiplication: 255 x
    // 128 / 255 = 128.
    EXPECT_EQ(body.tint.a, 128);
    EXPECT_EQ(renderer.draws[1].size, engine::Size(8, 8));
}

TEST_F(ArmatureTest, IsSkippedWholeOffScreenAndItsBoundsHoldEveryPictureInEveryPose) {
    Armature* hero = addHero();
    hero->setPosition(360, 640);
    hero->setScale(2, 1.5f);
    hero->setRotation(30);
    WindowLog renderer;
    director().setRenderer(&renderer);
    for (const char* animation : {"hero_Static", "hero_Remove"}) {
        hero->getAnimation()->play(animation);
        // Twelve frames cover three passes of the four-frame hero_Static. For hero_Remove they
        // cover frames 0 to 10 and one frame after the end.
        for (int frame = 0; frame < 12; ++frame) {
            runFrames(1);
            // The armature is asked first, before anything inside it.
            ASSERT_FALSE(renderer.asked.empty());
            const engine::Rect bounds = renderer.asked[0].world.applyToRect(renderer.asked[0].local);
            ASSERT_FALSE(renderer.draws.empty());
            for (const auto& draw : renderer.draws) {
                const engine::Rect picture = draw.world.applyToRect(engine::Rect(Vec2(), draw.size));
                // Both boxes are upright in world space after applyToRect(), so two opposite
                // corners inside the bounds mean that the whole picture is inside, despite the
                // armature's turn and uneven scale.
                EXPECT_TRUE(bounds.containsPoint(Vec2(picture.getMinX(), picture.getMinY())) &&
                            bounds.containsPoint(Vec2(picture.getMaxX(), picture.getMaxY())))
                    << animation << " frame " << frame;
            }
        }
    }

    hero->setPosition(5000, 5000);
    runFrames(1);
    EXPECT_TRUE(renderer.draws.empty());
    EXPECT_EQ(renderer.asked.size(), 1u);  // the armature alone: nothing inside it was walked

    // Something put into it by code has no known bounds: the armature is walked again.
    hero->getBone("body")->addChild(engine::Node::create());
    runFrames(1);
    EXPECT_GT(renderer.asked.size(), 1u);
    director().setRenderer(nullptr);
}

TEST_F(ArmatureTest, OffScreenItKeepsTimeAndCatchesUpItsPoseWhenSeenAgain) {
    Armature* seen = addHero();
    Armature* away = addHero();
    seen->setPosition(360, 640);
    away->setPosition(5000, 5000);
    Reports seenReports, awayReports;
    seenReports.listen(seen);
    awayReports.listen(away);
    // These pointers are taken once, before playing. Calling getBone() works out a waiting pose,
    // so looking the bone up again would hide the lag checked below.
    Bone* seenBody = seen->getBone("body");
    Bone* awayBody = away->getBone("body");
    WindowLog renderer;
    director().setRenderer(&renderer);
    seen->getAnimation()->play("hero_Remove");
    away->getAnimation()->play("hero_Remove");
    auto both = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            // One frame moves both armatures on, so step() is called for one of them and the other
            // counter is raised by hand. Calling step() for each would advance both by two frames.
            ++awayReports.step;
            step(seenReports, 1);
            EXPECT_EQ(awayBody->getDisplayIndex(), seenBody->getDisplayIndex());
        }
    };
    both(6);
    // Its pose waits (it was last worked out for the event of frame 4), and is there as soon as a
    // bone is asked for.
    EXPECT_FLOAT_EQ(seenBody->getPositionX(), 60);
    EXPECT_FLOAT_EQ(awayBody->getPositionX(), 50);
    EXPECT_FLOAT_EQ(away->getBone("body")->getPositionX(), 60);
    both(2);

    // Back in view, it is drawn as the one that was seen all along.
    away->setPosition(360, 640);
    both(1);
    // Each armature draws its body and its arm. Entries 0 and 1 belong to one hero, 2 and 3 to the
    // other, so i and i + 2 are the same picture.
    ASSERT_EQ(renderer.draws.size(), 4u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(renderer.draws[i].world.tx, renderer.draws[i + 2].world.tx);
        EXPECT_FLOAT_EQ(renderer.draws[i].world.ty, renderer.draws[i + 2].world.ty);
        EXPECT_EQ(renderer.draws[i].tint.a, renderer.draws[i + 2].tint.a);
    }
    away->setPosition(5000, 5000);
    both(4);
    // The lines contain step numbers and both counters rose together, so equality means that the
    // events came in the same frames, off screen or not.
    EXPECT_EQ(awayReports.lines, seenReports.lines);
    EXPECT_FALSE(away->getAnimation()->isPlaying());
    // The completion caught its pose up.
    EXPECT_FLOAT_EQ(awayBody->getPositionX(), 110);
    director().setRenderer(nullptr);
}

TEST_F(ArmatureTest, CallbacksMayChangeTheAnimationOrRemoveTheArmature) {
    // Chaining: the end of one animation starts the next, as the game's handlers do.
    Armature* hero = addHero();
    Reports reports;
    reports.listen(hero);
    hero->getAnimation()->setMovementEventCallback(
        [&](Armature* armature, MovementEventType, const std::string& name) {
            reports.lines.push_back(std::to_string(reports.step) + " end of " + name);
            // hero_Static loops, so a callback left in place would run again at the end of each
            // pass and restart it. The callback is replacing itself here, so the captured reports
            // object is used before this line and not after it.
            armature->getAnimation()->setMovementEventCallback(nullptr);  // stop listening, from inside
            armature->getAnimation()->play("hero_Static");
        });
    hero->getAnimation()->play("hero_Remove");
    step(reports, 13);
    // The new animation starts inside step 11, which counts as its frame 0. Step 13 is therefore
    // frame 2 and brings half@2, while the event of frame 0 is reported one step late, in step 12.
    const std::vector<std::string> chained = {"5 to_fly@4 body", "11 end@10 root", "11 end of hero_Remove",
                                              "12 tick@0 root", "13 half@2 arm"};
    EXPECT_EQ(reports.lines, chained);
    EXPECT_EQ(hero->getAnimation()->getCurrentMovementID(), "hero_Static");

    // A frame event that removes the armature: nothing more is reported and nothing dangles.
    Armature* doomed = addHero();
    Reports gone;
    gone.listen(doomed);
    // This replaces the frame callback set by listen() but leaves the movement one, so a
    // completion after the removal would show up as a second line.
    doomed->getAnimation()->setFrameEventCallback([&](Bone*, const std::string& event, int) {
        gone.lines.push_back(event);
        doomed->removeFromParent();
    });
    doomed->getAnimation()->play("hero_Remove");
    step(gone, 16);
    EXPECT_EQ(gone.lines, std::vector<std::string>{"to_fly"});

    // The end of the animation removes the node that owns the armature (a bubble leaving the board).
    engine::Node* owner = engine::Node::create();
    scene_->addChild(owner);
    Armature* display = Armature::create("hero");
    owner->addChild(display);
    int ends = 0;
    // Left in the scene, the four-frame loop would report in steps 5, 9, 13 and 17 of the 20. The
    // first report removes the owner, so the count must stay at 1.
    display->getAnimation()->setMovementEventCallback([&](Armature*, MovementEventType, const std::string&) {
        ++ends;
        owner->removeFromParent();
    });
    display->getAnimation()->play("hero_Static");
    runFrames(20);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(scene_->getChildrenCount(), 1u);  // the owner (and its armature) went; the first hero is left

    // Stopping inside the last frame's event: no completion.
    Armature* stopped = addHero();
    Reports halted;
    halted.listen(stopped);
    stopped->getAnimation()->setFrameEventCallback([&](Bone*, const std::string& event, int) {
        halted.lines.push_back(event);
        // The event of frame 10 is reported before the completion, so stop() still comes in time.
        // The movement callback from listen() is in place and would otherwise add a third line.
        if (event == "end") stopped->getAnimation()->stop();
    });
    stopped->getAnimation()->play("hero_Remove");
    step(halted, 16);
    EXPECT_EQ(halted.lines, (std::vector<std::string>{"to_fly", "end"}));
}

}  // namespace
