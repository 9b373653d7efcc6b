#include "core/MainThreadQueue.h"

namespace rt {

MainThreadQueue& MainThreadQueue::instance() {
    // Never destroyed: background threads still running at process exit may post to it.
    static MainThreadQueue* queue = new MainThreadQueue();
    return *queue;
}

void MainThreadQueue::post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

void MainThreadQueue::drain() {
    mainThread_.store(std::this_thread::get_id());
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(tasks_);
    }
    for (auto& task : batch)
        task();
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(mutex_);
    return tasks_.empty();
}

} // namespace rt
