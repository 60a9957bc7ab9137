#include "desktop/wayland_idle_inhibition.h"

// Qt's platform interface, the one way Qt 6.4 gives to a window's wl_surface (its public
// QNativeInterface has the display, not a window's surface). Checked on Qt 6.4.2 (Debian 12) and
// 6.8.2 (Debian 13).
#include <qpa/qplatformnativeinterface.h>

#include <QEvent>
#include <QGuiApplication>
#include <QWaylandClientExtensionTemplate>
#include <QWidget>
#include <QWindow>

#include "qwayland-idle-inhibit-unstable-v1.h"

namespace pelora {

// The compositor's inhibit manager, bound from the registry Qt already holds.
class IdleInhibitManager final : public QWaylandClientExtensionTemplate<IdleInhibitManager>,
                                 public QtWayland::zwp_idle_inhibit_manager_v1 {
public:
    IdleInhibitManager() : QWaylandClientExtensionTemplate<IdleInhibitManager>(1) {
        // Binds at once where the compositor lists the global; isActive() says whether it did.
        initialize();
    }
    ~IdleInhibitManager() override {
        if (isInitialized()) {
            destroy();
        }
    }
    IdleInhibitManager(const IdleInhibitManager&) = delete;
    IdleInhibitManager& operator=(const IdleInhibitManager&) = delete;
};

// One inhibitor on one surface; the compositor drops it when it is destroyed.
class SurfaceIdleInhibitor final : public QtWayland::zwp_idle_inhibitor_v1 {
public:
    explicit SurfaceIdleInhibitor(struct ::zwp_idle_inhibitor_v1* inhibitor)
        : QtWayland::zwp_idle_inhibitor_v1(inhibitor) {}
    ~SurfaceIdleInhibitor() override { destroy(); }
    SurfaceIdleInhibitor(const SurfaceIdleInhibitor&) = delete;
    SurfaceIdleInhibitor& operator=(const SurfaceIdleInhibitor&) = delete;
};

std::unique_ptr<WaylandIdleInhibition> WaylandIdleInhibition::forWindow(QWidget& window) {
    if (QGuiApplication::platformName() != QLatin1String("wayland") ||
        window.windowHandle() == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<WaylandIdleInhibition>(
        new WaylandIdleInhibition(*window.windowHandle()));
}

WaylandIdleInhibition::WaylandIdleInhibition(QWindow& window)
    : window_(&window), manager_(std::make_unique<IdleInhibitManager>()) {
    window.installEventFilter(this);
    QObject::connect(manager_.get(), &QWaylandClientExtension::activeChanged, this,
                     [this] { follow(); });
}

WaylandIdleInhibition::~WaylandIdleInhibition() {
    inhibitor_.reset();
    if (window_) {
        window_->removeEventFilter(this);
    }
}

bool WaylandIdleInhibition::offered() const {
    return manager_->isActive();
}

void WaylandIdleInhibition::hold() {
    wanted_ = true;
    follow();
}

void WaylandIdleInhibition::release() {
    wanted_ = false;
    follow();
}

// Qt makes a new surface after a hide and a show: the window is exposed on it.
bool WaylandIdleInhibition::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ &&
        (event->type() == QEvent::Expose || event->type() == QEvent::PlatformSurface)) {
        follow();
    }
    return false;
}

wl_surface* WaylandIdleInhibition::currentSurface() const {
    if (!window_ || window_->handle() == nullptr) {
        return nullptr;
    }
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (native == nullptr) {
        return nullptr;
    }
    return static_cast<wl_surface*>(
        native->nativeResourceForWindow(QByteArrayLiteral("surface"), window_.data()));
}

void WaylandIdleInhibition::follow() {
    wl_surface* const surface = wanted_ && manager_->isActive() ? currentSurface() : nullptr;
    // An inhibitor is held exactly when inhibitedSurface_ is set.
    if (surface == inhibitedSurface_) {
        return;
    }
    inhibitor_.reset();
    inhibitedSurface_ = nullptr;
    if (surface != nullptr) {
        inhibitor_ = std::make_unique<SurfaceIdleInhibitor>(manager_->create_inhibitor(surface));
        inhibitedSurface_ = surface;
    }
}

}  // namespace pelora
