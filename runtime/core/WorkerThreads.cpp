/*
 * Keeps a list of running threads, each of which marks its own entry when its work returns.
 * joinWorkers waits for those marks up to a time limit, then joins the marked threads outside the
 * lock.
 */
#include "core/WorkerThreads.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace rt {

namespace {

struct Worker {
    std::thread thread;
    bool returned = false;
};

struct Workers {
    std::mutex mutex;
    std::condition_variable changed;
    std::list<Worker> running;
};

// Never destroyed: a worker left behind at exit may still reach it.
Workers& workers() {
    static Workers* all = new Workers();
    return *all;
}

constexpr double kExitWaitSeconds = 3.0;

void joinAtExit() {
    joinWorkers(kExitWaitSeconds);
}

} // namespace

void startWorker(std::function<void()> work) {
    static const bool registered = std::atexit(joinAtExit) == 0;
    (void)registered;
    Workers& all = workers();
    std::lock_guard lock(all.mutex);
    Worker& w = all.running.emplace_back();
    // The reference `w` stays good because list entries do not move. The lock held here keeps the
    // worker from marking itself returned before its thread handle is stored.
    w.thread = std::thread([&w, work = std::move(work)] {
        work();
        Workers& all = workers();
        std::lock_guard lock(all.mutex);
        w.returned = true;
        all.changed.notify_all();
    });
}

int joinWorkers(double seconds) {
    Workers& all = workers();
    std::list<Worker> finished;
    int left = 0;
    {
        std::unique_lock lock(all.mutex);
        auto allReturned = [&] {
            for (const Worker& w : all.running)
                if (!w.returned) return false;
            return true;
        };
        all.changed.wait_for(lock, std::chrono::duration<double>(seconds), allReturned);
        for (auto it = all.running.begin(); it != all.running.end();) {
            // Taken before the splice, after which `it` belongs to the other list.
            auto next = std::next(it);
            if (it->returned)
                finished.splice(finished.end(), all.running, it);
            else
                ++left;
            it = next;
        }
    }
    for (Worker& w : finished)
        w.thread.join();
    return left;
}

} // namespace rt
