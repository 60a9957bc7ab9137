// What a flight's ball and a spin's tile drawn from pictures prepared ahead would change on the
// screen, against the show's own drawing of them (the image node and the rectangle node, painted
// as the view paints them). The flying ball is its picture filtered where it lands, a fraction of
// a device pixel that differs in every frame; a turning tile is its outlines rasterised at a new
// angle in every frame. Prepared pictures would spare most of that work, and change pixels:
//   - the ball painted once at the scale, then copied at the nearest whole device pixel, or
//     painted ahead at 1/n of a device pixel in each direction (n x n pictures) and copied;
//   - the tile painted once upright at the scale, then turned and filtered as a picture.
// For each scale it prints, over frames at random places and angles, the largest difference in
// one channel, and the pixels a frame that differ by more than 3 levels and at all.
//
//   prepared_pictures [scales, "1 1.578947 2 3.157895"]
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "assets/assets.h"
#include "assets/facts/show_facts.h"
#include "stage/image_node.h"
#include "stage/rectangle_node.h"
#include "stage/scene_render.h"

namespace pelora::bench {
namespace {

constexpr int framesEach = 200;

struct Difference {
    int worst = 0;
    long overThree = 0;
    long differing = 0;

    void add(const QImage& a, const QImage& b) {
        for (int y = 0; y < a.height(); ++y) {
            const auto* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            const auto* lineB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
            for (int x = 0; x < a.width(); ++x) {
                const int d = std::max({std::abs(qRed(lineA[x]) - qRed(lineB[x])),
                                        std::abs(qGreen(lineA[x]) - qGreen(lineB[x])),
                                        std::abs(qBlue(lineA[x]) - qBlue(lineB[x]))});
                worst = std::max(worst, d);
                overThree += d > 3 ? 1 : 0;
                differing += d > 0 ? 1 : 0;
            }
        }
    }

    void print(const char* what, double scale) const {
        std::printf("%-8.3f %-34s %6d %12.1f %12.1f\n", scale, what, worst,
                    static_cast<double>(overThree) / framesEach,
                    static_cast<double>(differing) / framesEach);
    }
};

QImage whiteCanvas(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// A picture of `paint` at `scale`, on transparent pixels, a device pixel to spare on each side.
QImage preparedPicture(QSizeF logical, qreal scale, const std::function<void(QPainter&)>& paint) {
    const QSize pixels(static_cast<int>(std::ceil(logical.width() * scale)) + 2,
                       static_cast<int>(std::ceil(logical.height() * scale)) + 2);
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHints(sceneRenderHints);
    painter.translate(1.0, 1.0);
    painter.scale(scale, scale);
    paint(painter);
    return picture;
}

void compareBall(qreal scale) {
    ImageNode ball("Image2", nullptr);
    ball.setBox({0.0F, 0.0F, 84.0F, 84.0F});
    ball.setPicture(loadPicture(Picture::BlueBall), {loadPicture(Picture::BlueBallDouble)});
    const auto paintBall = [&ball](QPainter& painter) { ball.paint(&painter, nullptr, nullptr); };
    const QImage prepared = preparedPicture(QSizeF(84.0, 84.0), scale, paintBall);
    const QSize canvas(static_cast<int>(100.0 * scale) + 4, static_cast<int>(100.0 * scale) + 4);
    // The show's own drawing of the ball with its top left corner at `at` device pixels.
    const auto drawn = [&](QPointF at) {
        QImage image = whiteCanvas(canvas);
        QPainter painter(&image);
        painter.setRenderHints(sceneRenderHints);
        painter.translate(at);
        painter.scale(scale, scale);
        paintBall(painter);
        return image;
    };
    Difference nearest;
    Difference quarter;
    Difference eighth;
    QRandomGenerator random(7);
    for (int frame = 0; frame < framesEach; ++frame) {
        const QPointF at(5.0 + random.generateDouble() * 3.0, 5.0 + random.generateDouble() * 3.0);
        const QImage show = drawn(at);
        QImage copied = whiteCanvas(canvas);
        {
            QPainter painter(&copied);
            painter.drawImage(QPoint(static_cast<int>(std::lround(at.x())) - 1,
                                     static_cast<int>(std::lround(at.y())) - 1),
                              prepared);
        }
        nearest.add(show, copied);
        const auto onGrid = [&at](qreal steps) {
            return QPointF(std::round(at.x() * steps) / steps, std::round(at.y() * steps) / steps);
        };
        quarter.add(show, drawn(onGrid(4.0)));
        eighth.add(show, drawn(onGrid(8.0)));
    }
    nearest.print("ball: one picture, nearest pixel", scale);
    quarter.print("ball: 4 x 4 pictures", scale);
    eighth.print("ball: 8 x 8 pictures", scale);
}

void compareTile(qreal scale) {
    RectangleNode tile("n1", nullptr);
    tile.setBox({0.0F, 0.0F, tileSize, tileSize});
    tile.setStrokeThickness(4.0F);
    tile.setCornerRadii(10.0F, 10.0F);
    tile.setFillColor(colour::blue);
    tile.setStrokeColor(colour::tileStrokeAtRest);
    const auto paintTile = [&tile](QPainter& painter) { tile.paint(&painter, nullptr, nullptr); };
    const QImage prepared = preparedPicture(QSizeF(tileSize, tileSize), scale, paintTile);
    const QSize canvas(static_cast<int>(160.0 * scale), static_cast<int>(160.0 * scale));
    Difference turned;
    QRandomGenerator random(3);
    for (int frame = 0; frame < framesEach; ++frame) {
        const qreal angle = random.generateDouble() * 360.0;
        const auto turn = [&](QPainter& painter) {
            painter.setRenderHints(sceneRenderHints);
            painter.scale(scale, scale);
            painter.translate(80.0, 80.0);
            painter.rotate(angle);
            painter.translate(-static_cast<qreal>(tileSize) / 2.0,
                              -static_cast<qreal>(tileSize) / 2.0);
        };
        QImage show = whiteCanvas(canvas);
        {
            QPainter painter(&show);
            turn(painter);
            paintTile(painter);
        }
        QImage fromPicture = whiteCanvas(canvas);
        {
            QPainter painter(&fromPicture);
            turn(painter);
            painter.scale(1.0 / scale, 1.0 / scale);
            painter.drawImage(QPointF(-1.0, -1.0), prepared);
        }
        turned.add(show, fromPicture);
    }
    turned.print("tile: one picture, turned", scale);
}

}  // namespace
}  // namespace pelora::bench

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    pelora::initAssets();
    const QString given =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("1 1.578947 2 3.157895");
    std::printf("%-8s %-34s %6s %12s %12s\n", "scale", "drawn from", "worst", "> 3 a frame",
                "differ");
    for (const QString& word : given.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qreal scale = word.toDouble();
        if (scale <= 0.0) {
            std::fprintf(stderr, "prepared_pictures: not a scale: %s\n", word.toUtf8().data());
            return 2;
        }
        pelora::bench::compareBall(scale);
        pelora::bench::compareTile(scale);
    }
    return 0;
}
