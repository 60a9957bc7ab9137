#include "e2e/idle_services.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

namespace pelora::e2e {
namespace {

constexpr int startMs = 10000;

// A line with fewer than three words, or with an unknown first word, gives nullopt; next() passes
// that on, so rest() stops at such a line as it would on quiet.
std::optional<ServiceCall> parse(const QByteArray& line) {
    const QString text = QString::fromUtf8(line);
    const QStringList words = text.split(u' ');
    if (words.size() < 3) {
        return std::nullopt;
    }
    ServiceCall call;
    if (words[0] == QStringLiteral("inhibit")) {
        call.kind = ServiceCall::Kind::Inhibit;
        // The reason may hold spaces, so the fields are everything after the third word, split on
        // '|': "inhibit 1001 :1.5 Pelora|Tirage en cours" gives {"Pelora", "Tirage en cours"}.
        call.fields = text.section(u' ', 3).split(u'|');
    } else if (words[0] == QStringLiteral("uninhibit")) {
        call.kind = ServiceCall::Kind::Uninhibit;
        call.fields = words.mid(3);
    } else if (words[0] == QStringLiteral("dropped")) {
        call.kind = ServiceCall::Kind::Dropped;
    } else {
        return std::nullopt;
    }
    call.cookie = words[1].toUInt();
    call.caller = words[2];
    return call;
}

}  // namespace

PrivateBus::PrivateBus() {
    if (!folder_.isValid()) {
        return;
    }
    daemon_ = std::make_unique<GuardedProcess>(
        QStringLiteral("dbus-daemon"),
        QStringList{QStringLiteral("--session"), QStringLiteral("--nofork"),
                    QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1"),
                    QStringLiteral("--address=unix:dir=") + folder_.path()},
        QProcessEnvironment::systemEnvironment(), GuardedProcess::Output::StandardOutputKept);
    if (daemon_->started()) {
        address_ = QString::fromUtf8(daemon_->readLine(startMs));
    }
}

QProcessEnvironment PrivateBus::environment() const {
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    return environment;
}

IdleServiceStandIn::IdleServiceStandIn(const PrivateBus& bus, const QStringList& options)
    : IdleServiceStandIn(
          [&bus](const QString& program, const QStringList& arguments) {
              QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
              environment.insert(bus.environment());
              return std::make_unique<GuardedProcess>(program, arguments, environment,
                                                      GuardedProcess::Output::StandardOutputKept);
          },
          options) {}

IdleServiceStandIn::IdleServiceStandIn(const Launcher& launch, const QStringList& options)
    : process_(launch(QStringLiteral(PELORA_IDLE_SERVICE_STANDIN), options)) {
    // Ready only when the process started and its first line within startMs is exactly "ready".
    ready_ = process_ && process_->started() && process_->readLine(startMs) == "ready";
}

std::optional<ServiceCall> IdleServiceStandIn::next(int timeoutMs, bool servingEvents) {
    if (!process_) {
        return std::nullopt;
    }
    const QByteArray line =
        servingEvents ? process_->readLineServingEvents(timeoutMs) : process_->readLine(timeoutMs);
    // An empty read counts as no call.
    if (line.isEmpty()) {
        return std::nullopt;
    }
    std::optional<ServiceCall> call = parse(line);
    if (call) {
        switch (call->kind) {
            case ServiceCall::Kind::Inhibit:
                held_.insert_or_assign(call->cookie, call->caller);
                break;
            case ServiceCall::Kind::Uninhibit:
                if (call->fields == QStringList{QStringLiteral("known")}) {
                    held_.erase(call->cookie);
                }
                break;
            case ServiceCall::Kind::Dropped:
                held_.erase(call->cookie);
                break;
        }
    }
    return call;
}

std::vector<ServiceCall> IdleServiceStandIn::rest(int quietMs, bool servingEvents) {
    std::vector<ServiceCall> calls;
    while (const std::optional<ServiceCall> call = next(quietMs, servingEvents)) {
        calls.push_back(*call);
    }
    return calls;
}

bool IdleServiceStandIn::holdsNothing(int timeoutMs, int quietMs, bool servingEvents) {
    QElapsedTimer clock;
    clock.start();
    while (!held_.empty()) {
        // Each wait gets only what is left of timeoutMs, so the whole loop stays within it: with
        // 10000 allowed and 4000 gone, the next line is awaited for at most 6000.
        const auto left = static_cast<int>(timeoutMs - clock.elapsed());
        if (left <= 0 || !next(left, servingEvents)) {
            return false;
        }
    }
    // Once held_ is empty, calls are still drained until quietMs passes with none, so a late
    // inhibit refills held_ and makes the result false.
    rest(quietMs, servingEvents);
    return held_.empty();
}

void expectInhibit(const std::optional<ServiceCall>& call, const QStringList& fields,
                   const char* when) {
    ASSERT_TRUE(call.has_value()) << "no Inhibit " << when;
    EXPECT_EQ(call->kind, ServiceCall::Kind::Inhibit) << when;
    EXPECT_EQ(call->fields, fields) << when << ": " << call->fields.join(u'|').toStdString();
}

}  // namespace pelora::e2e
