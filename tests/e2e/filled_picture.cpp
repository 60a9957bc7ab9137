/*
 * Reads the show's picture off a screenshot taken at the device's size. scaleOf takes the scale as
 * the image's width over box::client's width. scaled, paintedAtSize and the text readers all map
 * logical layout boxes and points by that factor before they touch pixels. paintedAtSize checks
 * five probe points against the layout's colours, while headerText and footerText hand a scaled
 * box to readTextLine.
 */
#include "e2e/filled_picture.h"

#include <QPainter>
#include <QPen>
#include <cmath>
#include <cstdlib>

#include "e2e/show_layout.h"
#include "e2e/text_reading.h"

namespace pelora::e2e {

bool near(const QRect& a, const QRect& b, int tolerance) {
    return std::abs(a.left() - b.left()) <= tolerance && std::abs(a.top() - b.top()) <= tolerance &&
           std::abs(a.right() - b.right()) <= tolerance &&
           std::abs(a.bottom() - b.bottom()) <= tolerance;
}

std::string described(const QRect& r) {
    return std::to_string(r.width()) + " x " + std::to_string(r.height()) + " at (" +
           std::to_string(r.x()) + ", " + std::to_string(r.y()) + ")";
}

QRect scaled(const QRect& r, double scale) {
    // Right and bottom are scaled as exclusive edges and then stepped back: QRect(0, 0, 10, 10) at
    // 1.5 gives left 0 and right lround(15) - 1 = 14, so 15 pixels wide, with no gap or overlap
    // against a neighbouring box.
    const auto at = [scale](int edge) { return static_cast<int>(std::lround(edge * scale)); };
    return QRect(QPoint(at(r.left()), at(r.top())),
                 QPoint(at(r.right() + 1) - 1, at(r.bottom() + 1) - 1));
}

double scaleOf(const QImage& device) {
    return static_cast<double>(device.width()) / box::client.width();
}

QPointF boardCorner() {
    return boardOrigin(assumedFrame);
}

bool paintedAtSize(const QImage& device, QSize size) {
    if (device.size() != size) {
        return false;
    }
    const double s = static_cast<double>(size.width()) / box::client.width();
    const auto at = [&](QPointF logical) {
        // Alpha is forced opaque so that only the colour counts when it is compared with the
        // layout's opaque constants.
        return device.pixel((logical * s).toPoint()) | 0xFF000000U;
    };
    const QPointF corner = boardCorner();
    return at({1090, 5}) == colour::headerRed && at({1050, 680}) == colour::footerBrown &&
           at({1090, 90}) == colour::white && at(corner + QPointF(-4, 260)) == colour::white &&
           at(corner + QPointF(10, 260)) == colour::boardGrey;
}

// The indicator's white stroke is no letter: it is painted over in the bar's red first.
QString headerText(const QImage& device) {
    const double s = scaleOf(device);
    // QImage shares its data until it is painted on, so the caller's image keeps its indicator
    // stroke.
    QImage header = device;
    QPainter painter(&header);
    painter.setPen(QPen(QColor::fromRgba(colour::headerRed), 8.0 * s));
    painter.drawRect(
        QRectF(QPointF(box::indicator.topLeft()) * s, QSizeF(box::indicator.size()) * s));
    painter.end();
    return readTextLine(header, onDevice(headerLine, s), isLight);
}

// Clear of the footer bar's white top stroke.
QString footerText(const QImage& device) {
    // The box's top moves down 2 logical pixels.
    const QRectF line = QRectF(box::statusLabel).adjusted(0, 2, 0, 0);
    return readTextLine(device, onDevice(line, scaleOf(device)), isLight);
}

}  // namespace pelora::e2e
