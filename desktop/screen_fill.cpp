#include "desktop/screen_fill.h"

#include <QtGui/private/qhighdpiscaling_p.h>
#include <qpa/qplatformscreen.h>
#include <qpa/qplatformwindow.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace pelora {

double fillingScale(QSize screen, QSize client) {
    return std::min(static_cast<double>(screen.width()) / client.width(),
                    static_cast<double>(screen.height()) / client.height());
}

QRect filledClientArea(const QRect& screen, QSize client, double scale) {
    const QSize size(static_cast<int>(std::lround(client.width() * scale)),
                     static_cast<int>(std::lround(client.height() * scale)));
    return {screen.x() + (screen.width() - size.width()) / 2,
            screen.y() + (screen.height() - size.height()) / 2, size.width(), size.height()};
}

namespace {

// The screen as the platform has it, in device pixels.
QRect deviceArea(const QScreen& screen) {
    return screen.handle() != nullptr ? screen.handle()->geometry() : QRect();
}

}  // namespace

// Any factor but 1 makes Qt take the screen's factor over the one it derives from the display's
// dots per inch (Xft.dpi); what Qt then reports over it is the application's own factor.
ScreenFill::ScreenFill(QSize client) : client_(client) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    constexpr double probe = 2.0;
    QHighDpiScaling::setScreenFactor(screen, probe);
    globalFactor_ = QHighDpiScaling::factor(screen) / probe;
    applyTo(*screen);
}

ScreenFill::~ScreenFill() = default;

void ScreenFill::applyTo(QScreen& screen) {
    screen_ = &screen;
    screenArea_ = deviceArea(screen);
    if (screenArea_.isEmpty()) {
        return;
    }
    scale_ = fillingScale(screenArea_.size(), client_);
    QHighDpiScaling::setScreenFactor(&screen, std::max(scale_, 1.0) / globalFactor_);
}

QSize ScreenFill::windowSize() const {
    return scale_ >= 1.0 ? client_ : clientArea().size();
}

// Below 1, each axis is scaled to the whole pixels of its side, which differ from the scale by
// less than a pixel: the picture covers the client area to its last row.
QSizeF ScreenFill::pictureScale() const {
    if (scale_ >= 1.0) {
        return {1.0, 1.0};
    }
    const QSize size = clientArea().size();
    return {static_cast<double>(size.width()) / client_.width(),
            static_cast<double>(size.height()) / client_.height()};
}

// A position in logical pixels is given first: it tells Qt that the window's place is the
// program's own, which Qt then keeps on the native window.
void ScreenFill::place(QWidget& window) const {
    if (screen_ == nullptr || screenArea_.isEmpty()) {
        return;
    }
    const QRect area = clientArea();
    window.move(QHighDpi::fromNativePixels(area.topLeft(), screen_));
    window.winId();
    if (QPlatformWindow* native = window.windowHandle()->handle()) {
        native->setGeometry(area);
    }
}

}  // namespace pelora
