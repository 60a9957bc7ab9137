/*
 * Makes the program's icon from the compiled-in picture through a QIcon engine, so any size asked
 * for is served without an icon file. Each engine call loads the picture again through
 * loadPicture. The window's icon is set only once the given widget has painted for the first time.
 */
#include "app/window_icon.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "assets/assets.h"
#include "desktop/after_first_paint.h"

namespace pelora {
namespace {

class CompiledInIconEngine final : public QIconEngine {
public:
    // Smaller sizes are scaled down from the picture; it is never enlarged.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const QImage picture = loadPicture(Picture::Icon);
        // actualSize clamps the request to the picture's own size. Asked for 512 x 512 with a 256
        // x 256 picture, the picture is returned unscaled.
        const QSize actual = actualSize(size, mode, state);
        if (actual == picture.size()) {
            return QPixmap::fromImage(picture);
        }
        return QPixmap::fromImage(
            picture.scaled(actual, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(actualSize(rect.size(), mode, state), mode, state));
    }

    QSize actualSize(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        QSize actual = loadPicture(Picture::Icon).size();
        if (actual.width() > size.width() || actual.height() > size.height()) {
            // The aspect ratio is kept: a 256 x 256 picture fitted into 64 x 32 becomes 32 x 32.
            actual.scale(size, Qt::KeepAspectRatio);
        }
        return actual;
    }

    QList<QSize> availableSizes(QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        return {loadPicture(Picture::Icon).size()};
    }

    bool isNull() override { return loadPicture(Picture::Icon).isNull(); }
    QString key() const override { return QStringLiteral("pelora-compiled-in"); }
    QIconEngine* clone() const override { return new CompiledInIconEngine; }
};

}  // namespace

QIcon programIcon() {
    return QIcon(new CompiledInIconEngine);
}

void setWindowIconAfterFirstFrame(QWidget& window, QWidget& firstPainted) {
    // The window is captured by reference, so it must outlive the first paint of firstPainted.
    runAfterFirstPaint(firstPainted, [&window] { window.setWindowIcon(programIcon()); });
}

}  // namespace pelora
