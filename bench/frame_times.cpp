/*
 * Turns the frame times a FrameTimes collects through timeFrame into benchmark counters, with
 * quantiles taken by partial sorting, and reads the process's CPU clock, which sums every thread
 * of the process.
 */
#include "frame_times.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace pelora::bench {
namespace {

// Takes its own copy, since nth_element reorders it; the rank is the fraction of the last index,
// rounded: for 10 values at 0.9, 0.9 x 9 = 8.1 gives index 8.
double quantile(std::vector<double> values, double fraction) {
    const auto last = static_cast<double>(values.size() - 1);
    const auto rank = static_cast<std::size_t>(std::lround(fraction * last));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(rank),
                     values.end());
    return values[rank];
}

}  // namespace

double processCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

void FrameTimes::report(benchmark::State& state) {
    // With no frames no counters are added, and quantile needs at least one value.
    if (wallMilliseconds_.empty()) {
        return;
    }
    state.counters["median ms"] = quantile(wallMilliseconds_, 0.5);
    state.counters["p90 ms"] = quantile(wallMilliseconds_, 0.9);
    state.counters["max ms"] =
        *std::max_element(wallMilliseconds_.begin(), wallMilliseconds_.end());
    state.counters["cpu median ms"] = quantile(cpuMilliseconds_, 0.5);
    state.counters["cpu max ms"] =
        *std::max_element(cpuMilliseconds_.begin(), cpuMilliseconds_.end());
    state.counters["cpu > 5 ms"] = static_cast<double>(
        std::count_if(cpuMilliseconds_.begin(), cpuMilliseconds_.end(),
                      [](double frame) { return frame > halfPeriodMilliseconds; }));
}

}  // namespace pelora::bench
