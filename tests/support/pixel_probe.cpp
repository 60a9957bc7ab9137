/*
 * Helpers that compare colours in rendered frames: reading a pixel at a logical point, matching
 * colours within a per-channel tolerance, counting matching pixels in a logical rectangle, and
 * finding the largest channel difference between two images. Logical coordinates are multiplied by
 * the frame's devicePixelRatio before pixels are read, so test coordinates stay the same at any
 * scale. Failure messages print colours through hex, and saveForLooking writes a frame only when
 * PELORA_LOOK is set.
 */
#include "pixel_probe.h"

#include <QDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pelora::testing {
namespace {

int channelDistance(std::uint32_t a, std::uint32_t b, int shift) {
    // Shifts of 0, 8, 16 and 24 pick the blue, green, red and alpha bytes of an ARGB value.
    const auto channel = [shift](std::uint32_t c) {
        return static_cast<int>((c >> shift) & 0xFFU);
    };
    return std::abs(channel(a) - channel(b));
}

}  // namespace

std::uint32_t pixelAt(const QImage& frame, double x, double y) {
    const double scale = frame.devicePixelRatio();
    // Flooring picks the device pixel that contains the point: x 10.6 at scale 1.5 is 15.9, so
    // pixel 15.
    const int px = static_cast<int>(std::floor(x * scale));
    const int py = static_cast<int>(std::floor(y * scale));
    return frame.pixel(px, py);
}

bool sameColour(std::uint32_t a, std::uint32_t b, int tolerance) {
    for (const int shift : {0, 8, 16, 24}) {
        // The test is strictly greater, so a tolerance of 0 demands equal channels and a
        // difference equal to the tolerance still matches.
        if (channelDistance(a, b, shift) > tolerance) {
            return false;
        }
    }
    return true;
}

::testing::AssertionResult hasColourAt(const QImage& frame, double x, double y,
                                       std::uint32_t expected, int tolerance) {
    const std::uint32_t actual = pixelAt(frame, x, y);
    if (sameColour(actual, expected, tolerance)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << hex(actual) << " at (" << x << ", " << y << ") instead of " << hex(expected);
}

int countColour(const QImage& frame, const QRectF& logical, std::uint32_t argb, int tolerance) {
    const double scale = frame.devicePixelRatio();
    // toAlignedRect widens to whole pixels: logical (10, 10, 5, 5) at scale 1.5 becomes 15 to 22.5
    // and covers pixels 15 to 22 inclusive, the range the loops walk.
    const QRect device = QRectF(logical.topLeft() * scale, logical.size() * scale).toAlignedRect();
    int count = 0;
    for (int y = device.top(); y <= device.bottom(); ++y) {
        for (int x = device.left(); x <= device.right(); ++x) {
            // Pixels of the rectangle that fall outside the frame are skipped rather than counted.
            if (frame.valid(x, y) && sameColour(frame.pixel(x, y), argb, tolerance)) {
                ++count;
            }
        }
    }
    return count;
}

std::string hex(std::uint32_t argb) {
    // Room for "0x", eight hex digits and the terminator.
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", argb);
    return text;
}

int largestChannelStep(const QImage& one, const QImage& other) {
    int largest = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            // other is read at each of one's pixels, so it must be at least as large as one.
            const QRgb a = one.pixel(x, y);
            const QRgb b = other.pixel(x, y);
            largest =
                std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                          std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
        }
    }
    return largest;
}

bool saveForLooking(const QImage& frame, const std::string& name) {
    // Without the variable, or with it empty, nothing is written and the call reports false.
    if (qEnvironmentVariableIsEmpty("PELORA_LOOK")) {
        return false;
    }
    const QString folder = QStringLiteral("/tmp/pelora-look");
    QDir().mkpath(folder);
    // The result is that of the save, written as a PNG named after name in the folder.
    return frame.save(folder + QStringLiteral("/") + QString::fromStdString(name) +
                      QStringLiteral(".png"));
}

}  // namespace pelora::testing
