#include "e2e/sway_session.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <stdexcept>
#include <thread>

namespace pelora::e2e {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr auto windowPollPeriod = milliseconds(100);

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

}  // namespace

SwaySession::SwaySession() : WlrootsSession(QStringLiteral("sway"), QStringLiteral("sway")) {
    startSway();
    awaitSway();
    learnDesktopEnvironment();
}

void SwaySession::startSway() {
    const QString configuration = scratchPath(QStringLiteral("sway.config"));
    // One output the size of a common screen, no bar, no wallpaper program, X11 programs through
    // Xwayland started on demand.
    writeReadable(configuration, QStringLiteral("output HEADLESS-1 resolution %1x%2 position 0 0\n"
                                                "swaybg_command -\n"
                                                "xwayland enable\n")
                                     .arg(outputSize.width())
                                     .arg(outputSize.height())
                                     .toUtf8());
    startCompositor(QStringLiteral("sway"),
                    {QStringLiteral("sway"), QStringLiteral("--config"), configuration});
}

// Sway answers on its IPC socket once its output is set up.
void SwaySession::awaitSway() {
    awaitCompositor(
        [this] {
            const QStringList sockets =
                QDir(runtimeFolder())
                    .entryList({QStringLiteral("sway-ipc.*.sock")}, QDir::System | QDir::Files);
            if (sockets.isEmpty()) {
                return false;
            }
            QProcessEnvironment environment = desktopEnvironment();
            environment.insert(QStringLiteral("SWAYSOCK"),
                               runtimeFolder() + u'/' + sockets.first());
            setDesktopEnvironment(environment);
            const ToolResult outputs =
                swaymsg({QStringLiteral("-t"), QStringLiteral("get_outputs")});
            for (const QJsonValue& output : QJsonDocument::fromJson(outputs.output).array()) {
                const QJsonObject mode =
                    output.toObject()[QStringLiteral("current_mode")].toObject();
                if (output.toObject()[QStringLiteral("active")].toBool() &&
                    mode[QStringLiteral("width")].toInt() == outputSize.width() &&
                    mode[QStringLiteral("height")].toInt() == outputSize.height()) {
                    return true;
                }
            }
            return false;
        },
        "its output", "sway and xwayland");
}

// What sway gives the programs it starts: its Wayland display, its Xwayland's X display, its
// IPC socket, and the session's own environment.
void SwaySession::learnDesktopEnvironment() {
    const QString pidFile = runtimeFolder() + QStringLiteral("/desktop.pid");
    swaymsg({QStringLiteral("exec"), QStringLiteral("exec"), launcher(), pidFile,
             QStringLiteral("true")});
    awaitLaunch(pidFile);
    const QProcessEnvironment learnt = launchEnvironment(pidFile);
    for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY", "SWAYSOCK"}) {
        if (!learnt.contains(QString::fromLatin1(name))) {
            throw std::runtime_error(std::string("sway's exec gives its programs no ") + name +
                                     "; its log:\n" + compositorLog().toStdString());
        }
    }
    setDesktopEnvironment(learnt);
}

ToolResult SwaySession::swaymsg(const QStringList& arguments) const {
    return runAsAccount(QStringLiteral("swaymsg"), arguments);
}

qint64 SwaySession::startShow(const QString& platform) {
    const QString pidFile = QStringLiteral("%1/show-%2.pid").arg(runtimeFolder()).arg(++launches_);
    QStringList command{QStringLiteral("exec"), QStringLiteral("exec"), launcher(), pidFile};
    if (!platform.isEmpty()) {
        command << QStringLiteral("env") << QStringLiteral("QT_QPA_PLATFORM=") + platform;
    }
    command << program();
    if (swaymsg(command).exitCode != 0) {
        return 0;
    }
    const qint64 pid = awaitLaunch(pidFile);
    if (pid > 0) {
        rememberShow(pid, pidFile);
    }
    return pid;
}

QProcessEnvironment SwaySession::environmentOf(qint64 pid) const {
    const auto show = shows().find(pid);
    return show == shows().end() ? QProcessEnvironment() : launchEnvironment(show->second);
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

}  // namespace pelora::e2e
