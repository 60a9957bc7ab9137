// What the tests ask of a wlroots desktop's session whatever the desktop (sway, labwc): its idle
// daemon's timeout fires where nothing holds the screen and never over the show on the screen,
// and nothing of the session is left running once it has ended.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "e2e/show_program.h"
#include "e2e/wlroots_session.h"

namespace pelora::e2e {

// The timeout of the session's idle daemon, as short as swayidle's whole seconds allow while
// leaving the show's start well inside it.
inline constexpr std::chrono::seconds idleTimeout(5);
// The show is seen for this long with the timeout never firing.
inline constexpr std::chrono::seconds holdObservation(20);

// What a failure's message ends with: the session as it is when the check fails.
using SessionState = std::function<std::string()>;

// On a desktop nobody uses, swayidle's timeout started now fires within `allowance` of its start
// and not before its time. The time it took is the test's property "idle_fired_after_ms".
void expectIdleTimeoutFires(const WlrootsSession& session, std::chrono::seconds allowance,
                            const SessionState& state);

// Over the show on the screen, swayidle's timeout started now never fires for holdObservation.
void expectIdleTimeoutHeldOff(const WlrootsSession& session, const SessionState& state);

// Ends the session: nothing of it was still running to be killed.
void expectSessionEndsWhole(WlrootsSession& session);

}  // namespace pelora::e2e
