// Closing the window through the window manager ends the program at once and cleanly, whether a
// ball is in the air, the show is pausing between two balls, the board or the recap panel is
// sliding, or the rest countdown is running.
#include <algorithm>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <thread>

#include "e2e/display_fixture.h"
#include "e2e/landing_watch.h"
#include "e2e/show_layout.h"

namespace pelora::e2e {
namespace {

enum class Moment { InFlight, InPause };
enum class Way { CloseKey, WindowManagerRequest };

struct Closing {
    Moment moment;
    Way way;
};

void PrintTo(const Closing& closing, std::ostream* out) {
    *out << (closing.moment == Moment::InFlight ? "in flight" : "in pause") << " by "
         << (closing.way == Way::CloseKey ? "alt+F4" : "close request");
}

constexpr int closeLimitMs = 1000;
// After the first landing: its tile spins for 3 s and the second ball leaves at 5 s, for 2 or 3 s.
// The pause is still from 3 s on, the second ball is in the air from 5 s on.
constexpr auto stillPause = std::chrono::milliseconds(3800);
constexpr auto secondFlight = std::chrono::milliseconds(5800);
constexpr auto motionGap = std::chrono::milliseconds(100);

// How the test asks the window to close.
void askToClose(const ShowProgram& show, Way way) {
    if (way == Way::CloseKey) {
        show.pressCloseKey();
    } else {
        show.askWindowManagerToClose();
    }
}

// Asks, then waits up to the limit: the program must be gone, ended normally with status 0. The
// latency is kept in the test report as close_latency_ms_<moment>.
void expectPromptCleanExit(ShowProgram& show, Way way, const std::string& moment) {
    const auto asked = Clock::now();
    askToClose(show, way);
    const bool ended = show.process().waitForExit(closeLimitMs);
    const double latency = secondsBetween(asked, Clock::now());
    std::string property = "close_latency_ms_" + moment;
    std::replace(property.begin(), property.end(), ' ', '_');
    ::testing::Test::RecordProperty(property, std::to_string(static_cast<int>(latency * 1000)));
    ASSERT_TRUE(ended) << moment << ": still running " << closeLimitMs << " ms after the close";
    EXPECT_TRUE(show.process().exitedNormally()) << moment;
    EXPECT_EQ(show.process().exitCode(), 0) << moment;
    std::cout << moment << ": closed in " << latency * 1000 << " ms\n";
}

// Whether anything on the window changes between two snapshots a moment apart.
bool somethingMoves(const ShowProgram& show) {
    const QImage before = show.snap().client;
    std::this_thread::sleep_for(motionGap);
    return show.snap().client != before;
}

class ClosingE2E : public DisplayTestWithParam<Closing> {};

TEST_P(ClosingE2E, EndsTheProgramWithinASecondWithStatusZero) {
    const auto show = startShow();
    ASSERT_NE(show, nullptr);
    show->activate();
    const auto landed = watchLandings(*show, show->boardOrigin(), 1, firstLandingTimeout);
    ASSERT_EQ(landed.size(), 1U) << "the first ball did not land";
    const bool inFlight = GetParam().moment == Moment::InFlight;
    std::this_thread::sleep_until(landed[0].estimate + (inFlight ? secondFlight : stillPause));
    ASSERT_EQ(somethingMoves(*show), inFlight) << "not at the intended moment of the show";

    expectPromptCleanExit(*show, GetParam().way, inFlight ? "in flight" : "in pause");
}

INSTANTIATE_TEST_SUITE_P(
    Moments, ClosingE2E,
    ::testing::Values(Closing{Moment::InFlight, Way::CloseKey},
                      Closing{Moment::InPause, Way::WindowManagerRequest}),
    [](const auto& instance) {
        return std::string(instance.param.moment == Moment::InFlight ? "InFlight" : "InPause") +
               (instance.param.way == Way::CloseKey ? "ByCloseKey" : "ByCloseRequest");
    });

// The rest comes only after a whole draw, about a minute and a half: two shows run side by side,
// each on its own display, one closed while the board slides out, the other once the recap is in
// and the countdown runs.
class ClosingAtRestE2E : public DisplayTest {};

constexpr auto wholeDrawAndSlides = std::chrono::seconds(130);
constexpr auto closingWatchPeriod = std::chrono::milliseconds(150);
// The countdown's footer text changes once a second.
constexpr auto countdownStep = std::chrono::milliseconds(1100);

// The footer changes (the countdown) while nothing above it does.
bool onlyTheCountdownMoves(const ShowProgram& show) {
    const QImage before = show.snap().client;
    std::this_thread::sleep_for(countdownStep);
    const QImage after = show.snap().client;
    const QRect above(0, 0, box::client.width(), box::footer.top());
    return before.copy(above) == after.copy(above) &&
           before.copy(box::statusLabel) != after.copy(box::statusLabel);
}

struct RestClosing {
    std::string moment;
    ShowProgram* show;
    std::function<bool(const QImage&)> reached;
    std::function<bool(const ShowProgram&)> confirmed;
    Way way;
    bool done = false;
};

TEST_F(ClosingAtRestE2E, EndsTheProgramInASlideAndInTheCountdown) {
    std::unique_ptr<XSession> secondDisplay;
    try {
        secondDisplay = std::make_unique<XSession>();
    } catch (const std::runtime_error& error) {
        FAIL() << "no second test display: " << error.what();
    }
    const auto sliding = startShow();
    ASSERT_NE(sliding, nullptr);
    const auto resting = startShowOn(*secondDisplay);
    ASSERT_NE(resting, nullptr);
    sliding->activate();
    resting->activate();
    const QPointF slidingBoard = sliding->boardOrigin();

    std::vector<RestClosing> closings{
        {"in the slide", sliding.get(),
         [slidingBoard](const QImage& client) {
             return boardHasLeft(client, slidingBoard) && !nextButtonIsBlue(client);
         },
         somethingMoves, Way::CloseKey},
        {"in the countdown", resting.get(), nextButtonIsBlue, onlyTheCountdownMoves,
         Way::WindowManagerRequest},
    };
    const auto deadline = Clock::now() + wholeDrawAndSlides;
    int left = static_cast<int>(closings.size());
    while (left > 0 && Clock::now() < deadline) {
        for (RestClosing& closing : closings) {
            if (closing.done || !closing.reached(closing.show->snap().client)) {
                continue;
            }
            closing.done = true;
            --left;
            ASSERT_TRUE(closing.confirmed(*closing.show))
                << closing.moment << ": not at the intended moment of the show";
            expectPromptCleanExit(*closing.show, closing.way, closing.moment);
        }
        std::this_thread::sleep_for(closingWatchPeriod);
    }
    for (const RestClosing& closing : closings) {
        EXPECT_TRUE(closing.done) << closing.moment << " never came within "
                                  << std::chrono::seconds(wholeDrawAndSlides).count() << " s";
    }
}

}  // namespace
}  // namespace pelora::e2e
