// A labwc desktop for the end-to-end tests (see WlrootsSession): labwc, the stacking wlroots
// desktop with window decorations that the small boards' images run, with its built-in settings
// and the account's own autostart file, ~/.config/labwc/autostart, as a user writes it. Debian 12
// has no labwc; Debian 13 does.
//
// The headless back end starts its output at 1280 x 720, and labwc's configuration says nothing
// of outputs: the autostart sets the output's mode first with wlr-randr (as labwc's own example
// autostart sets a monitor's), then starts the show with the README's line for a machine without
// a systemd user manager, `/usr/games/pelora &`, naming the program built here. Labwc runs the
// autostart with a shell, which the show outlives: it is no child of the test, and found by its
// command among the session's processes.
#pragma once

#include <QString>
#include <chrono>

#include "e2e/wlroots_session.h"

namespace pelora::e2e {

class LabwcSession : public WlrootsSession {
public:
    // What the account's autostart starts after setting the output's mode.
    enum class Autostart { Nothing, TheShow };

    // Whether labwc is installed here.
    static bool installed();

    // Writes the autostart, starts the session bus and labwc, and waits until labwc's programs
    // get their environment and its output has the size of a common screen. Throws
    // std::runtime_error saying what failed.
    explicit LabwcSession(Autostart autostart);

    // The show's process as the autostart started it, waiting at most `timeout` for it; 0 when
    // none runs.
    qint64 awaitShow(std::chrono::milliseconds timeout);

    const QByteArray& autostart() const { return autostart_; }

private:
    bool outputAtItsSize() const;

    QByteArray autostart_;
};

}  // namespace pelora::e2e
