// The X session's command (packaging/pelora-session.in, written for the program built here) run on
// a test display as a display manager runs it, and the show it starts, found by its window.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "e2e/guarded_process.h"
#include "e2e/window_watch.h"
#include "e2e/x_session.h"
#include "e2e/x_window.h"

namespace pelora::e2e {

// The show's first window, from the session's start.
inline constexpr std::chrono::seconds firstWindowTimeout(10);
// A killed show's window back, the session having started it again.
inline constexpr std::chrono::seconds backAfterKill(6);
// A stop is acted on at once; the longest pause between two starts, 8 s, would take longer.
inline constexpr int stopsWithinMs = 4000;

// The show's viewable window other than `except`, whichever process shows it.
std::optional<WindowId> showWindow(const XSession& session, WindowId except = 0);
std::optional<WindowId> waitForShowWindow(const XSession& session, Clock::duration timeout,
                                          WindowId except = 0);
// The process that shows the window.
qint64 windowProcess(const XSession& session, WindowId window);

// The processes whose /proc/<pid>/stat field `field` (counted from the state, 0) is `value`.
std::vector<qint64> processesWith(int field, qint64 value);
// The processes of the process session that `leader` started, the leader included.
std::vector<qint64> sessionProcesses(qint64 leader);

// The session's command as a display manager starts it: in a process session of its own, whose
// id is the command's process id (setsid does not fork a process that leads no group). Its
// messages and the show's lines stay on its own output, which the test reads, even on a machine
// whose journal runs: the session is told it already writes where it should.
std::unique_ptr<GuardedProcess> startSession(const QString& command,
                                             const QProcessEnvironment& environment,
                                             GuardedProcess::Output output);

// Kills, when the test ends, whatever is still in the session `leader` started: a session that
// fails its test leaves nothing running either.
class SessionSweep {
public:
    explicit SessionSweep(qint64 leader) : leader_(leader) {}
    ~SessionSweep();
    SessionSweep(const SessionSweep&) = delete;
    SessionSweep& operator=(const SessionSweep&) = delete;

private:
    qint64 leader_;
};

}  // namespace pelora::e2e
