#include "desktop/desktop_idle_inhibitor.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QPointer>
#include <optional>

namespace pelora {
namespace {

// GNOME's flag for "do not mark the session idle", which keeps the screen on and unlocked.
constexpr std::uint32_t gnomeInhibitIdle = 8;

QDBusMessage callOn(const QString& destination, const IdleRoute& route, const char* method) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        destination, QString::fromLatin1(route.path), QString::fromLatin1(route.interface),
        QString::fromLatin1(method));
    // A service that is not running is not started for this.
    message.setAutoStartService(false);
    return message;
}

// An error is the normal answer of a session without the service, or without it at that path.
std::optional<std::uint32_t> cookieIn(const QDBusPendingCallWatcher& call) {
    const QDBusPendingReply<std::uint32_t> reply = call;
    if (reply.isError()) {
        return std::nullopt;
    }
    return reply.value();
}

// The cookie goes to the owner that granted it, by its unique name: should the service's name
// have passed to another owner, that one never hears of a cookie that is not its own, and the
// former owner, if it is still on the bus, stops holding the screen lit.
void letGo(const QDBusConnection& bus, const IdleHoldCourse::Held& held) {
    const IdleRoute& way = idleRoutes.at(held.route);
    QDBusMessage message = callOn(QString::fromStdString(held.owner), way, way.uninhibit);
    message << held.cookie;
    // No reply is waited for: there is nothing to do if the owner is gone, and the bus's error
    // for a name that has left is dropped unread.
    bus.send(message);
}

}  // namespace

// The watch is in place before the first question is sent: a name taken after that question
// left is reported, whatever the order of the replies.
DesktopIdleInhibitor::DesktopIdleInhibitor(const QDBusConnection& bus,
                                           std::function<std::uint32_t()> toplevelWindow)
    : bus_(bus), toplevelWindow_(std::move(toplevelWindow)) {
    if (!bus_.isConnected()) {
        return;
    }
    owners_ = new QDBusServiceWatcher(this);
    owners_->setConnection(bus_);
    owners_->setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    for (const char* name : idleServiceNames) {
        owners_->addWatchedService(QString::fromLatin1(name));
    }
    connect(owners_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString& service, const QString& /*oldOwner*/, const QString& newOwner) {
                take(course_.ownerChanged(service.toStdString(), newOwner.toStdString()));
            });
}

// The bus connection closes with the program, which would end the inhibition anyway; the
// UnInhibit is sent for a program that goes on without the window.
DesktopIdleInhibitor::~DesktopIdleInhibitor() {
    if (course_.held()) {
        letGo(bus_, *course_.held());
    }
}

void DesktopIdleInhibitor::hold() {
    if (bus_.isConnected()) {
        take(course_.hold());
    }
}

void DesktopIdleInhibitor::release() {
    take(course_.release());
}

void DesktopIdleInhibitor::take(const IdleHoldCourse::Steps& steps) {
    if (steps.giveBack) {
        letGo(bus_, *steps.giveBack);
    }
    if (steps.ask) {
        ask(*steps.ask);
    }
}

// Each question goes to the owner of the service's name by its unique name, asked of the bus
// first (GetNameOwner), and not to the service's name: the owner that grants a cookie is then known
// for certain, as the one the question went to. A reply does not tell it: Qt 6.4 gave the replier's
// unique name as the reply's service(), Qt 6.8 gives an empty one, and the owner there when the
// answer is read may already be another. A name with no owner is that way's refusal. Should the
// name pass to another owner between the two calls, the former owner still answers at its unique
// name, and IdleHoldCourse, which has seen the change, gives that cookie back.
void DesktopIdleInhibitor::ask(std::size_t route) {
    const QString service = QString::fromLatin1(idleRoutes.at(route).service);
    // The watcher belongs to the inhibitor: once it is gone, nothing is asked any more.
    auto* watcher = new QDBusPendingCallWatcher(
        bus_.interface()->asyncCall(QStringLiteral("GetNameOwner"), service), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, route](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const QDBusPendingReply<QString> owner = *call;
                if (owner.isError() || owner.value().isEmpty()) {
                    take(course_.answered(route, std::nullopt));
                } else {
                    askOwner(route, owner.value());
                }
            });
}

void DesktopIdleInhibitor::askOwner(std::size_t route, const QString& owner) {
    const IdleRoute& way = idleRoutes.at(route);
    QDBusMessage message = callOn(owner, way, way.inhibit);
    const QString application = QString::fromLatin1(inhibitingApplication);
    const QString reason = QString::fromUtf8(inhibitionReason);
    if (way.gnomeSession) {
        message << application << toplevelWindow_() << reason << gnomeInhibitIdle;
    } else {
        message << application << reason;
    }
    // The answer may come after the inhibitor is gone (the window closed while the question was
    // on its way, in a program that goes on): the watcher therefore belongs to the application,
    // not to the inhibitor, and a cookie granted once there is no inhibitor left to keep it goes
    // straight back to the owner that granted it. The watcher goes when its answer has been
    // read, or with the application should none ever come.
    auto* watcher =
        new QDBusPendingCallWatcher(bus_.asyncCall(message), QCoreApplication::instance());
    connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
            [inhibitor = QPointer(this), bus = bus_, route,
             granter = owner.toStdString()](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const std::optional<std::uint32_t> cookie = cookieIn(*call);
                if (inhibitor) {
                    const std::optional<IdleHoldCourse::Granted> granted =
                        cookie ? std::optional(IdleHoldCourse::Granted{*cookie, granter})
                               : std::nullopt;
                    inhibitor->take(inhibitor->course_.answered(route, granted));
                } else if (cookie) {
                    letGo(bus, IdleHoldCourse::Held{route, *cookie, granter});
                }
            });
}

}  // namespace pelora
