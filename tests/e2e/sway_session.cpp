#include "e2e/sway_session.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <atomic>
#include <csignal>
#include <iostream>
#include <stdexcept>
#include <thread>

namespace pelora::e2e {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr const char* accountName = "pelora-sway";
constexpr auto swayStart = std::chrono::seconds(15);
constexpr auto launchTimeout = std::chrono::seconds(10);
// What is left of the session once sway has gone (Xwayland, the shows) ends within this.
constexpr auto endGrace = std::chrono::seconds(3);
constexpr int busStartMs = 10000;
constexpr auto pollPeriod = milliseconds(50);
constexpr auto windowPollPeriod = milliseconds(100);
constexpr int swayLogLines = 15;

// Started through sway's exec, as a desktop's autostart: keeps the environment that the command
// gets and the process id that it will have (the pid file comes last, whole), then becomes the
// command. Sway's exec reads `;` and `$` itself, hence a script rather than a command line.
constexpr const char* launcherScript = R"(#!/bin/sh
env > "$1.environment"
echo $$ > "$1.new" && mv "$1.new" "$1"
shift
exec "$@"
)";

// sway reads `;`, `,`, `$` and quotes in its commands: a path it is given plainly has none.
bool plainPath(const QString& path) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9/._+-]+$"));
    return plain.match(path).hasMatch();
}

void writeFile(const QString& path, const QByteArray& content, QFileDevice::Permissions mode) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
    file.close();
    file.setPermissions(mode);
}

constexpr QFileDevice::Permissions readableByAll = QFileDevice::ReadOwner |
                                                   QFileDevice::WriteOwner |
                                                   QFileDevice::ReadGroup | QFileDevice::ReadOther;
constexpr QFileDevice::Permissions runnableByAll =
    readableByAll | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;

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
         QStringLiteral("Pelora end-to-end tests on sway"), QString::fromLatin1(accountName)},
        QProcessEnvironment::systemEnvironment());
    if (const passwd* entry = ::getpwnam(accountName)) {
        return *entry;
    }
    throw std::runtime_error(
        std::string("the account ") + accountName +
        " for sway (which refuses root) cannot be created: " + added.errors.toStdString());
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

QRect rectangleOf(const QJsonValue& value) {
    const QJsonObject box = value.toObject();
    return {box[QStringLiteral("x")].toInt(), box[QStringLiteral("y")].toInt(),
            box[QStringLiteral("width")].toInt(), box[QStringLiteral("height")].toInt()};
}

SwayWindow windowFrom(const QJsonObject& node, const QString& workspace) {
    SwayWindow window;
    window.type = node[QStringLiteral("type")].toString();
    window.shell = node[QStringLiteral("shell")].toString();
    window.workspace = workspace;
    window.xWindow = node[QStringLiteral("window")].toInteger();
    window.rect = rectangleOf(node[QStringLiteral("rect")]);
    window.windowRect = rectangleOf(node[QStringLiteral("window_rect")]);
    window.geometry = rectangleOf(node[QStringLiteral("geometry")]);
    window.borderWidth = node[QStringLiteral("current_border_width")].toInt();
    window.visible = node[QStringLiteral("visible")].toBool();
    window.inhibitingIdle = node[QStringLiteral("inhibit_idle")].toBool();
    window.applicationInhibitor = node[QStringLiteral("idle_inhibitors")]
                                      .toObject()[QStringLiteral("application")]
                                      .toString();
    return window;
}

std::optional<SwayWindow> findWindow(const QJsonObject& node, qint64 pid,
                                     const QString& workspace) {
    const QString here = node[QStringLiteral("type")].toString() == QStringLiteral("workspace")
                             ? node[QStringLiteral("name")].toString()
                             : workspace;
    if (node[QStringLiteral("pid")].toInteger() == pid) {
        return windowFrom(node, here);
    }
    for (const QString& children : {QStringLiteral("nodes"), QStringLiteral("floating_nodes")}) {
        for (const QJsonValue& child : node[children].toArray()) {
            if (auto found = findWindow(child.toObject(), pid, here)) {
                return found;
            }
        }
    }
    return std::nullopt;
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

SwaySession::SwaySession() {
    if (!scratch_.isValid()) {
        throw std::runtime_error("no scratch folder for the sway session");
    }
    prepareFolders();
    findProgram();
    startBus();
    startSway();
    awaitSway();
    learnDesktopEnvironment();
}

SwaySession::~SwaySession() {
    stop();
}

// The account reaches its own folders through the scratch folder, which it may cross but not
// list; its runtime folder is private to it, as a login's is.
void SwaySession::prepareFolders() {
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
            throw std::runtime_error("cannot give the sway account its folder " +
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
    // As a display manager starts a sway session.
    baseEnvironment_.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    baseEnvironment_.insert(QStringLiteral("XDG_SESSION_DESKTOP"), QStringLiteral("sway"));
    baseEnvironment_.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("sway"));
    desktopEnvironment_ = baseEnvironment_;
}

// The build folder may lie where the account cannot go (a home folder, a private temporary
// folder); the programs built here need nothing beside them but the system's libraries, so a
// copy does.
QString SwaySession::reachableByAccount(const QString& built) {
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
        throw std::runtime_error("the sway account cannot run " + built.toStdString() +
                                 ", and it cannot be copied to " + copy.toStdString());
    }
    std::cerr << "note: the sway account cannot run " << built.toStdString()
              << "; the tests start a copy, " << copy.toStdString() << "\n";
    return copy;
}

void SwaySession::findProgram() {
    program_ = reachableByAccount(QStringLiteral(PELORA_PROGRAM));
}

// The session bus of a desktop session, private to the account (a session bus accepts its own
// user only). No idle-inhibition service runs on it but one that a test starts as the account.
void SwaySession::startBus() {
    const QString address = QStringLiteral("unix:path=") + runtimeFolder_ + QStringLiteral("/bus");
    bus_ = startAsAccount(
        QStringLiteral("dbus-daemon"),
        {QStringLiteral("--session"), QStringLiteral("--nofork"),
         QStringLiteral("--address=") + address, QStringLiteral("--print-address=1")});
    if (!bus_->started() || bus_->readLine(busStartMs).isEmpty()) {
        throw std::runtime_error(
            "the sway session's bus did not start (is the dbus-daemon package installed?)");
    }
    baseEnvironment_.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    desktopEnvironment_ = baseEnvironment_;
}

// On its headless back end with software rendering and no input devices; its log in the
// account's home, where sway as the account may write it.
void SwaySession::startSway() {
    const QString configuration = scratch_.filePath(QStringLiteral("sway.config"));
    // One output the size of a common screen, no bar, no wallpaper program, X11 programs through
    // Xwayland started on demand.
    writeFile(configuration,
              QStringLiteral("output HEADLESS-1 resolution %1x%2 position 0 0\n"
                             "swaybg_command -\n"
                             "xwayland enable\n")
                  .arg(outputSize.width())
                  .arg(outputSize.height())
                  .toUtf8(),
              readableByAll);
    QProcessEnvironment environment = baseEnvironment_;
    environment.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    environment.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    environment.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    const QStringList command =
        asAccount({QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                   QStringLiteral("exec sway --config \"$1\" >\"$2\" 2>&1"), QStringLiteral("sway"),
                   configuration, homeFolder_ + QStringLiteral("/sway.log")},
                  environment);
    sway_ = std::make_unique<GuardedProcess>(command.first(), command.mid(1),
                                             QProcessEnvironment::systemEnvironment(),
                                             GuardedProcess::Output::Discarded);
    if (!sway_->started()) {
        throw std::runtime_error("sway could not be started as " + std::string(accountName));
    }
}

// Sway answers on its IPC socket once its output is set up.
void SwaySession::awaitSway() {
    const auto deadline = Clock::now() + swayStart;
    while (sway_->running() && Clock::now() < deadline) {
        const QStringList sockets =
            QDir(runtimeFolder_)
                .entryList({QStringLiteral("sway-ipc.*.sock")}, QDir::System | QDir::Files);
        if (!sockets.isEmpty()) {
            swaySocket_ = runtimeFolder_ + u'/' + sockets.first();
            desktopEnvironment_.insert(QStringLiteral("SWAYSOCK"), swaySocket_);
            const ToolResult outputs =
                swaymsg({QStringLiteral("-t"), QStringLiteral("get_outputs")});
            for (const QJsonValue& output : QJsonDocument::fromJson(outputs.output).array()) {
                const QJsonObject mode =
                    output.toObject()[QStringLiteral("current_mode")].toObject();
                if (output.toObject()[QStringLiteral("active")].toBool() &&
                    mode[QStringLiteral("width")].toInt() == outputSize.width() &&
                    mode[QStringLiteral("height")].toInt() == outputSize.height()) {
                    return;
                }
            }
        }
        // Waiting on the process, not sleeping, is what notices that it has ended.
        sway_->waitForExit(static_cast<int>(pollPeriod.count()));
    }
    throw std::runtime_error(
        std::string(sway_->running() ? "sway did not come up with its output within 15 s"
                                     : "sway stopped as it started") +
        " (are the sway and xwayland packages installed?); its log:\n" + swayLog().toStdString());
}

// What sway gives the programs it starts: its Wayland display, its Xwayland's X display, its
// IPC socket, and the session's own environment.
void SwaySession::learnDesktopEnvironment() {
    const QString pidFile = runtimeFolder_ + QStringLiteral("/desktop.pid");
    swaymsg({QStringLiteral("exec"), QStringLiteral("exec"), launcher_, pidFile,
             QStringLiteral("true")});
    const auto deadline = Clock::now() + launchTimeout;
    while (!QFileInfo::exists(pidFile) && Clock::now() < deadline) {
        std::this_thread::sleep_for(pollPeriod);
    }
    const QProcessEnvironment learnt = readEnvironment(pidFile + QStringLiteral(".environment"));
    for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY", "SWAYSOCK"}) {
        if (!learnt.contains(QString::fromLatin1(name))) {
            throw std::runtime_error(std::string("sway's exec gives its programs no ") + name +
                                     "; its log:\n" + swayLog().toStdString());
        }
    }
    desktopEnvironment_ = learnt;
}

QStringList SwaySession::asAccount(const QStringList& command,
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

ToolResult SwaySession::runAsAccount(const QString& tool, const QStringList& arguments,
                                     int timeoutMs) const {
    const QStringList command = asAccount(QStringList{tool} + arguments, desktopEnvironment_);
    return runTool(command.first(), command.mid(1), QProcessEnvironment::systemEnvironment(), {},
                   timeoutMs);
}

std::unique_ptr<GuardedProcess> SwaySession::startAsAccount(const QString& program,
                                                            const QStringList& arguments) const {
    const QStringList command = asAccount(QStringList{program} + arguments, desktopEnvironment_);
    return std::make_unique<GuardedProcess>(command.first(), command.mid(1),
                                            QProcessEnvironment::systemEnvironment(),
                                            GuardedProcess::Output::StandardOutputKept);
}

ToolResult SwaySession::swaymsg(const QStringList& arguments) const {
    return runAsAccount(QStringLiteral("swaymsg"), arguments);
}

qint64 SwaySession::startShow(const QString& platform) {
    const QString pidFile = QStringLiteral("%1/show-%2.pid").arg(runtimeFolder_).arg(++launches_);
    QStringList command{QStringLiteral("exec"), QStringLiteral("exec"), launcher_, pidFile};
    if (!platform.isEmpty()) {
        command << QStringLiteral("env") << QStringLiteral("QT_QPA_PLATFORM=") + platform;
    }
    command << program_;
    if (swaymsg(command).exitCode != 0) {
        return 0;
    }
    const auto deadline = Clock::now() + launchTimeout;
    while (!QFileInfo::exists(pidFile) && Clock::now() < deadline) {
        std::this_thread::sleep_for(pollPeriod);
    }
    QFile file(pidFile);
    const qint64 pid = file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
    if (pid > 0) {
        shows_.emplace(pid, pidFile);
    }
    return pid;
}

QProcessEnvironment SwaySession::environmentOf(qint64 pid) const {
    const auto show = shows_.find(pid);
    return show == shows_.end() ? QProcessEnvironment()
                                : readEnvironment(show->second + QStringLiteral(".environment"));
}

std::optional<SwayWindow> SwaySession::window(qint64 pid) const {
    const ToolResult tree = swaymsg({QStringLiteral("-t"), QStringLiteral("get_tree")});
    return findWindow(QJsonDocument::fromJson(tree.output).object(), pid, QString());
}

std::optional<SwayWindow> SwaySession::awaitWindow(
    qint64 pid, const std::function<bool(const SwayWindow&)>& wanted,
    std::chrono::milliseconds timeout) const {
    const auto deadline = Clock::now() + timeout;
    std::optional<SwayWindow> seen;
    do {
        seen = window(pid);
        if (seen && wanted(*seen)) {
            return seen;
        }
        std::this_thread::sleep_for(windowPollPeriod);
    } while (Clock::now() < deadline);
    return seen;
}

bool SwaySession::moveToWorkspace(qint64 pid, const QString& workspace) const {
    return swaymsg({QStringLiteral("[pid=%1]").arg(pid), QStringLiteral("move"),
                    QStringLiteral("container"), QStringLiteral("to"), QStringLiteral("workspace"),
                    workspace})
               .exitCode == 0;
}

QImage SwaySession::grab(const QRect& area) const {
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

// Every process that carries the session's runtime folder in its environment: sway, the bus and
// whatever they started, and nothing else on the machine.
std::vector<qint64> SwaySession::sessionProcesses() const {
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

QStringList SwaySession::stop() {
    if (stopped_) {
        return {};
    }
    stopped_ = true;
    const auto wait = [this](const std::function<bool()>& done) {
        const auto deadline = Clock::now() + endGrace;
        while (!done() && Clock::now() < deadline) {
            std::this_thread::sleep_for(pollPeriod);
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
    sway_.reset();
    bus_.reset();
    wait([this] { return sessionProcesses().empty(); });
    QStringList killed;
    for (const qint64 pid : sessionProcesses()) {
        killed << describeProcess(pid);
        ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
    return killed;
}

QString SwaySession::swayLog() const {
    QFile file(homeFolder_ + QStringLiteral("/sway.log"));
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("(none)");
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    return lines.mid(std::max<qsizetype>(0, lines.size() - swayLogLines)).join(u'\n');
}

SwayIdle::SwayIdle(const SwaySession& session, std::chrono::seconds timeout) {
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
        std::this_thread::sleep_for(pollPeriod);
    } while (Clock::now() < deadline);
    return std::nullopt;
}

bool SwayIdle::staysQuiet(std::size_t count, std::chrono::milliseconds period) const {
    const auto end = Clock::now() + period;
    while (Clock::now() < end) {
        if (firings().size() > count) {
            return false;
        }
        std::this_thread::sleep_for(pollPeriod);
    }
    return firings().size() <= count;
}

}  // namespace pelora::e2e
