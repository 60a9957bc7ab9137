// Every cookie goes back to the owner that granted it, whatever the order of events: once the show
// is minimised or closed, no service holds anything of it. A second stand-in takes the service's
// name with --replace while the first stays on the bus, as a service restarted with --replace or
// another desktop component does; the first may answer late (its Inhibit reply held back), so that
// the name changes hands, and the window is minimised or closed, while the question is on its way.
// The inhibitor is also driven alone in this process on a private bus, destroyed while its
// question is on its way, since the program only destroys it on its way out, when the bus
// connection's end would let go anyway.
#include <QDBusConnection>
#include <memory>
#include <string>

#include "desktop/desktop_idle_inhibitor.h"
#include "e2e/display_fixture.h"
#include "e2e/idle_services.h"

namespace pelora::e2e {
namespace {

// Generous: the stand-in's held-back answer, the show's start on a loaded machine.
constexpr int takeoverCallTimeoutMs = 10000;
// After the service holds nothing, a hold that comes within this would be seen.
constexpr int takeoverQuietMs = 1500;
const QString lateAnswer = QStringLiteral("3000");

enum class End { Minimise, Close };

struct Takeover {
    std::string name;
    bool formerAnswersLate = false;  // the first owner holds its Inhibit reply back
    bool takenOver = false;          // a second stand-in takes the name from the first
    // Ends as soon as the name has changed hands (the late answer still on its way) rather than
    // once the show holds the new owner.
    bool endAtOnce = false;
    End end = End::Minimise;
};

void PrintTo(const Takeover& takeover, std::ostream* out) {
    *out << takeover.name;
}

std::string heldList(const IdleServiceStandIn& service) {
    std::string list;
    for (const auto& [cookie, caller] : service.held()) {
        list += " " + std::to_string(cookie) + " by " + caller.toStdString();
    }
    return list;
}

class IdleServiceTakeoverE2E : public DisplayTestWithParam<Takeover> {};

TEST_P(IdleServiceTakeoverE2E, NoServiceHoldsAnythingOnceTheShowIsMinimisedOrClosed) {
    const Takeover& takeover = GetParam();
    PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    IdleServiceStandIn former(bus, takeover.formerAnswersLate
                                       ? QStringList{QStringLiteral("--reply-delay-ms"), lateAnswer}
                                       : QStringList{});
    ASSERT_TRUE(former.ready());
    const auto show = startShowWith(bus.environment(), GuardedProcess::Output::ErrorsKept);
    ASSERT_NE(show, nullptr);
    const std::optional<ServiceCall> asked = former.next(takeoverCallTimeoutMs);
    ASSERT_TRUE(asked.has_value()) << "the first owner was not asked";
    ASSERT_EQ(asked->kind, ServiceCall::Kind::Inhibit);

    std::unique_ptr<IdleServiceStandIn> next;
    if (takeover.takenOver) {
        next = std::make_unique<IdleServiceStandIn>(bus, QStringList{QStringLiteral("--replace")});
        ASSERT_TRUE(next->ready()) << "the second stand-in did not take the name";
        if (!takeover.endAtOnce) {
            // The show is still on screen: the former owner, still on the bus, is given its
            // cookie back by a call (its caller has not gone), and the new owner is asked.
            EXPECT_TRUE(former.holdsNothing(takeoverCallTimeoutMs, takeoverQuietMs))
                << "the former owner still holds" << heldList(former);
            const std::optional<ServiceCall> askedNext = next->next(takeoverCallTimeoutMs);
            ASSERT_TRUE(askedNext.has_value()) << "the new owner was not asked";
            EXPECT_EQ(askedNext->kind, ServiceCall::Kind::Inhibit);
        }
    }

    if (takeover.end == End::Minimise) {
        show->minimise();
    } else {
        show->askWindowManagerToClose();
        ASSERT_TRUE(show->process().waitForExit(takeoverCallTimeoutMs));
    }
    EXPECT_TRUE(former.holdsNothing(takeoverCallTimeoutMs, takeoverQuietMs))
        << "the first owner still holds" << heldList(former);
    if (next) {
        EXPECT_TRUE(next->holdsNothing(takeoverCallTimeoutMs, takeoverQuietMs))
            << "the new owner still holds" << heldList(*next);
    }

    if (takeover.end == End::Minimise) {
        EXPECT_TRUE(show->process().running());
        show->askWindowManagerToClose();
        ASSERT_TRUE(show->process().waitForExit(takeoverCallTimeoutMs));
        EXPECT_TRUE(former.holdsNothing(takeoverCallTimeoutMs, 0));
        EXPECT_TRUE(next == nullptr || next->holdsNothing(takeoverCallTimeoutMs, 0));
    }
    EXPECT_EQ(show->process().exitCode(), 0);
    EXPECT_EQ(show->process().readAllOutput().toStdString(), "")
        << "the show said something about a service";
}

const Takeover takeovers[] = {
    {"TakenOverAfterTheHoldThenMinimised", false, true, false, End::Minimise},
    {"TakenOverWhileTheAnswerIsOnItsWayThenMinimised", true, true, false, End::Minimise},
    {"TakenOverAndMinimisedWhileTheAnswerIsOnItsWay", true, true, true, End::Minimise},
    {"TakenOverAfterTheHoldThenClosed", false, true, false, End::Close},
    {"TakenOverAndClosedWhileTheAnswerIsOnItsWay", true, true, true, End::Close},
    {"ClosedWhileTheAnswerIsOnItsWay", true, false, true, End::Close},
};

INSTANTIATE_TEST_SUITE_P(Orders, IdleServiceTakeoverE2E, ::testing::ValuesIn(takeovers),
                         [](const auto& instance) { return instance.param.name; });

// The inhibitor destroyed while its Inhibit is on its way, released first (as the window's end
// does) or not: the cookie that comes afterwards is given back by a call to the owner that granted
// it, while this process's connection, and so the inhibition, would otherwise last.
class DesktopIdleInhibitorE2E : public ::testing::TestWithParam<bool> {};

TEST_P(DesktopIdleInhibitorE2E, ACookieThatComesAfterTheInhibitorIsGoneIsGivenBack) {
    const bool releasedFirst = GetParam();
    PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    IdleServiceStandIn service(bus, {QStringLiteral("--reply-delay-ms"), lateAnswer});
    ASSERT_TRUE(service.ready());
    const QString connectionName =
        QString::fromStdString(::testing::UnitTest::GetInstance()->current_test_info()->name());
    {
        const QDBusConnection connection =
            QDBusConnection::connectToBus(bus.address(), connectionName);
        ASSERT_TRUE(connection.isConnected());
        auto inhibitor =
            std::make_unique<DesktopIdleInhibitor>(connection, [] { return std::uint32_t{0}; });
        inhibitor->hold();
        const std::optional<ServiceCall> asked = service.next(takeoverCallTimeoutMs, true);
        ASSERT_TRUE(asked.has_value()) << "the service was not asked";
        EXPECT_EQ(asked->kind, ServiceCall::Kind::Inhibit);
        EXPECT_EQ(asked->caller, connection.baseService());
        if (releasedFirst) {
            inhibitor->release();
        }
        inhibitor.reset();
        EXPECT_TRUE(service.holdsNothing(takeoverCallTimeoutMs, takeoverQuietMs, true))
            << "the service still holds" << heldList(service);
    }
    QDBusConnection::disconnectFromBus(connectionName);
}

INSTANTIATE_TEST_SUITE_P(Ends, DesktopIdleInhibitorE2E, ::testing::Bool(),
                         [](const auto& instance) {
                             return instance.param ? std::string("ReleasedThenDestroyed")
                                                   : std::string("DestroyedHolding");
                         });

}  // namespace
}  // namespace pelora::e2e
