// The sliding panels shown from their pictures: in their place the same pixels as painted whole,
// away from it the same picture moved by whole device pixels, and a change shown when it comes.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QtGlobal>
#include <cmath>
#include <optional>
#include <string>

#include "assets/facts/show_facts.h"
#include "stage/layout_pass.h"
#include "stage/scene_render.h"
#include "stage/show_scene.h"
#include "stage/show_view.h"
#include "still_platform.h"
#include "support/pixel_probe.h"

namespace pelora {
namespace {

using testing::hasColourAt;

// The scales at which a screen of its own shows the show: the window, a desktop at 200 %, and
// the session filling a 1920 x 1080 and a 3840 x 2160 screen.
constexpr double pictureScales[] = {1.0, 1080.0 / 684.0, 2.0, 2160.0 / 684.0};

int differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return -1;
    }
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            differing += rowA[x] != rowB[x] ? 1 : 0;
        }
    }
    return differing;
}

// The picture is the board painted whole, pixel for pixel. Qt 6.8 alone, at a fractional scale,
// draws a few dozen pixels of the numbers up to 4 levels apart in the picture (measured: 38
// pixels of 3458 x 2160 at 3.16, 11 at 1.58); Qt 6.4 gives the same pixels at every scale.
void expectPaintedWhole(const QImage& whole, const QImage& shown, double scale) {
    const bool fractional = scale != std::round(scale);
    if (fractional && QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)) {
        EXPECT_LE(testing::largestChannelStep(whole, shown), 4);
        EXPECT_LT(differingPixels(whole, shown), 100);
        return;
    }
    EXPECT_EQ(differingPixels(whole, shown), 0) << testing::largestChannelStep(whole, shown);
}

// The board as a draw leaves it at rest: some tiles coloured, one of the bottom row among them,
// the layout pass done for a window whose board stands on a fraction of a pixel.
void setUpRestingBoard(ShowScene& scene, float& p1, float& p2) {
    for (int k = 1; k <= tileCount; ++k) {
        scene.tile(k).setFillColor(colour::white);
        scene.tile(k).setStrokeColor(colour::tileStrokeAtRest);
        scene.tileLabel(k).setTextColor(colour::black);
    }
    for (const int k : {3, 11, 16, 27}) {
        scene.tile(k).setFillColor(k < 20 ? colour::blue : colour::yellow);
        scene.tileLabel(k).setTextColor(colour::white);
    }
    scene.Label4().setText("Tirage N°1 terminé");
    scene.Rectangle1().setPositionX(-120.0F);
    runLayoutPass(scene, 1112, 723, p1, p2);
}

class PanelPictureTest : public ::testing::TestWithParam<double> {
protected:
    PanelPictureTest() { setUpRestingBoard(scene, p1, p2); }

    double scale() const { return GetParam(); }
    RectangleNode& board() { return scene.Rectangle2(); }
    QImage frame() { return renderScene(scene, scale()); }

    // The board moved away and back home again without a repaint of the window's own: it stays
    // shown from its picture until one ends.
    void showBoardFromPictureAtHome() {
        board().setPositionX(p1 + 10.0F);
        board().setPositionX(p1);
        ASSERT_TRUE(scene.boardPicture().showing());
    }

    ShowScene scene;
    float p1 = 0.0F;
    float p2 = 0.0F;
};

TEST_P(PanelPictureTest, InItsPlaceThePictureIsTheBoardPaintedWhole) {
    // The scene's first frame at a new scale may set some glyphs apart from every later frame's
    // (Qt's glyph cache is being filled): the frame compared is a later one.
    static_cast<void>(frame());
    const QImage whole = frame();
    ASSERT_FALSE(scene.boardPicture().showing());
    showBoardFromPictureAtHome();
    const QImage fromPicture = frame();
    EXPECT_EQ(scene.boardPicture().paintsIntoPicture(), 1);
    expectPaintedWhole(whole, fromPicture, scale());
}

// Away from its place the board is its picture, moved: at a move of whole device pixels, the same
// as the board painted whole there. At the whole scales such a move is a place a float holds
// exactly.
class PanelPictureWholeScaleTest : public PanelPictureTest {};

TEST_P(PanelPictureWholeScaleTest, MovedByWholeDevicePixelsThePictureIsTheBoardPaintedThere) {
    const float away = p1 + static_cast<float>(123.0 / scale());
    board().setPositionX(away);
    ASSERT_TRUE(scene.boardPicture().showing());
    const QImage fromPicture = frame();

    // The same board painted whole there: at home there, for a scene of its own.
    ShowScene wholeScene;
    float wholeP1 = 0.0F;
    float wholeP2 = 0.0F;
    setUpRestingBoard(wholeScene, wholeP1, wholeP2);
    wholeScene.boardPicture().setHome(QPointF(away, wholeScene.Rectangle2().positionY()));
    wholeScene.Rectangle2().setPositionX(away);
    ASSERT_FALSE(wholeScene.boardPicture().showing());
    EXPECT_EQ(differingPixels(fromPicture, renderScene(wholeScene, scale())), 0);
}

TEST_P(PanelPictureTest, AChangeWhileAwayIsShownAtTheNextRepaint) {
    const float away = p1 + 200.0F;
    board().setPositionX(away);
    const QPointF tileCentre =
        QPointF(away, board().positionY()) +
        QPointF(scene.tile(5).positionX() + 70.0F, scene.tile(5).positionY() + 80.0F);
    EXPECT_TRUE(hasColourAt(frame(), tileCentre.x(), tileCentre.y(), colour::white));
    scene.tile(5).setFillColor(colour::blue);
    EXPECT_TRUE(hasColourAt(frame(), tileCentre.x(), tileCentre.y(), colour::blue));
    EXPECT_EQ(scene.boardPicture().paintsIntoPicture(), 2);
}

// Painted ahead in its place, the picture serves the whole slide out: nothing of the board is
// painted again, only copied.
TEST_P(PanelPictureTest, PreparedInItsPlaceTheBoardSlidesOutOnItsPicture) {
    static_cast<void>(frame());
    const std::optional<SceneOnDevice> shown = scene.boardPicture().lastShown();
    ASSERT_TRUE(shown);
    ASSERT_TRUE(scene.boardPicture().wantsPreparing(*shown));
    scene.boardPicture().prepare(*shown);
    EXPECT_FALSE(scene.boardPicture().wantsPreparing(*shown));
    for (int step = 1; step <= 20; ++step) {
        board().setPositionX(p1 + static_cast<float>(step) * 5.3F);
        static_cast<void>(frame());
    }
    EXPECT_EQ(scene.boardPicture().paintsIntoPicture(), 1);
}

// Sliding in from beyond the right edge, the board's picture is painted a strip at a time as the
// window's view brings it into sight; the frame that brings it home is the board painted whole,
// and from then on the board is painted as itself.
TEST_P(PanelPictureTest, SlidingInThePictureIsPaintedAsTheBoardComesIntoView) {
    // An event loop that never comes back to paint the picture ahead, as none does while a slide
    // runs.
    const testing::StillPlatform platform;
    ShowView view(scene);
    const auto viewFrame = [&] { return renderView(view, scale()); };
    static_cast<void>(viewFrame());
    const QImage whole = viewFrame();
    board().setPositionX(p2);
    scene.tile(5).setFillColor(colour::white);  // a change while away: the picture is redone
    constexpr int steps = 40;
    for (int step = 1; step <= steps; ++step) {
        board().setPositionX(p2 + (p1 - p2) * static_cast<float>(step) / steps);
        ASSERT_TRUE(scene.boardPicture().showing()) << "step " << step;
        const QImage shown = viewFrame();
        if (step == steps) {
            expectPaintedWhole(whole, shown, scale());
        }
    }
    EXPECT_GT(scene.boardPicture().paintsIntoPicture(), steps / 2);
    EXPECT_FALSE(scene.boardPicture().showing());
}

// The view fills the window's white itself, and leaves out what a sliding panel's picture covers:
// every frame of a slide still sets every pixel of the window, the same over whatever the window
// held before as over white.
TEST_P(PanelPictureTest, SlidingTheViewSetsEveryPixelOfTheWindow) {
    const testing::StillPlatform platform;
    ShowView view(scene);
    const QColor never(255, 0, 255);
    const auto viewOver = [&](const QColor& under) {
        QImage image = renderView(view, scale());
        image.fill(under);
        QPainter painter(&image);
        view.viewport()->render(&painter);
        return image;
    };
    static_cast<void>(viewOver(Qt::white));
    for (const float step : {0.3F, 1.0F, 17.55F, 160.0F, 411.25F}) {
        board().setPositionX(p1 + step);
        ASSERT_TRUE(scene.boardPicture().showing()) << "step " << step;
        EXPECT_EQ(differingPixels(viewOver(Qt::white), viewOver(never)), 0) << "step " << step;
    }
}

std::string scaleName(const ::testing::TestParamInfo<double>& scaleInfo) {
    return "Scale" + std::to_string(std::lround(scaleInfo.param * 100.0));
}

INSTANTIATE_TEST_SUITE_P(Scales, PanelPictureTest, ::testing::ValuesIn(pictureScales), scaleName);
INSTANTIATE_TEST_SUITE_P(Scales, PanelPictureWholeScaleTest, ::testing::Values(1.0, 2.0),
                         scaleName);

}  // namespace
}  // namespace pelora
