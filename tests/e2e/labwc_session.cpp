#include "e2e/labwc_session.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <stdexcept>
#include <thread>

namespace pelora::e2e {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr auto labwcPollPeriod = milliseconds(50);

// The headless back end's one output.
const QString outputName = QStringLiteral("HEADLESS-1");

}  // namespace

bool LabwcSession::installed() {
    return !QStandardPaths::findExecutable(QStringLiteral("labwc"),
                                           {QStringLiteral("/usr/local/bin"),
                                            QStringLiteral("/usr/bin"), QStringLiteral("/bin")})
                .isEmpty();
}

// As a display manager starts it, from labwc's own session entry (DesktopNames=labwc;wlroots).
LabwcSession::LabwcSession(Autostart autostart)
    : WlrootsSession(QStringLiteral("labwc"), QStringLiteral("labwc:wlroots")) {
    const QString configuration = homeFolder() + QStringLiteral("/.config/labwc");
    if (!QDir().mkpath(configuration)) {
        throw std::runtime_error("cannot make " + configuration.toStdString());
    }
    autostart_ = QStringLiteral("wlr-randr --output %1 --custom-mode %2x%3\n")
                     .arg(outputName)
                     .arg(outputSize.width())
                     .arg(outputSize.height())
                     .toUtf8();
    if (autostart == Autostart::TheShow) {
        autostart_ += program().toUtf8() + " &\n";
    }
    writeReadable(configuration + QStringLiteral("/autostart"), autostart_);
    // The folder named on the command line is the one labwc reads, and the only one: a machine's
    // own /etc/xdg/labwc (an image's rc.xml, autostart or environment) stays out of the test,
    // which runs labwc's built-in settings, as a fresh install has them. The startup command,
    // which labwc runs beside the autostart with the same environment, tells the test that
    // environment.
    const QString pidFile = runtimeFolder() + QStringLiteral("/desktop.pid");
    startCompositor(QStringLiteral("labwc"),
                    {QStringLiteral("labwc"), QStringLiteral("--config-dir"), configuration,
                     QStringLiteral("--startup"),
                     QStringList{launcher(), pidFile, QStringLiteral("true")}.join(u' ')});
    awaitLaunch(pidFile);
    const QProcessEnvironment learnt = launchEnvironment(pidFile);
    for (const char* name : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        if (!learnt.contains(QString::fromLatin1(name))) {
            throw std::runtime_error(std::string("labwc gives its programs no ") + name +
                                     " (is the labwc package installed?); its log:\n" +
                                     compositorLog().toStdString());
        }
    }
    setDesktopEnvironment(learnt);
    // The autostart's first line sets the output's mode.
    awaitCompositor([this] { return outputAtItsSize(); }, "its output at the autostart's size",
                    "labwc and wlr-randr");
}

bool LabwcSession::outputAtItsSize() const {
    const ToolResult outputs =
        runAsAccount(QStringLiteral("wlr-randr"), {QStringLiteral("--json")});
    for (const QJsonValue& output : QJsonDocument::fromJson(outputs.output).array()) {
        if (output[QStringLiteral("name")].toString() != outputName ||
            !output[QStringLiteral("enabled")].toBool()) {
            continue;
        }
        for (const QJsonValue& mode : output[QStringLiteral("modes")].toArray()) {
            if (mode[QStringLiteral("current")].toBool() &&
                mode[QStringLiteral("width")].toInt() == outputSize.width() &&
                mode[QStringLiteral("height")].toInt() == outputSize.height()) {
                return true;
            }
        }
    }
    return false;
}

qint64 LabwcSession::awaitShow(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    do {
        const std::vector<qint64> running = sessionProcessesRunning(program());
        if (!running.empty()) {
            rememberShow(running.front());
            return running.front();
        }
        std::this_thread::sleep_for(labwcPollPeriod);
    } while (Clock::now() < deadline);
    return 0;
}

}  // namespace pelora::e2e
