// The session-bus side of keeping the screen lit, for the end-to-end tests: a private session bus
// (dbus-daemon) and, on it, the stand-in for the desktop's idle-inhibition service, whose calls
// the test reads back one by one.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "e2e/guarded_process.h"

namespace pelora::e2e {

class PrivateBus {
public:
    // Starts the bus; address() is empty when it did not come up.
    PrivateBus();
    const QString& address() const { return address_; }
    // DBUS_SESSION_BUS_ADDRESS set to this bus.
    QProcessEnvironment environment() const;

private:
    QTemporaryDir folder_;
    std::unique_ptr<GuardedProcess> daemon_;
    QString address_;
};

// One line of the stand-in's log.
struct ServiceCall {
    enum class Kind { Inhibit, Uninhibit, Dropped };
    Kind kind = Kind::Inhibit;
    std::uint32_t cookie = 0;
    QString caller;      // the caller's unique bus name
    QStringList fields;  // Inhibit: its arguments; UnInhibit: "known" or "unknown"
};

// What the show's Inhibit says: its name and the reason, as a user sees them in the desktop's
// list of what holds the screen.
inline const QString inhibitingApplication = QStringLiteral("Pelora");
inline const QString inhibitingReason = QStringLiteral("Tirage en cours d'affichage");

// The call is an Inhibit with these arguments; `when` names the moment in the failure.
void expectInhibit(const std::optional<ServiceCall>& call, const QStringList& fields,
                   const char* when);

class IdleServiceStandIn {
public:
    // Starts a program with its arguments on some session bus, its standard output kept: for a
    // bus that another user runs, as that user.
    using Launcher = std::function<std::unique_ptr<GuardedProcess>(const QString& program,
                                                                   const QStringList& arguments)>;

    // Starts the stand-in on the bus with its options (see idle_service_standin.cpp) and waits
    // until it owns its name; ready() says whether it does.
    IdleServiceStandIn(const PrivateBus& bus, const QStringList& options);
    // The same, started by `launch`.
    IdleServiceStandIn(const Launcher& launch, const QStringList& options);
    bool ready() const { return ready_; }
    // Kills the service at once, as a crash would; the bus then drops its name.
    void kill() {
        if (process_) {
            process_->kill();
        }
    }

    // The next call, waiting at most timeoutMs for it. With `servingEvents`, the test's own event
    // loop runs meanwhile, for a test whose own objects talk to the service.
    std::optional<ServiceCall> next(int timeoutMs, bool servingEvents = false);
    // Every call that comes within quietMs of the last one.
    std::vector<ServiceCall> rest(int quietMs, bool servingEvents = false);

    // The cookies the service holds, as the calls read so far tell: granted and neither let go of
    // by a known UnInhibit nor dropped with their caller.
    const std::map<std::uint32_t, QString>& held() const { return held_; }
    // Reads calls until the service holds nothing (false when timeoutMs passes first), then until
    // none has come for quietMs, and says whether it still holds nothing: a hold that would come
    // late is seen.
    bool holdsNothing(int timeoutMs, int quietMs, bool servingEvents = false);

private:
    std::unique_ptr<GuardedProcess> process_;
    bool ready_ = false;
    std::map<std::uint32_t, QString> held_;  // cookie -> caller
};

}  // namespace pelora::e2e
