#include "e2e/window_watch.h"

#include <thread>

namespace pelora::e2e {

double secondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

WindowWatch::WindowWatch(const XSession& session, WindowId window, std::optional<QSize> logical)
    : session_(session), window_(window), logical_(logical) {}

Snapshot WindowWatch::snap() const {
    const auto before = Clock::now();
    QImage client = grabClient(session_, window_);
    const auto after = Clock::now();
    if (logical_ && !client.isNull() && client.size() != *logical_) {
        client = client.scaled(*logical_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return {std::move(client), before + (after - before) / 2};
}

std::optional<Sighting> WindowWatch::watchFor(std::chrono::milliseconds timeout,
                                              const std::function<bool(const QImage&)>& seen,
                                              std::chrono::milliseconds period) const {
    const auto deadline = Clock::now() + timeout;
    auto previous = Clock::now();
    while (Clock::now() < deadline) {
        Snapshot snapshot = snap();
        if (!snapshot.client.isNull() && seen(snapshot.client)) {
            const auto estimate = previous + (snapshot.at - previous) / 2;
            return Sighting{std::move(snapshot), estimate};
        }
        previous = snapshot.at;
        std::this_thread::sleep_until(previous + period);
    }
    return std::nullopt;
}

}  // namespace pelora::e2e
