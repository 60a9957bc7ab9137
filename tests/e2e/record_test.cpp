// The show's record of the draws on its standard output, read the ways it is read: through a
// pipe, and through a stream socket as the journal gives a service. Each line reaches the reader
// as its event happens, not in a block at the close. And a standard output nobody reads, none at
// all, or one whose reader has gone never holds the show up: its balls land on schedule, and a
// SIGTERM still ends it at once, as killed by that signal. (The whole draw's lines against the
// screen are read in cycle_test.cpp.)
#include <QFile>
#include <csignal>
#include <iostream>
#include <memory>

#include "e2e/display_fixture.h"
#include "e2e/landing_watch.h"
#include "e2e/record_channel.h"
#include "e2e/record_checks.h"

namespace pelora::e2e {
namespace {

constexpr auto lineTimeout = std::chrono::seconds(5);
constexpr auto threeLandingsTimeout = std::chrono::seconds(30);
// A pipe holds 64 KiB by default.
constexpr std::size_t pipeCapacity = 64 * 1024;
const char* const unwritableNote = "la sortie standard ne peut plus être écrite";

struct Delivery {
    const char* name;
    RecordChannel::Kind kind;
};

class RecordDeliveryE2E : public DisplayTestWithParam<Delivery> {};

TEST_P(RecordDeliveryE2E, EachLineReachesTheReaderAsItsEventHappens) {
    RecordChannel record(GetParam().kind);
    record.startReading();
    const auto asked = Clock::now();
    const auto show = startShowWith({}, GuardedProcess::Output::Forwarded, record.programEnd());
    record.closeProgramEnd();
    ASSERT_NE(show, nullptr);

    // The start is told as the window is being built: the line names a second between the
    // program's start and its window's showing, and is read by then, or within a second.
    std::vector<RecordLine> lines = record.waitForLines(1, lineTimeout);
    ASSERT_GE(lines.size(), 1U) << "no line within " << lineTimeout.count() << " s";
    const RecordLine start = lines[0];
    EXPECT_EQ(start.event(), "début") << '"' << start.text << '"';
    EXPECT_EQ(start.fields(), (std::map<std::string, std::string>{{"version", "1.0"}}));
    ASSERT_TRUE(start.time().isValid()) << '"' << start.text << '"';
    EXPECT_GE(start.time().toMSecsSinceEpoch(), wallTime(asked).toMSecsSinceEpoch() / 1000 * 1000)
        << '"' << start.text << '"';
    EXPECT_LE(start.time().toMSecsSinceEpoch(), wallTime(show->shownAt()).toMSecsSinceEpoch())
        << '"' << start.text << '"';
    const double startAfterShown = secondsBetween(show->shownAt(), start.arrived);
    std::cout << "start line read " << startAfterShown << " s after the window showed\n";
    EXPECT_GE(start.arrived, asked);
    EXPECT_LE(startAfterShown, recordDelaySeconds);

    const std::vector<Landing> landings =
        watchLandings(*show, show->boardOrigin(), 1, firstLandingTimeout);
    ASSERT_EQ(landings.size(), 1U) << "no ball landed";
    lines = record.waitForLines(2, lineTimeout);
    ASSERT_EQ(lines.size(), 2U) << "no line for the first landing";
    expectLandingLine(lines[1], landings[0], 1, 1);

    ASSERT_TRUE(stopWithSigterm(*show));
    ASSERT_TRUE(record.waitForEnd(lineTimeout, lines)) << "the program's end is still open";
    ASSERT_EQ(lines.size(), 3U);
    expectClosingLine(lines, 0);
}

INSTANTIATE_TEST_SUITE_P(Readers, RecordDeliveryE2E,
                         ::testing::Values(Delivery{"Pipe", RecordChannel::Kind::Pipe},
                                           Delivery{"Socket", RecordChannel::Kind::Socket}),
                         [](const auto& instance) { return std::string(instance.param.name); });

enum class Reader { Stopped, None, Gone };

struct Unwritable {
    const char* name;
    Reader reader;
    int notes;  // how many times the standard error says the output cannot be written
};

int occurrences(const QString& text, const QString& part) {
    return static_cast<int>(text.count(part));
}

class UnwritableRecordE2E : public DisplayTestWithParam<Unwritable> {};

TEST_P(UnwritableRecordE2E, TheShowGoesOnOnScheduleAndStopsAtOnce) {
    const Unwritable& row = GetParam();
    std::unique_ptr<RecordChannel> channel;
    int standardOutput = GuardedProcess::noStandardOutput;
    if (row.reader != Reader::None) {
        channel = std::make_unique<RecordChannel>(RecordChannel::Kind::Pipe);
        standardOutput = channel->programEnd();
    }
    if (row.reader == Reader::Stopped) {
        const std::size_t filled = channel->fill();
        std::cout << "pipe filled with " << filled << " bytes\n";
        ASSERT_GE(filled, pipeCapacity);
    } else if (row.reader == Reader::Gone) {
        channel->closeReaderEnd();
    }
    // The standard error kept (merged with a standard output the test then replaces).
    const auto show = startShowWith({}, GuardedProcess::Output::AllKept, standardOutput);
    if (channel) {
        channel->closeProgramEnd();
    }
    ASSERT_NE(show, nullptr);
    if (row.reader == Reader::None) {
        // Reopened on /dev/null before anything is opened: no file, socket or X connection of
        // the show's took descriptor 1 and gets the lines.
        const QString path = QStringLiteral("/proc/%1/fd/1").arg(show->process().processId());
        EXPECT_EQ(QFile::symLinkTarget(path).toStdString(), "/dev/null");
    }

    const std::vector<Landing> landings =
        watchLandings(*show, show->boardOrigin(), 3, threeLandingsTimeout);
    ASSERT_EQ(landings.size(), 3U)
        << "balls seen landing within " << threeLandingsTimeout.count() << " s";
    auto previous = show->shownAt();
    for (std::size_t i = 0; i < landings.size(); ++i) {
        const double after = secondsBetween(previous, landings[i].estimate);
        const double nominal = flightSeconds(landings[i].number) + (i == 0 ? 0.0 : pauseSeconds);
        std::cout << "ball " << i + 1 << " on " << landings[i].number << ": " << after
                  << " s (nominal " << nominal << " s)\n";
        EXPECT_NEAR(after, nominal, i == 0 ? firstLandingTolerance : laterLandingTolerance)
            << "ball " << i + 1 << " on " << landings[i].number;
        previous = landings[i].estimate;
    }
    EXPECT_TRUE(show->process().running());

    ASSERT_TRUE(stopWithSigterm(*show));
    const QString errors = QString::fromUtf8(show->process().readAllOutput());
    EXPECT_EQ(occurrences(errors, QString::fromUtf8(unwritableNote)), row.notes)
        << errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Readers, UnwritableRecordE2E,
                         ::testing::Values(Unwritable{"StoppedReading", Reader::Stopped, 0},
                                           Unwritable{"Closed", Reader::None, 0},
                                           Unwritable{"BrokenPipe", Reader::Gone, 1}),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace pelora::e2e
