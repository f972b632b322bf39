/*
 * Drives a Scheduler directly, with no Director or nodes, by calling update() with chosen frame
 * times. Targets are only addresses, so local integers serve as targets, and a timer is identified
 * by its target together with a key. In each pass the per-frame updates run first, by priority,
 * and then the timers. Much of the code changes the schedule from inside a running callback and
 * checks which calls still happen in that pass and which in the next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Scheduler.h"

using engine::kRepeatForever;
using engine::Scheduler;

namespace {

constexpr float kDt = 1.0f / 60;

void run(Scheduler& s, int frames) {
    for (int i = 0; i < frames; ++i) s.update(kDt);
}

TEST(Scheduler, UpdatesRunByPriorityThenTimersInSchedulingOrder) {
    Scheduler s;
    std::vector<std::string> order;
    // Never read or given a value: only their addresses are used, to tell the targets apart.
    int a, b, c, d;
    s.schedule([&](float) { order.push_back("timer1"); }, &a, 0, false, "t");
    s.scheduleUpdate(&b, 5, false, [&](float) { order.push_back("u5"); });
    s.scheduleUpdate(&c, -1, false, [&](float) { order.push_back("u-1"); });
    s.scheduleUpdate(&d, 5, false, [&](float) { order.push_back("u5b"); });
    s.schedule([&](float) { order.push_back("timer2"); }, &b, 0, false, "t");
    s.update(kDt);
    // Lower priorities run first and equal ones in the order they were added. The timers come
    // last, although timer1 was scheduled before any update.
    EXPECT_EQ(order, (std::vector<std::string>{"u-1", "u5", "u5b", "timer1", "timer2"}));
}

TEST(Scheduler, IntervalRepeatAndDelayCountCalls) {
    struct Case {
        float interval;
        unsigned repeat;
        float delay;
        int frames;
        int calls;
    };
    // A delay holds back the first call, and the interval counts from there: with a delay of 1.0
    // and an interval of 0.25 the calls fall on frame 60 and frame 75, so 74 frames give one call
    // and 75 give two.
    const Case cases[] = {
        {0, kRepeatForever, 0, 10, 10},     // every frame
        {0.1f, kRepeatForever, 0, 60, 10},  // 6 frames of 1/60 make 0.1 s exactly
        {0.1f, 2, 0, 60, 3},                // repeat + 1 calls
        {0, 0, 0.5f, 29, 0},                // one-shot, not yet
        {0, 0, 0.5f, 30, 1},
        {0, 0, 0.5f, 120, 1},
        {0.25f, 1, 1.0f, 75, 2},  // at 1.0 s and at 1.25 s
        {0.25f, 1, 1.0f, 74, 1},
    };
    for (const Case& c : cases) {
        Scheduler s;
        int target = 0, calls = 0;
        s.schedule([&](float) { ++calls; }, &target, c.interval, c.repeat, c.delay, false, "k");
        run(s, c.frames);
        EXPECT_EQ(calls, c.calls) << "interval " << c.interval << " repeat " << c.repeat << " delay "
                                  << c.delay << " frames " << c.frames;
    }
}

TEST(Scheduler, TimerCatchesUpAfterALongFrame) {
    Scheduler s;
    int target = 0, calls = 0;
    s.schedule(
        [&](float dt) {
            ++calls;
            EXPECT_FLOAT_EQ(dt, 0.1f);
        },
        &target, 0.1f, false, "k");
    // 0.35 s holds three whole intervals of 0.1 s. The timer is called once for each and is given
    // the interval, not the length of the frame.
    s.update(0.35f);
    EXPECT_EQ(calls, 3);
}

TEST(Scheduler, ChangesFromInsideCallbacksTakeEffectSafely) {
    Scheduler s;
    int self = 0, victim = 0, spawner = 0;
    bool spawned = false;
    std::vector<std::string> calls;
    s.schedule(
        [&](float) {
            calls.push_back("self");
            s.unschedule("k", &self);  // destroys nothing while it runs
        },
        &self, 0, false, "k");
    s.schedule(
        [&](float) {
            calls.push_back("spawner");
            // The victim was scheduled last, so it is still to come in this pass and must not be
            // called.
            s.unscheduleAllForTarget(&victim);
            // exchange() returns the old value, so the inner timer is added on the first call
            // only. It starts in the next pass, not in this one.
            if (!std::exchange(spawned, true)) {
                s.schedule([&](float) { calls.push_back("spawned"); }, &spawner, 0, false, "new");
            }
        },
        &spawner, 0, false, "k");
    s.schedule([&](float) { calls.push_back("victim"); }, &victim, 0, false, "k");
    s.update(kDt);
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "spawner"}));
    calls.clear();
    s.update(kDt);
    EXPECT_EQ(calls, (std::vector<std::string>{"spawner", "spawned"}));
}

TEST(Scheduler, ReschedulingAKeyReplacesItAndPauseHoldsTheTarget) {
    Scheduler s;
    int target = 0, first = 0, second = 0;
    s.schedule([&](float) { ++first; }, &target, 0, false, "k");
    s.pauseTarget(&target);
    // Replacing the callback must not lose the pause, even though the target briefly has nothing
    // else scheduled.
    s.schedule([&](float) { ++second; }, &target, 0, false, "k");  // its only callback, replaced
    run(s, 5);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(s.isTargetPaused(&target));
    s.resumeTarget(&target);
    run(s, 5);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 5);
    s.unscheduleAll();
    EXPECT_FALSE(s.isScheduled("k", &target));
}

TEST(Scheduler, UnschedulingUpdatesInAndOutsideAPassKeepsTheOrderOfTheRest) {
    Scheduler s;
    int t[8] = {};
    std::vector<int> order;
    // Each callback made by add() holds a copy of this pointer, so its use count is the number of
    // callbacks still stored, plus one for this variable. It shows when a callback is really
    // destroyed, not just skipped.
    auto token = std::make_shared<int>(0);
    auto add = [&](int i, int priority) {
        // The index and the token are copied, because the callback outlives the call to add(). The
        // rest is captured by reference from the enclosing test.
        s.scheduleUpdate(&t[i], priority, false, [&, i, token](float) {
            order.push_back(i);
            if (i == 1) s.unscheduleUpdate(&t[1]);  // itself, while it runs
            if (i == 2) {
                s.unscheduleUpdate(&t[4]);  // one still to come in this pass
                s.unscheduleUpdate(&t[0]);  // one that has run already
            }
        });
    };
    add(3, 5);
    add(0, -2);
    add(1, 0);
    add(4, 5);
    add(2, 0);
    add(5, 5);
    EXPECT_EQ(token.use_count(), 7);
    s.update(kDt);
    // By priority: 0 at -2, then 1 and 2 at 0, then 3 and 5 at 5. Target 4 would stand between
    // those two, but 2 has unscheduled it.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 5}));
    EXPECT_FALSE(s.isUpdateScheduled(&t[1]));
    EXPECT_FALSE(s.isUpdateScheduled(&t[4]));
    EXPECT_TRUE(s.isUpdateScheduled(&t[3]));
    // The three unscheduled in the pass are gone once it has ended.
    EXPECT_EQ(token.use_count(), 4);

    // Outside a pass the callback goes at once; the others keep their places, and a target that
    // has nothing left scheduled forgets that it was paused.
    s.pauseTarget(&t[5]);
    s.unscheduleUpdate(&t[3]);
    s.unscheduleUpdate(&t[5]);
    // Only the callback of target 2 is left, beside the variable itself.
    EXPECT_EQ(token.use_count(), 2);
    EXPECT_FALSE(s.isTargetPaused(&t[5]));
    add(6, 5);
    add(5, 0);
    add(7, -2);
    order.clear();
    s.update(kDt);
    // Target 5 runs again, so its old pause is forgotten. It now follows 2 at priority 0, while 6
    // is the only one at priority 5.
    EXPECT_EQ(order, (std::vector<int>{7, 2, 5, 6}));
    order.clear();
    s.unscheduleUpdate(&t[2]);
    // The new priority puts this target behind 6. The callback pushes 20 so that it can be told
    // from the old one, and it holds no token.
    s.scheduleUpdate(&t[2], 5, false, [&](float) { order.push_back(20); });
    s.update(kDt);
    EXPECT_EQ(order, (std::vector<int>{7, 5, 6, 20}));
    s.unscheduleAll();
    EXPECT_EQ(token.use_count(), 1);

    // Many unscheduled between two frames: the rest still run, in order.
    std::vector<int> many(200);
    std::vector<int> expected;
    for (int i = 0; i < 200; ++i) s.scheduleUpdate(&many[i], 0, false, [&, i](float) { order.push_back(i); });
    for (int i = 0; i < 200; ++i) {
        // Keeps every fourth target, 0, 4, 8 up to 196, so 150 of the 200 are removed and 50 must
        // run in their first order.
        if (i % 4)
            s.unscheduleUpdate(&many[i]);
        else
            expected.push_back(i);
    }
    order.clear();
    s.update(kDt);
    EXPECT_EQ(order, expected);
}

}  // namespace
