// Whole draws on the real scene in simulated time, checked on rendered frames.
#include <gtest/gtest.h>

#include <cmath>

#include "assets/facts/show_facts.h"
#include "draw/publisher.h"
#include "show_fixture.h"
#include "support/pixel_probe.h"

namespace pelora::testing {
namespace {

using namespace colour;

// Starts the show before each test; landingOf treats state().coup reaching ball + 1 as that ball's
// landing and returns the simulated time runUntil reports, which the slide test uses as its base
// time.
class DrawOnScreen : public ShowFixture {
protected:
    void SetUp() override { start(); }
    double landingOf(int ball) {
        return runUntil([&] { return state().coup == ball + 1; });
    }
};

TEST_F(DrawOnScreen, ABlueLandingTurnsTheTileBlueWithAWhiteNumber) {
    // The tile number is read before the landing so the same tile is probed once it has turned
    // blue.
    const int number = state().Tirage[1];
    landingOf(1);
    runFor(3.1);  // the spin is over
    const QImage image = frame();
    saveForLooking(image, "show-blue-tile");
    const QPointF tile = tileOrigin(number);
    // Twelve pixels in from the tile's left edge is its fill, while 1.5 pixels in lies on its
    // white stroke.
    EXPECT_TRUE(sameColour(pixelAt(image, tile.x() + 12, tile.y() + 50), blue, 3));
    EXPECT_TRUE(sameColour(pixelAt(image, tile.x() + 1.5, tile.y() + 50), white, 3));
    // The 60 x 50 area from (20, 25) inside the tile holds the number, so white glyphs must be
    // there and no black left from the resting tile.
    EXPECT_GT(countColour(image, {tile.x() + 20, tile.y() + 25, 60, 50}, white), 30);
    EXPECT_EQ(countColour(image, {tile.x() + 20, tile.y() + 25, 60, 50}, black), 0);
}

TEST_F(DrawOnScreen, AYellowLandingTurnsTheTileYellowAndKeepsABlackNumber) {
    const int number = state().Tirage[8];
    const double launch = runUntil([&] { return state().coup == 8; });
    (void)launch;
    // Waiting for the heading to read "numéros jaunes" checks the yellow-phase heading and
    // indicator box before ball 8 lands.
    runUntil([&] { return scene().Label28().text() == "numéros jaunes"; });
    QImage image = frame();
    EXPECT_TRUE(sameColour(pixelAt(image, 730, 58), yellow, 3)) << "indicator box";
    EXPECT_GT(countColour(image, {731, 27, 26, 31}, black), 20) << "\"5\" in black";
    EXPECT_EQ(scene().Label1().text(), "5");
    // The sprite carries the yellow ball from ball 8 on, with its larger version for screens
    // that would enlarge it.
    EXPECT_EQ(scene().Image2().picture(), scene().Image4().picture());
    EXPECT_EQ(scene().Image2().largerVersions(), scene().Image4().largerVersions());
    EXPECT_FALSE(scene().Image2().largerVersions().empty());

    landingOf(8);
    runFor(3.1);
    image = frame();
    saveForLooking(image, "show-yellow-tile");
    const QPointF tile = tileOrigin(number);
    EXPECT_TRUE(sameColour(pixelAt(image, tile.x() + 12, tile.y() + 50), yellow, 3));
    // Unlike a blue tile, a yellow tile keeps its number in black.
    EXPECT_GT(countColour(image, {tile.x() + 20, tile.y() + 25, 60, 50}, black), 30);
}

TEST_F(DrawOnScreen, ASpinningTileTurnsWithItsNumberBeyondItsBox) {
    const int number = state().Tirage[1];
    landingOf(1);
    // 0.1875 s is one eighth of a 1.5 s spin, so 720 / 8 = 45 degrees, checked to within 3.5
    // degrees.
    runFor(0.1875);  // an eighth of the 720 degrees: 45 degrees
    const float angle = scene().tile(number).rotationAngle();
    EXPECT_NEAR(angle, 45.0F, 3.5F);
    const QImage image = frame();
    saveForLooking(image, "show-mid-spin");
    const QPointF tile = tileOrigin(number);
    // A corner turned to the top reaches beyond the box: the white stroke and the blue fill
    // (both full blue channel) stand where the board's grey was.
    const std::uint32_t aboveTheBox = pixelAt(image, tile.x() + 50, tile.y() - 10);
    // The low byte of an ARGB pixel is its blue channel, which both the stroke and the fill have
    // full.
    EXPECT_GE(aboveTheBox & 0xFFU, 0xF0U) << hex(aboveTheBox);
    EXPECT_FALSE(sameColour(aboveTheBox, boardGrey, 3));
    // Twelve pixels below the box top, inside the turned tile, the fill still shows blue.
    EXPECT_TRUE(sameColour(pixelAt(image, tile.x() + 50, tile.y() + 12), blue, 3));
}

TEST_F(DrawOnScreen, TheBallFliesFromHomeOntoItsTileAndGoesBack) {
    for (int ball = 1; ball <= 12; ++ball) {
        const int number = state().Tirage[ball];
        const QPointF target = tileOrigin(number);
        const TFloatAnimation& horizontal = scene().FloatAnimation(1);
        const TFloatAnimation& vertical = scene().FloatAnimation(2);
        // Only ball 1's target is built from the tile's own position plus the 35, 105 offset;
        // later balls aim at the laid-out tile origin.
        if (ball == 1) {
            // Launched before the first layout pass: aimed at the board of the description.
            EXPECT_EQ(horizontal.StopValue, 35.0F + scene().tile(number).positionX());
            EXPECT_EQ(vertical.StopValue, 105.0F + scene().tile(number).positionY());
        } else {
            EXPECT_EQ(horizontal.StopValue, static_cast<float>(target.x()));
            EXPECT_EQ(vertical.StopValue, static_cast<float>(target.y()));
        }
        EXPECT_EQ(horizontal.StartValue, -120.0F);
        // The start height depends on the number's range: for example, 10 starts at 600, 17 at
        // 140, and 3 or 25 at 380.
        const float startY = number >= 8 && number <= 14    ? 600.0F
                             : number >= 15 && number <= 21 ? 140.0F
                                                            : 380.0F;
        EXPECT_EQ(vertical.StartValue, startY) << "ball " << ball << ", number " << number;
        // One frame before the end the ball is over its tile.
        runUntil([&] { return horizontal.elapsed() >= horizontal.Duration - 0.015F; });
        EXPECT_NEAR(scene().Rectangle1().positionX(), horizontal.StopValue, 12.0F);
        EXPECT_NEAR(scene().Rectangle1().positionY(), vertical.StopValue, 40.0F);
        landingOf(ball);
        // Once landed, the ball is back at its home of (-120, 380) exactly.
        EXPECT_EQ(scene().Rectangle1().positionX(), -120.0F);
        EXPECT_EQ(scene().Rectangle1().positionY(), 380.0F);
        if (ball < 12) {
            // The next iteration reads the animations' stop values, so it waits until the next
            // ball is launched; no ball follows ball 12.
            runUntil([&] { return horizontal.Running(); });
        }
    }
}

TEST_F(DrawOnScreen, TheEndOfADrawShowsThePublisherInTheHeading) {
    landingOf(12);
    const QImage image = frame();
    saveForLooking(image, "show-end-of-draw");
    EXPECT_EQ(scene().Label28().text(), std::string(publisherAddress));
    // All 105 x 84 = 8820 pixels must be header red, so nothing of the indicator box or "Les"
    // remains.
    EXPECT_EQ(countColour(image, {659, 0, 105, 84}, headerRed), 105 * 84)
        << "box and \"Les\" hidden";
    EXPECT_GT(countColour(image, {774, 0, 311, 85}, white), 150);
    EXPECT_EQ(scene().Label4().text(), "Tirage N°1 terminé");
    for (int ball = 1; ball <= 12; ++ball) {
        const QPointF tile = tileOrigin(state().Tirage[ball]);
        // Balls up to blueBalls leave blue tiles and later ones yellow, all still shown at the
        // end.
        EXPECT_TRUE(sameColour(pixelAt(image, tile.x() + 12, tile.y() + 50),
                               ball <= blueBalls ? blue : yellow, 3));
    }
}

TEST_F(DrawOnScreen, TheBoardSlidesOutAndTheRecapSlidesIn) {
    const double L = landingOf(12);
    platform.advanceTo(L + 11.0);
    const float p1 = state().p1;
    const float p2 = state().p2;
    const float boardX = scene().Rectangle2().positionX();
    // Eleven seconds after the last landing, the board stands halfway between p1 and p2, within 1
    // % of that span.
    EXPECT_NEAR(boardX, p1 + (p2 - p1) / 2.0F, (p2 - p1) * 0.01F);
    QImage image = frame();
    saveForLooking(image, "show-board-sliding");
    // Five pixels left of the board's edge is the window's white, and 12 pixels inside it is the
    // board's grey.
    EXPECT_TRUE(sameColour(pixelAt(image, boardX - 5, 300), white, 3));
    EXPECT_TRUE(sameColour(pixelAt(image, boardX + 12, 300), boardGrey, 3));
    EXPECT_EQ(scene().Label4().text(), "Prochain tirage N°2 dans 04'49");

    // By 14.5 s the recap panel has arrived at p1 along with the ">>" button.
    platform.advanceTo(L + 14.5);
    image = frame();
    saveForLooking(image, "show-recap-in");
    EXPECT_TRUE(scene().Rectangle10().isVisible());
    EXPECT_EQ(scene().Rectangle10().positionX(), p1);
    EXPECT_TRUE(scene().Rectangle9().isVisible());
    EXPECT_TRUE(sameColour(pixelAt(image, 1030, 672), blue, 3)) << "\">>\" button";
}

}  // namespace
}  // namespace pelora::testing
