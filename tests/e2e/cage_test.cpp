// The show on a kiosk compositor, cage, as a board with no desktop runs it: `cage -- pelora
// --fill-screen`, with no Qt platform chosen. The picture covers the output at the largest scale
// at which all of it fits, centred, the session of its own's dark round it, from the first frame
// and in every run; its text reads as at scale 1. The compositor's idle-inhibit protocol keeps
// swayidle's timeout from firing while the show is shown, where it fires without it. When the
// output changes mode while the show runs, the picture follows within 2 s and the draw goes on.
// Cage tells no client where its window is: everything is read off screenshots of the whole output
// (grim). Debian 12's cage (0.1.4) scans a window that covers its output straight out: on the
// headless back end grim's copy then shows only the parts repainted later, so there the output is
// the x11 back end's window, which cage composites; Debian 13's (0.2.0) is read on both.
#include <gtest/gtest.h>
#include <signal.h>

#include <QRgb>
#include <chrono>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>

#include "desktop/screen_fill.h"
#include "e2e/cage_session.h"
#include "e2e/filled_picture.h"
#include "e2e/session_command.h"
#include "e2e/show_layout.h"
#include "e2e/wlroots_checks.h"
#include "e2e/x_session.h"
#include "support/pixel_probe.h"

namespace pelora::e2e {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

// Between two screenshots, but for the first frame's, which are taken back to back: each one
// costs cage a copy of its whole output, time the show needs to paint a new size.
constexpr auto cagePollPeriod = milliseconds(100);
// The picture's edges against the expected ones, in device pixels.
constexpr int cagePictureTolerance = 2;
constexpr auto cageFollowsWithin = milliseconds(2000);
// A landing comes at most a pause and a flight after the one before.
constexpr auto cageLandingWithin = seconds(9);
// The X display that holds the x11 back end's output window, large enough for a full HD mode.
constexpr QSize cageHostScreen{1920, 1080};
constexpr auto cageQuietFiringAllowance = seconds(7);

// Whether the screenshot shows anything but one colour: cage's background alone until its program
// has drawn.
bool drawnOn(const QImage& screen) {
    if (screen.isNull()) {
        return false;
    }
    const QRgb first = screen.pixel(0, 0);
    for (int y = 0; y < screen.height(); y += 4) {
        for (int x = 0; x < screen.width(); x += 4) {
            if (screen.pixel(x, y) != first) {
                return true;
            }
        }
    }
    return false;
}

// The picture on a screenshot of the output: the box round every pixel that is not the surround
// colour.
QRect pictureOn(const QImage& screen) {
    int left = screen.width();
    int top = screen.height();
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            if ((screen.pixel(x, y) | 0xFF000000U) != surroundColour) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Whether the screenshot is the show's picture at `expected` (within the tolerance), the surround
// colour all round it, and the picture laid out for its size.
bool pictureAt(const QImage& screen, const QRect& expected) {
    const QRect picture = pictureOn(screen);
    return near(picture, expected, cagePictureTolerance) &&
           paintedAtSize(screen.copy(expected), expected.size());
}

struct CageOutput {
    const char* name;
    bool x11;       // a window on an X display, else the headless back end
    QSize output;   // its size from the start
    QRect picture;  // as the output's size gives it: min(W / 1095, H / 684), centred
};

void PrintTo(const CageOutput& output, std::ostream* out) {
    *out << output.name;
}

// Whether grim sees what cage shows on that output.
bool screenshotsShowTheOutput(bool x11) {
    return x11 || CageSession::version() != QStringLiteral("0.1.4");
}

class CageKioskTest {
protected:
    // Cage with `command` (by default the show) on its output; fails the test, saying why, when it
    // does not start.
    void startKiosk(bool x11, QSize output,
                    CageSession::Program program = CageSession::Program::TheShow,
                    const QStringList& command = {}) {
        try {
            if (x11 && !host_) {
                host_ = std::make_unique<XSession>(XSession::Desktop::BareXvfb, cageHostScreen);
            }
            cage_.reset();
            cage_ = std::make_unique<CageSession>(x11 ? host_.get() : nullptr, output, program,
                                                  command);
        } catch (const std::runtime_error& error) {
            FAIL() << "no cage session: " << error.what();
        }
    }

    // The first screenshot with anything drawn on it, taken back to back from the program's
    // start, so that no frame before it is missed.
    QImage firstFrame() const {
        const auto deadline = Clock::now() + firstPaintTimeout;
        while (Clock::now() < deadline) {
            QImage screen = cage_->grabOutput();
            if (drawnOn(screen)) {
                return screen;
            }
        }
        return {};
    }

    // Waits for the picture at `expected`; the screenshot and when it was taken, or nothing.
    std::optional<std::pair<QImage, Clock::time_point>> awaitPicture(const QRect& expected,
                                                                     milliseconds timeout) const {
        const auto deadline = Clock::now() + timeout;
        do {
            const QImage screen = cage_->grabOutput();
            const auto taken = Clock::now();
            if (!screen.isNull() && pictureAt(screen, expected)) {
                return std::pair{screen, taken};
            }
            std::this_thread::sleep_for(cagePollPeriod);
        } while (Clock::now() < deadline);
        return std::nullopt;
    }

    void endKiosk() {
        if (cage_) {
            expectSessionEndsWhole(*cage_);
            cage_.reset();
        }
    }

    std::string session() const {
        std::ostringstream text;
        text << "\n  the session's processes:\n    "
             << cage_->processes().join(QStringLiteral("\n    ")).toStdString();
        return text.str();
    }

    std::unique_ptr<XSession> host_;
    std::unique_ptr<CageSession> cage_;
};

class CageKioskE2E : public ::testing::TestWithParam<CageOutput>, public CageKioskTest {
protected:
    void TearDown() override { endKiosk(); }
};

const CageOutput cageOutputs[] = {
    {"Headless", false, CageSession::headlessOutput, {63, 0, 1153, 720}},
    {"HdReady", true, {1280, 720}, {63, 0, 1153, 720}},
    {"FullHd", true, {1920, 1080}, {95, 0, 1729, 1080}},
    // Smaller than the window: the picture below scale 1, across the whole width.
    {"Xga", true, {1024, 768}, {0, 64, 1024, 640}},
};

// The same picture in every run: cage may configure the window before or after it first draws.
constexpr int cageRuns = 3;

TEST_P(CageKioskE2E, ThePictureCoversTheOutputCentredFromTheFirstFrame) {
    const CageOutput& output = GetParam();
    if (!screenshotsShowTheOutput(output.x11)) {
        GTEST_SKIP() << "cage " << CageSession::version().toStdString()
                     << " scans the show straight out on its headless output, where grim does "
                        "not see it; the other cases show the same sizes in a window";
    }
    for (int run = 1; run <= cageRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        ASSERT_NO_FATAL_FAILURE(startKiosk(output.x11, output.output));
        const QImage first = firstFrame();
        ASSERT_FALSE(first.isNull())
            << "nothing drawn within " << firstPaintTimeout.count() << " s" << session();
        ASSERT_EQ(first.size(), output.output) << "the output's size";
        pelora::testing::saveForLooking(first, std::string("e2e-cage-") + output.name);
        const QRect picture = pictureOn(first);
        EXPECT_TRUE(near(picture, output.picture, cagePictureTolerance))
            << "the first frame's picture " << described(picture) << ", expected "
            << described(output.picture);
        const QImage shown = first.copy(output.picture);
        EXPECT_TRUE(paintedAtSize(shown, output.picture.size()))
            << "the first frame is not the show laid out for its size";
        if (run == 1) {
            EXPECT_EQ(headerText(shown), QStringLiteral("Les 7 numéros bleus"));
            // The footer's text, from the first frame that the flying ball leaves clear.
            QImage clear = shown;
            const auto deadline = Clock::now() + cageLandingWithin;
            while (flyingBall(clear, scaleOf(clear)).intersects(box::statusLabel) &&
                   Clock::now() < deadline) {
                std::this_thread::sleep_for(cagePollPeriod);
                clear = cage_->grabOutput().copy(output.picture);
            }
            EXPECT_EQ(footerText(clear), QStringLiteral("Tirage en cours N°1"));
        }
        endKiosk();
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, CageKioskE2E, ::testing::ValuesIn(cageOutputs),
                         [](const auto& instance) { return std::string(instance.param.name); });

class CageSessionE2E : public ::testing::Test, public CageKioskTest {
protected:
    void TearDown() override { endKiosk(); }
};

TEST_F(CageSessionE2E, IdleTimeoutFiresWithoutTheShow) {
    ASSERT_NO_FATAL_FAILURE(startKiosk(false, CageSession::headlessOutput,
                                       CageSession::Program::Command,
                                       {QStringLiteral("sleep"), QStringLiteral("600")}));
    expectIdleTimeoutFires(*cage_, cageQuietFiringAllowance, [this] { return session(); });
}

TEST_F(CageSessionE2E, ShowSeenKeepsTheIdleTimeoutFromFiring) {
    const CageOutput& output = cageOutputs[1];
    ASSERT_NO_FATAL_FAILURE(startKiosk(output.x11, output.output));
    ASSERT_TRUE(awaitPicture(output.picture, milliseconds(showTimeout)))
        << "the show not on the output" << session();
    expectIdleTimeoutHeldOff(*cage_, [this] { return session(); });
}

// The session of its own's command under cage, as the Wayland session and the kiosk's service run
// it: the show on the output, without the X tools (there is no root window to colour nor an X
// pointer to hide), and back after a kill.
TEST_F(CageSessionE2E, TheSessionCommandRunsTheShowAndBringsItBack) {
    const CageOutput& output = cageOutputs[1];
    ASSERT_NO_FATAL_FAILURE(
        startKiosk(output.x11, output.output, CageSession::Program::TheSessionCommand));
    ASSERT_TRUE(awaitPicture(output.picture, milliseconds(showTimeout)))
        << "the show not on the output" << session();
    const std::vector<qint64> shows = cage_->showProcesses();
    ASSERT_EQ(shows.size(), 1U) << session();
    for (const QString& process : cage_->processes()) {
        EXPECT_FALSE(process.contains(QStringLiteral("unclutter")) ||
                     process.contains(QStringLiteral("xsetroot")))
            << "an X tool under cage: " << process.toStdString();
    }
    ASSERT_EQ(::kill(static_cast<pid_t>(shows.front()), SIGKILL), 0);
    const auto killed = Clock::now();
    std::vector<qint64> again;
    while (Clock::now() < killed + backAfterKill && (again.empty() || again == shows)) {
        std::this_thread::sleep_for(milliseconds(50));
        again = cage_->showProcesses();
    }
    ASSERT_EQ(again.size(), 1U) << "no new show" << session();
    ASSERT_NE(again, shows) << "no new show" << session();
    const auto left =
        std::chrono::duration_cast<milliseconds>(killed + backAfterKill - Clock::now());
    EXPECT_TRUE(awaitPicture(output.picture, left))
        << "the show not back within " << backAfterKill.count() << " s" << session();
}

// A change of the output's mode while the show runs: asked of cage with wlr-randr, where it offers
// output management, or made by resizing the x11 back end's window, as a monitor's mode changes.
struct CageModeChange {
    const char* name;
    bool x11;
    QSize output;
    QRect before;
    QSize mode;
    QRect after;
};

void PrintTo(const CageModeChange& change, std::ostream* out) {
    *out << change.name;
}

class CageModeChangeE2E : public ::testing::TestWithParam<CageModeChange>, public CageKioskTest {
protected:
    void TearDown() override { endKiosk(); }
};

const CageModeChange cageModeChanges[] = {
    // The output's window resized, as a monitor's mode changes, from below scale 1 to a TV's.
    {"X11Window", true, {1024, 768}, {0, 64, 1024, 640}, {1920, 1080}, {95, 0, 1729, 1080}},
    // The mode asked for with wlr-randr, where cage offers output management (0.2.0).
    {"WlrRandr",
     false,
     CageSession::headlessOutput,
     {63, 0, 1153, 720},
     {1920, 1080},
     {95, 0, 1729, 1080}},
};

TEST_P(CageModeChangeE2E, ThePictureFollowsAndTheDrawGoesOn) {
    const CageModeChange& change = GetParam();
    if (!screenshotsShowTheOutput(change.x11)) {
        GTEST_SKIP() << "cage " << CageSession::version().toStdString()
                     << " takes no mode from a client (no output management) and scans the show "
                        "straight out on its headless output; the X11Window case changes its "
                        "output's mode";
    }
    ASSERT_NO_FATAL_FAILURE(startKiosk(change.x11, change.output));
    const auto shown = awaitPicture(change.before, milliseconds(showTimeout));
    ASSERT_TRUE(shown) << "the show not on the output at " << described(change.before) << session();
    // Under way: the first ball is in flight or about to be.
    std::this_thread::sleep_for(seconds(3));
    const auto asked = Clock::now();
    std::string refusal;
    ASSERT_TRUE(cage_->changeMode(change.mode, refusal)) << "the mode not set: " << refusal;
    const auto set = Clock::now();
    const auto followed = awaitPicture(change.after, cageFollowsWithin);
    ASSERT_TRUE(followed) << "not at " << described(change.after)
                          << " within 2 s: " << described(pictureOn(cage_->grabOutput()))
                          << session();
    std::cout << "mode " << change.mode.width() << " x " << change.mode.height() << ": set in "
              << std::chrono::duration<double>(set - asked).count() << " s, the picture followed "
              << std::chrono::duration<double>(followed->second - set).count() << " s later\n";
    pelora::testing::saveForLooking(followed->first,
                                    std::string("e2e-cage-mode-change-") + change.name);
    EXPECT_EQ(cage_->showProcesses(), std::vector<qint64>{cage_->programProcess()})
        << "the show restarted";

    // The draw goes on at the new size: a tile turns blue within a pause and a flight.
    const auto blueShare = [&](const QImage& screen) {
        const QImage picture = screen.copy(change.after);
        return colourShare(picture, picture.rect(), colour::blue);
    };
    const double before = blueShare(followed->first);
    bool landed = false;
    const auto deadline = Clock::now() + cageLandingWithin;
    while (!landed && Clock::now() < deadline) {
        const QImage screen = cage_->grabOutput();
        landed = !screen.isNull() && pictureAt(screen, change.after) &&
                 blueShare(screen) > before + 0.002;
        std::this_thread::sleep_for(cagePollPeriod);
    }
    EXPECT_TRUE(landed) << "no ball landed within " << cageLandingWithin.count()
                        << " s of the change" << session();
}

INSTANTIATE_TEST_SUITE_P(Changes, CageModeChangeE2E, ::testing::ValuesIn(cageModeChanges),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace pelora::e2e
