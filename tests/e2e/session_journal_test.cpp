// The screen of its own and the systemd journal: the session's command
// (packaging/pelora-session.in, written for the program built here) run on a bare X server as a
// display manager runs it, with a journal that answers, with none, and with the socket a journal
// that is no longer running leaves behind. Where a journal answers, the show's record of its draws
// (its standard output) and the session's own messages (its standard error) are in the journal
// under the identifier pelora, and none of them on the session's own output; otherwise they are on
// the session's output, as the display manager keeps it. Either way the show is up, and comes back
// after a kill.
//
// The test machines run no journald and the other tests run beside this one: each case gets a mount
// namespace of its own (unshare -m, whose mounts util-linux makes private), with empty file systems
// over /run/systemd, /run/log and /var/log, in which alone its journald runs and its session looks
// for one. Nothing of the machine's own journal is seen or written there, and nothing of this one
// is seen outside. The X server runs outside: the session reaches it through its socket in /tmp and
// the abstract one, which the namespace leaves alone.
#include <gtest/gtest.h>

#include <QFile>
#include <csignal>
#include <thread>

#include "e2e/session_command.h"

namespace pelora::e2e {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr auto readyWithin = seconds(10);
constexpr auto linesWithin = seconds(10);
constexpr auto journalPollPeriod = milliseconds(100);

const QString readyMark = QStringLiteral("/run/systemd/pelora-test-ready");

// The namespace's holder, run by `unshare -m sh -c`, its arguments the journal to have and the
// file it marks the namespace ready with (but for journald, which is ready when it answers). Its
// process holds the namespace until the test ends it: journald itself, or a sleep. A journal that
// no longer runs is one killed as soon as its sockets are bound: its socket files stay, and nobody
// listens on them any more. The mount points are made in the machine's /run where missing (empty
// folders, as systemd's own), the file systems mounted on them in the namespace alone.
const char* const namespaceScript = R"(set -e
mkdir -p /run/systemd /run/log
mount -t tmpfs tmpfs /run/systemd
mount -t tmpfs tmpfs /run/log
mount -t tmpfs tmpfs /var/log
case "$1" in
answering)
    exec /lib/systemd/systemd-journald ;;
gone)
    /lib/systemd/systemd-journald &
    journald=$!
    tries=0
    until [ -S /run/systemd/journal/stdout ] || [ "$tries" -ge 100 ]; do
        sleep 0.05
        tries=$((tries + 1))
    done
    kill -KILL "$journald"
    wait "$journald" || true ;;
esac
touch "$2"
exec sleep 600
)";

enum class Journal { None, Answering, Gone };

const char* journalName(Journal journal) {
    switch (journal) {
        case Journal::Answering:
            return "answering";
        case Journal::Gone:
            return "gone";
        case Journal::None:
            break;
    }
    return "none";
}

// A mount namespace of its own, with its journal, stopped with the object.
class PrivateRun {
public:
    explicit PrivateRun(Journal journal)
        : journal_(journal),
          holder_(std::make_unique<GuardedProcess>(
              QStringLiteral("unshare"),
              QStringList{QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                          QString::fromLatin1(namespaceScript), QStringLiteral("sh"),
                          QString::fromLatin1(journalName(journal)), readyMark},
              QProcessEnvironment::systemEnvironment(), GuardedProcess::Output::Discarded)) {}

    // Whether the namespace is laid out and its journal, if any, answers.
    bool ready() const {
        const auto deadline = Clock::now() + readyWithin;
        while (Clock::now() < deadline && holder_->running()) {
            if (journal_ == Journal::Answering
                    ? run(QStringLiteral("systemd-cat"), {QStringLiteral("true")}).exitCode == 0
                    : QFile::exists(QStringLiteral("/proc/%1/root").arg(holder_->processId()) +
                                    readyMark)) {
                return true;
            }
            std::this_thread::sleep_for(journalPollPeriod);
        }
        return false;
    }

    // nsenter's arguments that run `command` in the namespace, in the same process (nsenter forks
    // only to enter a process namespace). Entering a mount namespace puts a process at that
    // namespace's root: in a chroot (a tree of another release that the tests run in), that is the
    // machine's own root, outside the tree. The holder's root and folder are taken as well, which
    // on a machine of its own are the same as ours.
    QStringList entering(const QStringList& command) const {
        return QStringList{QStringLiteral("-t"),   QString::number(holder_->processId()),
                           QStringLiteral("-m"),   QStringLiteral("--root"),
                           QStringLiteral("--wd"), QStringLiteral("--")} +
               command;
    }

    ToolResult run(const QString& tool, const QStringList& arguments) const {
        return runTool(QStringLiteral("nsenter"), entering(QStringList{tool} + arguments),
                       QProcessEnvironment::systemEnvironment());
    }

    // What the journal holds under the identifier pelora, at `priority` or more urgent.
    QString journal(const QString& priority = QStringLiteral("debug")) const {
        const ToolResult read =
            run(QStringLiteral("journalctl"),
                {QStringLiteral("-t"), QStringLiteral("pelora"), QStringLiteral("-p"), priority,
                 QStringLiteral("-o"), QStringLiteral("cat"), QStringLiteral("--no-pager")});
        return QString::fromUtf8(read.output);
    }

    bool socketLeft() const {
        return QFile::exists(
            QStringLiteral("/proc/%1/root/run/systemd/journal/stdout").arg(holder_->processId()));
    }

private:
    Journal journal_;
    std::unique_ptr<GuardedProcess> holder_;
};

// The show's first line, at each start, its last when the session's stop ends it (a kill leaves
// none), and the session's message after the kill.
const QString showStarted = QStringLiteral("début version=");
const QString showEnded = QStringLiteral("fin tirages=");
const QString restartSaid =
    QStringLiteral("pelora-session : le tirage s'est arrêté (signal 9) ; nouveau départ dans 1 s");

bool holdsBothStarts(const QString& lines) {
    return lines.count(showStarted) >= 2 && lines.contains(restartSaid);
}

struct JournalCase {
    const char* name;
    Journal journal;
    bool linesInJournal;
};

void PrintTo(const JournalCase& journalCase, std::ostream* out) {
    *out << journalCase.name;
}

class SessionJournalE2E : public ::testing::TestWithParam<JournalCase> {};

TEST_P(SessionJournalE2E, TheLinesAreWhereTheJournalIsAndTheShowIsUpEitherWay) {
    const PrivateRun run(GetParam().journal);
    ASSERT_TRUE(run.ready()) << "no private mount namespace (unshare -m, as root) with its journal";
    ASSERT_EQ(run.socketLeft(), GetParam().journal != Journal::None);
    std::unique_ptr<XSession> display;
    try {
        display = std::make_unique<XSession>(XSession::Desktop::BareXvfb);
    } catch (const std::runtime_error& error) {
        FAIL() << "no test display: " << error.what();
    }
    QProcessEnvironment environment = display->environment();
    environment.remove(QStringLiteral("PELORA_SESSION_JOURNAL"));

    // As a display manager starts it, in a process session of its own, inside the namespace.
    GuardedProcess session(QStringLiteral("nsenter"),
                           run.entering({QStringLiteral("setsid"), QStringLiteral("sh"),
                                         QStringLiteral(PELORA_SESSION_COMMAND)}),
                           environment, GuardedProcess::Output::AllKept);
    ASSERT_TRUE(session.started());
    const qint64 leader = session.processId();
    const SessionSweep sweep(leader);

    const auto window = waitForShowWindow(*display, firstWindowTimeout);
    ASSERT_TRUE(window) << "the session shows no window";
    const qint64 show = windowProcess(*display, *window);
    ASSERT_GT(show, 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(show), SIGKILL), 0);
    const auto killedAt = Clock::now();
    std::optional<WindowId> again;
    while (!again && Clock::now() < killedAt + backAfterKill) {
        again = showWindow(*display);
        if (again && windowProcess(*display, *again) == show) {
            again.reset();
        }
        if (!again) {
            std::this_thread::sleep_for(journalPollPeriod);
        }
    }
    EXPECT_TRUE(again) << "no show within 6 s of the kill";

    // The session's output is read as it comes, the journal asked again, until the place where
    // the lines belong holds both starts and the restart.
    QString output;
    const auto deadline = Clock::now() + linesWithin;
    while (Clock::now() < deadline) {
        if (GetParam().linesInJournal) {
            if (holdsBothStarts(run.journal())) {
                break;
            }
            std::this_thread::sleep_for(journalPollPeriod);
        } else {
            const QByteArray line = session.readLine(100);
            if (!line.isEmpty()) {
                output += QString::fromUtf8(line) + u'\n';
            }
            if (holdsBothStarts(output)) {
                break;
            }
        }
    }
    EXPECT_TRUE(session.running()) << output.toStdString();

    // The display manager's stop; everything the session wrote is then read.
    ASSERT_EQ(::kill(static_cast<pid_t>(leader), SIGTERM), 0);
    ASSERT_TRUE(session.waitForExit(stopsWithinMs)) << "the session goes on after SIGTERM";
    EXPECT_EQ(session.exitCode(), 0);
    output += QString::fromUtf8(session.readAllOutput());
    // The show stopped with the session records its close; the journal may take a moment to
    // store that last line.
    QString journal = run.journal();
    const auto closeDeadline = Clock::now() + linesWithin;
    while (GetParam().linesInJournal && !journal.contains(showEnded) &&
           Clock::now() < closeDeadline) {
        std::this_thread::sleep_for(journalPollPeriod);
        journal = run.journal();
    }

    const QString& there = GetParam().linesInJournal ? journal : output;
    const QString& notThere = GetParam().linesInJournal ? output : journal;
    EXPECT_EQ(there.count(showStarted), 2) << there.toStdString();
    EXPECT_TRUE(there.contains(restartSaid)) << there.toStdString();
    EXPECT_EQ(there.count(showEnded), 1) << there.toStdString();
    EXPECT_FALSE(notThere.contains(showStarted)) << notThere.toStdString();
    EXPECT_FALSE(notThere.contains(QStringLiteral("pelora-session :"))) << notThere.toStdString();
    // systemd-cat's complaint of a journal that does not answer is nobody's business.
    EXPECT_FALSE(output.contains(QStringLiteral("systemd-cat")) ||
                 output.contains(QStringLiteral("stream fd")))
        << output.toStdString();
    if (GetParam().linesInJournal) {
        // The session's messages, on its standard error, are warnings; the record is not.
        const QString warnings = run.journal(QStringLiteral("warning"));
        EXPECT_TRUE(warnings.contains(restartSaid)) << warnings.toStdString();
        EXPECT_FALSE(warnings.contains(showStarted)) << warnings.toStdString();
    }
}

const JournalCase journalCases[] = {
    {"NoJournal", Journal::None, false},
    {"JournalAnswering", Journal::Answering, true},
    {"JournalGone", Journal::Gone, false},
};

INSTANTIATE_TEST_SUITE_P(Journals, SessionJournalE2E, ::testing::ValuesIn(journalCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace pelora::e2e
