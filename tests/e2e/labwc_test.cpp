// The show on a labwc desktop, the small boards' default desktop, started from the account's
// autostart as the README tells a user to (no Qt platform chosen): while it is seen it keeps the
// session's idle daemon (swayidle) from firing, through the compositor's idle-inhibit protocol,
// which the session without it lets fire; its window comes up under labwc's own title bar, the
// client area at the show's size and the whole frame centred on the output, as the show centres
// its frame on the X desktops. Labwc tells no client where a window is, so the window is read off
// screenshots of the whole output.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <thread>

#include "e2e/labwc_session.h"
#include "e2e/show_layout.h"
#include "e2e/window_on_screen.h"
#include "e2e/wlroots_checks.h"
#include "support/pixel_probe.h"

namespace pelora::e2e {
namespace {

using Clock = SwayIdle::Clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

// The timer runs from swayidle's start; the margin covers a machine busy with other work.
constexpr seconds firingAllowance(7);
constexpr milliseconds screenPollPeriod(100);
// The frame's centre and the output's, at most this far apart on each axis.
constexpr double centringTolerance = 2.0;

// What the test sees of the show: its process and its window on a screenshot of the output.
struct ShowOnScreen {
    qint64 pid = 0;
    QImage screen;
    QRect client;
};

class LabwcDesktopE2E : public ::testing::Test {
protected:
    void SetUp() override {
        if (!LabwcSession::installed()) {
            GTEST_SKIP() << "labwc is not installed (Debian 12 has no labwc package; on Debian 13 "
                            "scripts/setup.sh tests installs it)";
        }
    }

    void TearDown() override {
        if (labwc_) {
            expectSessionEndsWhole(*labwc_);
        }
    }

    void startSession(LabwcSession::Autostart autostart) {
        try {
            labwc_ = std::make_unique<LabwcSession>(autostart);
        } catch (const std::runtime_error& error) {
            FAIL() << "no labwc desktop: " << error.what();
        }
    }

    // The show that the autostart started, once its window is painted and has stayed where it
    // is on two screenshots in a row; nothing (having said why) when it is not within the time.
    std::optional<ShowOnScreen> awaitShowOnScreen() {
        ShowOnScreen shown;
        const auto deadline = Clock::now() + showTimeout;
        shown.pid = labwc_->awaitShow(showTimeout);
        if (shown.pid == 0) {
            ADD_FAILURE() << "the autostart did not start the show within " << showTimeout.count()
                          << " s" << session();
            return std::nullopt;
        }
        std::optional<QRect> before;
        while (Clock::now() < deadline) {
            shown.screen = labwc_->grab(QRect(QPoint(), LabwcSession::outputSize));
            const std::optional<QRect> client =
                shown.screen.isNull() ? std::nullopt : findClient(shown.screen);
            if (client && before == client && isPaintedAtAnySize(shown.screen.copy(*client))) {
                shown.client = *client;
                return shown;
            }
            before = client;
            std::this_thread::sleep_for(screenPollPeriod);
        }
        ADD_FAILURE() << "the show's window was not painted in one place on the screen within "
                      << showTimeout.count() << " s" << session();
        return std::nullopt;
    }

    // The session as it is, for a failure's message.
    std::string session() const {
        std::ostringstream text;
        text << "\n  the account's autostart:\n"
             << labwc_->autostart().toStdString() << "  the session's processes:\n    "
             << labwc_->processes().join(QStringLiteral("\n    ")).toStdString();
        return text.str();
    }

    std::unique_ptr<LabwcSession> labwc_;
};

TEST_F(LabwcDesktopE2E, IdleTimeoutFiresWithoutTheShow) {
    ASSERT_NO_FATAL_FAILURE(startSession(LabwcSession::Autostart::Nothing));
    expectIdleTimeoutFires(*labwc_, firingAllowance, [this] { return session(); });
}

TEST_F(LabwcDesktopE2E, ShowSeenKeepsTheIdleTimeoutFromFiring) {
    ASSERT_NO_FATAL_FAILURE(startSession(LabwcSession::Autostart::TheShow));
    ASSERT_TRUE(awaitShowOnScreen());
    expectIdleTimeoutHeldOff(*labwc_, [this] { return session(); });
}

TEST_F(LabwcDesktopE2E, WindowComesUpCentredUnderItsTitleBar) {
    ASSERT_NO_FATAL_FAILURE(startSession(LabwcSession::Autostart::TheShow));
    const std::optional<ShowOnScreen> shown = awaitShowOnScreen();
    ASSERT_TRUE(shown);
    pelora::testing::saveForLooking(shown->screen, "e2e-labwc-output");
    const QRect client = shown->client;
    EXPECT_EQ(client.size(), box::client)
        << "the client area read at " << client.x() << ", " << client.y() << session();
    expectShowReachesItsEdges(shown->screen.copy(client.adjusted(-1, -1, 1, 1)));

    const QRect frame = findFrame(shown->screen, client);
    const int titleBar = client.top() - frame.top();
    const int bottomEdge = frame.bottom() - client.bottom();
    EXPECT_GT(titleBar, bottomEdge) << "no title bar above the client area";
    // How far the frame's centre is from the output's: half the difference of its margins.
    const QSize output = LabwcSession::outputSize;
    const double offX = (frame.left() - (output.width() - 1 - frame.right())) / 2.0;
    const double offY = (frame.top() - (output.height() - 1 - frame.bottom())) / 2.0;
    std::ostringstream where;
    where << "the frame from " << frame.left() << ", " << frame.top() << " to " << frame.right()
          << ", " << frame.bottom() << " (title bar " << titleBar << ", sides "
          << client.left() - frame.left() << " and " << frame.right() - client.right()
          << ", bottom " << bottomEdge << "), the client area at " << client.x() << ", "
          << client.y();
    EXPECT_LE(std::abs(offX), centringTolerance) << where.str();
    EXPECT_LE(std::abs(offY), centringTolerance) << where.str();
    for (const auto& [name, area] : {std::pair{"client", client}, std::pair{"frame", frame}}) {
        RecordProperty(name, QStringLiteral("%1,%2 %3x%4")
                                 .arg(area.x())
                                 .arg(area.y())
                                 .arg(area.width())
                                 .arg(area.height())
                                 .toStdString());
    }
}

}  // namespace
}  // namespace pelora::e2e
