#include "e2e/window_on_screen.h"

#include <gtest/gtest.h>

#include "e2e/show_layout.h"

namespace pelora::e2e {
namespace {

// The header's top-left block that is its red alone, whatever the banner and the texts.
constexpr int cornerWidth = 24;

}  // namespace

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
