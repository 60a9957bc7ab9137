/*
 * Installs handlers for SIGTERM, SIGINT and SIGHUP that record the first signal and write one byte
 * into a non-blocking pipe. A socket notifier on the pipe's read end drains it and quits the Qt
 * event loop. A signal arriving while one is already recorded restores its default action and
 * re-raises it, so the process ends at once. After the loop, endAsCaught re-raises the recorded
 * signal the same way.
 */
#include "app/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <atomic>
#include <csignal>

namespace pelora {
namespace {

constexpr int stopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler only writes the signal's number down and wakes the event loop through a pipe.
int wakeUp[2] = {-1, -1};
std::atomic<int> caughtSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

void onStopSignal(int signal) {
    int expected = 0;
    // Only the first signal moves the value from 0. A signal that finds one already recorded ends
    // the process straight away.
    if (!caughtSignal.compare_exchange_strong(expected, signal)) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    // errno is saved around the write so the interrupted code finds its own value.
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(wakeUp[1], &byte, 1);
    errno = saved;
}

}  // namespace

StopSignals::StopSignals() {
    // The pipe is made once per process; a later StopSignals reuses it.
    if (wakeUp[0] < 0 && ::pipe2(wakeUp, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;  // the signals keep their default: they end the show at once
    }
    notifier_ = std::make_unique<QSocketNotifier>(wakeUp[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [] {
        char byte = 0;
        while (::read(wakeUp[0], &byte, 1) > 0) {
        }
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : stopSignals) {
        ::sigaction(signal, &action, nullptr);
    }
}

StopSignals::~StopSignals() = default;

int StopSignals::caught() {
    return caughtSignal.load();
}

void StopSignals::endAsCaught() {
    const int signal = caughtSignal.load();
    if (signal == 0) {
        return;
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace pelora
