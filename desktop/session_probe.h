// What the desktop offers to keep the screen lit, asked before the application object exists (the
// Qt platform is chosen from it): whether a desktop idle service is on the session bus, and
// whether the Wayland compositor offers its idle-inhibit protocol. Each question is a few
// milliseconds on a local socket and is asked only on a Wayland desktop that also runs Xwayland,
// where the answer decides the platform. A bus or a compositor that cannot be reached answers no.
#pragma once

namespace pelora {

// Whether org.freedesktop.ScreenSaver or org.gnome.SessionManager has an owner on the session
// bus now.
bool desktopIdleServiceOnBus();

// Whether the compositor of WAYLAND_DISPLAY lists zwp_idle_inhibit_manager_v1.
bool compositorOffersIdleInhibit();

}  // namespace pelora
