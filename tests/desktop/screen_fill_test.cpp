// The screen of its own filled: the largest scale at which the whole window fits, the client area
// it gives in device pixels, centred, and the outer size the layout reads, the one of scale 1 at
// every scale.
#include "desktop/screen_fill.h"

#include <gtest/gtest.h>

#include "desktop/outer_rectangle.h"

namespace pelora {
namespace {

const QSize clientSize{1095, 684};

TEST(ScreenFill, TakesTheLargestScaleThatFitsBothAxesAndCentresTheWindow) {
    struct Case {
        const char* name;
        QRect screen;
        double scale;
        QRect area;
    };
    const Case cases[] = {
        // The height decides: 1080 / 684; 1095 x 1.5789 = 1728.95.
        {"full HD", {0, 0, 1920, 1080}, 1080.0 / 684, {95, 0, 1729, 1080}},
        {"4K", {0, 0, 3840, 2160}, 2160.0 / 684, {191, 0, 3458, 2160}},
        {"HD ready", {0, 0, 1280, 720}, 720.0 / 684, {63, 0, 1153, 720}},
        // The width decides, below 1: 684 x 0.9352 = 639.65.
        {"smaller than the window", {0, 0, 1024, 768}, 1024.0 / 1095, {0, 64, 1024, 640}},
        {"the window's own size", {0, 0, 1095, 684}, 1.0, {0, 0, 1095, 684}},
        {"nearly the window's proportions", {0, 0, 1280, 800}, 1280.0 / 1095, {0, 0, 1280, 800}},
        {"5:4", {0, 0, 1280, 1024}, 1280.0 / 1095, {0, 112, 1280, 800}},
        {"upright", {0, 0, 1080, 1920}, 1080.0 / 1095, {0, 622, 1080, 675}},
        {"a second screen on the right",
         {1920, 0, 1280, 1024},
         1280.0 / 1095,
         {1920, 112, 1280, 800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double scale = fillingScale(c.screen.size(), clientSize);
        EXPECT_DOUBLE_EQ(scale, c.scale);
        const QRect area = filledClientArea(c.screen, clientSize, scale);
        EXPECT_EQ(area, c.area);
        EXPECT_TRUE(c.screen.contains(area));
    }
}

// With no window manager the layout assumes openbox's 1, 20, 1, 1 frame. Filling, that frame is
// part of the picture: the outer size is 1097 x 705, as at scale 1, where it would otherwise be
// the device frame divided by the scale, and the board would sit higher than at scale 1.
TEST(ScreenFill, TheLayoutReadsTheOuterSizeOfScaleOneAtEveryScale) {
    const QRect atScaleOne =
        logicalRectangle(QRect(QPoint(92, 58), clientSize).marginsAdded(assumedFrame), 1.0);
    ASSERT_EQ(atScaleOne.size(), QSize(1097, 705));
    for (const QRect& screen : {QRect(0, 0, 1920, 1080), QRect(0, 0, 3840, 2160),
                                QRect(0, 0, 1280, 720), QRect(0, 0, 1024, 768)}) {
        SCOPED_TRACE(std::to_string(screen.width()) + " x " + std::to_string(screen.height()));
        const double scale = fillingScale(screen.size(), clientSize);
        const QRect area = filledClientArea(screen, clientSize, scale);
        const QRect outer = filledOuterRectangle(area, clientSize, assumedFrame, scale);
        EXPECT_EQ(outer.size(), atScaleOne.size());
        EXPECT_NEAR(outer.left() + 1, area.left() / scale, 0.5);
        EXPECT_NE(logicalRectangle(area.marginsAdded(assumedFrame), scale).size(),
                  atScaleOne.size());
    }
}

// A window that covers the output (where the compositor places it, at the size it gives): the
// picture centred in it at the largest size that fits, scaled by the view on each axis to its whole
// pixels, and the outer size the layout reads the one of scale 1 whatever the window's size.
TEST(ScreenFill, ACoveringWindowCentresThePictureAndKeepsTheLayoutOfScaleOne) {
    struct Case {
        QSize window;
        QRect picture;
    };
    const Case cases[] = {
        {{1280, 720}, {63, 0, 1153, 720}},    {{1920, 1080}, {95, 0, 1729, 1080}},
        {{3840, 2160}, {191, 0, 3458, 2160}}, {{1024, 768}, {0, 64, 1024, 640}},
        {{1095, 684}, {0, 0, 1095, 684}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.width()) + " x " + std::to_string(c.window.height()));
        const QRect picture = coveredPicture(c.window, clientSize);
        EXPECT_EQ(picture, c.picture);
        const QSizeF scale = wholePixelScale(picture, clientSize);
        EXPECT_DOUBLE_EQ(clientSize.width() * scale.width(), picture.width());
        EXPECT_DOUBLE_EQ(clientSize.height() * scale.height(), picture.height());
        EXPECT_EQ(filledOuterRectangle(picture, clientSize, assumedFrame, scale.width()).size(),
                  QSize(1097, 705));
    }
}

}  // namespace
}  // namespace pelora
