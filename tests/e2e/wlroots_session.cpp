#include "e2e/wlroots_session.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <atomic>
#include <csignal>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <thread>

namespace pelora::e2e {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr const char* accountName = "pelora-sway";
constexpr auto compositorStart = std::chrono::seconds(15);
constexpr auto launchTimeout = std::chrono::seconds(10);
// What is left of the session once the compositor has gone (Xwayland, the shows) ends within
// this.
constexpr auto endGrace = std::chrono::seconds(3);
constexpr int busStartMs = 10000;
constexpr auto compositorPollPeriod = milliseconds(50);
constexpr int compositorLogLines = 15;

// Keeps the environment that the command gets and the process id that it will have (the pid file
// comes last, whole), then becomes the command. A script rather than a command line: sway's exec
// reads `;` and `$` itself, and labwc's startup command is split on spaces without a shell.
constexpr const char* launcherScript = R"(#!/bin/sh
env > "$1.environment"
echo $$ > "$1.new" && mv "$1.new" "$1"
shift
exec "$@"
)";

// The desktops read `;`, `,`, `$`, spaces and quotes in the command lines they run (sway's
// commands, a shell's autostart script): a path they are given plainly has none.
bool plainPath(const QString& path) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9/._+-]+$"));
    return plain.match(path).hasMatch();
}

constexpr QFileDevice::Permissions readableByAll = QFileDevice::ReadOwner |
                                                   QFileDevice::WriteOwner |
                                                   QFileDevice::ReadGroup | QFileDevice::ReadOther;
constexpr QFileDevice::Permissions runnableByAll =
    readableByAll | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;

void writeFile(const QString& path, const QByteArray& content, QFileDevice::Permissions mode) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
    file.close();
    file.setPermissions(mode);
}

// The account the session runs as, created on first use: a system account without a home or a
// login shell; the session gives it a home folder of its own. Two test runs may create it at
// once: whichever loses finds it there.
passwd accountEntry() {
    if (const passwd* entry = ::getpwnam(accountName)) {
        return *entry;
    }
    const ToolResult added = runTool(
        QStringLiteral("useradd"),
        {QStringLiteral("--system"), QStringLiteral("--no-create-home"),
         QStringLiteral("--home-dir"), QStringLiteral("/nonexistent"), QStringLiteral("--shell"),
         QStringLiteral("/usr/sbin/nologin"), QStringLiteral("--comment"),
         QStringLiteral("Pelora end-to-end tests on wlroots desktops"),
         QString::fromLatin1(accountName)},
        QProcessEnvironment::systemEnvironment());
    if (const passwd* entry = ::getpwnam(accountName)) {
        return *entry;
    }
    throw std::runtime_error(std::string("the account ") + accountName +
                             " for the wlroots desktops (sway refuses root) cannot be created: " +
                             added.errors.toStdString());
}

// The X11 socket folder as X servers leave it for every user. Xwayland started by a user other
// than root would otherwise make it that user's own, and no other user's server could start.
void keepTheX11SocketFolderShared() {
    const QByteArray folder("/tmp/.X11-unix");
    if (::geteuid() == 0 && !QFileInfo::exists(QString::fromLatin1(folder)) &&
        ::mkdir(folder.constData(), 01777) == 0) {
        ::chmod(folder.constData(), 01777);
    }
}

QProcessEnvironment readEnvironment(const QString& path) {
    QProcessEnvironment environment;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return environment;
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0) {
            environment.insert(QString::fromUtf8(line.left(equals)),
                               QString::fromUtf8(line.mid(equals + 1)));
        }
    }
    return environment;
}

QByteArray procFile(qint64 pid, const char* name) {
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QString::fromLatin1(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString describeProcess(qint64 pid) {
    QByteArray command = procFile(pid, "cmdline");
    command.replace('\0', ' ');
    return QStringLiteral("%1 %2").arg(pid).arg(QString::fromUtf8(command.trimmed()));
}

}  // namespace

WlrootsSession::WlrootsSession(const QString& sessionDesktop, const QString& currentDesktop) {
    if (!scratch_.isValid()) {
        throw std::runtime_error("no scratch folder for the desktop session");
    }
    prepareFolders(sessionDesktop, currentDesktop);
    program_ = reachableByAccount(QStringLiteral(PELORA_PROGRAM));
    startBus();
}

WlrootsSession::~WlrootsSession() {
    stop();
}

// The account reaches its own folders through the scratch folder, which it may cross but not
// list; its runtime folder is private to it, as a login's is.
void WlrootsSession::prepareFolders(const QString& sessionDesktop, const QString& currentDesktop) {
    if (::geteuid() == 0) {
        const passwd account = accountEntry();
        uid_ = account.pw_uid;
        gid_ = account.pw_gid;
    } else {
        uid_ = ::geteuid();
        gid_ = ::getegid();
    }
    QFile::setPermissions(scratch_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                               QFileDevice::ExeOther);
    runtimeFolder_ = scratch_.filePath(QStringLiteral("runtime"));
    homeFolder_ = scratch_.filePath(QStringLiteral("home"));
    for (const QString& folder : {runtimeFolder_, homeFolder_}) {
        if (!QDir().mkpath(folder) || ::chown(folder.toLocal8Bit().constData(), uid_, gid_) != 0 ||
            ::chmod(folder.toLocal8Bit().constData(), 0700) != 0) {
            throw std::runtime_error("cannot give the desktop's account its folder " +
                                     folder.toStdString());
        }
    }
    launcher_ = scratch_.filePath(QStringLiteral("desktop-start"));
    writeFile(launcher_, launcherScript, runnableByAll);
    keepTheX11SocketFolderShared();

    const passwd* account = ::getpwuid(uid_);
    const QString name = account != nullptr ? QString::fromLocal8Bit(account->pw_name)
                                            : QString::fromLatin1(accountName);
    baseEnvironment_.insert(QStringLiteral("HOME"), homeFolder_);
    baseEnvironment_.insert(QStringLiteral("USER"), name);
    baseEnvironment_.insert(QStringLiteral("LOGNAME"), name);
    baseEnvironment_.insert(QStringLiteral("PATH"), QStringLiteral("/usr/local/bin:/usr/bin:/bin"));
    baseEnvironment_.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    baseEnvironment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder_);
    // As a display manager starts the desktop's session.
    baseEnvironment_.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    baseEnvironment_.insert(QStringLiteral("XDG_SESSION_DESKTOP"), sessionDesktop);
    baseEnvironment_.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), currentDesktop);
    desktopEnvironment_ = baseEnvironment_;
}

// The build folder may lie where the account cannot go (a home folder, a private temporary
// folder); the programs built here need nothing beside them but the system's libraries, so a
// copy does.
QString WlrootsSession::reachableByAccount(const QString& built) {
    if (plainPath(built) &&
        runAsAccount(QStringLiteral("test"), {QStringLiteral("-x"), built}).exitCode == 0) {
        return built;
    }
    const QString folder = scratch_.filePath(QStringLiteral("programs"));
    const QString copy = folder + u'/' + QFileInfo(built).fileName();
    if (QFileInfo::exists(copy)) {
        return copy;
    }
    if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, runnableByAll) ||
        !QFile::copy(built, copy) || !QFile::setPermissions(copy, runnableByAll)) {
        throw std::runtime_error("the desktop's account cannot run " + built.toStdString() +
                                 ", and it cannot be copied to " + copy.toStdString());
    }
    std::cerr << "note: the desktop's account cannot run " << built.toStdString()
              << "; the tests start a copy, " << copy.toStdString() << "\n";
    return copy;
}

// The session bus of a desktop session, private to the account (a session bus accepts its own
// user only). No idle-inhibition service runs on it but one that a test starts as the account.
void WlrootsSession::startBus() {
    const QString address = QStringLiteral("unix:path=") + runtimeFolder_ + QStringLiteral("/bus");
    bus_ = startAsAccount(
        QStringLiteral("dbus-daemon"),
        {QStringLiteral("--session"), QStringLiteral("--nofork"),
         QStringLiteral("--address=") + address, QStringLiteral("--print-address=1")});
    if (!bus_->started() || bus_->readLine(busStartMs).isEmpty()) {
        throw std::runtime_error(
            "the desktop session's bus did not start (is the dbus-daemon package installed?)");
    }
    baseEnvironment_.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    desktopEnvironment_ = baseEnvironment_;
}

// On its headless back end (or the one asked for) with software rendering and no input devices;
// its log in the account's home, where the compositor as the account may write it.
void WlrootsSession::startCompositor(const QString& name, const QStringList& command,
                                     const QProcessEnvironment& backEnd) {
    QProcessEnvironment environment = baseEnvironment_;
    environment.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    environment.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    environment.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    environment.insert(backEnd);
    compositorName_ = name;
    compositorLog_ = homeFolder_ + u'/' + name + QStringLiteral(".log");
    const QStringList line =
        asAccount(QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                              QStringLiteral("log=$1; shift; exec \"$@\" >\"$log\" 2>&1"), name,
                              compositorLog_} +
                      command,
                  environment);
    compositor_ = std::make_unique<GuardedProcess>(line.first(), line.mid(1),
                                                   QProcessEnvironment::systemEnvironment(),
                                                   GuardedProcess::Output::Discarded);
    if (!compositor_->started()) {
        throw std::runtime_error(name.toStdString() + " could not be started as " + accountName);
    }
}

void WlrootsSession::awaitCompositor(const std::function<bool()>& ready,
                                     const std::string& waitedFor, const std::string& packages) {
    const auto deadline = Clock::now() + compositorStart;
    while (compositor_->running() && Clock::now() < deadline) {
        if (ready()) {
            return;
        }
        // Waiting on the process, not sleeping, is what notices that it has ended.
        compositor_->waitForExit(static_cast<int>(compositorPollPeriod.count()));
    }
    const std::string name = compositorName_.toStdString();
    throw std::runtime_error((compositor_->running()
                                  ? name + " did not come up with " + waitedFor + " within " +
                                        std::to_string(compositorStart.count()) + " s"
                                  : name + " stopped as it started") +
                             " (are the " + packages + " packages installed?); its log:\n" +
                             compositorLog().toStdString());
}

void WlrootsSession::writeReadable(const QString& path, const QByteArray& content) {
    writeFile(path, content, readableByAll);
}

qint64 WlrootsSession::awaitLaunch(const QString& pidFile) {
    const auto deadline = Clock::now() + launchTimeout;
    while (!QFileInfo::exists(pidFile) && Clock::now() < deadline) {
        std::this_thread::sleep_for(compositorPollPeriod);
    }
    QFile file(pidFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
}

QProcessEnvironment WlrootsSession::launchEnvironment(const QString& pidFile) {
    return readEnvironment(pidFile + QStringLiteral(".environment"));
}

QStringList WlrootsSession::asAccount(const QStringList& command,
                                      const QProcessEnvironment& environment) const {
    QStringList line;
    if (::geteuid() == 0) {
        // setpriv starts nothing of its own (runuser would stay between): the test's child is
        // the program itself, and it gets SIGTERM should the test die.
        line << QStringLiteral("setpriv") << QStringLiteral("--reuid=%1").arg(uid_)
             << QStringLiteral("--regid=%1").arg(gid_) << QStringLiteral("--clear-groups")
             << QStringLiteral("--pdeathsig=TERM") << QStringLiteral("--");
    }
    line << QStringLiteral("/usr/bin/env") << QStringLiteral("-i");
    for (const QString& name : environment.keys()) {
        line << name + u'=' + environment.value(name);
    }
    return line + command;
}

ToolResult WlrootsSession::runAsAccount(const QString& tool, const QStringList& arguments,
                                        int timeoutMs) const {
    const QStringList command = asAccount(QStringList{tool} + arguments, desktopEnvironment_);
    return runTool(command.first(), command.mid(1), QProcessEnvironment::systemEnvironment(), {},
                   timeoutMs);
}

std::unique_ptr<GuardedProcess> WlrootsSession::startAsAccount(const QString& program,
                                                               const QStringList& arguments) const {
    const QStringList command = asAccount(QStringList{program} + arguments, desktopEnvironment_);
    return std::make_unique<GuardedProcess>(command.first(), command.mid(1),
                                            QProcessEnvironment::systemEnvironment(),
                                            GuardedProcess::Output::StandardOutputKept);
}

QImage WlrootsSession::grab(const QRect& area) const {
    const ToolResult shot = runAsAccount(
        QStringLiteral("grim"), {QStringLiteral("-t"), QStringLiteral("ppm"), QStringLiteral("-g"),
                                 QStringLiteral("%1,%2 %3x%4")
                                     .arg(area.x())
                                     .arg(area.y())
                                     .arg(area.width())
                                     .arg(area.height()),
                                 QStringLiteral("-")});
    return shot.exitCode == 0 ? QImage::fromData(shot.output, "PPM") : QImage();
}

std::vector<qint64> WlrootsSession::sessionProcesses() const {
    const QByteArray mark = "XDG_RUNTIME_DIR=" + runtimeFolder_.toLocal8Bit();
    std::vector<qint64> found;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (number && pid != ::getpid() && procFile(pid, "environ").split('\0').contains(mark)) {
            found.push_back(pid);
        }
    }
    return found;
}

std::vector<qint64> WlrootsSession::sessionProcessesRunning(const QString& program) const {
    std::vector<qint64> running;
    for (const qint64 pid : sessionProcesses()) {
        if (procFile(pid, "cmdline").split('\0').value(0) == program.toLocal8Bit()) {
            running.push_back(pid);
        }
    }
    return running;
}

QStringList WlrootsSession::processes() const {
    QStringList described;
    for (const qint64 pid : sessionProcesses()) {
        described << describeProcess(pid);
    }
    return described;
}

QStringList WlrootsSession::stop() {
    if (stopped_) {
        return {};
    }
    stopped_ = true;
    const auto wait = [](const std::function<bool()>& done) {
        const auto deadline = Clock::now() + endGrace;
        while (!done() && Clock::now() < deadline) {
            std::this_thread::sleep_for(compositorPollPeriod);
        }
    };
    const auto showsGone = [this] {
        for (const qint64 pid : sessionProcesses()) {
            if (shows_.contains(pid)) {
                return false;
            }
        }
        return true;
    };
    // A process id of a show that has ended may belong to another program by now: only those
    // still in the session are signalled.
    for (const qint64 pid : sessionProcesses()) {
        if (shows_.contains(pid)) {
            ::kill(static_cast<pid_t>(pid), SIGTERM);
        }
    }
    wait(showsGone);
    compositor_.reset();
    bus_.reset();
    wait([this] { return sessionProcesses().empty(); });
    QStringList killed;
    for (const qint64 pid : sessionProcesses()) {
        killed << describeProcess(pid);
        ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
    return killed;
}

QString WlrootsSession::compositorLog() const {
    QFile file(compositorLog_);
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("(none)");
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    return lines.mid(std::max<qsizetype>(0, lines.size() - compositorLogLines)).join(u'\n');
}

SwayIdle::SwayIdle(const WlrootsSession& session, std::chrono::seconds timeout) {
    static std::atomic<int> count{0};
    log_ = QStringLiteral("%1/swayidle-%2.log").arg(session.runtimeFolder()).arg(++count);
    const QString append = QStringLiteral("echo %1 $(date +%s.%N) >> ") + log_;
    process_ = session.startAsAccount(
        QStringLiteral("swayidle"),
        {QStringLiteral("-w"), QStringLiteral("timeout"), QString::number(timeout.count()),
         append.arg(QStringLiteral("idle")), QStringLiteral("resume"),
         append.arg(QStringLiteral("resume"))});
    startedAt_ = Clock::now();
}

// The log's times are the wall clock's (date); the test's are the steady clock's.
std::vector<SwayIdle::Clock::time_point> SwayIdle::events(const char* kind) const {
    const auto steadyNow = Clock::now();
    const double wallNow =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::vector<Clock::time_point> times;
    QFile file(log_);
    if (!file.open(QIODevice::ReadOnly)) {
        return times;
    }
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 2 && words[0] == kind) {
            times.push_back(steadyNow +
                            std::chrono::duration_cast<Clock::duration>(
                                std::chrono::duration<double>(words[1].toDouble() - wallNow)));
        }
    }
    return times;
}

std::optional<SwayIdle::Clock::time_point> SwayIdle::awaitFiring(
    std::size_t count, std::chrono::milliseconds timeout) const {
    const auto deadline = Clock::now() + timeout;
    do {
        const auto fired = firings();
        if (fired.size() >= count) {
            return fired[count - 1];
        }
        std::this_thread::sleep_for(compositorPollPeriod);
    } while (Clock::now() < deadline);
    return std::nullopt;
}

bool SwayIdle::staysQuiet(std::size_t count, std::chrono::milliseconds period) const {
    const auto end = Clock::now() + period;
    while (Clock::now() < end) {
        if (firings().size() > count) {
            return false;
        }
        std::this_thread::sleep_for(compositorPollPeriod);
    }
    return firings().size() <= count;
}

}  // namespace pelora::e2e
