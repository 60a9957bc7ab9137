/*
 * Keeps one X session shared by every test of a suite: SetUpTestSuite creates it, and a
 * runtime_error from that is kept as text instead of escaping. Each start call builds a
 * ShowProgram on a session and passes it to waitForWindow, which checks that the process started
 * and that its window was shown within showTimeout. Any failure is recorded as a non-fatal test
 * failure and returns nullptr, so callers must check the pointer before using it.
 */
#include "e2e/display_fixture.h"

#include <stdexcept>

#include "support/pixel_probe.h"

namespace pelora::e2e {
std::unique_ptr<XSession> DisplaySuite::session_;
std::string DisplaySuite::sessionError_;

void DisplaySuite::SetUpTestSuite() {
    try {
        session_ = std::make_unique<XSession>();
        // Clears an earlier suite's message so it does not outlive a later successful start.
        sessionError_.clear();
    } catch (const std::runtime_error& error) {
        sessionError_ = error.what();
    }
}

void DisplaySuite::TearDownTestSuite() {
    session_.reset();
}

std::unique_ptr<ShowProgram> DisplaySuite::startShow() {
    if (!session_) {
        // ADD_FAILURE does not stop the test.
        ADD_FAILURE() << "no test display: " << sessionError_;
        return nullptr;
    }
    return startShowOn(*session_);
}

std::unique_ptr<ShowProgram> DisplaySuite::startShowOn(const XSession& session) {
    // No check of session_ here, since the caller supplies the display.
    return waitForWindow(std::make_unique<ShowProgram>(session));
}

std::unique_ptr<ShowProgram> DisplaySuite::startShowWith(const QProcessEnvironment& environment,
                                                         GuardedProcess::Output output,
                                                         std::optional<int> standardOutput) {
    if (!session_) {
        ADD_FAILURE() << "no test display: " << sessionError_;
        return nullptr;
    }
    return waitForWindow(
        std::make_unique<ShowProgram>(*session_, environment, output, standardOutput));
}

std::unique_ptr<ShowProgram> DisplaySuite::waitForWindow(std::unique_ptr<ShowProgram> show) {
    if (!show->process().started()) {
        ADD_FAILURE() << "the program " << PELORA_PROGRAM << " did not start";
        return nullptr;
    }
    if (!show->waitUntilShown(showTimeout)) {
        // Converts showTimeout to whole seconds for the message.
        ADD_FAILURE() << "the window was not shown with a frame within "
                      << std::chrono::seconds(showTimeout).count() << " s";
        return nullptr;
    }
    return show;
}

void DisplaySuite::keepForLooking(const QImage& client, const std::string& name) {
    pelora::testing::saveForLooking(client, "e2e-" + name);
}

}  // namespace pelora::e2e
