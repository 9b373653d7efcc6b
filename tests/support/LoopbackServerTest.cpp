#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

// A test that is over before its server's thread got going still ends: the server is destroyed at once,
// over and over, and every destructor returns. A hung destructor is reported here within seconds (it is
// left behind on its thread, which the end of the process takes with it).
TEST(LoopbackServer, AServerDestroyedRightAfterItsStartStops) {
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::thread([finished] {
        for (int i = 0; i < 50; ++i)
            testsupport::LoopbackServer server;
        finished->store(true);
    }).detach();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!finished->load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5)); // poll interval only
    EXPECT_TRUE(finished->load()) << "a loopback server destroyed right after its start never stopped";
}

} // namespace
