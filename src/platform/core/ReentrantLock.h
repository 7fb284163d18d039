#pragma once
// A lock that the thread holding it may take again. Uncontended (the game's
// case: everything runs on the main thread) it costs an atomic compare and a
// counter, a few nanoseconds, where a std::recursive_mutex costs a system call's
// worth of bookkeeping.
#include <atomic>
#include <thread>

namespace eng {

class ReentrantLock {
  public:
    void lock() {
        const std::thread::id me = std::this_thread::get_id();
        if (owner_.load(std::memory_order_relaxed) == me) {
            ++depth_;
            return;
        }
        std::thread::id none{};
        while (!owner_.compare_exchange_weak(none, me, std::memory_order_acquire,
                                             std::memory_order_relaxed)) {
            none = std::thread::id{};
            std::this_thread::yield();
        }
        depth_ = 1;
    }
    void unlock() {
        if (--depth_ == 0) owner_.store(std::thread::id{}, std::memory_order_release);
    }

  private:
    std::atomic<std::thread::id> owner_{};
    int depth_ = 0;
};

}  // namespace eng
