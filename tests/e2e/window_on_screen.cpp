#include "e2e/window_on_screen.h"

#include <gtest/gtest.h>

#include <QRgb>
#include <algorithm>
#include <array>
#include <functional>

#include "e2e/show_layout.h"

namespace pelora::e2e {
namespace {

// The header's top-left block that is its red alone, whatever the banner and the texts.
constexpr int cornerWidth = 24;

bool has(const QImage& screen, int x, int y, std::uint32_t argb) {
    return (screen.pixel(x, y) | 0xFF000000U) == argb;
}

QRgb backgroundOf(const QImage& screen) {
    const int right = screen.width() - 1;
    const int bottom = screen.height() - 1;
    const std::array<QRgb, 4> corners{screen.pixel(0, 0), screen.pixel(right, 0),
                                      screen.pixel(0, bottom), screen.pixel(right, bottom)};
    for (const QRgb corner : corners) {
        if (std::count(corners.begin(), corners.end(), corner) > 1) {
            return corner;
        }
    }
    return corners.front();
}

}  // namespace

std::optional<QRect> findClient(const QImage& screen) {
    for (int y = 0; y < screen.height(); ++y) {
        int run = 0;
        for (int x = 0; x < screen.width(); ++x) {
            run = has(screen, x, y, colour::headerRed) ? run + 1 : 0;
            if (run < cornerWidth) {
                continue;
            }
            const QPoint topLeft(x - cornerWidth + 1, y);
            int right = screen.width() - 1;
            while (!has(screen, right, y, colour::headerRed)) {
                --right;
            }
            int bottom = screen.height() - 1;
            while (bottom > y && !has(screen, right, bottom, colour::footerBrown)) {
                --bottom;
            }
            if (bottom == y) {
                return std::nullopt;
            }
            return QRect(topLeft, QPoint(right, bottom));
        }
    }
    return std::nullopt;
}

QRect findFrame(const QImage& screen, const QRect& client) {
    const QRgb background = backgroundOf(screen);
    const auto covers = [&screen, background](QPoint from, QPoint step, int length) {
        int covered = 0;
        for (int i = 0; i < length; ++i) {
            const QPoint at = from + step * i;
            covered += screen.pixel(at) != background ? 1 : 0;
        }
        return 2 * covered > length;
    };
    const auto coversRow = [&](int y) {
        return covers(QPoint(client.left(), y), QPoint(1, 0), client.width());
    };
    const auto coversColumn = [&](int x) {
        return covers(QPoint(x, client.top()), QPoint(0, 1), client.height());
    };
    const auto reach = [](int edge, int step, int limit, const std::function<bool(int)>& framed) {
        while (edge != limit && framed(edge + step)) {
            edge += step;
        }
        return edge;
    };
    return QRect(
        QPoint(reach(client.left(), -1, 0, coversColumn), reach(client.top(), -1, 0, coversRow)),
        QPoint(reach(client.right(), 1, screen.width() - 1, coversColumn),
               reach(client.bottom(), 1, screen.height() - 1, coversRow)));
}

void expectShowReachesItsEdges(const QImage& around) {
    const QImage inside = around.copy(1, 1, around.width() - 2, around.height() - 2);
    const int right = inside.width() - 8;
    // The header's last row is its white line's.
    const int headerRows = box::header.bottom();
    EXPECT_EQ(colourShare(inside, QRect(0, 0, cornerWidth, headerRows), colour::headerRed), 1.0);
    EXPECT_EQ(colourShare(inside, QRect(right, 0, 8, headerRows), colour::headerRed), 1.0);
    EXPECT_EQ(colourShare(inside, QRect(960, box::footer.y(), 60, box::footer.height()),
                          colour::footerBrown),
              1.0);
    EXPECT_EQ(colourShare(inside, QRect(right, box::footer.y(), 8, box::footer.height()),
                          colour::footerBrown),
              1.0);
    // Nothing of the show outside its window: it is neither shifted nor larger than the desktop
    // or the screenshot says.
    const int last = around.width() - 1;
    EXPECT_EQ(colourShare(around, QRect(0, 0, around.width(), 1), colour::headerRed), 0.0);
    EXPECT_EQ(colourShare(around, QRect(0, 1, 1, box::header.height()), colour::headerRed), 0.0);
    EXPECT_EQ(colourShare(around, QRect(last, 1, 1, box::header.height()), colour::headerRed), 0.0);
    EXPECT_EQ(
        colourShare(around, QRect(0, around.height() - 1, around.width(), 1), colour::footerBrown),
        0.0);
}

}  // namespace pelora::e2e
