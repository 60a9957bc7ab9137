// A stand-in for the desktop's idle-inhibition service, for the end-to-end tests: it owns
// org.freedesktop.ScreenSaver (or, with --gnome, org.gnome.SessionManager) on the bus it is
// started on, answers Inhibit with a fresh cookie and UnInhibit/Uninhibit, and, as the real
// services do, drops the inhibitions of a caller whose bus connection goes away. Every call and
// drop is written as one line on the standard output:
//   ready
//   inhibit <cookie> <caller> <application>|<reason>[|<toplevel>|<flags>]
//   uninhibit <cookie> <caller> known|unknown
//   dropped <cookie> <caller>
// Options: --gnome; --path <object path> (freedesktop only; /org/freedesktop/ScreenSaver by
// default); --reply-delay-ms <n>, which holds each Inhibit reply back that long; --replace, which
// takes the name from the stand-in that owns it, as a service started with --replace or another
// desktop component does: the former owner stays on the bus, still answering at its unique name.
// Every stand-in lets another take its name so. The names, paths and methods are the program's
// own (desktop/idle_service_names.h).
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVirtualObject>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <cstdio>
#include <map>

#include "desktop/idle_service_names.h"

namespace {

using pelora::freedesktopIdleService;
using pelora::gnomeSessionManager;
using pelora::IdleServiceName;

struct Options {
    bool gnome = false;
    QString path = QString::fromLatin1(freedesktopIdleService.path);
    int replyDelayMs = 0;
    bool replace = false;

    const IdleServiceName& service() const {
        return gnome ? gnomeSessionManager : freedesktopIdleService;
    }
};

void say(const QString& line) {
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class IdleService final : public QDBusVirtualObject {
public:
    IdleService(const QDBusConnection& bus, const Options& options)
        : bus_(bus), options_(options), watcher_(this) {
        watcher_.setConnection(bus_);
        watcher_.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
        connect(&watcher_, &QDBusServiceWatcher::serviceUnregistered, this,
                [this](const QString& caller) { dropAllOf(caller); });
    }

    QString interface() const { return QString::fromLatin1(options_.service().interface); }

    QString introspect(const QString& /*path*/) const override {
        const QString in = QStringLiteral("<arg type=\"%1\" direction=\"in\"/>");
        const QString inhibitArguments =
            options_.gnome ? in.arg(u's') + in.arg(u'u') + in.arg(u's') + in.arg(u'u')
                           : in.arg(u's') + in.arg(u's');
        return QStringLiteral(
                   "<interface name=\"%1\">"
                   "<method name=\"%2\">%3<arg type=\"u\" direction=\"out\"/></method>"
                   "<method name=\"%4\">%5</method>"
                   "</interface>")
            .arg(interface(), QString::fromLatin1(options_.service().inhibit), inhibitArguments,
                 QString::fromLatin1(options_.service().uninhibit), in.arg(u'u'));
    }

    bool handleMessage(const QDBusMessage& message,
                       const QDBusConnection& /*connection*/) override {
        if (message.interface() != interface()) {
            return false;
        }
        const QString uninhibit = QString::fromLatin1(options_.service().uninhibit);
        if (message.member() == QString::fromLatin1(options_.service().inhibit)) {
            inhibit(message);
            return true;
        }
        if (message.member() == uninhibit && message.arguments().size() == 1) {
            const std::uint32_t cookie = message.arguments().at(0).toUInt();
            const bool known = held_.erase(cookie) > 0;
            say(QStringLiteral("uninhibit %1 %2 %3")
                    .arg(cookie)
                    .arg(message.service(),
                         known ? QStringLiteral("known") : QStringLiteral("unknown")));
            bus_.send(message.createReply());
            return true;
        }
        return false;
    }

private:
    void inhibit(const QDBusMessage& message) {
        const QVariantList arguments = message.arguments();
        const std::uint32_t cookie = nextCookie_++;
        QStringList fields;
        for (const QVariant& argument : arguments) {
            fields << argument.toString();
        }
        held_[cookie] = message.service();
        watcher_.addWatchedService(message.service());
        say(QStringLiteral("inhibit %1 %2 %3")
                .arg(cookie)
                .arg(message.service(), fields.join(QLatin1Char('|'))));
        message.setDelayedReply(true);
        const QDBusMessage reply = message.createReply(QVariant::fromValue(cookie));
        QTimer::singleShot(options_.replyDelayMs, this, [this, reply] { bus_.send(reply); });
    }

    void dropAllOf(const QString& caller) {
        for (auto it = held_.begin(); it != held_.end();) {
            if (it->second == caller) {
                say(QStringLiteral("dropped %1 %2").arg(it->first).arg(caller));
                it = held_.erase(it);
            } else {
                ++it;
            }
        }
        watcher_.removeWatchedService(caller);
    }

    QDBusConnection bus_;
    Options options_;
    QDBusServiceWatcher watcher_;
    std::map<std::uint32_t, QString> held_;  // cookie -> caller's unique name
    // Cookies start high, as the real services' do, so that a cookie is never mistaken for 0.
    std::uint32_t nextCookie_ = 1001;
};

Options readOptions(const QStringList& arguments) {
    Options options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        const bool hasValue = i + 1 < arguments.size();
        if (argument == QStringLiteral("--gnome")) {
            options.gnome = true;
            options.path = QString::fromLatin1(gnomeSessionManager.path);
        } else if (argument == QStringLiteral("--path") && hasValue) {
            options.path = arguments.at(++i);
        } else if (argument == QStringLiteral("--reply-delay-ms") && hasValue) {
            options.replyDelayMs = arguments.at(++i).toInt();
        } else if (argument == QStringLiteral("--replace")) {
            options.replace = true;
        }
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const Options options = readOptions(QCoreApplication::arguments());
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "no session bus\n");
        return 1;
    }
    IdleService service(bus, options);
    const QDBusConnectionInterface::ServiceQueueOptions queue =
        options.replace ? QDBusConnectionInterface::ReplaceExistingService
                        : QDBusConnectionInterface::DontQueueService;
    if (!bus.registerVirtualObject(options.path, &service) ||
        bus.interface()->registerService(QString::fromLatin1(options.service().name), queue,
                                         QDBusConnectionInterface::AllowReplacement) !=
            QDBusConnectionInterface::ServiceRegistered) {
        std::fprintf(stderr, "could not take the service's name or path\n");
        return 1;
    }
    say(QStringLiteral("ready"));
    return QCoreApplication::exec();
}
