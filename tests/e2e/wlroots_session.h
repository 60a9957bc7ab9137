// A wlroots desktop for the end-to-end tests, as the small boards run one: the compositor on its
// headless back end (one 1920 x 1080 output, software rendering, no input devices), a session bus
// of its own, and swayidle as the session's idle daemon. Sway refuses to run as root, and a
// desktop is a user's anyway, so the session runs as an account of its own (pelora-sway, created
// when missing, shared by every wlroots desktop the tests run) with a clean environment: the
// account's home and runtime folder are the session's own, made for it and gone with it.
//
// What differs between the desktops (the compositor, how it starts programs, how it tells where
// they are) is the subclasses' (SwaySession, LabwcSession). A desktop starts the show as its
// autostart does, so the show is no child of the test: stop() finds what is left by the session's
// own runtime folder in each process's environment, and ends it.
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
#include <string>
#include <vector>

#include "e2e/guarded_process.h"

namespace pelora::e2e {

class WlrootsSession {
public:
    static constexpr QSize outputSize{1920, 1080};

    ~WlrootsSession();
    WlrootsSession(const WlrootsSession&) = delete;
    WlrootsSession& operator=(const WlrootsSession&) = delete;

    // Ends the shows, the compositor (and with it Xwayland) and the bus, then whatever else of
    // the session is left. Returns the processes that were still running after a grace period
    // and had to be killed, as "pid command"; empty when everything ended as it should.
    QStringList stop();

    // What the desktop gives the programs it starts.
    const QProcessEnvironment& desktopEnvironment() const { return desktopEnvironment_; }
    // The show's program as the account starts it: the built one, or a copy where the account
    // cannot reach the build.
    const QString& program() const { return program_; }
    // Any program built here as the account starts it, the same way: the built one or a copy.
    QString reachableByAccount(const QString& built);
    const QString& runtimeFolder() const { return runtimeFolder_; }
    const QString& homeFolder() const { return homeFolder_; }

    // Runs a tool as the session's account, in the session's environment.
    ToolResult runAsAccount(const QString& tool, const QStringList& arguments,
                            int timeoutMs = 10000) const;
    // Starts a program as the session's account, in the session's environment, as a child of
    // the test (ended with it).
    std::unique_ptr<GuardedProcess> startAsAccount(const QString& program,
                                                   const QStringList& arguments) const;

    // Part of the output as it is on the screen, grabbed with grim; a null image when it fails.
    QImage grab(const QRect& area) const;

    // The session's processes as "pid command", for a failure's message.
    QStringList processes() const;

protected:
    // Makes the account's folders and environment (XDG_SESSION_DESKTOP and XDG_CURRENT_DESKTOP
    // as a display manager sets them for the desktop) and starts the session's bus. Throws
    // std::runtime_error saying what failed.
    WlrootsSession(const QString& sessionDesktop, const QString& currentDesktop);

    // Starts the compositor as the account on the headless back end, `command` its command line;
    // its output goes to its log, in the account's home. `backEnd` may name another (wlroots'
    // WLR_BACKENDS and what it needs, such as the X display of the x11 back end).
    void startCompositor(const QString& name, const QStringList& command,
                         const QProcessEnvironment& backEnd = {});
    // Waits until the compositor is `ready` (what it is waited for, as a failure's message says
    // it); throws std::runtime_error naming the `packages` it needs, with its log, when it ends
    // first or is not ready within its start's time.
    void awaitCompositor(const std::function<bool()>& ready, const std::string& waitedFor,
                         const std::string& packages);
    // The compositor's last lines, for a failure's message.
    QString compositorLog() const;
    // Started by the desktop with a pid file and a command (the pid file then the command, as its
    // arguments), the launcher keeps the environment the command gets and the process id it will
    // have, then becomes the command.
    const QString& launcher() const { return launcher_; }
    // Waits until a command started through the launcher has written its pid file; its process
    // id, 0 when it has not within the time allowed.
    static qint64 awaitLaunch(const QString& pidFile);
    // The environment that a command started through the launcher got.
    static QProcessEnvironment launchEnvironment(const QString& pidFile);
    // A show of the session, ended first and on its own by stop(); `pidFile`, if any, is the one
    // the launcher wrote for it.
    void rememberShow(qint64 pid, const QString& pidFile = {}) { shows_.emplace(pid, pidFile); }
    const std::map<qint64, QString>& shows() const { return shows_; }
    // Every process that carries the session's runtime folder in its environment: the
    // compositor, the bus and whatever they started, and nothing else on the machine.
    std::vector<qint64> sessionProcesses() const;
    // Those of them that run `program` (its path as the command named it).
    std::vector<qint64> sessionProcessesRunning(const QString& program) const;
    QString scratchPath(const QString& name) const { return scratch_.filePath(name); }
    // Writes a file that the account reads (a configuration, an autostart script).
    static void writeReadable(const QString& path, const QByteArray& content);
    // What the compositor gives its programs, once learnt.
    void setDesktopEnvironment(const QProcessEnvironment& environment) {
        desktopEnvironment_ = environment;
    }

private:
    void prepareFolders(const QString& sessionDesktop, const QString& currentDesktop);
    void startBus();
    // The command line that runs `command` as the account with the environment `environment`.
    QStringList asAccount(const QStringList& command, const QProcessEnvironment& environment) const;

    QTemporaryDir scratch_;
    QString runtimeFolder_;
    QString homeFolder_;
    QString launcher_;
    QString program_;
    QString compositorName_;
    QString compositorLog_;
    // The account's environment before the compositor adds to it, and what the compositor gives
    // its programs.
    QProcessEnvironment baseEnvironment_;
    QProcessEnvironment desktopEnvironment_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    std::map<qint64, QString> shows_;  // process id -> its pid file, if any
    bool stopped_ = false;
    std::unique_ptr<GuardedProcess> bus_;
    std::unique_ptr<GuardedProcess> compositor_;
};

// swayidle, the idle daemon of the wlroots desktops (sway's and labwc's alike): `swayidle -w
// timeout <seconds> <command>` as a desktop's configuration runs it (to lock or blank the
// screen), its timeout and resume commands here each appending a line to a log that the test
// reads.
class SwayIdle {
public:
    using Clock = std::chrono::steady_clock;

    SwayIdle(const WlrootsSession& session, std::chrono::seconds timeout);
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
