// What the draw logic tells of its draws: every ball as its tile takes its colour, in landing
// order, with its place and colour; each draw once, after its last landing, with the numbers of
// its recap row; and a refused draw under the number it would have had, the next good draw under
// the same number. In simulated time, with the real timers and animations.
#include "draw/draw_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "motion/error.h"
#include "support/headless_show.h"
#include "support/simulated_platform.h"

namespace pelora {
namespace {

using testing::HeadlessShow;
using testing::SimulatedPlatform;

const std::string refusal =
    "Tirage impossible : le générateur aléatoire du système n'est pas encore prêt";

struct Landed {
    double at;
    std::int32_t draw;
    std::int32_t place;
    std::int32_t number;
    BallColour colour;
    Colour tileFill;  // the tile's fill when the landing is told
};

struct Completed {
    double at;
    std::int32_t draw;
    std::vector<std::int32_t> blue;
    std::vector<std::int32_t> yellow;
};

struct Refused {
    double at;
    std::int32_t draw;
    std::string reason;
};

class Recorder final : public DrawRecord {
public:
    Recorder(SimulatedPlatform& platform, const HeadlessShow& show)
        : platform_(platform), show_(show) {}

    void ballLanded(std::int32_t draw, std::int32_t place, std::int32_t number,
                    BallColour colour) override {
        landed.push_back({platform_.monotonicSeconds(), draw, place, number, colour,
                          show_.stage.tile(number).fill});
    }
    void drawCompleted(std::int32_t draw, const std::vector<std::int32_t>& blue,
                       const std::vector<std::int32_t>& yellow) override {
        completed.push_back({platform_.monotonicSeconds(), draw, blue, yellow});
    }
    void drawRefused(std::int32_t draw, const std::string& reason) override {
        refused.push_back({platform_.monotonicSeconds(), draw, reason});
    }

    std::vector<Landed> landed;
    std::vector<Completed> completed;
    std::vector<Refused> refused;

private:
    SimulatedPlatform& platform_;
    const HeadlessShow& show_;
};

std::vector<std::int32_t> recapNumbers(const std::array<std::string, 13>& row, int first,
                                       int count) {
    std::vector<std::int32_t> numbers;
    for (int column = first; column < first + count; ++column) {
        numbers.push_back(std::stoi(row.at(static_cast<std::size_t>(column))));
    }
    return numbers;
}

class DrawRecordTest : public ::testing::Test {
protected:
    DrawRecordTest() { show.cycle.setRecord(&record); }

    bool run(const std::function<bool()>& done, double within = 400.0) {
        return platform.runUntil(done, within);
    }

    SimulatedPlatform platform;
    HeadlessShow show;
    Recorder record{platform, show};
};

TEST_F(DrawRecordTest, EachLandingThenTheDrawAreToldAsTheyHappen) {
    show.start();
    const LandingOrder order = show.drawnOrder();
    ASSERT_TRUE(run([&] { return !record.completed.empty(); }));
    ASSERT_EQ(record.landed.size(), static_cast<std::size_t>(ballsPerDraw));
    for (std::size_t i = 0; i < record.landed.size(); ++i) {
        const Landed& ball = record.landed[i];
        const bool blue = i < static_cast<std::size_t>(blueBalls);
        EXPECT_EQ(ball.draw, 1);
        EXPECT_EQ(ball.place, static_cast<std::int32_t>(i + 1));
        EXPECT_EQ(ball.number, order.at(i)) << "place " << i + 1;
        EXPECT_EQ(ball.colour, blue ? BallColour::Blue : BallColour::Yellow) << "place " << i + 1;
        // Told as the tile takes the ball's colour, not before, not a pause later.
        EXPECT_EQ(ball.tileFill, blue ? colour::blue : colour::yellow) << "place " << i + 1;
        if (i > 0) {
            EXPECT_GT(ball.at - record.landed[i - 1].at, 5.0 + 2.0 - 0.05) << "place " << i + 1;
            EXPECT_LT(ball.at - record.landed[i - 1].at, 5.0 + 3.0 + 0.05) << "place " << i + 1;
        }
    }

    // Once, with the last landing, and as the recap's row has it.
    ASSERT_EQ(record.completed.size(), 1U);
    const Completed& draw = record.completed.front();
    EXPECT_EQ(draw.draw, 1);
    EXPECT_DOUBLE_EQ(draw.at, record.landed.back().at);
    ASSERT_EQ(show.stage.recap.size(), 1U);
    EXPECT_EQ(draw.blue, recapNumbers(show.stage.recap.front(), 1, blueBalls));
    EXPECT_EQ(draw.yellow, recapNumbers(show.stage.recap.front(), 1 + blueBalls, yellowBalls));
    EXPECT_TRUE(std::is_sorted(draw.blue.begin(), draw.blue.end()));
    EXPECT_TRUE(std::is_sorted(draw.yellow.begin(), draw.yellow.end()));

    // Nothing more during the rest; the next draw's first ball is told under its own number.
    ASSERT_TRUE(run([&] { return record.landed.size() == ballsPerDraw + 1U; }));
    EXPECT_EQ(record.landed.back().draw, 2);
    EXPECT_EQ(record.landed.back().place, 1);
    EXPECT_EQ(record.completed.size(), 1U);
    EXPECT_TRUE(record.refused.empty());
}

TEST_F(DrawRecordTest, ARefusedDrawIsToldUnderItsNumberAndTheNextGoodDrawUnderTheSame) {
    show.start();
    ASSERT_TRUE(run([&] { return !record.completed.empty(); }));
    platform.refusePicks(refusal);
    ASSERT_TRUE(run([&] { return !record.refused.empty(); }));
    EXPECT_EQ(record.refused.front().draw, 2);
    EXPECT_EQ(record.refused.front().reason, refusal);
    EXPECT_EQ(record.landed.size(), static_cast<std::size_t>(ballsPerDraw));

    platform.refusePicks("");
    ASSERT_TRUE(run([&] { return record.completed.size() == 2; }));
    EXPECT_EQ(record.refused.size(), 1U);
    EXPECT_EQ(record.completed.back().draw, 2);
    ASSERT_EQ(record.landed.size(), 2U * ballsPerDraw);
    EXPECT_EQ(record.landed[ballsPerDraw].draw, 2);
    EXPECT_EQ(record.landed[ballsPerDraw].place, 1);
}

}  // namespace
}  // namespace pelora
