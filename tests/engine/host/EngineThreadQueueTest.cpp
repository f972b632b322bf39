#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/host/EngineThreadQueue.h"
#include "engine/scene/Scheduler.h"

using engine::EngineThreadQueue;

namespace {

class EngineThreadQueueTest : public ::testing::Test {
  protected:
    void SetUp() override { queue().reset(); }
    void TearDown() override { queue().reset(); }
    static EngineThreadQueue& queue() { return EngineThreadQueue::getInstance(); }

    engine::Scheduler scheduler;
};

TEST_F(EngineThreadQueueTest, BeforeAttachTasksRunAtOnce) {
    int runs = 0;
    queue().post([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(queue().isEngineThread());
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
