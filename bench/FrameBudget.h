// Reports a benchmark's mean wall time per iteration as a share of the 33.3 ms frame budget.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

inline constexpr double kFrameBudgetSeconds = 1.0 / 30;

// Times the whole benchmark loop; on destruction adds "budget_pct" (mean iteration time as a percentage
// of one frame at 30 fps). Create it right before `for (auto _ : state)`.
class FrameBudget {
public:
    explicit FrameBudget(benchmark::State& state) : state_(state), start_(std::chrono::steady_clock::now()) {}
    ~FrameBudget() {
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        double perIteration = state_.iterations() ? seconds / static_cast<double>(state_.iterations()) : 0;
        state_.counters["budget_pct"] = 100.0 * perIteration / kFrameBudgetSeconds;
    }

private:
    benchmark::State& state_;
    std::chrono::steady_clock::time_point start_;
};
