#include "e2e/session_command.h"

#include <signal.h>

#include <QDir>
#include <QFile>
#include <thread>

#include "e2e/show_program.h"

namespace pelora::e2e {
namespace {

constexpr auto showWindowPollPeriod = std::chrono::milliseconds(50);

}  // namespace

std::optional<WindowId> showWindow(const XSession& session, WindowId except) {
    const ToolResult found = session.run(QStringLiteral("xdotool"),
                                         {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                          QStringLiteral("--name"), showCaptionPattern});
    for (const QString& line : QString::fromLatin1(found.output).split(u'\n', Qt::SkipEmptyParts)) {
        bool ok = false;
        const WindowId window = line.toULongLong(&ok);
        if (ok && window != except) {
            return window;
        }
    }
    return std::nullopt;
}

std::optional<WindowId> waitForShowWindow(const XSession& session, Clock::duration timeout,
                                          WindowId except) {
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        if (const auto window = showWindow(session, except)) {
            return window;
        }
        std::this_thread::sleep_for(showWindowPollPeriod);
    }
    return std::nullopt;
}

qint64 windowProcess(const XSession& session, WindowId window) {
    const ToolResult found =
        session.run(QStringLiteral("xdotool"), {QStringLiteral("getwindowpid"), hexId(window)});
    return QString::fromLatin1(found.output).trimmed().toLongLong();
}

std::vector<qint64> processesWith(int field, qint64 value) {
    std::vector<qint64> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isProcess = false;
        const qint64 pid = entry.toLongLong(&isProcess);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!isProcess || !stat.open(QIODevice::ReadOnly)) {
            continue;
        }
        // pid (name) state ppid pgrp session ...: the name may hold spaces, its closing bracket
        // ends it.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > field && fields.at(field).toLongLong() == value) {
            found.push_back(pid);
        }
    }
    return found;
}

std::vector<qint64> sessionProcesses(qint64 leader) {
    return processesWith(3, leader);
}

std::unique_ptr<GuardedProcess> startSession(const QString& command,
                                             const QProcessEnvironment& environment,
                                             GuardedProcess::Output output) {
    QProcessEnvironment withoutJournal = environment;
    withoutJournal.insert(QStringLiteral("PELORA_SESSION_JOURNAL"), QStringLiteral("yes"));
    return std::make_unique<GuardedProcess>(QStringLiteral("setsid"),
                                            QStringList{QStringLiteral("sh"), command},
                                            withoutJournal, output);
}

SessionSweep::~SessionSweep() {
    for (const qint64 process : sessionProcesses(leader_)) {
        ::kill(static_cast<pid_t>(process), SIGKILL);
    }
}

}  // namespace pelora::e2e
