#include "e2e/wlroots_checks.h"

#include <gtest/gtest.h>

namespace pelora::e2e {

using std::chrono::milliseconds;

void expectIdleTimeoutFires(const WlrootsSession& session, std::chrono::seconds allowance,
                            const SessionState& state) {
    SwayIdle idle(session, idleTimeout);
    ASSERT_TRUE(idle.started()) << "swayidle did not start (is the swayidle package installed?)";
    const auto fired = idle.awaitFiring(1, allowance);
    ASSERT_TRUE(fired) << "swayidle's " << idleTimeout.count() << " s timeout did not fire within "
                       << allowance.count() << " s on a desktop nobody uses" << state();
    EXPECT_GE(*fired, idle.startedAt() + idleTimeout - milliseconds(500))
        << "the timeout fired before its time";
    ::testing::Test::RecordProperty(
        "idle_fired_after_ms",
        static_cast<int>(
            std::chrono::duration_cast<milliseconds>(*fired - idle.startedAt()).count()));
}

void expectIdleTimeoutHeldOff(const WlrootsSession& session, const SessionState& state) {
    SwayIdle idle(session, idleTimeout);
    ASSERT_TRUE(idle.started());
    EXPECT_TRUE(idle.staysQuiet(0, holdObservation))
        << "swayidle's timeout fired "
        << std::chrono::duration_cast<milliseconds>(idle.firings().front() - idle.startedAt())
               .count()
        << " ms after it started, over the show on the screen" << state();
}

void expectSessionEndsWhole(WlrootsSession& session) {
    const QStringList left = session.stop();
    EXPECT_TRUE(left.isEmpty()) << "still running once the session had ended, killed: "
                                << left.join(QStringLiteral("; ")).toStdString();
}

}  // namespace pelora::e2e
