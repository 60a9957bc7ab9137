// The screen of its own: the X session's command (packaging/pelora-session.in, written for the
// program built here) run on a bare X server, as a display manager runs it. The window fills the
// screen, centred, the root window is a plain dark colour, the pointer over the show is hidden
// after its idle delay and shows again as soon as it moves, a killed show is back within 6 seconds,
// and a normal close of the window (a close request, or Alt+F4, which the show takes itself with no
// window manager) ends the session with status 0 within 2 seconds, leaving no process behind. The
// display manager's stop and a logout (SIGTERM, SIGHUP) end the session at once with status 0,
// the show running or the session pausing between two starts, and a signal that comes as the
// session starts leaves nothing either. A show that can never start (no display, no program) is
// given up after 5 failed starts: the session ends with status 1 and says why in its log.
// The session runs as display managers run it, in a process session of its own (setsid): a process
// still in that session once the command has ended is one the session left behind.
// The pointer is read where it is drawn: Xvfb keeps its screen, the software pointer included, in a
// file, while the X server's own picture of a window leaves the pointer out; the two differ where
// the pointer shows.
#include <xcb/xcb.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <thread>

#include "e2e/display_fixture.h"
#include "e2e/session_command.h"
#include "e2e/show_layout.h"

namespace pelora::e2e {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr int sessionEndsWithinMs = 2000;
// A show that fails at once is given up after 5 starts and pauses of 1 + 2 + 4 + 8 s.
constexpr int givesUpWithinMs = 60000;
constexpr int logLineWithinMs = 30000;
constexpr auto sessionPollPeriod = milliseconds(50);
// The session hides the pointer after 3 s without movement; its timer and the X server's add
// a little.
constexpr auto hiddenWithin = seconds(6);
// Shown at once on a move; later than the idle delay, it could already be hidden again.
constexpr auto shownWithin = seconds(3);
constexpr QRgb rootColour = 0xFF202020;
// A TV's screen.
constexpr QSize screenSize{1920, 1080};
// Where the pointer is looked for: over the header, where nothing moves.
constexpr QPoint pointerSpot{40, 40};
constexpr int pointerArea = 32;

// The processes whose parent is `parent`.
std::vector<qint64> childrenOf(qint64 parent) {
    return processesWith(1, parent);
}

std::string listed(const std::vector<qint64>& processes) {
    std::string list;
    for (const qint64 process : processes) {
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(process));
        QByteArray line = command.open(QIODevice::ReadOnly) ? command.readAll() : QByteArray();
        line.replace('\0', ' ');
        list += std::to_string(process) + " " + line.trimmed().toStdString() + "; ";
    }
    return list;
}

// A display the show cannot open: every start fails at once.
QProcessEnvironment withoutDisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":1999"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    return environment;
}

// Reads the session's log until a line holds `text`; the lines read, or nothing when it did not
// come within timeoutMs.
std::optional<QString> readLogUntil(GuardedProcess& session, const QString& text, int timeoutMs) {
    QString log;
    const auto deadline = Clock::now() + milliseconds(timeoutMs);
    while (Clock::now() < deadline) {
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
        const QString line =
            QString::fromUtf8(session.readLine(static_cast<int>(left.count()) + 1));
        log += line + u'\n';
        if (line.contains(text)) {
            return log;
        }
    }
    return std::nullopt;
}

bool processExists(qint64 pid) {
    return QFile::exists(QStringLiteral("/proc/%1").arg(pid));
}

// A window manager's close: WM_DELETE_WINDOW sent to the window, which the show takes as a close
// request. With no manager on the display, this is how the test closes it.
bool askToClose(const XSession& session, WindowId window) {
    xcb_connection_t* connection = xcb_connect(session.display().toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return false;
    }
    const auto atom = [connection](const char* name) -> xcb_atom_t {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t value = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return value;
    };
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = static_cast<xcb_window_t>(window);
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, event.window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_disconnect(connection);
    return true;
}

QImage readPicture(const XSession& session, const QString& tool, const QStringList& arguments) {
    const ToolResult result = session.run(tool, arguments);
    return QImage::fromData(result.output, "PNG").convertToFormat(QImage::Format_RGB32);
}

// A square of the screen as Xvfb shows it, pointer included, and as the X server gives it to
// clients, without the pointer.
// ImageMagick's WIDTHxHEIGHT+X+Y.
QString cropGeometry(const QRect& area) {
    return QStringLiteral("%1x%2+%3+%4")
        .arg(area.width())
        .arg(area.height())
        .arg(area.x())
        .arg(area.y());
}

QImage screenWithPointer(const XSession& session, const QRect& area) {
    return readPicture(session, QStringLiteral("convert"),
                       {QStringLiteral("xwd:") + session.framebufferFile(), QStringLiteral("-crop"),
                        cropGeometry(area), QStringLiteral("+repage"), QStringLiteral("png:-")});
}

QImage screenWithoutPointer(const XSession& session, const QRect& area) {
    return readPicture(session, QStringLiteral("import"),
                       {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                        cropGeometry(area), QStringLiteral("+repage"), QStringLiteral("png:-")});
}

// Whether the pointer is drawn in the square around `at`; nothing when the screen could not be
// read.
std::optional<bool> pointerShows(const XSession& session, QPoint at) {
    const QRect area(at - QPoint(4, 4), QSize(pointerArea, pointerArea));
    const QImage drawn = screenWithPointer(session, area);
    const QImage plain = screenWithoutPointer(session, area);
    if (drawn.size() != area.size() || plain.size() != area.size()) {
        return std::nullopt;
    }
    int differing = 0;
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            differing += drawn.pixel(x, y) != plain.pixel(x, y) ? 1 : 0;
        }
    }
    return differing >= 10;
}

bool pointerBecomes(const XSession& session, QPoint at, bool shown, Clock::duration timeout) {
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        if (pointerShows(session, at) == shown) {
            return true;
        }
        std::this_thread::sleep_for(sessionPollPeriod);
    }
    return false;
}

void moveMouseBy(const XSession& session, QPoint by) {
    session.run(QStringLiteral("xdotool"),
                {QStringLiteral("mousemove_relative"), QStringLiteral("--"),
                 QString::number(by.x()), QString::number(by.y())});
}

class DedicatedSessionE2E : public ::testing::Test, public DisplaySuite {
public:
    static void SetUpTestSuite() {}
    static void TearDownTestSuite() {}

protected:
    void SetUp() override {
        try {
            display_ =
                std::make_unique<XSession>(XSession::Desktop::BareXvfbWithPointer, screenSize);
        } catch (const std::runtime_error& error) {
            FAIL() << "no test display: " << error.what();
        }
        startedAt_ = Clock::now();
        command_ = startSession(QStringLiteral(PELORA_SESSION_COMMAND), display_->environment(),
                                GuardedProcess::Output::Forwarded);
        ASSERT_TRUE(command_->started());
        sweep_ = std::make_unique<SessionSweep>(command_->processId());
        const auto window = waitForShowWindow(*display_, firstWindowTimeout);
        ASSERT_TRUE(window) << "the session shows no window";
        window_ = *window;
    }

    // The session's command ends the show and the pointer hider when it is stopped.
    void TearDown() override {
        command_.reset();
        sweep_.reset();
    }

    const XSession& display() const { return *display_; }
    GuardedProcess& command() { return *command_; }
    WindowId window() const { return window_; }
    Clock::time_point startedAt() const { return startedAt_; }

private:
    std::unique_ptr<XSession> display_;
    std::unique_ptr<GuardedProcess> command_;
    std::unique_ptr<SessionSweep> sweep_;
    WindowId window_ = 0;
    Clock::time_point startedAt_;
};

TEST_F(DedicatedSessionE2E, TheShowAloneCentredOnADarkScreenWithThePointerHiddenWhenIdle) {
    const std::optional<QRect> client = clientRectangle(display(), window());
    ASSERT_TRUE(client);
    // The show fills the screen's height, at scale 1080 / 684 (fill_screen_test.cpp tries other
    // screens), and leaves the root window showing left and right.
    EXPECT_EQ(client->size(), QSize(1729, 1080));
    const QSize screen = screenSize;
    EXPECT_NEAR(client->left(), (screen.width() - client->width()) / 2.0, 0.5);
    EXPECT_NEAR(client->top(), (screen.height() - client->height()) / 2.0, 0.5);

    // Time from the session's start to the first painted frame, for docs/PERFORMANCE.md.
    const auto painted = [&] {
        const auto deadline = Clock::now() + firstWindowTimeout;
        while (Clock::now() < deadline) {
            const QImage picture = grabClient(display(), window());
            if (isPaintedAtAnySize(picture)) {
                return std::optional<Clock::time_point>(Clock::now());
            }
        }
        return std::optional<Clock::time_point>();
    }();
    ASSERT_TRUE(painted) << "no painted frame";
    std::cout << "session start to first painted frame: " << secondsBetween(startedAt(), *painted)
              << " s\n";

    const QImage corner = screenWithoutPointer(display(), QRect(0, 0, 16, 16));
    ASSERT_FALSE(corner.isNull());
    EXPECT_EQ(corner.pixel(8, 8), rootColour) << "the root window is not the session's colour";

    // The pointer is put over the header by a warp, which is no movement of the mouse; the
    // moves after it are relative, as a mouse's are, and reach the hider as the device's motion.
    const QPoint over = client->topLeft() + pointerSpot;
    display().run(
        QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(over.x()), QString::number(over.y())});
    const QPoint nudge(2, 1);
    moveMouseBy(display(), nudge);
    EXPECT_TRUE(pointerBecomes(display(), over + nudge, true, shownWithin))
        << "the pointer does not show after a move";
    EXPECT_TRUE(pointerBecomes(display(), over + nudge, false, hiddenWithin))
        << "the idle pointer stays on the screen";
    const QPoint step(20, 10);
    moveMouseBy(display(), step);
    EXPECT_TRUE(pointerBecomes(display(), over + nudge + step, true, shownWithin))
        << "the pointer does not come back when the mouse moves";
}

TEST_F(DedicatedSessionE2E, AKilledShowIsBackWithinSixSeconds) {
    const qint64 show = windowProcess(display(), window());
    ASSERT_GT(show, 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(show), SIGKILL), 0);
    const auto killedAt = Clock::now();
    // The new show's window may get the id the killed one had: it is told by its process.
    std::optional<WindowId> again;
    while (!again && Clock::now() < killedAt + backAfterKill) {
        again = showWindow(display());
        if (again && windowProcess(display(), *again) == show) {
            again.reset();
        }
        if (!again) {
            std::this_thread::sleep_for(sessionPollPeriod);
        }
    }
    ASSERT_TRUE(again) << "no show within 6 s of the kill";
    std::cout << "back " << secondsBetween(killedAt, Clock::now()) << " s after the kill\n";
    EXPECT_TRUE(command().running());
}

// A show that cannot start at all (here, no display) is tried again after longer and longer
// pauses (1, 2, 4 ... seconds), not in a busy loop: a handful of starts in 6 seconds, each said in
// the session's log.
TEST(DedicatedSessionWithoutDisplayE2E, AShowThatFailsAtOnceIsNotStartedInABusyLoop) {
    GuardedProcess command(QStringLiteral("sh"), {QStringLiteral(PELORA_SESSION_COMMAND)},
                           withoutDisplay(), GuardedProcess::Output::AllKept);
    ASSERT_TRUE(command.started());
    QString log;
    const auto deadline = Clock::now() + seconds(6);
    while (Clock::now() < deadline) {
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
        log += QString::fromUtf8(command.readLine(static_cast<int>(left.count()) + 1)) + u'\n';
    }
    EXPECT_TRUE(command.running()) << "the session gave up";
    const auto restarts = log.count(QStringLiteral("nouveau départ"));
    EXPECT_GE(restarts, 2) << log.toStdString();
    EXPECT_LE(restarts, 4) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("nouveau départ dans 4 s"))) << log.toStdString();
}

// A normal close: a window manager's WM_DELETE_WINDOW, as a tool sends it, or Alt+F4 at the
// keyboard, which the show takes itself where no manager runs.
struct CloseWay {
    const char* name;
    bool closeKey;
};

void PrintTo(const CloseWay& way, std::ostream* out) {
    *out << way.name;
}

class DedicatedSessionCloseE2E : public DedicatedSessionE2E,
                                 public ::testing::WithParamInterface<CloseWay> {};

TEST_P(DedicatedSessionCloseE2E, ANormalCloseEndsTheSessionAndLeavesNoProcessBehind) {
    const qint64 session = command().processId();
    const std::vector<qint64> children = childrenOf(session);
    EXPECT_EQ(children.size(), 2U) << "the session runs the show and the pointer hider";
    if (GetParam().closeKey) {
        const std::optional<QRect> client = clientRectangle(display(), window());
        ASSERT_TRUE(client);
        display().run(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QString::number(client->center().x()),
                       QString::number(client->center().y())});
        display().run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+F4")});
    } else {
        ASSERT_TRUE(askToClose(display(), window()));
    }
    ASSERT_TRUE(command().waitForExit(sessionEndsWithinMs)) << "the session goes on after a close";
    EXPECT_TRUE(command().exitedNormally());
    EXPECT_EQ(command().exitCode(), 0);
    for (const qint64 child : children) {
        EXPECT_FALSE(processExists(child)) << "process " << child << " outlived the session";
    }
    const std::vector<qint64> left = sessionProcesses(session);
    EXPECT_TRUE(left.empty()) << "left behind: " << listed(left);
}

const CloseWay closeWays[] = {{"DeleteWindow", false}, {"AltF4", true}};

INSTANTIATE_TEST_SUITE_P(Ways, DedicatedSessionCloseE2E, ::testing::ValuesIn(closeWays),
                         [](const auto& instance) { return std::string(instance.param.name); });

// The session's end asked from outside: the display manager's SIGTERM, the SIGHUP of a logout.
struct StopSignal {
    const char* name;
    int signal;
};

void PrintTo(const StopSignal& stop, std::ostream* out) {
    *out << stop.name;
}

const StopSignal stopSignals[] = {{"Term", SIGTERM}, {"Hangup", SIGHUP}};

// The session ended at once with status 0 (a stop is no failure), with nothing left in it.
void expectStoppedCleanly(GuardedProcess& session, qint64 leader) {
    ASSERT_TRUE(session.waitForExit(stopsWithinMs)) << "the session goes on after the signal";
    EXPECT_TRUE(session.exitedNormally()) << "the signal killed the session's command";
    EXPECT_EQ(session.exitCode(), 0);
    const std::vector<qint64> left = sessionProcesses(leader);
    EXPECT_TRUE(left.empty()) << "left behind: " << listed(left);
}

class DedicatedSessionStopE2E : public DedicatedSessionE2E,
                                public ::testing::WithParamInterface<StopSignal> {};

TEST_P(DedicatedSessionStopE2E, TheDisplayManagersStopEndsTheShowAndTheHiderAtOnce) {
    const qint64 session = command().processId();
    const std::vector<qint64> running = sessionProcesses(session);
    ASSERT_EQ(running.size(), 3U) << "the session's command, the show and the pointer hider: "
                                  << listed(running);
    ASSERT_EQ(::kill(static_cast<pid_t>(session), GetParam().signal), 0);
    expectStoppedCleanly(command(), session);
}

INSTANTIATE_TEST_SUITE_P(Signals, DedicatedSessionStopE2E, ::testing::ValuesIn(stopSignals),
                         [](const auto& instance) { return std::string(instance.param.name); });

// Between two starts of a show that fails, the session waits out its pause: the signal breaks
// that wait too, well before the 8-second pause would end.
class DedicatedSessionStopWhilePausingE2E : public ::testing::TestWithParam<StopSignal> {};

TEST_P(DedicatedSessionStopWhilePausingE2E, TheStopBreaksThePauseBetweenTwoStarts) {
    const auto session = startSession(QStringLiteral(PELORA_SESSION_COMMAND), withoutDisplay(),
                                      GuardedProcess::Output::AllKept);
    ASSERT_TRUE(session->started());
    const qint64 leader = session->processId();
    const SessionSweep sweep(leader);
    const auto log =
        readLogUntil(*session, QStringLiteral("nouveau départ dans 8 s"), logLineWithinMs);
    ASSERT_TRUE(log) << "no 8-second pause";
    ASSERT_EQ(::kill(static_cast<pid_t>(leader), GetParam().signal), 0);
    expectStoppedCleanly(*session, leader);
}

INSTANTIATE_TEST_SUITE_P(Signals, DedicatedSessionStopWhilePausingE2E,
                         ::testing::ValuesIn(stopSignals),
                         [](const auto& instance) { return std::string(instance.param.name); });

// A stop that comes as the session starts, from a stand-in for one of the tools it starts first,
// which signals the session's command: while the screen is coloured (before anything runs in the
// background), and as the pointer hider starts (the stand-in then stays, as the hider does).
struct EarlyStop {
    const char* name;
    const char* tool;
    const char* thenRuns;
};

void PrintTo(const EarlyStop& stop, std::ostream* out) {
    *out << stop.name;
}

class DedicatedSessionEarlyStopE2E : public ::testing::TestWithParam<EarlyStop> {};

TEST_P(DedicatedSessionEarlyStopE2E, AStopAsTheSessionStartsLeavesNothingBehind) {
    QTemporaryDir tools;
    ASSERT_TRUE(tools.isValid());
    const QString started = tools.filePath(QStringLiteral("started"));
    QFile standIn(tools.filePath(QString::fromLatin1(GetParam().tool)));
    ASSERT_TRUE(standIn.open(QIODevice::WriteOnly));
    standIn.write(QStringLiteral("#!/bin/sh\necho $$ > '%1'\nkill -TERM $PPID\n%2\n")
                      .arg(started, QString::fromLatin1(GetParam().thenRuns))
                      .toUtf8());
    standIn.close();
    ASSERT_TRUE(standIn.setPermissions(standIn.permissions() | QFile::ExeOwner));
    QProcessEnvironment environment = withoutDisplay();
    environment.insert(QStringLiteral("PATH"),
                       tools.path() + u':' + environment.value(QStringLiteral("PATH")));

    const auto session = startSession(QStringLiteral(PELORA_SESSION_COMMAND), environment,
                                      GuardedProcess::Output::Forwarded);
    ASSERT_TRUE(session->started());
    const qint64 leader = session->processId();
    const SessionSweep sweep(leader);
    expectStoppedCleanly(*session, leader);
    QFile startedFile(started);
    ASSERT_TRUE(startedFile.open(QIODevice::ReadOnly)) << "the stand-in did not run";
    const qint64 tool = startedFile.readAll().trimmed().toLongLong();
    EXPECT_FALSE(processExists(tool)) << GetParam().tool << " outlived the session";
}

const EarlyStop earlyStops[] = {
    {"WhileTheScreenIsColoured", "xsetroot", "exit 0"},
    {"AsThePointerHiderStarts", "unclutter-xfixes", "exec sleep 600"},
};

INSTANTIATE_TEST_SUITE_P(Moments, DedicatedSessionEarlyStopE2E, ::testing::ValuesIn(earlyStops),
                         [](const auto& instance) { return std::string(instance.param.name); });

// A show that can never start: the session tries 5 times, with pauses of 1, 2, 4 and 8 s, then
// ends with status 1 and says why, how many tries, over how long, and what to run by hand, after
// what the show (or the shell) said of each failure.
struct NeverStarting {
    const char* name;
    const char* command;
    const char* program;
    const char* lastEnding;  // as the log names it
    const char* cause;       // what the show, or the shell, said of the failure
};

void PrintTo(const NeverStarting& show, std::ostream* out) {
    *out << show.name;
}

class DedicatedSessionGivingUpE2E : public ::testing::TestWithParam<NeverStarting> {};

TEST_P(DedicatedSessionGivingUpE2E, AShowThatNeverStartsEndsTheSessionWithTheReasonInItsLog) {
    const auto session = startSession(QString::fromUtf8(GetParam().command), withoutDisplay(),
                                      GuardedProcess::Output::AllKept);
    ASSERT_TRUE(session->started());
    const qint64 leader = session->processId();
    const SessionSweep sweep(leader);
    const auto startedAt = Clock::now();
    ASSERT_TRUE(session->waitForExit(givesUpWithinMs)) << "the session never gives up";
    std::cout << "given up " << secondsBetween(startedAt, Clock::now()) << " s after the start\n";
    const QString log = QString::fromUtf8(session->readAllOutput());
    EXPECT_TRUE(session->exitedNormally());
    EXPECT_EQ(session->exitCode(), 1) << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("nouveau départ")), 4) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("nouveau départ dans 8 s"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QString::fromUtf8(GetParam().cause))) << log.toStdString();
    const QString reason = QStringLiteral(
        "pelora-session : le tirage ne démarre pas : 5 départs de suite arrêtés "
        "chacun en moins de 10 s, en ");
    const qsizetype at = log.indexOf(reason);
    ASSERT_GE(at, 0) << log.toStdString();
    const QString said = log.mid(at).section(u'\n', 0, 0);
    EXPECT_TRUE(said.contains(QStringLiteral("(le dernier : %1)").arg(GetParam().lastEnding)))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("La session s'arrête."))) << said.toStdString();
    EXPECT_TRUE(said.contains(
        QStringLiteral("lancez %1 à la main").arg(QString::fromUtf8(GetParam().program))))
        << said.toStdString();
    const std::vector<qint64> left = sessionProcesses(leader);
    EXPECT_TRUE(left.empty()) << "left behind: " << listed(left);
}

const NeverStarting neverStarting[] = {
    {"NoDisplay", PELORA_SESSION_COMMAND, PELORA_PROGRAM, "statut 1",
     "aucun écran n'est disponible (DISPLAY=:1999)"},
    {"NoProgram", PELORA_SESSION_WITHOUT_PROGRAM, PELORA_MISSING_PROGRAM,
     "statut 127, programme ou bibliothèque introuvable", "pelora-not-installed: not found"},
};

INSTANTIATE_TEST_SUITE_P(Shows, DedicatedSessionGivingUpE2E, ::testing::ValuesIn(neverStarting),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace pelora::e2e
