// The hold follows the session bus: an idle service that takes its name after the show started,
// as a desktop's often does, is asked at once; one that is killed and started again is asked
// again; one that appears while the window is minimised is asked only once it is restored; GNOME's
// session manager is followed the same way. The stand-in takes its name when it is started.
#include <memory>

#include "desktop/idle_hold_course.h"
#include "e2e/bus_watch.h"
#include "e2e/display_fixture.h"
#include "e2e/idle_services.h"

namespace pelora::e2e {
namespace {

constexpr int askedWithinMs = 1000;
// The show asks once its first frame is painted, which may take long on a loaded machine.
constexpr int firstQuestionWithinMs = 30000;
// Long enough for a question that should not come to have come.
constexpr int arrivalQuietMs = 2000;
constexpr int closeMs = 5000;

struct LateService {
    std::string name;
    QStringList options;
    bool gnome = false;
};

void PrintTo(const LateService& service, std::ostream* out) {
    *out << service.name;
}

QStringList inhibitFields(const LateService& service, const ShowProgram& show) {
    if (service.gnome) {
        return {inhibitingApplication, QString::number(show.window()), inhibitingReason,
                QStringLiteral("8")};
    }
    return {inhibitingApplication, inhibitingReason};
}

class IdleServiceArrivalE2E : public DisplayTestWithParam<LateService> {};

TEST_P(IdleServiceArrivalE2E, AServiceStartedAfterTheShowIsHeldAsSoonAsItTakesItsName) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    // Late: after the show's first question has gone out on its last way (and been refused, with
    // no service on the bus), so that only the service's arrival can bring the hold. The show
    // asks each way's service through its owner, which it asks the bus for first: with no service
    // on the bus, that is the question that goes out, and the bus that refuses it.
    const IdleRoute& lastWay = idleRoutes.back();
    BusWatch lastQuestion(bus, QStringLiteral("org.freedesktop.DBus"),
                          QStringLiteral("GetNameOwner"), QString::fromLatin1(lastWay.service));
    ASSERT_TRUE(lastQuestion.watching()) << "dbus-monitor did not start";
    const auto show = startShowWith(bus.environment(), GuardedProcess::Output::Forwarded);
    ASSERT_NE(show, nullptr);
    ASSERT_TRUE(lastQuestion.nextCall(firstQuestionWithinMs)) << "the show asked no service";

    IdleServiceStandIn service(bus, GetParam().options);
    ASSERT_TRUE(service.ready());
    const QStringList fields = inhibitFields(GetParam(), *show);
    const std::optional<ServiceCall> inhibit = service.next(askedWithinMs);
    expectInhibit(inhibit, fields, "within a second of the service taking its name");
    ASSERT_TRUE(inhibit.has_value());
    EXPECT_TRUE(service.rest(arrivalQuietMs).empty()) << "more calls than one";

    // Killed and started again mid-show: the new instance is held.
    service.kill();
    IdleServiceStandIn restarted(bus, GetParam().options);
    ASSERT_TRUE(restarted.ready());
    expectInhibit(restarted.next(askedWithinMs), fields, "by the restarted service");
    EXPECT_TRUE(restarted.rest(arrivalQuietMs).empty()) << "more calls than one";

    show->askWindowManagerToClose();
    ASSERT_TRUE(show->process().waitForExit(closeMs));
    EXPECT_EQ(show->process().exitCode(), 0);
}

TEST_P(IdleServiceArrivalE2E, AServiceThatAppearsWhileMinimisedIsAskedOnlyOnceRestored) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    // A first instance tells when the show has seen the window minimised: it gets its cookie back
    // then. Only after that does the late service appear, the first one gone as a crash would go,
    // so that the service the show finds at the restore is the late one.
    auto witness = std::make_unique<IdleServiceStandIn>(bus, GetParam().options);
    ASSERT_TRUE(witness->ready());
    const auto show = startShowWith(bus.environment(), GuardedProcess::Output::Forwarded);
    ASSERT_NE(show, nullptr);
    const QStringList fields = inhibitFields(GetParam(), *show);
    expectInhibit(witness->next(firstQuestionWithinMs), fields, "at the start");
    show->minimise();
    ASSERT_TRUE(witness->holdsNothing(firstQuestionWithinMs, 0))
        << "the minimised show kept its hold";
    witness->kill();
    witness.reset();

    IdleServiceStandIn service(bus, GetParam().options);
    ASSERT_TRUE(service.ready());
    EXPECT_TRUE(service.rest(arrivalQuietMs).empty()) << "the minimised show was held";

    show->restore();
    expectInhibit(service.next(askedWithinMs), fields, "on restore");
    EXPECT_TRUE(service.rest(arrivalQuietMs).empty()) << "more calls than one";
    EXPECT_TRUE(show->process().running());
}

const LateService lateServices[] = {
    {"Freedesktop", {}, false},
    {"GnomeSessionManager", {QStringLiteral("--gnome")}, true},
};

INSTANTIATE_TEST_SUITE_P(Services, IdleServiceArrivalE2E, ::testing::ValuesIn(lateServices),
                         [](const auto& instance) { return instance.param.name; });

}  // namespace
}  // namespace pelora::e2e
