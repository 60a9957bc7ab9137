#include "e2e/banner_look.h"

#include <QPainter>
#include <cstdlib>

#include "assets/facts/show_facts.h"

namespace pelora::e2e {
namespace {

// How steep the picture's edges are: the mean squared step between neighbouring pixels.
double edgeEnergy(const QImage& image, const QRect& area) {
    const auto step = [](QRgb a, QRgb b) {
        const double red = qRed(a) - qRed(b);
        const double green = qGreen(a) - qGreen(b);
        const double blue = qBlue(a) - qBlue(b);
        return red * red + green * green + blue * blue;
    };
    double sum = 0.0;
    int steps = 0;
    for (int y = area.top(); y < area.bottom(); ++y) {
        for (int x = area.left(); x < area.right(); ++x) {
            sum += step(image.pixel(x, y), image.pixel(x + 1, y)) +
                   step(image.pixel(x, y), image.pixel(x, y + 1));
            steps += 2;
        }
    }
    return steps == 0 ? 0.0 : sum / steps;
}

// The mean difference per channel between the picture and the part of the client at `at`.
double meanDifference(const QImage& client, QPoint at, const QImage& picture) {
    double sum = 0.0;
    int channels = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QPoint point = at + QPoint(x, y);
            if (!client.valid(point)) {
                return 255.0;
            }
            const QRgb a = client.pixel(point);
            const QRgb b = picture.pixel(x, y);
            sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                   std::abs(qBlue(a) - qBlue(b));
            channels += 3;
        }
    }
    return sum / channels;
}

}  // namespace

QImage bannerFrom(const char* file, QSize devicePixels) {
    const QImage source(QStringLiteral(PELORA_ASSETS_DIR "/") + QString::fromLatin1(file));
    QImage shown(devicePixels, QImage::Format_RGB32);
    shown.fill(QColor::fromRgba(colour::headerRed));
    QPainter painter(&shown);
    painter.drawImage(0, 0,
                      source.scaled(devicePixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return shown;
}

QImage bannerDrawnAt(const char* file, QSize devicePixels, const QRectF& onDevice) {
    const QImage source(QStringLiteral(PELORA_ASSETS_DIR "/") + QString::fromLatin1(file));
    const QRect whole = onDevice.toAlignedRect();
    QImage shown(whole.size(), QImage::Format_RGB32);
    shown.fill(QColor::fromRgba(colour::headerRed));
    QPainter painter(&shown);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(onDevice.translated(-whole.topLeft()),
                      source.scaled(devicePixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return shown;
}

BannerLook compareBanner(const QImage& client, QPoint expectedAt, const QImage& ideal) {
    const QRect inner = ideal.rect().adjusted(1, 1, -1, -1);
    const QImage idealInner = ideal.copy(inner);
    BannerLook look{255.0, 0.0};
    QPoint bestAt = expectedAt;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint at = expectedAt + QPoint(dx, dy) + inner.topLeft();
            const double difference = meanDifference(client, at, idealInner);
            if (difference < look.meanDifference) {
                look.meanDifference = difference;
                bestAt = at;
            }
        }
    }
    look.edgeShare =
        edgeEnergy(client, QRect(bestAt, inner.size())) / edgeEnergy(idealInner, idealInner.rect());
    return look;
}

}  // namespace pelora::e2e
