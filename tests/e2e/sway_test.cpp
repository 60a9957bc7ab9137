// The show on a sway desktop, the wlroots desktop of the small boards, started as the desktop's
// autostart starts it (sway's exec, no Qt platform chosen). While it is seen it keeps the
// session's idle daemon (swayidle) from firing, through the compositor's idle-inhibit protocol
// on its own Wayland surface; hidden on another workspace it lets the timeout fire, and seen
// again it holds again. Its window floats at its fixed size, centred on the output, and its frame
// is whole on the screen. With no platform chosen, the show's rule puts it on Wayland itself
// where no idle service owns its name on the session bus, and keeps it on X (through Xwayland,
// the service holding the screen) where one does, as on a KDE Plasma or GNOME session whose
// compositor also offers the protocol.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "e2e/idle_services.h"
#include "e2e/show_layout.h"
#include "e2e/sway_session.h"
#include "e2e/window_on_screen.h"
#include "e2e/wlroots_checks.h"
#include "support/pixel_probe.h"

namespace pelora::e2e {
namespace {

using Clock = SwayIdle::Clock;
using std::chrono::seconds;

// The timer runs from swayidle's start, or from the moment nothing holds the screen any more.
constexpr seconds firingAllowance(6);
constexpr seconds heldAgainObservation(10);
// Sway applies a move, or the program's own placement, within a few frames.
constexpr seconds settleTimeout(3);
constexpr seconds paintTimeout(5);
// The show asks the bus's service once its window is up.
constexpr int inhibitWithinMs = 5000;
// After the show's one Inhibit, another call that comes within this is one too many.
constexpr int swayQuietMs = 1500;

const QString waylandShell = QStringLiteral("xdg_shell");
const QString x11Shell = QStringLiteral("xwayland");

const QString otherWorkspace = QStringLiteral("2");
const QString firstWorkspace = QStringLiteral("1");

bool seen(const SwayWindow& window) {
    return window.visible;
}

// The idle service that owns its name on the session's bus before the show starts.
enum class BusService { None, Freedesktop, Gnome };

// A session the show starts in, and where the platform rule puts its window.
struct SessionRow {
    std::string name;  // also the screenshot's
    QString platform;  // the user's choice; empty for none
    BusService service = BusService::None;
    QString shell;  // sway's shell for the show's window
};

class SwayDesktopE2E : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            sway_ = std::make_unique<SwaySession>();
        } catch (const std::runtime_error& error) {
            FAIL() << "no sway desktop: " << error.what();
        }
    }

    void TearDown() override {
        if (sway_) {
            expectSessionEndsWhole(*sway_);
        }
    }

    // Starts the show through sway and waits until its window is seen; 0 when it is not.
    qint64 startShow(const QString& platform = {}) {
        const qint64 show = sway_->startShow(platform);
        if (show == 0) {
            ADD_FAILURE() << "sway's exec did not start " << sway_->program().toStdString();
            return 0;
        }
        const auto window = sway_->awaitWindow(show, seen, showTimeout);
        if (!window || !window->visible) {
            ADD_FAILURE() << "the show's window was not seen within " << showTimeout.count()
                          << " s";
            return 0;
        }
        return show;
    }

    // What sway and the show's environment say about its hold, for a failure's message.
    std::string holdOf(qint64 show) const {
        std::ostringstream text;
        const QProcessEnvironment environment = sway_->environmentOf(show);
        text << "\n  the show's platform: "
             << environment.value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("not chosen"))
                    .toStdString()
             << " (WAYLAND_DISPLAY "
             << environment.value(QStringLiteral("WAYLAND_DISPLAY")).toStdString() << ", DISPLAY "
             << environment.value(QStringLiteral("DISPLAY")).toStdString() << ")";
        if (const auto window = sway_->window(show)) {
            text << "\n  sway: shell " << window->shell.toStdString() << ", workspace "
                 << window->workspace.toStdString() << (window->visible ? ", seen" : ", hidden")
                 << ", the client's inhibitor " << window->applicationInhibitor.toStdString()
                 << (window->inhibitingIdle ? ", holding" : ", not holding");
        } else {
            text << "\n  sway lists no window of the show";
        }
        return text.str();
    }

    // The show hidden on another workspace, then seen again, held either by the show itself or
    // by sway's own rule on its window (inhibit_idle visible), which proves the harness and the
    // compositor's part whatever the show does.
    enum class Hold { ByTheShow, BySwaysRule };
    void hideAndShowAgain(Hold hold);

    // The window floats at the show's size, centred, with the show's header and footer at its
    // edges on the screen, on the platform that the session's row expects; the bus's service, if
    // the row has one, gets the show's one Inhibit.
    void floatsCentredAndWhole(const SessionRow& row);

    std::unique_ptr<SwaySession> sway_;
};

TEST_F(SwayDesktopE2E, IdleTimeoutFiresWithoutTheShow) {
    expectIdleTimeoutFires(*sway_, firingAllowance, [] { return std::string(); });
}

TEST_F(SwayDesktopE2E, ShowSeenKeepsTheIdleTimeoutFromFiring) {
    const qint64 show = startShow();
    ASSERT_GT(show, 0);
    expectIdleTimeoutHeldOff(*sway_, [this, show] { return holdOf(show); });
}

void SwayDesktopE2E::hideAndShowAgain(Hold hold) {
    const qint64 show = startShow();
    ASSERT_GT(show, 0);
    if (hold == Hold::BySwaysRule) {
        ASSERT_EQ(sway_
                      ->swaymsg({QStringLiteral("[pid=%1]").arg(show),
                                 QStringLiteral("inhibit_idle"), QStringLiteral("visible")})
                      .exitCode,
                  0);
    }
    SwayIdle idle(*sway_, idleTimeout);
    ASSERT_TRUE(idle.started());
    ASSERT_TRUE(idle.staysQuiet(0, firingAllowance))
        << "the timeout fired over the show on the screen: no hold to take away" << holdOf(show);

    ASSERT_TRUE(sway_->moveToWorkspace(show, otherWorkspace));
    ASSERT_TRUE(sway_->awaitWindow(
        show, [](const SwayWindow& window) { return !window.visible; }, settleTimeout))
        << "the show's window is still seen on workspace " << otherWorkspace.toStdString();
    EXPECT_TRUE(idle.awaitFiring(1, firingAllowance))
        << "the timeout did not fire while the show was hidden on another workspace"
        << holdOf(show);

    ASSERT_TRUE(sway_->moveToWorkspace(show, firstWorkspace));
    const auto back = sway_->awaitWindow(
        show, [](const SwayWindow& window) { return window.visible && window.inhibitingIdle; },
        settleTimeout);
    EXPECT_TRUE(back && back->inhibitingIdle)
        << "sway does not count a hold on the show once it is seen again" << holdOf(show);
    // Once fired, swayidle's timer stays quiet until the next input, and wlroots 0.15 neither
    // tells it that the screen is held again nor counts input while it is: only a timer started
    // now shows whether the hold is back.
    SwayIdle fresh(*sway_, idleTimeout);
    ASSERT_TRUE(fresh.started());
    EXPECT_TRUE(fresh.staysQuiet(0, heldAgainObservation))
        << "a timeout started once the show was seen again fired over it" << holdOf(show);
    EXPECT_EQ(idle.firings().size(), 1U) << "the first timeout fired again over the show";
    RecordProperty("resumes_once_seen_again", static_cast<int>(idle.resumes().size()));
}

TEST_F(SwayDesktopE2E, ShowHiddenLetsTheTimeoutFireAndHoldsAgainOnceSeen) {
    hideAndShowAgain(Hold::ByTheShow);
}

TEST_F(SwayDesktopE2E, HarnessSwaysOwnHoldOnTheWindowGoesAndComesBackWithIt) {
    hideAndShowAgain(Hold::BySwaysRule);
}

void SwayDesktopE2E::floatsCentredAndWhole(const SessionRow& row) {
    std::unique_ptr<IdleServiceStandIn> service;
    if (row.service != BusService::None) {
        // As the account, on the session's bus, which accepts its own user only.
        service = std::make_unique<IdleServiceStandIn>(
            [this](const QString& program, const QStringList& arguments) {
                return sway_->startAsAccount(sway_->reachableByAccount(program), arguments);
            },
            row.service == BusService::Gnome ? QStringList{QStringLiteral("--gnome")}
                                             : QStringList{});
        ASSERT_TRUE(service->ready()) << "the idle service's stand-in did not take its name";
    }
    const qint64 show = startShow(row.platform);
    ASSERT_GT(show, 0);
    const QPoint outputCentre = QRect(QPoint(), SwaySession::outputSize).center();
    const auto offCentre = [outputCentre](const SwayWindow& window) {
        return window.clientOnOutput().center() - outputCentre;
    };
    const auto placed = sway_->awaitWindow(
        show,
        [&offCentre](const SwayWindow& window) {
            const QPoint off = offCentre(window);
            return window.type == QStringLiteral("floating_con") &&
                   window.windowRect.size() == box::client &&
                   std::max(std::abs(off.x()), std::abs(off.y())) <= window.borderWidth;
        },
        settleTimeout);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->shell.toStdString(), row.shell.toStdString())
        << "the show's window is on the other platform" << holdOf(show);
    EXPECT_EQ(placed->type.toStdString(), "floating_con");
    EXPECT_EQ(placed->windowRect.size(), box::client);
    EXPECT_EQ(placed->geometry.size(), box::client);
    const QPoint off = offCentre(*placed);
    EXPECT_LE(std::abs(off.x()), placed->borderWidth)
        << "client at " << placed->clientOnOutput().x();
    EXPECT_LE(std::abs(off.y()), placed->borderWidth)
        << "client at " << placed->clientOnOutput().y();

    if (service) {
        QStringList fields{inhibitingApplication, inhibitingReason};
        if (row.service == BusService::Gnome) {
            // GNOME's call names the window, which only an X11 client has, and what it holds.
            EXPECT_NE(placed->xWindow, 0) << "sway lists no X11 window of the show";
            fields = {inhibitingApplication, QString::number(placed->xWindow), inhibitingReason,
                      QStringLiteral("8")};
        }
        const std::optional<ServiceCall> inhibit = service->next(inhibitWithinMs);
        ASSERT_TRUE(inhibit.has_value()) << "the bus's service got no Inhibit within "
                                         << inhibitWithinMs << " ms" << holdOf(show);
        EXPECT_EQ(inhibit->kind, ServiceCall::Kind::Inhibit);
        EXPECT_EQ(inhibit->fields, fields) << inhibit->fields.join(u'|').toStdString();
        EXPECT_TRUE(service->rest(swayQuietMs).empty()) << "more calls than the show's one Inhibit";
    }

    // The client area and a pixel's ring round it, as the screen shows them.
    const QRect client = placed->clientOnOutput();
    const auto deadline = Clock::now() + paintTimeout;
    QImage around;
    QImage inside;
    do {
        around = sway_->grab(client.adjusted(-1, -1, 1, 1));
        inside = around.isNull() ? QImage() : around.copy(1, 1, client.width(), client.height());
    } while (!(!inside.isNull() && isPainted(inside)) && Clock::now() < deadline);
    ASSERT_FALSE(around.isNull()) << "grim took no screenshot";
    pelora::testing::saveForLooking(inside, "e2e-sway-" + row.name);
    ASSERT_TRUE(isPainted(inside)) << "the show's header is not at the window's corner";
    expectShowReachesItsEdges(around);
}

// The rows of the show's platform rule: the compositor offers the protocol in each, so the bus
// decides where the user chose nothing.
TEST_F(SwayDesktopE2E, FloatsCentredAtItsOwnSizeWithItsFrameWhole) {
    floatsCentredAndWhole({"default", {}, BusService::None, waylandShell});
}

TEST_F(SwayDesktopE2E, FloatsCentredAtItsOwnSizeWithItsFrameWholeOnWaylandChosen) {
    floatsCentredAndWhole({"wayland", QStringLiteral("wayland"), BusService::None, waylandShell});
}

TEST_F(SwayDesktopE2E, StaysOnXHeldByTheBusWhereTheFreedesktopServiceRuns) {
    floatsCentredAndWhole({"screensaver-service", {}, BusService::Freedesktop, x11Shell});
}

TEST_F(SwayDesktopE2E, StaysOnXHeldByTheBusWhereGnomesSessionManagerRuns) {
    floatsCentredAndWhole({"gnome-session-manager", {}, BusService::Gnome, x11Shell});
}

}  // namespace
}  // namespace pelora::e2e
