// Following the balls on the board in real time: which tile took a ball's colour, and when.
#pragma once

#include <QPointF>
#include <chrono>
#include <vector>

#include "e2e/show_layout.h"
#include "e2e/show_program.h"

namespace pelora::e2e {

// The first ball lands within this of the first frame: its flight lasts 3 s at most.
inline constexpr std::chrono::seconds firstLandingTimeout(10);
// Twelve flights of at most 3 s and eleven pauses of 5 s, with room to spare.
inline constexpr std::chrono::seconds wholeDrawTimeout(110);

struct Landing {
    int number = 0;
    TileLook look = TileLook::Other;  // Blue or Yellow
    Clock::time_point estimate;
    QImage client;  // the first snapshot that shows it
};

// Watches a board of white tiles until `landings` of them have turned blue or yellow, or the
// timeout ends; returns the landings in the order they were seen. A watch that goes on from
// landings already seen is given them: they are the first ones returned.
std::vector<Landing> watchLandings(const WindowWatch& window, QPointF boardOrigin, int landings,
                                   std::chrono::milliseconds timeout,
                                   std::vector<Landing> seenBefore = {});
inline std::vector<Landing> watchLandings(const ShowProgram& show, QPointF boardOrigin,
                                          int landings, std::chrono::milliseconds timeout) {
    return watchLandings(show.watch(), boardOrigin, landings, timeout);
}

}  // namespace pelora::e2e
