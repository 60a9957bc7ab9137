#include "desktop/screen_fill.h"

// Qt's private API, kept to this file: the screen's own scale factor (QHighDpiScaling, what
// QT_SCREEN_SCALE_FACTORS sets, which Qt has no public call for) and the window placed in device
// pixels through its platform window (Qt's public placement is in logical pixels). Checked on
// Qt 6.4.2 (Debian 12) and 6.8.2 (Debian 13); the package asks for the very Qt it was built with.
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

QRect coveredPicture(QSize window, QSize client) {
    return filledClientArea(QRect(QPoint(), window), client, fillingScale(window, client));
}

QSizeF wholePixelScale(const QRect& picture, QSize client) {
    return {static_cast<double>(picture.width()) / client.width(),
            static_cast<double>(picture.height()) / client.height()};
}

namespace {

// The screen as the platform has it, in device pixels.
QRect deviceArea(const QScreen& screen) {
    return screen.handle() != nullptr ? screen.handle()->geometry() : QRect();
}

}  // namespace

// Any factor but 1 makes Qt take the screen's factor over the one it derives from the display's
// dots per inch (Xft.dpi); what Qt then reports over it is the application's own factor.
// A program places its windows on X11 only: a Wayland compositor places them itself.
ScreenFill::ScreenFill(QSize client)
    : client_(client), placesWindow_(QGuiApplication::platformName() == QLatin1String("xcb")) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    if (!placesWindow_) {
        screen_ = screen;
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

QSizeF ScreenFill::pictureScale() const {
    return scale_ >= 1.0 ? QSizeF(1.0, 1.0) : wholePixelScale(clientArea(), client_);
}

// Before the window follows the screen, a position in logical pixels is given first: it tells Qt
// that the window's place is the program's own, which Qt then keeps on the native window. Once the
// scale has changed, the window's logical geometry is the old scale's until the native window is
// placed: a logical move would place it at its old size, and only device pixels are given.
void ScreenFill::place(QWidget& window) const {
    if (screen_ == nullptr || screenArea_.isEmpty()) {
        return;
    }
    const QRect area = clientArea();
    if (!following_) {
        window.move(QHighDpi::fromNativePixels(area.topLeft(), screen_));
    }
    window.winId();
    if (QPlatformWindow* native = window.windowHandle()->handle()) {
        native->setGeometry(area);
    }
}

QSize ScreenFill::coveringSize() const {
    return screen_ != nullptr ? screen_->geometry().size() : windowSize();
}

void ScreenFill::follow(QWidget& window, std::function<void()> fit, std::function<void()> placed) {
    following_ = true;
    fit_ = std::move(fit);
    placed_ = std::move(placed);
    window.winId();
    QObject::connect(window.windowHandle(), &QWindow::screenChanged, &window,
                     [this, &window] { renew(window); });
    watch(window);
}

void ScreenFill::watch(QWidget& window) {
    QObject::disconnect(screenWatch_);
    if (screen_ != nullptr) {
        screenWatch_ = QObject::connect(screen_, &QScreen::geometryChanged, &window,
                                        [this, &window] { renew(window); });
    }
}

// Setting the factor changes the screen's logical geometry, which comes back here: only a change
// of device pixels or of screen is acted on.
void ScreenFill::renew(QWidget& window) {
    QScreen* screen = window.windowHandle()->screen();
    if (screen == nullptr || (screen == screen_ && deviceArea(*screen) == screenArea_)) {
        return;
    }
    const bool otherScreen = screen != screen_;
    applyTo(*screen);
    if (otherScreen) {
        watch(window);
    }
    if (fit_) {
        fit_();
    }
    place(window);
    // Qt paints a window anew, at its new scale, when it moves to a screen of another scale: the
    // same is asked for here. The widgets are told their device pixels changed
    // (QEvent::ScreenChangeInternal) and the whole window is painted again into a new buffer,
    // where a plain update leaves the old picture, drawn at the old scale, on the screen.
    emit window.windowHandle()->screenChanged(screen);
    if (placed_) {
        placed_();
    }
}

}  // namespace pelora
