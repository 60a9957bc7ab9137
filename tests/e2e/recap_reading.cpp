#include "e2e/recap_reading.h"

#include "assets/facts/show_facts.h"
#include "e2e/show_layout.h"
#include "e2e/text_reading.h"

namespace pelora::e2e {
namespace {

// A recap block's text: the pixels nearer the text's colour than the block's, so that a digit
// keeps its thinner joins. Only the nearly white pixels of a "6" on blue left its join out, and
// it was not read.
bool isTextOnBlue(std::uint32_t argb) {
    return qRed(argb) > (qRed(colour::blue) + qRed(colour::white)) / 2;
}

bool isTextOnYellow(std::uint32_t argb) {
    return qGreen(argb) < (qGreen(colour::yellow) + qGreen(colour::black)) / 2;
}

}  // namespace

QRect recapBlock(QPointF boardOrigin, int column) {
    const QPoint first = boardOrigin.toPoint() + box::recapFirstBlock;
    return column == 0 ? QRect(first, QSize(214, 44))
                       : QRect(first + QPoint(220 + 60 * (column - 1), 0), QSize(54, 44));
}

// Each block is read alone as one number, from its inside only. Read as one line, a single digit
// between two others was now and then dropped; and with the block's edge in the picture, the lines
// between cells (as light as the text on blue) made tesseract read a digit more or one less,
// depending on a pixel of offset.
std::vector<int> readRecapNumbers(const QImage& client, QPointF origin, double scale) {
    constexpr int inset = 4;
    std::vector<int> numbers;
    for (int column = 1; column <= ballsPerDraw; ++column) {
        const auto isText = column <= blueBalls ? isTextOnBlue : isTextOnYellow;
        const QRectF block = recapBlock(origin, column).adjusted(inset, inset, -inset, -inset);
        const QRect inside = QRectF(block.topLeft() * scale, block.size() * scale)
                                 .toRect()
                                 .intersected(client.rect());
        bool isNumber = false;
        const int number = readNumber(client, inside, isText).toInt(&isNumber);
        if (isNumber) {
            numbers.push_back(number);
        }
    }
    return numbers;
}

}  // namespace pelora::e2e
