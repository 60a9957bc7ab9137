// The record's lines on a real descriptor: each whole and in order, at once to a reader that
// reads; never holding the writer up when the reader has stopped reading, has gone, or was never
// there; and a process started without a standard output keeps the lines off the files it opens.
#include "app/standard_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <csignal>
#include <string>

namespace pelora {
namespace {

class Pipe {
public:
    Pipe() { EXPECT_EQ(::pipe2(ends_.data(), O_CLOEXEC), 0); }
    ~Pipe() {
        closeReading();
        closeWriting();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int reading() const { return ends_[0]; }
    int writing() const { return ends_[1]; }
    void closeReading() { closeEnd(0); }
    void closeWriting() { closeEnd(1); }

    // Fills the pipe until it takes no more, so that the next write would wait; the bytes it put
    // in.
    std::size_t fill() {
        const int flags = ::fcntl(writing(), F_GETFL);
        ::fcntl(writing(), F_SETFL, flags | O_NONBLOCK);
        const std::string block(4096, 'x');
        std::size_t filled = 0;
        ssize_t n = 0;
        while ((n = ::write(writing(), block.data(), block.size())) > 0) {
            filled += static_cast<std::size_t>(n);
        }
        ::fcntl(writing(), F_SETFL, flags);
        return filled;
    }

    // What the pipe holds now, or what comes within the wait.
    std::string read(int waitMs = 5000) {
        std::string text;
        pollfd ready{reading(), POLLIN, 0};
        while (::poll(&ready, 1, text.empty() ? waitMs : 0) > 0) {
            std::array<char, 65536> buffer{};
            const ssize_t n = ::read(reading(), buffer.data(), buffer.size());
            if (n <= 0) {
                break;
            }
            text.append(buffer.data(), static_cast<std::size_t>(n));
        }
        return text;
    }

    // At least `bytes`, or less when nothing more comes within a read's wait: a lost line fails
    // its test instead of keeping it waiting.
    std::string readAtLeast(std::size_t bytes) {
        std::string text;
        while (text.size() < bytes) {
            const std::string more = read();
            if (more.empty()) {
                break;
            }
            text += more;
        }
        return text;
    }

private:
    void closeEnd(int end) {
        if (ends_.at(static_cast<std::size_t>(end)) >= 0) {
            ::close(ends_.at(static_cast<std::size_t>(end)));
            ends_.at(static_cast<std::size_t>(end)) = -1;
        }
    }

    std::array<int, 2> ends_{-1, -1};
};

TEST(StandardOutputLines, EachLineReachesAReaderAsItIsWritten) {
    Pipe pipe;
    StandardOutputLines output(pipe.writing());
    output.writeLine("2026-12-12T15:40:02+01:00 début version=1.0");
    EXPECT_EQ(pipe.read(), "2026-12-12T15:40:02+01:00 début version=1.0\n");
    output.writeLine("une");
    output.writeLine("deux");
    EXPECT_EQ(pipe.readAtLeast(9), "une\ndeux\n");
}

// A line waited for is in the pipe when the wait returns: read at once, without waiting.
TEST(StandardOutputLines, ALineWaitedForIsInThePipe) {
    Pipe pipe;
    StandardOutputLines output(pipe.writing());
    output.writeLine("2026-12-12T15:40:02+01:00 début version=1.0");
    ASSERT_TRUE(output.waitUntilWritten(std::chrono::seconds(10)));
    EXPECT_EQ(pipe.read(0), "2026-12-12T15:40:02+01:00 début version=1.0\n");
}

// With a reader that does not read, the wait gives up and says so.
TEST(StandardOutputLines, TheWaitForAReaderThatDoesNotReadEnds) {
    Pipe pipe;
    const std::size_t filled = pipe.fill();
    StandardOutputLines output(pipe.writing());
    const std::string line = "début version=1.0\n";
    output.writeLine("début version=1.0");
    EXPECT_FALSE(output.waitUntilWritten(std::chrono::milliseconds(50)));
    const std::string read = pipe.readAtLeast(filled + line.size());
    EXPECT_NE(read.find(line), std::string::npos) << "the line was lost";
}

// A reader that stopped reading: the writer is never held up, and once the reader reads again
// every line comes, whole and in order.
TEST(StandardOutputLines, AFullPipeHoldsNothingUpAndLosesNothing) {
    Pipe pipe;
    const std::size_t filled = pipe.fill();
    std::string expected;
    {
        StandardOutputLines output(pipe.writing());
        for (int i = 0; i < 2000; ++i) {
            const std::string line = "boule tirage=" + std::to_string(i) + " place=1";
            output.writeLine(line);
            expected += line + '\n';
        }
        const std::string read = pipe.readAtLeast(filled + expected.size());
        ASSERT_GE(read.size(), expected.size());
        EXPECT_EQ(read.substr(read.size() - expected.size()), expected);
    }
}

// At the close, a reader that never reads again does not keep the program from ending: the
// process that writes to it ends. (In a process of its own, so that the writer it leaves waiting
// is not left in this one.)
void closeWithAReaderThatNeverReads() {
    keepStandardStreamsSafe();
    Pipe pipe;
    pipe.fill();
    {
        StandardOutputLines output(pipe.writing());
        output.writeLine("fin tirages=3");
    }
    std::_Exit(0);
}

TEST(StandardOutputLines, TheCloseDoesNotWaitForAReaderThatNeverReads) {
    EXPECT_EXIT(closeWithAReaderThatNeverReads(), ::testing::ExitedWithCode(0), "");
}

void writeToAReaderThatWentAway() {
    keepStandardStreamsSafe();
    std::array<int, 2> ends{};
    if (::pipe(ends.data()) != 0) {
        std::_Exit(3);
    }
    ::close(ends[0]);
    {
        StandardOutputLines output(ends[1]);
        for (int i = 0; i < 5; ++i) {
            output.writeLine("boule");
        }
    }
    std::_Exit(0);
}

TEST(StandardOutputLines, AReaderThatWentAwayEndsNothing) {
    EXPECT_EXIT(writeToAReaderThatWentAway(), ::testing::ExitedWithCode(0),
                "^Pelora : la sortie standard ne peut plus être écrite \\(Broken pipe\\) ; le "
                "relevé des tirages ne s'y écrit plus\\.\n$");
}

// Started with no standard output: the number is taken by /dev/null, so that a file or a socket
// the program opens later (its display's connection) cannot get the lines.
void openAFileWithoutAStandardOutput() {
    ::close(1);
    keepStandardStreamsSafe();
    const int opened = ::open("/proc/self/stat", O_RDONLY);
    std::array<char, PATH_MAX> target{};
    const ssize_t n = ::readlink("/proc/self/fd/1", target.data(), target.size() - 1);
    const bool devNull = n > 0 && std::string(target.data()) == "/dev/null";
    std::_Exit(opened != 1 && devNull ? 0 : 1);
}

TEST(StandardStreams, AClosedStandardOutputIsKeptOffTheFilesOpenedLater) {
    EXPECT_EXIT(openAFileWithoutAStandardOutput(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace pelora
