#include "desktop/outer_rectangle.h"

#include <QGuiApplication>
#include <cmath>

namespace pelora {

FrameManager frameManager(bool managerRunning, std::string_view managerName) {
    if (!managerRunning) {
        return FrameManager::None;
    }
    return managerName == "Weston WM" ? FrameManager::Weston : FrameManager::Other;
}

namespace {

// The frame seen round the window in the one weston gives: that frame less its shadow, where it
// holds one (a frame without it, should weston draw one so, is all seen); its theme's frame
// before weston has given any.
QMargins westonFrameSeen(const std::optional<QMargins>& given) {
    if (!given) {
        return westonFrame;
    }
    const QMargins seen = *given - QMargins(westonShadow, westonShadow, westonShadow, westonShadow);
    const bool holdsTheShadow =
        seen.left() >= 0 && seen.top() >= 0 && seen.right() >= 0 && seen.bottom() >= 0;
    return holdsTheShadow ? seen : *given;
}

}  // namespace

WindowFrames chooseFrames(const std::optional<QMargins>& reported, FrameManager manager,
                          const std::optional<QMargins>& found) {
    if (manager == FrameManager::Weston) {
        return {westonFrameSeen(reported ? reported : found), assumedFrame};
    }
    if (reported) {
        return {*reported, reported->isNull() ? assumedFrame : *reported};
    }
    if (manager == FrameManager::None) {
        return {QMargins(), assumedFrame};
    }
    return {found.value_or(assumedFrame), assumedFrame};
}

namespace {
int roundedUp(int edge, double scale) {
    return static_cast<int>(std::ceil(edge / scale));
}
}  // namespace

// The right and bottom edges are the ones just past the rectangle.
QRect logicalRectangle(const QRect& device, double scale) {
    const int left = roundedUp(device.x(), scale);
    const int top = roundedUp(device.y(), scale);
    const int right = roundedUp(device.x() + device.width(), scale);
    const int bottom = roundedUp(device.y() + device.height(), scale);
    return {left, top, right - left, bottom - top};
}

namespace {
// Qt's logical position is the device one divided by the scale, to the nearest pixel.
bool agree(const QRect& device, const QRect& logical, double scale) {
    return std::abs(device.x() / scale - logical.x()) < 1.0 &&
           std::abs(device.y() / scale - logical.y()) < 1.0;
}
}  // namespace

QRect deviceClientArea(const std::optional<QRect>& server, const QRect& lastKnown,
                       const QRect& logical, double scale) {
    if (server && agree(*server, logical, scale)) {
        return *server;
    }
    if (!lastKnown.isNull() && agree(lastKnown, logical, scale)) {
        return lastKnown;
    }
    return {QPoint(static_cast<int>(std::lround(logical.x() * scale)),
                   static_cast<int>(std::lround(logical.y() * scale))),
            server ? server->size() : logical.size() * scale};
}

QRect filledOuterRectangle(const QRect& deviceClient, QSize client, const QMargins& frame,
                           double scale) {
    const QPoint origin(static_cast<int>(std::lround(deviceClient.x() / scale)),
                        static_cast<int>(std::lround(deviceClient.y() / scale)));
    return QRect(origin, client).marginsAdded(frame);
}

QPoint clientOrigin(QPoint outerOrigin, const QMargins& frame, double scale) {
    return {outerOrigin.x() + static_cast<int>(std::lround(frame.left() / scale)),
            outerOrigin.y() + static_cast<int>(std::lround(frame.top() / scale))};
}

QRect outerRectangle(const QRect& reported, const QRect& client, bool onAScreen) {
    if (!onAScreen || reported != client) {
        return reported;
    }
    return client.marginsAdded(assumedFrame);
}

bool platformShowsWindows() {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

}  // namespace pelora
