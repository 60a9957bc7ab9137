// The desktop idle services as the session bus knows them: bus name, object path, interface and
// the two methods. Written once here, for the inhibitor that asks them and for the stand-in that
// plays them in the end-to-end tests, so that both always speak of the same services. Plain
// constants, no Qt and nothing else of the program, so that any target may include it.
#pragma once

namespace pelora {

struct IdleServiceName {
    const char* name;
    const char* path;
    const char* interface;
    const char* inhibit;
    const char* uninhibit;
};

// freedesktop.org's idle inhibition: Inhibit(application, reason) -> cookie, UnInhibit(cookie).
inline constexpr IdleServiceName freedesktopIdleService{
    "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver",
    "Inhibit", "UnInhibit"};
// The shorter path KDE started with, which some services still offer alone.
inline constexpr const char* freedesktopIdleShortPath = "/ScreenSaver";

// GNOME's session manager: Inhibit(application, toplevel X id, reason, flags) -> cookie,
// Uninhibit(cookie).
inline constexpr IdleServiceName gnomeSessionManager{
    "org.gnome.SessionManager", "/org/gnome/SessionManager", "org.gnome.SessionManager", "Inhibit",
    "Uninhibit"};

}  // namespace pelora
