// Waiting for network answers in tests: frames are run (the director drains the main-thread queue each
// frame) until a condition holds. The wall clock only bounds the wait; no result depends on it.
#pragma once

#include "platform/Director.h"

#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// Runs frames until `done()` is true; false if it is still false after `limitSeconds` of real time.
inline bool pumpUntil(const std::function<bool()>& done, double limitSeconds = 30) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        rt::Director::instance().mainLoop(1.0 / 30);
        std::this_thread::sleep_for(std::chrono::milliseconds(1)); // poll interval only
    }
    return true;
}

} // namespace testsupport
