#include "desktop/session_probe.h"

#include <wayland-client.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <cstdint>
#include <cstring>

#include "desktop/idle_service_names.h"

namespace pelora {
namespace {

// A connection of its own, closed again before the application opens the session bus its way.
constexpr const char* probeConnectionName = "pelora-platform-probe";
constexpr const char* idleInhibitInterface = "zwp_idle_inhibit_manager_v1";
// The bus daemon answers in well under a millisecond; one that does not answer within this is
// taken for no bus, rather than holding the show's start for D-Bus's default 25 seconds.
constexpr int busAnswerTimeoutMs = 1000;

void noteGlobal(void* data, wl_registry* /*registry*/, std::uint32_t /*name*/,
                const char* interface, std::uint32_t /*version*/) {
    if (std::strcmp(interface, idleInhibitInterface) == 0) {
        *static_cast<bool*>(data) = true;
    }
}

void forgetGlobal(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

constexpr wl_registry_listener registryListener{noteGlobal, forgetGlobal};

}  // namespace

bool desktopIdleServiceOnBus() {
    bool found = false;
    {
        const QDBusConnection bus = QDBusConnection::connectToBus(
            QDBusConnection::SessionBus, QString::fromLatin1(probeConnectionName));
        for (const IdleServiceName& service : {freedesktopIdleService, gnomeSessionManager}) {
            if (!bus.isConnected() || found) {
                break;
            }
            QDBusMessage question = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
            question << QString::fromLatin1(service.name);
            const QDBusMessage answer = bus.call(question, QDBus::Block, busAnswerTimeoutMs);
            found = answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty() &&
                    answer.arguments().constFirst().toBool();
        }
    }
    QDBusConnection::disconnectFromBus(QString::fromLatin1(probeConnectionName));
    return found;
}

bool compositorOffersIdleInhibit() {
    wl_display* const display = wl_display_connect(nullptr);
    if (display == nullptr) {
        return false;
    }
    bool offered = false;
    wl_registry* const registry = wl_display_get_registry(display);
    if (registry != nullptr) {
        wl_registry_add_listener(registry, &registryListener, &offered);
        wl_display_roundtrip(display);
        wl_registry_destroy(registry);
    }
    wl_display_disconnect(display);
    return offered;
}

}  // namespace pelora
