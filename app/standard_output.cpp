#include "app/standard_output.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <deque>
#include <mutex>
#include <utility>

namespace pelora {

struct StandardOutputLines::Queue {
    explicit Queue(int fd) : descriptor(fd) {}

    const int descriptor;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    std::deque<std::string> lines;
    // A line taken from `lines` whose write has not returned yet.
    bool writing = false;
    std::size_t dropped = 0;
    bool closing = false;
    bool finished = false;
};

namespace {

// On the standard error, whole, from the writer's thread; a standard error that cannot take it
// changes nothing.
void tell(const std::string& message) {
    const std::string line = "Pelora : " + message + "\n";
    std::size_t written = 0;
    while (written < line.size()) {
        const ssize_t n = ::write(2, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        written += static_cast<std::size_t>(n);
    }
}

// Writes the whole text, waiting as long as the reader makes it wait; the error that stopped it,
// or 0. A descriptor someone else made non-blocking is waited on rather than given up.
int writeWhole(int descriptor, const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(descriptor, text.data() + written, text.size() - written);
        if (n >= 0) {
            written += static_cast<std::size_t>(n);
            continue;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            pollfd ready{descriptor, POLLOUT, 0};
            ::poll(&ready, 1, -1);
            continue;
        }
        return errno;
    }
    return 0;
}

}  // namespace

void keepStandardStreamsSafe() {
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) == -1 && errno == EBADF) {
            const int opened = ::open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
            if (opened >= 0 && opened != descriptor) {
                ::dup2(opened, descriptor);
                ::close(opened);
            }
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
}

StandardOutputLines::StandardOutputLines(int descriptor)
    : queue_(std::make_shared<Queue>(descriptor)), writer_(writeLines, queue_) {}

StandardOutputLines::~StandardOutputLines() {
    std::unique_lock lock(queue_->mutex);
    queue_->closing = true;
    queue_->wake.notify_one();
    if (queue_->done.wait_for(lock, closeGrace, [this] { return queue_->finished; })) {
        lock.unlock();
        writer_.join();
    } else {
        // A reader that does not read keeps the last lines: the program ends without them
        // rather than hang. The thread keeps what it uses.
        lock.unlock();
        writer_.detach();
    }
}

void StandardOutputLines::writeLine(const std::string& line) {
    const std::lock_guard lock(queue_->mutex);
    if (queue_->lines.size() >= mostWaitingLines) {
        ++queue_->dropped;
        return;
    }
    queue_->lines.push_back(line + '\n');
    queue_->wake.notify_one();
}

bool StandardOutputLines::waitUntilWritten(std::chrono::milliseconds most) {
    std::unique_lock lock(queue_->mutex);
    return queue_->done.wait_for(lock, most,
                                 [this] { return queue_->lines.empty() && !queue_->writing; });
}

void StandardOutputLines::writeLines(const std::shared_ptr<Queue>& queue) {
    bool broken = false;
    std::unique_lock lock(queue->mutex);
    for (;;) {
        queue->wake.wait(lock, [&] { return !queue->lines.empty() || queue->closing; });
        if (queue->lines.empty()) {
            queue->finished = true;
            queue->done.notify_all();
            return;
        }
        const std::string text = std::move(queue->lines.front());
        queue->lines.pop_front();
        queue->writing = true;
        const std::size_t dropped = std::exchange(queue->dropped, 0);
        lock.unlock();
        if (dropped > 0) {
            tell(std::to_string(dropped) +
                 " lignes du relevé des tirages perdues : la sortie standard n'était plus lue.");
        }
        if (!broken) {
            if (const int error = writeWhole(queue->descriptor, text); error != 0) {
                broken = true;
                tell(std::string("la sortie standard ne peut plus être écrite (") +
                     std::strerror(error) + ") ; le relevé des tirages ne s'y écrit plus.");
            }
        }
        lock.lock();
        queue->writing = false;
        queue->done.notify_all();
    }
}

}  // namespace pelora
