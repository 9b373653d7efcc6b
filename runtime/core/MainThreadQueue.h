// Work handed to the main thread by background threads (network transfers, off-thread host messages).
// post() may be called from any thread; drain() runs on the main thread once per frame, in posting order.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace rt {

class MainThreadQueue {
public:
    static MainThreadQueue& instance();

    void post(std::function<void()> task);
    // Runs what was posted before this call; tasks posted while draining wait for the next drain.
    void drain();
    bool empty() const;
    // True on the thread that drains the queue (the frame loop's). Before the first drain no thread is the
    // main thread, so work from any thread waits for the loop.
    bool isMainThread() const { return std::this_thread::get_id() == mainThread_.load(); }

private:
    std::atomic<std::thread::id> mainThread_{};
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

} // namespace rt
