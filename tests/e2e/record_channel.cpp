/*
 * Gives the end-to-end tests a pipe or Unix stream socket whose one end becomes the program's
 * standard output, with the other end read on a thread of the channel's own. That thread polls in
 * short slices so that the destructor's stop flag is seen, cuts the arriving bytes into lines at
 * each newline, and stamps every line of one read with the same steady-clock moment. Waiters block
 * on one condition variable until enough lines have come or the stream has ended. RecordLine's
 * accessors split a line into quote-aware words: the time comes from the first, the event from the
 * second, and key=value fields from the rest.
 */
#include "e2e/record_channel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <stdexcept>

namespace pelora::e2e {
namespace {

// How often the reading thread looks whether it is asked to stop while no line comes.
constexpr int stopCheckMs = 50;

// Spaces outside double quotes separate words, and the quotes themselves are dropped. Inside
// quotes a backslash keeps the next character as it is. For example, `a k="x y" b` gives a, `k=x
// y` and b. Runs of spaces give no empty words.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> result;
    std::string word;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A backslash as the very last character fails this test and is kept as a literal
        // character.
        if (quoted && c == '\\' && i + 1 < text.size()) {
            word += text[++i];
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ' ' && !quoted) {
            if (!word.empty()) {
                result.push_back(std::move(word));
                word.clear();
            }
        } else {
            word += c;
        }
    }
    if (!word.empty()) {
        result.push_back(std::move(word));
    }
    return result;
}

void closeIfOpen(int& descriptor) {
    if (descriptor >= 0) {
        ::close(descriptor);
        // Reset to -1 so that a later call, such as the destructor's, does nothing.
        descriptor = -1;
    }
}

}  // namespace

QDateTime RecordLine::time() const {
    // With no space, npos makes substr take the whole text. Text that is not an ISO date gives an
    // invalid QDateTime.
    const std::size_t space = text.find(' ');
    return QDateTime::fromString(QString::fromStdString(text.substr(0, space)), Qt::ISODate);
}

std::string RecordLine::event() const {
    const std::vector<std::string> all = words(text);
    return all.size() > 1 ? all[1] : std::string();
}

std::map<std::string, std::string> RecordLine::fields() const {
    std::map<std::string, std::string> result;
    const std::vector<std::string> all = words(text);
    // Skips the time and the event. Words without '=' are ignored. The split is at the first '=',
    // so a value may hold '='. A repeated key keeps its last value.
    for (std::size_t i = 2; i < all.size(); ++i) {
        const std::size_t equals = all[i].find('=');
        if (equals != std::string::npos) {
            result[all[i].substr(0, equals)] = all[i].substr(equals + 1);
        }
    }
    return result;
}

std::vector<int> numberList(const std::string& field) {
    std::vector<int> numbers;
    std::size_t start = 0;
    while (start < field.size()) {
        std::size_t end = field.find(',', start);
        if (end == std::string::npos) {
            end = field.size();
        }
        try {
            // std::stoi throws invalid_argument or out_of_range, and both derive from logic_error.
            // One empty or unreadable piece, as in "3,,4", empties the whole list. A trailing
            // comma, as in "3,", just ends the loop and gives {3}.
            numbers.push_back(std::stoi(field.substr(start, end - start)));
        } catch (const std::logic_error&) {
            return {};
        }
        start = end + 1;
    }
    return numbers;
}

QDateTime wallTime(Clock::time_point moment) {
    const auto systemNow = std::chrono::system_clock::now();
    // Moves the system's current time by the moment's offset from steady now. A moment 2 s ago
    // gives system now minus 2 s.
    const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(
        (systemNow + (moment - Clock::now())).time_since_epoch());
    return QDateTime::fromMSecsSinceEpoch(since.count());
}

RecordChannel::RecordChannel(Kind kind) {
    std::array<int, 2> ends{-1, -1};
    if (kind == Kind::Pipe) {
        if (::pipe2(ends.data(), O_CLOEXEC) == 0) {
            readerEnd_ = ends[0];
            programEnd_ = ends[1];
        }
    } else if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()) == 0) {
        readerEnd_ = ends[0];
        programEnd_ = ends[1];
    }
    // Either failed call leaves programEnd_ at -1, so one check covers both kinds.
    if (programEnd_ < 0) {
        throw std::runtime_error("no pipe or socket for the record");
    }
}

RecordChannel::~RecordChannel() {
    {
        const std::lock_guard lock(mutex_);
        // The flag is set under the mutex. The reader sees it within stopCheckMs, because poll
        // always times out. The descriptors are closed only after the join, so the thread never
        // polls a closed one.
        stopping_ = true;
    }
    if (reader_.joinable()) {
        reader_.join();
    }
    closeIfOpen(programEnd_);
    closeIfOpen(readerEnd_);
}

void RecordChannel::closeProgramEnd() {
    closeIfOpen(programEnd_);
}

std::size_t RecordChannel::fill() {
    // Made non-blocking so that a full channel ends the writes with EAGAIN instead of hanging. The
    // flags are restored afterwards so the program's own writes block.
    const int flags = ::fcntl(programEnd_, F_GETFL);
    ::fcntl(programEnd_, F_SETFL, flags | O_NONBLOCK);
    std::size_t filled = 0;
    const std::string block(4096, '#');
    // Whole blocks first, then single bytes into whatever room the last block left.
    for (const std::size_t size : {block.size(), std::size_t{1}}) {
        for (;;) {
            // Both passes write from block's data; only the size differs. A zero return or any
            // error other than EINTR ends a pass.
            const ssize_t n = ::write(programEnd_, block.data(), size);
            if (n > 0) {
                filled += static_cast<std::size_t>(n);
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                break;
            }
        }
    }
    ::fcntl(programEnd_, F_SETFL, flags);
    return filled;
}

void RecordChannel::closeReaderEnd() {
    closeIfOpen(readerEnd_);
}

void RecordChannel::startReading() {
    reader_ = std::thread(&RecordChannel::read, this);
}

void RecordChannel::read() {
    std::array<char, 4096> buffer{};
    for (;;) {
        {
            const std::lock_guard lock(mutex_);
            if (stopping_) {
                return;
            }
        }
        pollfd ready{readerEnd_, POLLIN, 0};
        // A timeout or a poll error simply goes round again to recheck the stop flag.
        if (::poll(&ready, 1, stopCheckMs) <= 0) {
            continue;
        }
        // Read outside the lock so that waiters are not held up while it blocks.
        const ssize_t n = ::read(readerEnd_, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        const auto now = Clock::now();
        const std::lock_guard lock(mutex_);
        // Zero bytes means every write end has closed; a read error is taken as the end too. Bytes
        // after the last newline never become a line.
        if (n <= 0) {
            ended_ = true;
            arrived_.notify_all();
            return;
        }
        partial_.append(buffer.data(), static_cast<std::size_t>(n));
        std::size_t end = 0;
        // For example, partial_ "a\nb" yields the line "a" and keeps "b".
        while ((end = partial_.find('\n')) != std::string::npos) {
            lines_.push_back({partial_.substr(0, end), now});
            partial_.erase(0, end + 1);
        }
        arrived_.notify_all();
    }
}

std::vector<RecordLine> RecordChannel::waitForLines(std::size_t count,
                                                    std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // Returns a copy of every line so far. After a timeout or the end, it may hold fewer than
    // count.
    arrived_.wait_for(lock, timeout, [&] { return lines_.size() >= count || ended_; });
    return lines_;
}

bool RecordChannel::waitForEnd(std::chrono::milliseconds timeout, std::vector<RecordLine>& lines) {
    std::unique_lock lock(mutex_);
    // lines is filled whether or not the end came.
    const bool ended = arrived_.wait_for(lock, timeout, [&] { return ended_; });
    lines = lines_;
    return ended;
}

}  // namespace pelora::e2e
