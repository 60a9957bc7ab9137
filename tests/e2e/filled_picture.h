// The show's picture filling a screen, as a test reads it off a screenshot at the device's size:
// its scale, where its parts stand at that scale, whether it is the picture of scale 1 scaled, and
// its header's and footer's text. Shared by the screens of their own on X and on a kiosk
// compositor.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <string>

#include "e2e/show_layout.h"

namespace pelora::e2e {

// Each edge of `a` within `tolerance` pixels of `b`'s.
bool near(const QRect& a, const QRect& b, int tolerance);
// "W x H at (X, Y)", for a failure's message.
std::string described(const QRect& r);
// A rectangle of scale 1 at a display scale, edge by edge: where its pixels' edges land.
QRect scaled(const QRect& r, double scale);
// The scale a picture of that width shows the show at.
double scaleOf(const QImage& device);

// The board's corner in the picture: a screen of its own has no window manager, and the layout
// assumes openbox's frame, at every scale.
QPointF boardCorner();

// The header's text, "Les 7 numéros bleus", above the bar's white bottom stroke.
inline constexpr QRect headerLine{650, 0, box::client.width() - 650, 83};

// Whether the picture at the device's size is the show laid out as at scale 1, scaled: the
// header's red right across the top, the footer's brown across the bottom, the board's corner
// where the layout puts it. A picture left at another scale shows none of it.
bool paintedAtSize(const QImage& device, QSize size);

// The header's and the footer's text, read at the picture's device size.
QString headerText(const QImage& device);
QString footerText(const QImage& device);

}  // namespace pelora::e2e
