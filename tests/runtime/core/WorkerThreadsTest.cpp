#include "core/WorkerThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

// The wait at exit is bounded: a worker that is still busy is counted and left, one that has returned is
// joined.
TEST(WorkerThreads, JoinWaitsForReturnedWorkersAndCountsTheBusyOnes) {
    ASSERT_EQ(rt::joinWorkers(5), 0) << "no worker left over from another test";
    std::atomic<bool> release{false};
    std::atomic<int> ran{0};
    rt::startWorker([&] { ++ran; });
    rt::startWorker([&] {
        while (!release.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++ran;
    });
    EXPECT_EQ(rt::joinWorkers(0.05), 1) << "the busy worker is still running";
    release = true;
    EXPECT_EQ(rt::joinWorkers(5), 0);
    EXPECT_EQ(ran.load(), 2);
}
