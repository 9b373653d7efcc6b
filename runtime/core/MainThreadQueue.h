// Work handed to the main thread by background threads (network transfers, off-thread host messages).
// post() may be called from any thread; drain() runs on the main thread once per frame, in posting order.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace rt {

class MainThreadQueue {
public:
    static MainThreadQueue& instance();

    void post(std::function<void()> task);
    // Runs what was posted before this call; tasks posted while draining wait for the next drain.
    void drain();
    bool empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

} // namespace rt
