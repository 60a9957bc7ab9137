// A sway desktop for the end-to-end tests, as the small boards run it: Debian's sway on its
// headless back end (one 1920 x 1080 output, software rendering, no input devices), Xwayland
// started on demand, a session bus of its own, and swayidle as the session's idle daemon. Sway
// refuses to run as root, so the session runs as an account of its own (pelora-sway, created
// when missing) with a clean environment and a configuration of its own: the system's
// /etc/sway/config starts systemd and D-Bus services that a test must not touch.
//
// The show is started as a desktop's autostart starts it: through sway's exec, inheriting sway's
// environment (WAYLAND_DISPLAY, DISPLAY of its Xwayland, the session bus). Sway's exec forks
// twice and starts a new session, so none of these processes is a child of the test: stop() finds
// what is left by the session's own runtime folder in each process's environment, and ends it.
#pragma once

#include <sys/types.h>

#include <QImage>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "e2e/guarded_process.h"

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

class SwaySession {
public:
    static constexpr QSize outputSize{1920, 1080};

    // Starts the session bus and sway, and waits until sway answers with its output and its
    // programs get their environment. Throws std::runtime_error saying what failed.
    SwaySession();
    ~SwaySession();
    SwaySession(const SwaySession&) = delete;
    SwaySession& operator=(const SwaySession&) = delete;

    // Ends the shows, sway (and with it Xwayland) and the bus, then whatever else of the session
    // is left. Returns the processes that were still running after a grace period and had to be
    // killed, as "pid command"; empty when everything ended as it should.
    QStringList stop();

    // What sway gives the programs it starts.
    const QProcessEnvironment& desktopEnvironment() const { return desktopEnvironment_; }
    // The show's program as the account starts it: the built one, or a copy where the account
    // cannot reach the build.
    const QString& program() const { return program_; }
    // Any program built here as the account starts it, the same way: the built one or a copy.
    QString reachableByAccount(const QString& built);
    const QString& runtimeFolder() const { return runtimeFolder_; }

    // Runs a tool as the session's account, in the session's environment.
    ToolResult runAsAccount(const QString& tool, const QStringList& arguments,
                            int timeoutMs = 10000) const;
    ToolResult swaymsg(const QStringList& arguments) const;
    // Starts a program as the session's account, in the session's environment, as a child of
    // the test (ended with it).
    std::unique_ptr<GuardedProcess> startAsAccount(const QString& program,
                                                   const QStringList& arguments) const;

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

    // Part of the output as it is on the screen, grabbed with grim; a null image when it fails.
    QImage grab(const QRect& area) const;

private:
    void prepareFolders();
    void findProgram();
    void startBus();
    void startSway();
    void awaitSway();
    void learnDesktopEnvironment();
    // The command line that runs `command` as the account with the environment `environment`.
    QStringList asAccount(const QStringList& command, const QProcessEnvironment& environment) const;
    std::vector<qint64> sessionProcesses() const;
    QString swayLog() const;

    QTemporaryDir scratch_;
    QString runtimeFolder_;
    QString homeFolder_;
    QString launcher_;
    QString program_;
    QString swaySocket_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    // The account's environment before sway adds to it, and what sway gives its programs.
    QProcessEnvironment baseEnvironment_;
    QProcessEnvironment desktopEnvironment_;
    std::map<qint64, QString> shows_;  // process id -> its pid file
    int launches_ = 0;
    bool stopped_ = false;
    std::unique_ptr<GuardedProcess> bus_;
    std::unique_ptr<GuardedProcess> sway_;
};

// swayidle, the idle daemon of sway desktops, on the session: `swayidle -w timeout <seconds>
// <command>` as a desktop's configuration runs it (to lock or blank the screen), its timeout and
// resume commands here each appending a line to a log that the test reads.
class SwayIdle {
public:
    using Clock = std::chrono::steady_clock;

    SwayIdle(const SwaySession& session, std::chrono::seconds timeout);
    bool started() const { return process_ && process_->started(); }
    Clock::time_point startedAt() const { return startedAt_; }

    // When the timeout fired, and when swayidle was told that the session is in use again.
    std::vector<Clock::time_point> firings() const { return events("idle"); }
    std::vector<Clock::time_point> resumes() const { return events("resume"); }

    // Waits until the timeout has fired `count` times in all; that firing's time, or nothing.
    std::optional<Clock::time_point> awaitFiring(std::size_t count,
                                                 std::chrono::milliseconds timeout) const;
    // Watches for the whole period; false as soon as the timeout fires beyond `count` times.
    bool staysQuiet(std::size_t count, std::chrono::milliseconds period) const;

private:
    std::vector<Clock::time_point> events(const char* kind) const;

    QString log_;
    Clock::time_point startedAt_;
    std::unique_ptr<GuardedProcess> process_;
};

}  // namespace pelora::e2e
