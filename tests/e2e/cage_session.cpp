#include "e2e/cage_session.h"

#include <QFile>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "e2e/x_session.h"

namespace pelora::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// The headless back end's one output.
const QString headlessOutputName = QStringLiteral("HEADLESS-1");
constexpr auto outputSizeTimeout = std::chrono::seconds(5);
constexpr auto cageSessionPollPeriod = std::chrono::milliseconds(50);

// cage's program waits for this file before it starts what the test asked for, so that the output
// has its size first.
constexpr const char* gate = R"(while [ ! -e "$0" ]; do sleep 0.05; done; exec "$@")";

}  // namespace

// As a display manager starts cage's session: cage names no desktop of its own.
CageSession::CageSession(const XSession* host, QSize output, Program run,
                         const QStringList& command)
    : WlrootsSession(QStringLiteral("cage"), QStringLiteral("cage")), host_(host) {
    QStringList program = command;
    if (run == Program::TheShow) {
        program = QStringList{this->program(), QStringLiteral("--fill-screen")};
    } else if (run == Program::TheSessionCommand) {
        program = QStringList{QStringLiteral("/bin/sh"), sessionCommand()};
    }
    QProcessEnvironment backEnd;
    if (host_ != nullptr) {
        backEnd.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("x11"));
        backEnd.insert(QStringLiteral("DISPLAY"), host_->display());
    }
    const QString pidFile = runtimeFolder() + QStringLiteral("/program.pid");
    const QString go = runtimeFolder() + QStringLiteral("/program.go");
    startCompositor(
        QStringLiteral("cage"),
        QStringList{QStringLiteral("cage"), QStringLiteral("--"), QStringLiteral("/bin/sh"),
                    QStringLiteral("-c"), QString::fromLatin1(gate), go, launcher(), pidFile} +
            program,
        backEnd);
    if (host_ != nullptr) {
        sizeOutputWindow(output);
    }
    writeReadable(go, {});
    program_ = awaitLaunch(pidFile);
    const QProcessEnvironment learnt = launchEnvironment(pidFile);
    if (program_ == 0 || !learnt.contains(QStringLiteral("WAYLAND_DISPLAY"))) {
        throw std::runtime_error(
            "cage did not start its program (is the cage package "
            "installed?); its log:\n" +
            compositorLog().toStdString());
    }
    setDesktopEnvironment(learnt);
    // Ended first when the session stops: cage leaves its program running when it ends.
    rememberShow(program_, pidFile);
}

// The x11 back end follows its window's ConfigureNotify events: a size given before cage listens
// for them would be missed, so cage is first seen drawing its output, and a size that was missed
// all the same is given again by way of another one.
void CageSession::sizeOutputWindow(QSize output) const {
    std::string refusal;
    auto deadline = Clock::now() + outputSizeTimeout;
    while (grabOutput().isNull() && Clock::now() < deadline) {
        std::this_thread::sleep_for(cageSessionPollPeriod);
    }
    deadline = Clock::now() + outputSizeTimeout;
    bool sized = false;
    for (int attempt = 0; !sized && Clock::now() < deadline; ++attempt) {
        if (attempt > 0) {
            resizeOutputWindow(output + QSize(1, 1), refusal);
        }
        if (resizeOutputWindow(output, refusal)) {
            const auto settled = Clock::now() + std::chrono::seconds(1);
            while (!sized && Clock::now() < settled) {
                sized = grabOutput().size() == output;
                std::this_thread::sleep_for(cageSessionPollPeriod);
            }
        } else {
            std::this_thread::sleep_for(cageSessionPollPeriod);
        }
    }
    if (!sized) {
        throw std::runtime_error("cage's output did not take the size " +
                                 std::to_string(output.width()) + " x " +
                                 std::to_string(output.height()) +
                                 (refusal.empty() ? std::string() : " (" + refusal + ")") +
                                 "; its log:\n" + compositorLog().toStdString());
    }
}

QString CageSession::sessionCommand() {
    QFile built(QStringLiteral(PELORA_SESSION_COMMAND));
    if (!built.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read the session's command " +
                                 built.fileName().toStdString());
    }
    const QByteArray line = "program='" + QByteArray(PELORA_PROGRAM) + "'";
    QByteArray script = built.readAll();
    if (!script.contains(line)) {
        throw std::runtime_error("the session's command does not start " +
                                 std::string(PELORA_PROGRAM));
    }
    script.replace(line, "program='" + program().toUtf8() + "'");
    const QString copy = scratchPath(QStringLiteral("pelora-session"));
    writeReadable(copy, script);
    return copy;
}

QString CageSession::version() {
    const ToolResult told = runTool(QStringLiteral("cage"), {QStringLiteral("-v")},
                                    QProcessEnvironment::systemEnvironment());
    return QString::fromUtf8(told.output + told.errors).trimmed().section(u' ', -1);
}

QImage CageSession::grabOutput() const {
    const ToolResult shot = runAsAccount(
        QStringLiteral("grim"), {QStringLiteral("-t"), QStringLiteral("ppm"), QStringLiteral("-")});
    return shot.exitCode == 0 ? QImage::fromData(shot.output, "PPM") : QImage();
}

bool CageSession::changeMode(QSize size, std::string& refusal) const {
    if (host_ != nullptr) {
        return resizeOutputWindow(size, refusal);
    }
    const ToolResult set = runAsAccount(
        QStringLiteral("wlr-randr"),
        {QStringLiteral("--output"), headlessOutputName, QStringLiteral("--custom-mode"),
         QStringLiteral("%1x%2").arg(size.width()).arg(size.height())});
    if (set.exitCode != 0) {
        refusal = (set.errors + set.output).trimmed().toStdString();
        return false;
    }
    return true;
}

// The bare X display's one window: "0x200004 "wlroots - X11-1": ()  1024x768+0+0  +0+0" (no
// name at first).
QString CageSession::outputWindow() const {
    const ToolResult tree = host_->run(QStringLiteral("xwininfo"),
                                       {QStringLiteral("-root"), QStringLiteral("-children")});
    for (const QString& line : QString::fromUtf8(tree.output).split(u'\n')) {
        const QString first = line.trimmed().section(u' ', 0, 0);
        if (first.startsWith(QStringLiteral("0x")) &&
            !line.contains(QStringLiteral("(the root window)"))) {
            return first;
        }
    }
    return {};
}

bool CageSession::resizeOutputWindow(QSize size, std::string& refusal) const {
    const QString window = outputWindow();
    if (window.isEmpty()) {
        refusal = "cage's window is not on the X display";
        return false;
    }
    const ToolResult resized = host_->run(
        QStringLiteral("xdotool"), {QStringLiteral("windowsize"), window,
                                    QString::number(size.width()), QString::number(size.height())});
    if (resized.exitCode != 0) {
        refusal = "xdotool windowsize: " + resized.errors.trimmed().toStdString();
        return false;
    }
    return true;
}

}  // namespace pelora::e2e
