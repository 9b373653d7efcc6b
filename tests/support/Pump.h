// Waiting for network answers in tests: the main-thread queue is drained (as the director does at the start
// of every frame) until a condition holds. No frame runs while waiting, so the game's clock stands still
// however long the answers take; the wall clock only bounds the wait.
#pragma once

#include "core/MainThreadQueue.h"

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// Runs the posted work until `done()` is true; false if it is still false after `limitSeconds` of real time.
inline bool pumpUntil(const std::function<bool()>& done, double limitSeconds = 30) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    for (rt::MainThreadQueue::instance().drain(); !done(); rt::MainThreadQueue::instance().drain()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1)); // poll interval only
    }
    return true;
}

} // namespace testsupport
