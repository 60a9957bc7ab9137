// A stop asked by a signal (the service stopped, the session ended, Ctrl+C in a terminal) ends the
// show as closing its window does, through the event loop, so that the close is recorded; the
// program then ends as that signal ends it, so that whoever sent it sees what they always saw. A
// second signal while the show is ending ends it at once.
#pragma once

#include <memory>

class QSocketNotifier;

namespace pelora {

class StopSignals {
public:
    // SIGTERM, SIGINT and SIGHUP, from now on; needs the application object.
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked the stop, or 0.
    static int caught();
    // Ends the process as the caught signal would have; returns when none was caught.
    static void endAsCaught();

private:
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace pelora
