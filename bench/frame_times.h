// Per-frame timings kept by a benchmark, so that it can report the median frame and the slow
// ones next to Google Benchmark's mean: on the wall clock, and on the process's CPU clock. Qt
// hands large fills and copies to a pool of threads, so a frame's cost is the CPU of all of them;
// that clock also leaves out the time this shared machine gave to other work during a frame.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <vector>

namespace pelora::bench {

class FrameTimes {
public:
    using Clock = std::chrono::steady_clock;

    // Half the period of the show's frames: a frame that costs more leaves a slower machine no
    // room.
    static constexpr double halfPeriodMilliseconds = 5.0;

    void add(Clock::duration wall, double cpuMilliseconds) {
        wallMilliseconds_.push_back(toMilliseconds(wall));
        cpuMilliseconds_.push_back(cpuMilliseconds);
    }
    // Adds "median ms", "p90 ms" and "max ms" (wall clock), "cpu median ms", "cpu max ms", and
    // "cpu > 5 ms", the frames that cost more than half the period, to the benchmark's counters.
    void report(benchmark::State& state);

private:
    static double toMilliseconds(Clock::duration frame) {
        return std::chrono::duration<double, std::milli>(frame).count();
    }

    std::vector<double> wallMilliseconds_;
    std::vector<double> cpuMilliseconds_;
};

double processCpuMilliseconds();

// Times one call of `paint` into `times`.
template <typename Paint>
void timeFrame(FrameTimes& times, Paint&& paint) {
    const double cpuStart = processCpuMilliseconds();
    const FrameTimes::Clock::time_point start = FrameTimes::Clock::now();
    paint();
    const FrameTimes::Clock::duration wall = FrameTimes::Clock::now() - start;
    times.add(wall, processCpuMilliseconds() - cpuStart);
}

}  // namespace pelora::bench
