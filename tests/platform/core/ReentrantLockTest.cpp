// The registry's lock under threads that contend for it and take it again while
// holding it: no increment is lost, and nobody else holds it meanwhile. Part of
// the thread-sanitizer run (the tsan preset), which also sees its ordering.
#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/ReentrantLock.h"

namespace {

TEST(ReentrantLock, ContendingThreadsEachHoldItAloneAndMayTakeItAgain) {
    eng::ReentrantLock lock;
    int counter = 0;
    int holders = 0;  // threads inside the outer hold at once
    bool overlapped = false;
    constexpr int kThreads = 4, kRounds = 2000;
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                std::lock_guard<eng::ReentrantLock> outer(lock);
                overlapped = overlapped || ++holders != 1;
                {
                    std::lock_guard<eng::ReentrantLock> inner(lock);  // taken again
                    ++counter;
                }
                ++counter;  // still held after the inner release
                --holders;
            }
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(counter, 2 * kThreads * kRounds);
    EXPECT_FALSE(overlapped);
}

}  // namespace
