// Background threads that the process waits for when it ends. Their owners end them before the process exits
// (the player ends its transfers with endTransferRun, which joins them); a worker that is still running at
// exit all the same is given a short time to finish, so that no thread is half-way through ending while the
// process tears down its memory — which leak checkers and the C library's exit handlers do not survive. One
// that does not finish in time is left behind.
// Any thread may start a worker; the wait at exit runs on the thread that calls exit().
#pragma once

#include <functional>

namespace rt {

// Runs `work` on a new thread of its own.
void startWorker(std::function<void()> work);

// Waits until every worker has returned or `seconds` have passed, and joins those that returned. Returns how
// many are still running. Called at exit with a few seconds; tests may call it too.
int joinWorkers(double seconds);

} // namespace rt
