// Which Qt platform the show asks for. On a Wayland desktop Qt picks its native Wayland platform
// whenever it is installed, and there a program cannot place its own window. Where the desktop
// also runs Xwayland (an X display is set), the platform is chosen by what keeps the screen lit:
// - a desktop idle service on the session bus (GNOME, KDE) holds the screen for an X client as
//   well: the show asks for X11 through Xwayland, with Wayland as the fallback, so that its
//   window is centred, fixed and unmaximisable as on every other desktop;
// - with no such service, only the compositor's idle-inhibit protocol can hold it (the wlroots
//   desktops: sway, labwc, wayfire), and only for a client on Wayland itself: a show on Xwayland
//   would go dark there. The show asks for Wayland, with X11 as the fallback; the compositor
//   places the window (the wlroots desktops float a window of fixed size, centred).
// - with neither, X11 as before: nothing holds the screen either way, and X places the window.
// A platform the user chose is kept.
#pragma once

#include <optional>
#include <string>

namespace pelora {

struct PlatformSetting {
    bool chosenByUser = false;    // QT_QPA_PLATFORM set, or -platform on the command line
    bool x11Display = false;      // DISPLAY set
    bool waylandDisplay = false;  // WAYLAND_DISPLAY set
    // Read only where both displays are set and the user chose nothing.
    bool idleServiceOnBus = false;       // a desktop idle service owns its name on the session bus
    bool compositorIdleInhibit = false;  // the compositor offers the idle-inhibit protocol
};

// The platform list to ask Qt for, or nothing to leave Qt's own choice.
std::optional<std::string> platformToAskFor(const PlatformSetting& setting);

// Whether the command line names a platform, as Qt reads it (-platform or --platform).
bool platformOnCommandLine(int argc, const char* const* argv);

// Whether the platform depends on what the session bus and the compositor offer: both displays
// are there and the user chose nothing.
bool platformDependsOnTheDesktop(const PlatformSetting& setting);

// Reads the environment and the command line (and, where the platform depends on them, the
// session bus and the compositor), and asks Qt for the platform to use through QT_QPA_PLATFORM.
// Call before the application object is made.
void choosePlatform(int argc, const char* const* argv);

}  // namespace pelora
