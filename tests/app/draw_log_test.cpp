// The record's lines as a reader takes them apart: the time with its offset, the event's word and
// its fields; and, over the draw logic in simulated time, a refused draw's line between the
// draws around it.
#include "app/draw_log.h"

#include <gtest/gtest.h>

#include <QTimeZone>
#include <string>
#include <vector>

#include "support/headless_show.h"
#include "support/simulated_platform.h"

namespace pelora {
namespace {

class CapturedLines final : public LineOutput {
public:
    void writeLine(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

QDateTime at(int hour, int minute, int second, int offsetSeconds) {
    return {QDate(2026, 12, 12), QTime(hour, minute, second), QTimeZone(offsetSeconds)};
}

struct TimeCase {
    QDateTime time;
    const char* written;
};

TEST(RecordTime, IsTheLocalTimeToTheSecondWithItsOffset) {
    const TimeCase cases[] = {
        {at(15, 40, 2, 3600), "2026-12-12T15:40:02+01:00"},
        {at(0, 0, 0, 0), "2026-12-12T00:00:00+00:00"},
        {at(9, 5, 59, -5 * 3600), "2026-12-12T09:05:59-05:00"},
        {at(23, 59, 59, 5 * 3600 + 1800), "2026-12-12T23:59:59+05:30"},
        {QDateTime(QDate(2026, 12, 12), QTime(15, 40, 2, 999), QTimeZone(3600)),
         "2026-12-12T15:40:02+01:00"},
    };
    for (const TimeCase& c : cases) {
        EXPECT_EQ(recordTime(c.time), c.written);
    }
}

TEST(DrawLog, WritesOneLinePerEventThatGrepAndAwkTakeApart) {
    CapturedLines output;
    QDateTime now = at(15, 40, 2, 3600);
    DrawLog log(output, [&] { return now; });
    log.started("1.0");
    now = now.addSecs(4);
    log.ballLanded(37, 1, 14, BallColour::Blue);
    log.ballLanded(37, 12, 9, BallColour::Yellow);
    log.drawCompleted(37, {3, 8, 14, 15, 20, 22, 27}, {1, 5, 9, 11, 26});
    log.drawRefused(38, "Tirage impossible : le générateur aléatoire du système n'est pas prêt");
    log.drawRefused(39, "un \"mot\"\nsur deux lignes.");
    log.closed();
    const std::vector<std::string> expected{
        "2026-12-12T15:40:02+01:00 début version=1.0",
        "2026-12-12T15:40:06+01:00 boule tirage=37 place=1 numéro=14 couleur=bleu",
        "2026-12-12T15:40:06+01:00 boule tirage=37 place=12 numéro=9 couleur=jaune",
        "2026-12-12T15:40:06+01:00 résultat tirage=37 bleus=3,8,14,15,20,22,27 jaunes=1,5,9,11,26",
        // The reason as the error box words it, with its full stop.
        "2026-12-12T15:40:06+01:00 refus tirage=38 raison=\"Tirage impossible : le générateur "
        "aléatoire du système n'est pas prêt.\"",
        // Still one line, its quotes apart from the field's.
        "2026-12-12T15:40:06+01:00 refus tirage=39 raison=\"un \\\"mot\\\" sur deux lignes.\"",
        // The complete draws, not the refused ones.
        "2026-12-12T15:40:06+01:00 fin tirages=1",
    };
    EXPECT_EQ(output.lines, expected);
}

// The draw logic with the record's lines, the time read from the simulated clock.
TEST(DrawLog, ARefusedDrawHasItsLineAndTheNextGoodDrawItsOwn) {
    const std::string refusal =
        "Tirage impossible : le générateur aléatoire du système n'est pas encore prêt";
    testing::SimulatedPlatform platform;
    testing::HeadlessShow show;
    CapturedLines output;
    const QDateTime start = at(15, 0, 0, 3600);
    DrawLog log(output, [&] {
        return start.addMSecs(static_cast<qint64>(platform.monotonicSeconds() * 1000));
    });
    show.cycle.setRecord(&log);
    platform.refusePicks(refusal);
    try {
        show.cycle.FormCreate();
    } catch (const std::exception&) {
        // The error box's business.
    }
    show.layoutPass();
    ASSERT_EQ(output.lines.size(), 1U);
    EXPECT_EQ(output.lines.front(),
              "2026-12-12T15:00:00+01:00 refus tirage=1 raison=\"" + refusal + ".\"");

    platform.refusePicks("");
    ASSERT_TRUE(platform.runUntil([&] { return output.lines.size() == 14; }, 500.0));
    // The try at the end of the countdown, five minutes later, makes draw 1 after all.
    EXPECT_EQ(output.lines[1].rfind("2026-12-12T15:05:", 0), 0U) << output.lines[1];
    EXPECT_NE(output.lines[1].find(" boule tirage=1 place=1 numéro="), std::string::npos)
        << output.lines[1];
    EXPECT_NE(output.lines[13].find(" résultat tirage=1 bleus="), std::string::npos)
        << output.lines[13];
}

}  // namespace
}  // namespace pelora
