// What the tests ask of the show's record of the draws: each line in its place and on time, at
// the landing it tells of, and the record's last line at the close.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "e2e/landing_watch.h"
#include "e2e/record_channel.h"
#include "e2e/show_program.h"

namespace pelora::e2e {

// How long after its event a line may reach the reader, and how far the second a line names may
// be from the moment the test saw its event.
inline constexpr double recordDelaySeconds = 1.0;
// A close waits at most a second for its last lines; the margin covers a busy machine.
inline constexpr auto closeTimeout = std::chrono::seconds(3);

// The line's own time is that of `moment` within a second, and it reached the reader within a
// second of `moment`.
void expectLineAt(const RecordLine& line, Clock::time_point moment, const std::string& what);

// The line is the landing's: "boule" with the draw, the place, the tile's number and its colour,
// timed as expectLineAt says.
void expectLandingLine(const RecordLine& line, const Landing& landing, int draw, int place);

// Sends SIGTERM and waits for the end: the process ends as killed by that signal, within the
// close's time. Returns false, having said why, when it did not.
bool stopWithSigterm(ShowProgram& show);

// The record's last line says the close and the draws completed.
void expectClosingLine(const std::vector<RecordLine>& lines, int completedDraws);

}  // namespace pelora::e2e
