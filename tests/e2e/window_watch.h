// Watching one window's client area in snapshots taken with the X tools, whichever process shows
// it: a program the test started, or the show a session's command started. A window shown at a
// display scale can be watched at its logical size, each snapshot scaled smoothly to it, so that
// the boxes and the readings of scale 1 apply.
#pragma once

#include <QImage>
#include <QSize>
#include <chrono>
#include <functional>
#include <optional>

#include "e2e/x_session.h"
#include "e2e/x_window.h"

namespace pelora::e2e {

using Clock = std::chrono::steady_clock;

double secondsBetween(Clock::time_point from, Clock::time_point to);

struct Snapshot {
    QImage client;
    Clock::time_point at;  // midway through the grab
};

// A change seen in a series of snapshots: the first snapshot that shows it, and the moment it
// happened, estimated as midway between that snapshot and the one before.
struct Sighting {
    Snapshot snapshot;
    Clock::time_point estimate;
};

// watchFor's period for snapshots taken back to back.
inline constexpr std::chrono::milliseconds backToBack{0};

class WindowWatch {
public:
    // `logical`, when given, is the size every snapshot is scaled to.
    WindowWatch(const XSession& session, WindowId window, std::optional<QSize> logical = {});

    Snapshot snap() const;
    // Snapshots every period (or back to back with a period of 0) until one satisfies `seen`;
    // nothing when the timeout ends first.
    std::optional<Sighting> watchFor(
        std::chrono::milliseconds timeout, const std::function<bool(const QImage&)>& seen,
        std::chrono::milliseconds period = std::chrono::milliseconds(200)) const;

private:
    const XSession& session_;
    WindowId window_;
    std::optional<QSize> logical_;
};

}  // namespace pelora::e2e
