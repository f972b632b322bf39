#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/host/EngineThreadQueue.h"
#include "engine/scene/Scheduler.h"
#include "support/LogCapture.h"

using engine::EngineThreadQueue;

namespace {

class EngineThreadQueueTest : public ::testing::Test {
  protected:
    void SetUp() override { queue().reset(); }
    void TearDown() override { queue().reset(); }
    static EngineThreadQueue& queue() { return EngineThreadQueue::getInstance(); }

    engine::Scheduler scheduler;
};

// Before the engine thread is known no thread may run game code: tasks from the launching thread
// and from a host thread alike wait for the first frame after the attach, and run on its thread.
TEST_F(EngineThreadQueueTest, TasksPostedBeforeAttachWaitForTheFirstFrameOnTheEngineThread) {
    std::vector<std::thread::id> ranOn;
    queue().post([&] { ranOn.push_back(std::this_thread::get_id()); });
    std::thread host([&] { queue().post([&] { ranOn.push_back(std::this_thread::get_id()); }); });
    host.join();
    EXPECT_TRUE(ranOn.empty());
    EXPECT_FALSE(queue().isEngineThread());
    EXPECT_EQ(queue().pendingCount(), 2u);

    queue().attach(scheduler);
    EXPECT_TRUE(ranOn.empty());
    scheduler.update(1.0f / 60);
    EXPECT_EQ(ranOn, (std::vector<std::thread::id>{std::this_thread::get_id(), std::this_thread::get_id()}));
}

// Teardown detaches first: what still waits is dropped with one log line, and work posted later
// from any thread is refused (logged), so nothing runs against singletons already released.
TEST_F(EngineThreadQueueTest, AfterDetachWaitingWorkIsDroppedAndNewWorkRefused) {
    queue().attach(scheduler);
    int runs = 0;
    std::thread host([&] {
        queue().post([&] { ++runs; });
        queue().post([&] { ++runs; });
    });
    host.join();

    testing_support::LogCapture log;
    queue().detach();
    EXPECT_EQ(log.count("dropped 2 tasks"), 1);
    EXPECT_FALSE(queue().isAttached());
    EXPECT_FALSE(queue().post([&] { ++runs; }));
    std::thread late([&] { EXPECT_FALSE(queue().post([&] { ++runs; })); });
    late.join();
    EXPECT_EQ(log.count("refused"), 2);
    scheduler.update(1.0f / 60);
    queue().drain();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(queue().pendingCount(), 0u);

    // A new run attaches again and takes work.
    queue().attach(scheduler);
    EXPECT_TRUE(queue().post([&] { ++runs; }));
    EXPECT_EQ(runs, 1);
}

TEST_F(EngineThreadQueueTest, OnTheEngineThreadTasksRunAtOnce) {
    queue().attach(scheduler);
    EXPECT_TRUE(queue().isEngineThread());
    int runs = 0;
    queue().post([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(queue().pendingCount(), 0u);
}

TEST_F(EngineThreadQueueTest, TasksFromOtherThreadsRunInOrderAtTheNextFrame) {
    queue().attach(scheduler);
    std::vector<int> order;
    std::thread other([&] {
        EXPECT_FALSE(queue().isEngineThread());
        for (int i = 0; i < 3; ++i) queue().post([&order, i] { order.push_back(i); });
    });
    other.join();
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(queue().pendingCount(), 3u);
    scheduler.update(1.0f / 60);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    scheduler.update(1.0f / 60);
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(EngineThreadQueueTest, ManyThreadsPostingAtOnceLoseNothing) {
    queue().attach(scheduler);
    int runs = 0;  // only touched on this thread, by the drain
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 250; ++i) queue().post([&runs] { ++runs; });
        });
    }
    for (std::thread& t : threads) t.join();
    scheduler.update(1.0f / 60);
    EXPECT_EQ(runs, 1000);
}

TEST_F(EngineThreadQueueTest, ATaskPostedWhileDrainingOnTheEngineThreadRunsAtOnce) {
    queue().attach(scheduler);
    std::vector<int> order;
    std::thread other([&] {
        queue().post([&] {
            order.push_back(1);
            queue().post([&] { order.push_back(2); });
            order.push_back(3);
        });
    });
    other.join();
    scheduler.update(1.0f / 60);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

}  // namespace
