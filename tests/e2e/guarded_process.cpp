/*
 * Starts the end-to-end tests' child processes so that none outlives its owner or the test
 * process. prepare sets the environment and has the child, just before it runs the program, ask
 * the kernel for SIGKILL when its parent dies. GuardedProcess picks where output goes in its
 * constructor and waits up to startTimeoutMs for the start. Its destructor terminates the child
 * and kills it after terminateGraceMs. readLine blocks the thread on the pipe, while
 * readLineServingEvents runs a local event loop; runTool runs a command once to its end.
 */
#include "e2e/guarded_process.h"

#include <sys/prctl.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <csignal>

namespace pelora::e2e {
namespace {

constexpr int startTimeoutMs = 10000;
constexpr int terminateGraceMs = 2000;

// The child is killed by the kernel when the test process dies, whatever the way it dies.
void prepare(QProcess& process, const QProcessEnvironment& environment) {
    process.setProcessEnvironment(environment);
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

}  // namespace

GuardedProcess::GuardedProcess(const QString& program, const QStringList& arguments,
                               const QProcessEnvironment& environment, Output output)
    : process_(std::make_unique<QProcess>()) {
    prepare(*process_, environment);
    if (output == Output::Forwarded) {
        process_->setProcessChannelMode(QProcess::ForwardedChannels);
    } else if (output == Output::AllKept) {
        process_->setProcessChannelMode(QProcess::MergedChannels);
    } else if (output == Output::ErrorsKept) {
        // Standard output is dropped and reads come from standard error, so readAllOutput returns
        // only the errors.
        process_->setStandardOutputFile(QProcess::nullDevice());
        process_->setReadChannel(QProcess::StandardError);
    } else {
        // Reached for StandardOutputKept and Discarded; Discarded drops standard output too, just
        // below.
        process_->setStandardErrorFile(QProcess::nullDevice());
    }
    if (output == Output::Discarded) {
        process_->setStandardOutputFile(QProcess::nullDevice());
    }
    process_->start(program, arguments);
    started_ = process_->waitForStarted(startTimeoutMs);
}

GuardedProcess::~GuardedProcess() {
    if (!running()) {
        return;
    }
    process_->terminate();
    if (!process_->waitForFinished(terminateGraceMs)) {
        process_->kill();
        process_->waitForFinished(terminateGraceMs);
    }
}

bool GuardedProcess::running() const {
    return process_->state() != QProcess::NotRunning;
}

void GuardedProcess::kill() {
    process_->kill();
    process_->waitForFinished(terminateGraceMs);
}

bool GuardedProcess::waitForExit(int timeoutMs) {
    if (!running()) {
        return true;
    }
    return process_->waitForFinished(timeoutMs);
}

QByteArray GuardedProcess::readLine(int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!process_->canReadLine()) {
        // The budget shrinks with each wait: with timeoutMs 1000 and 400 ms gone, the next wait is
        // at most 600 ms, and a partial line without its newline loops again.
        const auto left = static_cast<int>(timeoutMs - clock.elapsed());
        if (left <= 0 || !process_->waitForReadyRead(left)) {
            return {};
        }
    }
    return process_->readLine().trimmed();
}

QByteArray GuardedProcess::readLineServingEvents(int timeoutMs) {
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(process_.get(), &QProcess::readyReadStandardOutput, &loop, &QEventLoop::quit);
    QObject::connect(process_.get(), &QProcess::finished, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs);
    // Each signal connected above quits the loop, so the condition is checked again after new
    // output, the process's end or the deadline.
    while (!process_->canReadLine() && deadline.isActive() && running()) {
        loop.exec();
    }
    return process_->canReadLine() ? process_->readLine().trimmed() : QByteArray();
}

ToolResult runTool(const QString& program, const QStringList& arguments,
                   const QProcessEnvironment& environment, const QByteArray& input, int timeoutMs) {
    QProcess process;
    prepare(process, environment);
    process.start(program, arguments);
    ToolResult result;
    if (!process.waitForStarted(startTimeoutMs)) {
        result.errors = program.toUtf8() + " did not start";
        return result;
    }
    if (!input.isEmpty()) {
        process.write(input);
    }
    // Closing standard input gives the tool end of file, even with no input, so a tool that reads
    // it to its end can finish.
    process.closeWriteChannel();
    result.finished = process.waitForFinished(timeoutMs);
    if (!result.finished) {
        process.kill();
        process.waitForFinished(terminateGraceMs);
    }
    // After a crash or kill the exit code means nothing, so it becomes -1.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.output = process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
    return result;
}

}  // namespace pelora::e2e
