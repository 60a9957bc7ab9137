// The show's record of the draws as the end-to-end tests take it: the program's standard output
// made one end of a pipe or of a stream socket (as the journal gives a service) that the test
// holds, and each line stamped on the test's side as it arrives. The same channel plays the
// readers that do not read: one that has stopped (its pipe full before the show starts) and one
// that has gone (its end closed).
#pragma once

#include <QDateTime>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/window_watch.h"

namespace pelora::e2e {

struct RecordLine {
    std::string text;
    Clock::time_point arrived;

    // The line's own time, to the second; invalid when the line does not start with one.
    QDateTime time() const;
    // The word after the time: début, boule, résultat, refus, fin.
    std::string event() const;
    // The key=value fields after the word.
    std::map<std::string, std::string> fields() const;
};

// "3,8,14" as numbers; an empty list for a field that is not one.
std::vector<int> numberList(const std::string& field);

// A moment of the test's steady clock as the system's clock tells it, to compare with a line's
// own time.
QDateTime wallTime(Clock::time_point moment);

class RecordChannel {
public:
    enum class Kind { Pipe, Socket };

    explicit RecordChannel(Kind kind);
    ~RecordChannel();
    RecordChannel(const RecordChannel&) = delete;
    RecordChannel& operator=(const RecordChannel&) = delete;

    // The descriptor to give the program as its standard output (close-on-exec here, so that no
    // other child of the test holds it).
    int programEnd() const { return programEnd_; }
    // Once the program has started with it: the test's copy closed, so that the reading end sees
    // the end of the lines when the program ends, and a pipe whose reader is gone breaks.
    void closeProgramEnd();

    // The reader that has stopped reading: the channel filled until a write would block, then
    // left blocking as a reader's pipe is. Returns the bytes it took.
    std::size_t fill();
    // The reader that has gone: its end closed.
    void closeReaderEnd();

    // Reads on a thread of its own from now on, stamping each line as it arrives.
    void startReading();
    // The lines arrived so far, once `count` of them have or the timeout ended.
    std::vector<RecordLine> waitForLines(std::size_t count, std::chrono::milliseconds timeout);
    // All the lines, once the program's end has closed (true) or the timeout ended (false).
    bool waitForEnd(std::chrono::milliseconds timeout, std::vector<RecordLine>& lines);

private:
    void read();

    int readerEnd_ = -1;
    int programEnd_ = -1;
    std::thread reader_;
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<RecordLine> lines_;
    std::string partial_;
    bool ended_ = false;
    bool stopping_ = false;
};

}  // namespace pelora::e2e
