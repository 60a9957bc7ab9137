// Reading the recap panel's first row off a screenshot of the client area at scale 1: its blocks'
// places and the numbers of its blue and yellow blocks.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <vector>

namespace pelora::e2e {

// A block of the first row, relative to where the board stands (the panel covers it): the draw
// number's block (column 0), then the twelve balls' blocks.
QRect recapBlock(QPointF boardOrigin, int column);

// The numbers of the row's blue and yellow blocks, in the row's order; a block read as no number
// is left out. A client area at a display scale is read at its device size, where the digits are
// as the show drew them.
std::vector<int> readRecapNumbers(const QImage& client, QPointF origin, double scale = 1.0);

}  // namespace pelora::e2e
