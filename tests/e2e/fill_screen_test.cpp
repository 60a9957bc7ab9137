// The screen of its own filled: the session's command (which starts the show with --fill-screen)
// on bare X servers of the sizes of common screens. The window is as large as the screen allows on
// both axes and centred, and its first frame is the one of scale 1, scaled: the board where the
// layout puts it at scale 1, the header's text, the tiles' numbers and the footer's text where
// they stand at scale 1, reading the same, and the banner drawn from a source large enough. On a
// screen that changes size while the session runs (Xephyr, resized with xrandr as a monitor is),
// from a TV's size to one smaller than the window and back, the window takes the new scale and
// place within 2 s, painted anew, and the show goes on as if nothing had happened: the same process
// and draw, the landings on schedule, and at rest the recap's row of the draw, before and after the
// change back.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QtGlobal>
#include <cmath>
#include <iostream>
#include <set>
#include <thread>
#include <vector>

#include "e2e/banner_look.h"
#include "e2e/filled_picture.h"
#include "e2e/landing_watch.h"
#include "e2e/recap_reading.h"
#include "e2e/session_command.h"
#include "e2e/show_layout.h"
#include "e2e/text_reading.h"
#include "support/pixel_probe.h"

namespace pelora::e2e {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// A flight lasts 3 s at most, and the ball then stays on its tile for the 5 s pause: a wait of 8 s
// meets a frame with the footer clear even where each capture at the size of a 4K screen is slow.
constexpr auto statusClearTimeout = milliseconds(8000);
constexpr auto statusPollPeriod = milliseconds(100);
constexpr auto followsWithin = milliseconds(2000);
constexpr auto geometryPollPeriod = milliseconds(20);
constexpr auto restTimeout = seconds(20);
constexpr double countdownTolerance = 1.5;
// The place and size of the window against the expected ones, in device pixels.
constexpr int placeTolerance = 1;
// Text drawn at another size keeps its shape but its glyphs snap to the device's pixels: the ink
// of a line lands within a logical pixel and a device pixel of where scale 1's, scaled, puts it.
int inkTolerance(double scale) {
    return 1 + static_cast<int>(std::ceil(scale));
}
// A number drawn at another scale and brought back to scale 1 differs from scale 1's by its
// anti-aliased edges (0.86 of their ink shared at least with Qt 6.4); another number shares about
// half. Where a number stands is checked by its ink's bounds. Qt 6.8 sets a line of text at scale 1
// a fraction of a pixel higher than at any other scale (0.2 to 0.45 of a pixel, measured on the
// tiles' numbers; the numbers drawn at 3840 x 2160 are the same as with Qt 6.4): that costs 0.1 of
// the shared ink with no difference the eye can see (docs/text-at-scale-one-qt-6.4-6.8.png).
constexpr double leastInkOverlap = QT_VERSION >= QT_VERSION_CHECK(6, 8, 0) ? 0.75 : 0.8;

QRect area(const std::optional<QRect>& rectangle) {
    return rectangle.value_or(QRect());
}

QImage logicalOf(const QImage& device) {
    return device.size() == box::client
               ? device
               : device.scaled(box::client, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The show the session's command starts on a display, as a display manager runs the command.
class SessionShow {
public:
    explicit SessionShow(const XSession& display)
        : display_(display),
          command_(startSession(QStringLiteral(PELORA_SESSION_COMMAND), display.environment(),
                                GuardedProcess::Output::Forwarded)),
          sweep_(command_->started() ? command_->processId() : 0) {
        if (const auto window = waitForShowWindow(display, firstWindowTimeout)) {
            window_ = *window;
            process_ = windowProcess(display, window_);
        }
    }

    WindowId window() const { return window_; }
    qint64 process() const { return process_; }
    std::optional<QRect> client() const { return clientRectangle(display_, window_); }
    WindowWatch device() const { return {display_, window_}; }
    WindowWatch logical() const { return {display_, window_, box::client}; }

private:
    const XSession& display_;
    std::unique_ptr<GuardedProcess> command_;
    SessionSweep sweep_;
    WindowId window_ = 0;
    qint64 process_ = 0;
};

// The first frame the window paints, at its device size, and the ball's box in it at scale 1;
// and the frame the footer's text is read from, the first whose flying ball leaves it clear.
struct FirstFrame {
    QImage device;
    QRect ball;
    QImage statusDevice;
};

std::optional<FirstFrame> firstFrameOf(const SessionShow& show) {
    const auto painted = show.device().watchFor(firstPaintTimeout, isPaintedAtAnySize, backToBack);
    if (!painted) {
        return std::nullopt;
    }
    const QImage& device = painted->snapshot.client;
    FirstFrame frame{device, flyingBall(device, scaleOf(device)), device};
    if (frame.ball.intersects(box::statusLabel)) {
        const auto clear = show.device().watchFor(
            statusClearTimeout,
            [](const QImage& client) {
                return !flyingBall(client, scaleOf(client)).intersects(box::statusLabel);
            },
            statusPollPeriod);
        frame.statusDevice = clear ? clear->snapshot.client : QImage();
    }
    return frame;
}

QRectF tileInside(int number) {
    return tileBox(boardCorner(), number).adjusted(tileInset, tileInset, -tileInset, -tileInset);
}

// The tiles' numbers alone, black on white: the dark digits inside the white tiles.
QImage tileInk(const QImage& client, double scale) {
    QImage ink(client.size(), QImage::Format_RGB32);
    ink.fill(Qt::white);
    for (int number = 1; number <= tileCount; ++number) {
        const QRect inside = onDevice(tileInside(number), scale);
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                if (isDark(client.pixel(x, y) | 0xFF000000U)) {
                    ink.setPixel(x, y, 0xFF000000U);
                }
            }
        }
    }
    return ink;
}

bool isMostlyDark(std::uint32_t argb) {
    return qGray(argb) < 128;
}

// The share of the ink of either picture, in the area, that both have.
double inkOverlap(const QImage& a, const QImage& b, const QRect& area,
                  bool (*isInk)(std::uint32_t) = isMostlyDark) {
    int both = 0;
    int either = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const bool inA = isInk(a.pixel(x, y));
            const bool inB = isInk(b.pixel(x, y));
            both += inA && inB ? 1 : 0;
            either += inA || inB ? 1 : 0;
        }
    }
    return either == 0 ? 0.0 : static_cast<double>(both) / either;
}

struct FilledScreen {
    const char* name;
    QSize screen;
    QRect client;  // as the screen's size gives it: the scale, min(W / 1095, H / 684), and centred
};

void PrintTo(const FilledScreen& screen, std::ostream* out) {
    *out << screen.name;
}

const FilledScreen filledScreens[] = {
    {"FullHd", {1920, 1080}, {95, 0, 1729, 1080}},
    {"Uhd", {3840, 2160}, {191, 0, 3458, 2160}},
    {"HdReady", {1280, 720}, {63, 0, 1153, 720}},
    // Smaller than the window: below scale 1, and no longer cut off.
    {"Xga", {1024, 768}, {0, 64, 1024, 640}},
};

class FilledScreenE2E : public ::testing::TestWithParam<FilledScreen> {
public:
    // The frame of scale 1: the session on a screen of the window's own size.
    static void SetUpTestSuite() {
        try {
            const XSession display(XSession::Desktop::BareXvfb, box::client);
            const SessionShow show(display);
            if (show.window() != 0) {
                if (const auto frame = firstFrameOf(show)) {
                    reference_ = *frame;
                }
            }
        } catch (const std::runtime_error& error) {
            problem_ = error.what();
        }
    }
    static void TearDownTestSuite() { reference_ = {}; }

protected:
    void SetUp() override {
        ASSERT_TRUE(problem_.empty()) << problem_;
        ASSERT_FALSE(reference_.device.isNull()) << "no frame at scale 1";
        ASSERT_EQ(reference_.device.size(), box::client) << "the frame of scale 1";
    }

    static inline std::string problem_;
    static inline FirstFrame reference_;
};

TEST_P(FilledScreenE2E, TheWindowFillsTheScreenWithTheFrameOfScaleOneScaled) {
    const FilledScreen& screen = GetParam();
    const XSession display(XSession::Desktop::BareXvfb, screen.screen);
    const SessionShow show(display);
    ASSERT_NE(show.window(), 0U) << "the session shows no window";
    const QRect client = area(show.client());
    EXPECT_TRUE(near(client, screen.client, placeTolerance))
        << described(client) << ", expected " << described(screen.client);

    const auto frame = firstFrameOf(show);
    ASSERT_TRUE(frame) << "no painted frame";
    ASSERT_EQ(frame->device.size(), client.size());
    pelora::testing::saveForLooking(frame->device, std::string("e2e-filled-") + screen.name);
    const double s = static_cast<double>(frame->device.width()) / box::client.width();
    const QImage& reference = reference_.device;

    // The board where the layout puts it at scale 1: its edges, on a row and a column the ball
    // leaves clear.
    const QPointF corner = boardCorner() * s;
    const QImage& device = frame->device;
    for (const double row : {30.0, 260.0, 490.0}) {
        const QRect rowBox = QRectF(0, boardCorner().y() + row - 1, 200, 2).toAlignedRect();
        if (rowBox.intersects(frame->ball) || rowBox.intersects(reference_.ball)) {
            continue;
        }
        const int y = static_cast<int>((boardCorner().y() + row) * s);
        int left = 0;
        while (left < device.width() && (device.pixel(left, y) | 0xFF000000U) == colour::white) {
            ++left;
        }
        EXPECT_NEAR(left, std::floor(corner.x()), 1) << "board's left edge, row " << row;
        break;
    }
    const int column = static_cast<int>((boardCorner().x() + 520) * s);
    int top = static_cast<int>(std::ceil(box::header.height() * s)) + 1;
    while (top < device.height() && (device.pixel(column, top) | 0xFF000000U) == colour::white) {
        ++top;
    }
    EXPECT_NEAR(top, std::floor(corner.y()), 1) << "board's top edge";

    // The header's text where scale 1 has it, and reading the same.
    const QRect headerInk = inkBounds(device, onDevice(headerLine, s), isLight);
    const QRect headerAtOne = scaled(inkBounds(reference, headerLine, isLight), s);
    EXPECT_TRUE(near(headerInk, headerAtOne, inkTolerance(s)))
        << "header text: " << described(headerInk) << ", scale 1's " << described(headerAtOne);
    EXPECT_EQ(headerText(device), QStringLiteral("Les 7 numéros bleus"));

    // The banner drawn from a source at least as large as it shows, as at any display scale: the
    // smallest of its versions that covers it, scaled smoothly; not a smaller one enlarged.
    const QSizeF picture =
        QSizeF(scaleOf(device), static_cast<double>(device.height()) / box::client.height());
    const QRectF bannerOnDevice(35 * picture.width(), 0, 400 * picture.width(),
                                84 * picture.height());
    const QSize bannerPixels = (QSizeF(400, 84) * picture.width()).toSize();
    const std::vector<const char*> sources{"banner.png", "banner_2x.png", "banner_4x.png"};
    std::size_t source = 0;
    while (source + 1 < sources.size() && 400 << source < bannerPixels.width()) {
        ++source;
    }
    const QPoint bannerAt = bannerOnDevice.toAlignedRect().topLeft();
    const QImage ideal = bannerDrawnAt(sources.at(source), bannerPixels, bannerOnDevice);
    const BannerLook banner = compareBanner(device, bannerAt, ideal);
    EXPECT_LE(banner.meanDifference, mostMeanDifference) << "from " << sources.at(source);
    EXPECT_GE(banner.edgeShare, leastEdgeShare) << "from " << sources.at(source);
    if (source > 0) {
        // The check tells a blurred banner: the next smaller version enlarged fails it.
        const QImage enlarged = bannerDrawnAt(sources.at(source - 1), bannerPixels, bannerOnDevice);
        const BannerLook blurred = compareBanner(enlarged, QPoint(), ideal);
        EXPECT_GT(blurred.meanDifference, mostMeanDifference);
        EXPECT_LT(blurred.edgeShare, leastEdgeShare);
    }

    // Each tile's number where scale 1 has it, but for tiles the ball hides in either frame.
    const QImage ink = tileInk(device, s);
    const QImage inkAtOne = tileInk(reference, 1.0);
    std::set<int> hidden;
    double worstOverlap = 1.0;
    for (int number = 1; number <= tileCount; ++number) {
        const QRect tile = tileBox(boardCorner(), number).toAlignedRect();
        if (tile.intersects(frame->ball) || tile.intersects(reference_.ball)) {
            hidden.insert(number);
            continue;
        }
        const auto isInk = [](std::uint32_t argb) { return argb == 0xFF000000U; };
        const QRect digits = inkBounds(ink, onDevice(tileInside(number), s), isInk);
        const QRect atOne =
            scaled(inkBounds(inkAtOne, tileInside(number).toAlignedRect(), isInk), s);
        EXPECT_TRUE(near(digits, atOne, inkTolerance(s)))
            << "tile " << number << ": " << described(digits) << ", scale 1's " << described(atOne);
    }
    // Each number the one of scale 1: its ink, brought back to the logical size, covers the same
    // pixels as scale 1's.
    const QImage logicalInk = logicalOf(ink);
    for (int number = 1; number <= tileCount; ++number) {
        if (hidden.count(number) == 0) {
            const double overlap =
                inkOverlap(logicalInk, inkAtOne, tileInside(number).toAlignedRect());
            EXPECT_GE(overlap, leastInkOverlap) << "tile " << number;
            worstOverlap = std::min(worstOverlap, overlap);
        }
    }
    std::cout << "least overlap of a tile's number with scale 1's: " << worstOverlap << "\n";

    // The footer's text where scale 1 has it, and reading the draw in progress.
    ASSERT_FALSE(frame->statusDevice.isNull()) << "the ball stayed over the status text";
    ASSERT_FALSE(reference_.statusDevice.isNull()) << "the ball stayed over the status text";
    // Clear of the footer's white top stroke, which is anti-aliased over two rows below scale 1.
    const QRectF statusLine = QRectF(box::statusLabel).adjusted(0, 2, 0, 0);
    const QRect statusInk = inkBounds(frame->statusDevice, onDevice(statusLine, s), isLight);
    const QRect statusAtOne =
        scaled(inkBounds(reference_.statusDevice, statusLine.toAlignedRect(), isLight), s);
    EXPECT_TRUE(near(statusInk, statusAtOne, inkTolerance(s)))
        << "status text: " << described(statusInk) << ", scale 1's " << described(statusAtOne);
    const QString status = readTextLine(frame->statusDevice, onDevice(statusLine, s), isLight);
    EXPECT_TRUE(status.startsWith(QStringLiteral("Tirage en cours N"))) << status.toStdString();
    EXPECT_TRUE(status.endsWith(QStringLiteral("1"))) << status.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, FilledScreenE2E, ::testing::ValuesIn(filledScreens),
                         [](const auto& instance) { return std::string(instance.param.name); });

// Waits until the window stands at `expected`, within a pixel; the time it took, or nothing.
std::optional<double> secondsUntilPlaced(const SessionShow& show, const QRect& expected,
                                         Clock::duration timeout) {
    const auto from = Clock::now();
    while (Clock::now() < from + timeout) {
        if (near(area(show.client()), expected, placeTolerance)) {
            return secondsBetween(from, Clock::now());
        }
        std::this_thread::sleep_for(geometryPollPeriod);
    }
    return std::nullopt;
}

// The rest's countdown, in seconds, from the footer's "Prochain tirage N°2 dans 04'35".
std::optional<int> countdownSeconds(const QString& footer) {
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("dans (\\d\\d)\\D*(\\d\\d)$")).match(footer);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return match.captured(1).toInt() * 60 + match.captured(2).toInt();
}

class ScreenChangeE2E : public ::testing::Test {
protected:
    // Changes the screen's size, then waits for the window to stand where the new size puts it
    // and for its picture at that size.
    void changeScreen(const SessionShow& show, QSize size, const QRect& expected) {
        const auto asked = Clock::now();
        ASSERT_TRUE(display_->resizeScreen(size)) << "the server refused the size";
        const auto placedAfter = secondsUntilPlaced(show, expected, followsWithin);
        ASSERT_TRUE(placedAfter) << "not at " << described(expected)
                                 << " within 2 s: " << described(area(show.client()));
        const auto painted = show.device().watchFor(
            followsWithin - std::chrono::duration_cast<milliseconds>(Clock::now() - asked),
            [&](const QImage& client) { return paintedAtSize(client, expected.size()); },
            backToBack);
        ASSERT_TRUE(painted) << "not painted anew at " << described(expected) << " within 2 s";
        std::cout << "screen " << size.width() << " x " << size.height() << ": placed after "
                  << *placedAfter << " s, painted after "
                  << secondsBetween(asked, painted->estimate) << " s\n";
        pelora::testing::saveForLooking(painted->snapshot.client,
                                        "e2e-screen-change-" + std::to_string(size.width()));
        EXPECT_EQ(showWindow(*display_), show.window()) << "another window";
        EXPECT_EQ(windowProcess(*display_, show.window()), show.process()) << "the show restarted";
    }

    std::unique_ptr<XSession> display_;
};

TEST_F(ScreenChangeE2E, TheShowFollowsTheScreenAndGoesOnAsIfNothingHappened) {
    const QSize fullHd{1920, 1080};
    const QRect onFullHd{95, 0, 1729, 1080};
    // Smaller than the window: the scale goes below 1, where the view scales the picture itself,
    // and back above.
    const QSize xga{1024, 768};
    const QRect onXga{0, 64, 1024, 640};
    try {
        display_ = std::make_unique<XSession>(XSession::Desktop::ResizableXephyr, fullHd);
    } catch (const std::runtime_error& error) {
        FAIL() << "no test display: " << error.what();
    }
    const SessionShow show(*display_);
    ASSERT_NE(show.window(), 0U) << "the session shows no window";
    ASSERT_TRUE(secondsUntilPlaced(show, onFullHd, followsWithin))
        << described(area(show.client()));
    const WindowWatch watch = show.logical();
    const QPointF origin = boardCorner();

    // Mid-draw: the screen changes size once the second ball has landed.
    std::vector<Landing> landings = watchLandings(watch, origin, 2, wholeDrawTimeout);
    ASSERT_EQ(landings.size(), 2U) << "no two landings";
    ASSERT_NO_FATAL_FAILURE(changeScreen(show, xga, onXga));
    const QString status = footerText(show.device().snap().client);
    EXPECT_TRUE(status.startsWith(QStringLiteral("Tirage en cours N"))) << status.toStdString();
    EXPECT_TRUE(status.endsWith(QStringLiteral("1"))) << "the same draw: " << status.toStdString();

    // The other ten balls, each its pause and its flight after the one before, the change of
    // screen happening in the third one's.
    landings = watchLandings(watch, origin, ballsPerDraw, wholeDrawTimeout, landings);
    ASSERT_EQ(landings.size(), static_cast<std::size_t>(ballsPerDraw));
    for (std::size_t i = 1; i < landings.size(); ++i) {
        const double between = secondsBetween(landings[i - 1].estimate, landings[i].estimate);
        const double nominal = pauseSeconds + flightSeconds(landings[i].number);
        std::cout << "ball " << i + 1 << " on " << landings[i].number << ": " << between
                  << " s (nominal " << nominal << " s)\n";
        EXPECT_NEAR(between, nominal, laterLandingTolerance) << "ball " << i + 1;
        EXPECT_EQ(landings[i].look, i < blueBalls ? TileLook::Blue : TileLook::Yellow)
            << "ball " << i + 1;
    }
    const BoardLook board = readBoard(watch.snap().client, origin);
    std::vector<int> drawn = board.numbers(TileLook::Blue);
    const std::vector<int> yellow = board.numbers(TileLook::Yellow);
    drawn.insert(drawn.end(), yellow.begin(), yellow.end());
    ASSERT_EQ(drawn.size(), static_cast<std::size_t>(ballsPerDraw));

    // At rest, the recap's row is the draw's, and stays it when the screen changes again; the
    // countdown goes on.
    ASSERT_TRUE(watch.watchFor(restTimeout, nextButtonIsBlue)) << "no rest with its \">>\" button";
    const Snapshot before = show.device().snap();
    const QString footerBefore = footerText(before.client);
    ASSERT_NO_FATAL_FAILURE(changeScreen(show, fullHd, onFullHd));
    const Snapshot after = show.device().snap();
    EXPECT_TRUE(nextButtonIsBlue(logicalOf(after.client)));
    // The row read where its digits are large, at the device's size of full HD: the draw's
    // numbers. And each block's text where it stood before the change, both brought back to
    // scale 1. Not the share of ink both pictures have: a lone "1" drawn at 0.94 and at 1.58
    // shares too little of its thin stroke to tell it from another number.
    EXPECT_EQ(readRecapNumbers(after.client, origin, scaleOf(after.client)), drawn);
    const QImage logicalBefore = logicalOf(before.client);
    const QImage logicalAfter = logicalOf(after.client);
    for (int column = 0; column <= ballsPerDraw; ++column) {
        const QRect block = recapBlock(origin, column).adjusted(4, 4, -4, -4);
        const auto isText = column <= blueBalls ? isLight : isDark;
        const QRect textBefore = inkBounds(logicalBefore, block, isText);
        const QRect textAfter = inkBounds(logicalAfter, block, isText);
        EXPECT_FALSE(textAfter.isEmpty()) << "recap block " << column << " empty";
        EXPECT_TRUE(near(textBefore, textAfter, inkTolerance(scaleOf(after.client))))
            << "recap block " << column << ": " << described(textAfter) << ", before "
            << described(textBefore);
    }
    const QString footerAfter = footerText(after.client);
    const auto countdownBefore = countdownSeconds(footerBefore);
    const auto countdownAfter = countdownSeconds(footerAfter);
    ASSERT_TRUE(countdownBefore && countdownAfter)
        << "the countdown not read: " << footerBefore.toStdString() << ", "
        << footerAfter.toStdString();
    EXPECT_NEAR(*countdownBefore - *countdownAfter, secondsBetween(before.at, after.at),
                countdownTolerance);
}

}  // namespace
}  // namespace pelora::e2e
