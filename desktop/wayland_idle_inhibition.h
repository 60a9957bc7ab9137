// The Wayland compositor's own idle handling, held off on the show's surface (the idle-inhibit
// protocol, zwp_idle_inhibit_manager_v1). The wlroots desktops (sway, labwc, wayfire) have no idle
// service on the session bus: their idle daemon (swayidle and its kin) asks the compositor, and
// the compositor counts as active only what this protocol holds. It keeps the screen lit while the
// surface is seen: on another workspace or covered, the surface no longer holds anything, and the
// hold comes back when the surface is seen again, with nothing asked of the show.
//
// Only a client on Wayland itself can use it (an Xwayland client has no Wayland surface), so it
// exists only when Qt runs on its Wayland platform and the compositor offers the protocol. Qt
// makes the window's surface when the window is shown and drops it when it is hidden: a hold
// asked for before the surface exists is taken when the window is exposed, and one taken on a
// surface Qt has since replaced is taken again on the new one.
#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

#include "desktop/screen_hold.h"

class QWidget;
class QWindow;
struct wl_surface;

namespace pelora {

class IdleInhibitManager;
class SurfaceIdleInhibitor;

class WaylandIdleInhibition final : public QObject, public ScreenHold {
public:
    // Nothing where Qt does not run on Wayland or the window has no native window yet.
    static std::unique_ptr<WaylandIdleInhibition> forWindow(QWidget& window);
    ~WaylandIdleInhibition() override;
    WaylandIdleInhibition(const WaylandIdleInhibition&) = delete;
    WaylandIdleInhibition& operator=(const WaylandIdleInhibition&) = delete;

    void hold() override;
    void release() override;

    // Whether the compositor offers the protocol, and whether an inhibitor is held on the
    // window's surface now.
    bool offered() const;
    bool holding() const { return inhibitor_ != nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WaylandIdleInhibition(QWindow& window);
    // Takes the inhibitor on the current surface, or lets it go, as wanted.
    void follow();
    wl_surface* currentSurface() const;

    QPointer<QWindow> window_;
    std::unique_ptr<IdleInhibitManager> manager_;
    std::unique_ptr<SurfaceIdleInhibitor> inhibitor_;
    wl_surface* inhibitedSurface_ = nullptr;
    bool wanted_ = false;
};

}  // namespace pelora
