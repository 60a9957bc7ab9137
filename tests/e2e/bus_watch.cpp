#include "e2e/bus_watch.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <algorithm>

namespace pelora::e2e {
namespace {

constexpr int monitorStartMs = 10000;

QString matchRule(const QString& destination, const QString& member, const QString& firstArgument) {
    QString rule =
        QStringLiteral("type='method_call',destination='%1',member='%2'").arg(destination, member);
    if (!firstArgument.isEmpty()) {
        rule += QStringLiteral(",arg0='%1'").arg(firstArgument);
    }
    return rule;
}

}  // namespace

// The monitor prints the bus's NameAcquired for itself once it is a monitor: from then on,
// nothing that matches is missed.
BusWatch::BusWatch(const PrivateBus& bus, const QString& destination, const QString& member,
                   const QString& firstArgument)
    : member_(member),
      monitor_(QStringLiteral("dbus-monitor"),
               {QStringLiteral("--address"), bus.address(),
                matchRule(destination, member, firstArgument)},
               QProcessEnvironment::systemEnvironment(),
               GuardedProcess::Output::StandardOutputKept) {
    watching_ = monitor_.started() && !monitor_.readLine(monitorStartMs).isEmpty();
}

// A call shows as "method call time=... sender=... -> destination=... member=Name", its
// arguments on the lines after it.
bool BusWatch::nextCall(int timeoutMs) {
    const QByteArray wanted = "member=" + member_.toUtf8();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        const QByteArray line =
            monitor_.readLine(static_cast<int>(std::max<qint64>(1, timeoutMs - clock.elapsed())));
        if (line.startsWith("method call") && line.endsWith(wanted)) {
            return true;
        }
    }
    return false;
}

}  // namespace pelora::e2e
