// Instructions per frame of each phase of the show, counted by callgrind: a processor's count does
// not depend on how busy the machine is, and it tells what a slower board needs where a time
// would not. The real window on the simulated platform, as show_bench builds it: each phase is
// reached uncounted, then its frames are counted (the frame tick and the repaint, in every
// thread: Qt hands large fills to a pool of threads), as many as one stretch of it gives up to the
// number asked, and the count is dumped under the phase's name. The phases come one after the
// other in one draw; the rest is counted over ten seconds with the recap panel in. The way between
// them runs without callgrind's instrumentation, a few times faster.
//   valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file=<file>
//       build/release/bench/frame_instructions [frames]
// bench/measure_instructions.sh runs it and reads the dumps.
#include <valgrind/callgrind.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "bench_show.h"

namespace pelora::bench {
namespace {

constexpr int restFrames = 1000;  // ten seconds of 10 ms steps

// Counts what `frames` steps of the show cost, frame tick and repaint, under `name`.
template <typename Step>
void count(const char* name, Step&& step) {
    CALLGRIND_START_INSTRUMENTATION;
    CALLGRIND_ZERO_STATS;
    const int counted = step();
    CALLGRIND_DUMP_STATS_AT(name);
    CALLGRIND_STOP_INSTRUMENTATION;
    std::printf("%s: %d frames\n", name, counted);
}

void countMoment(BenchShow& show, Moment moment, int frames) {
    if (!show.reach(moment)) {
        std::fprintf(stderr, "frame_instructions: the %s never came\n", momentName(moment));
        std::exit(1);
    }
    QApplication::processEvents();
    count(momentName(moment), [&] {
        int counted = 0;
        bool still = true;
        while (still && counted < frames) {
            still = show.nextFrame(moment);
            QApplication::processEvents();
            ++counted;
        }
        return counted;
    });
}

// The rest, once the recap panel is in and its button shown: the countdown's change each second.
void countRest(BenchShow& show) {
    while (show.nextFrame(Moment::PanelSlide)) {
        QApplication::processEvents();
    }
    for (int frame = 0; frame < 100; ++frame) {
        show.nextFrame(Moment::PanelSlide);
        QApplication::processEvents();
    }
    count("rest", [&] {
        for (int frame = 0; frame < restFrames; ++frame) {
            show.nextFrame(Moment::PanelSlide);
            QApplication::processEvents();
        }
        return restFrames;
    });
}

}  // namespace
}  // namespace pelora::bench

int main(int argc, char** argv) {
    using namespace pelora::bench;
    QApplication application(argc, argv);
    const int frames = argc > 1 ? std::atoi(argv[1]) : 100;
    BenchShow show;
    for (const Moment moment :
         {Moment::Flight, Moment::Spin, Moment::BoardSlide, Moment::PanelSlide}) {
        countMoment(show, moment, frames);
    }
    countRest(show);
    return 0;
}
