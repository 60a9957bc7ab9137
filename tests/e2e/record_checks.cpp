/*
 * Provides GoogleTest checks over the record's lines. A line's named second is compared with the
 * steady-clock moment through wallTime, and its arrival stamp is compared directly. A landing
 * line's fields must match exactly. The close checks that SIGTERM ends the process and that the
 * last line is "fin".
 */
#include "e2e/record_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <iostream>
#include <map>

namespace pelora::e2e {

void expectLineAt(const RecordLine& line, Clock::time_point moment, const std::string& what) {
    const QDateTime named = line.time();
    ASSERT_TRUE(named.isValid()) << what << ": no time in \"" << line.text << '"';
    // The line names the second its event fell in: the moment is in that second, within a second.
    const double fromNamedSecond = static_cast<double>(named.msecsTo(wallTime(moment))) / 1000.0;
    EXPECT_GE(fromNamedSecond, -recordDelaySeconds) << what << ": \"" << line.text << '"';
    EXPECT_LT(fromNamedSecond, 1.0 + recordDelaySeconds) << what << ": \"" << line.text << '"';
    // The absolute value lets the line arrive up to a second before the moment the test recorded,
    // as well as after it.
    const double arrivedAfter = secondsBetween(moment, line.arrived);
    std::cout << what << ": line read " << arrivedAfter << " s after it\n";
    EXPECT_LE(std::abs(arrivedAfter), recordDelaySeconds) << what << ": \"" << line.text << '"';
}

void expectLandingLine(const RecordLine& line, const Landing& landing, int draw, int place) {
    const std::string what = "draw " + std::to_string(draw) + " ball " + std::to_string(place);
    EXPECT_EQ(line.event(), "boule") << what << ": \"" << line.text << '"';
    const auto fields = line.fields();
    // The whole maps are compared, so any extra or missing field fails.
    const std::map<std::string, std::string> expected{
        {"tirage", std::to_string(draw)},
        {"place", std::to_string(place)},
        {"numéro", std::to_string(landing.number)},
        {"couleur", landing.look == TileLook::Blue ? "bleu" : "jaune"}};
    EXPECT_EQ(fields, expected) << what << ": \"" << line.text << '"';
    expectLineAt(line, landing.estimate, what + " on " + std::to_string(landing.number));
}

bool stopWithSigterm(ShowProgram& show) {
    GuardedProcess& process = show.process();
    const auto sent = Clock::now();
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    // closeTimeout is converted to milliseconds for waitForExit.
    if (!process.waitForExit(static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(closeTimeout).count()))) {
        ADD_FAILURE() << "still running " << closeTimeout.count() << " s after SIGTERM";
        return false;
    }
    std::cout << "ended " << secondsBetween(sent, Clock::now()) << " s after SIGTERM\n";
    EXPECT_FALSE(process.exitedNormally()) << "exit status " << process.exitCode();
    EXPECT_EQ(process.exitCode(), SIGTERM) << "not ended by SIGTERM";
    // Returned again because the EXPECTs above do not stop the caller.
    return !process.exitedNormally() && process.exitCode() == SIGTERM;
}

void expectClosingLine(const std::vector<RecordLine>& lines, int completedDraws) {
    // ASSERT returns only from this function; the caller's test goes on.
    ASSERT_FALSE(lines.empty()) << "no line at all";
    const RecordLine& last = lines.back();
    EXPECT_EQ(last.event(), "fin") << '"' << last.text << '"';
    EXPECT_EQ(last.fields(),
              (std::map<std::string, std::string>{{"tirages", std::to_string(completedDraws)}}))
        << '"' << last.text << '"';
    EXPECT_TRUE(last.time().isValid()) << '"' << last.text << '"';
}

}  // namespace pelora::e2e
