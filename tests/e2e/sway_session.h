// A sway desktop for the end-to-end tests (see WlrootsSession): Debian's sway with a
// configuration of its own (the system's /etc/sway/config starts systemd and D-Bus services that a
// test must not touch) and Xwayland started on demand.
//
// The show is started as a desktop's autostart starts it: through sway's exec, inheriting sway's
// environment (WAYLAND_DISPLAY, DISPLAY of its Xwayland, the session bus). Sway's exec forks
// twice and starts a new session, so none of these processes is a child of the test.
#pragma once

#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>

#include "e2e/guarded_process.h"
#include "e2e/wlroots_session.h"

namespace pelora::e2e {

// A client's window as sway's tree (swaymsg -t get_tree) describes it.
struct SwayWindow {
    QString type;       // "con" when tiled, "floating_con" when floating
    QString shell;      // "xdg_shell" for a Wayland client, "xwayland" for an X11 one
    QString workspace;  // the name of the workspace that holds it
    QRect rect;         // the container on the output, its borders included, its title bar not
    QRect windowRect;   // the client area, relative to the container
    QRect geometry;     // the size the client gave its window
    int borderWidth = 0;
    bool visible = false;
    // Whether one of its idle inhibitors holds now ("inhibit_idle"): sway counts a client's
    // inhibitor only while the window is visible.
    bool inhibitingIdle = false;
    // The client's own inhibitor as sway lists it: "none" or "enabled".
    QString applicationInhibitor;
    // An X11 client's window id ("window"), 0 for a Wayland client.
    qint64 xWindow = 0;

    QRect clientOnOutput() const { return windowRect.translated(rect.topLeft()); }
};

class SwaySession : public WlrootsSession {
public:
    // Starts the session bus and sway, and waits until sway answers with its output and its
    // programs get their environment. Throws std::runtime_error saying what failed.
    SwaySession();

    ToolResult swaymsg(const QStringList& arguments) const;

    // Starts the show through sway's exec, with QT_QPA_PLATFORM set to `platform` unless it is
    // empty. Returns its process id, or 0 when it did not start.
    qint64 startShow(const QString& platform = {});
    // The environment that a program started with startShow got.
    QProcessEnvironment environmentOf(qint64 pid) const;

    std::optional<SwayWindow> window(qint64 pid) const;
    // Waits until sway lists a window of the process that satisfies `wanted`; the last one seen
    // (or nothing) when the time is up.
    std::optional<SwayWindow> awaitWindow(qint64 pid,
                                          const std::function<bool(const SwayWindow&)>& wanted,
                                          std::chrono::milliseconds timeout) const;
    // Moves the process's window to a workspace (sway makes one as needed), as a user does.
    bool moveToWorkspace(qint64 pid, const QString& workspace) const;

private:
    void startSway();
    void awaitSway();
    void learnDesktopEnvironment();

    int launches_ = 0;
};

}  // namespace pelora::e2e
