// The show's standard output, where its record of the draws goes: under a service or a session
// the journal reads it, by hand a terminal shows it, and a pipe may be read by anything. Whatever
// is on the other end, and whether it reads or not, the show goes on: the lines are written by a
// thread of their own, each whole and at once, so that the event thread never waits on a reader.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

#include "app/draw_log.h"

namespace pelora {

// Before anything opens a file: a standard stream the show was started without (closed) is
// opened on /dev/null, so that no file the show opens later takes its number and gets its lines;
// and a reader that goes away ends no process (SIGPIPE ignored: a write then fails, and is left).
void keepStandardStreamsSafe();

class StandardOutputLines final : public LineOutput {
public:
    // Lines waiting for a reader that has stopped reading, beyond what the pipe itself holds
    // (64 KiB, some 600 lines): about 15 days of draws. Past that, new lines are dropped and the
    // count is told on the standard error once the reader reads again.
    static constexpr std::size_t mostWaitingLines = 20000;
    // At the close, how long the last lines may take to go out before the program ends anyway.
    static constexpr std::chrono::milliseconds closeGrace{1000};

    explicit StandardOutputLines(int descriptor = 1);
    ~StandardOutputLines() override;
    StandardOutputLines(const StandardOutputLines&) = delete;
    StandardOutputLines& operator=(const StandardOutputLines&) = delete;

    // Queues the line and returns at once; a line break is added.
    void writeLine(const std::string& line) override;
    // Waits until every line queued so far has been written, or `most` has passed (a reader that
    // does not read); whether they were. For a line that must be out before what follows is seen:
    // the show's start, before its window.
    bool waitUntilWritten(std::chrono::milliseconds most);

private:
    struct Queue;
    static void writeLines(const std::shared_ptr<Queue>& queue);

    std::shared_ptr<Queue> queue_;
    std::thread writer_;
};

}  // namespace pelora
