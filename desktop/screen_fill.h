// The show filling a screen of its own. Where nothing else shares the screen (the X session of
// its own, with no window manager), the window takes the largest scale at which the whole of it
// fits the screen on both axes, fractional where needed, and stands in its middle: the same
// picture as at scale 1, larger or smaller.
// - From scale 1 up, Qt's own display scaling does the work, through the screen's scale factor
//   (the one QT_SCREEN_SCALE_FACTORS sets): the window keeps its 1095 x 684 logical pixels, and
//   text, shapes and pictures are drawn at the device's resolution, as at any display scale.
// - Below 1, Qt would make the window smaller but still paint it at scale 1, cut off: its painter
//   takes no device pixel ratio under 1. Qt's factor is then 1, the window as small as the screen
//   needs in logical pixels, and the view scales the show's picture down itself.
// The window is placed in device pixels: Qt places it in logical pixels, which at a large scale can
// be two device pixels off the middle. When the screen changes size (xrandr), the scale, the
// window's size and place and its picture follow at once; the window, and so the show, is never
// rebuilt.
// Where a program cannot place its windows (Wayland: a kiosk compositor such as cage puts a window
// that refuses the output's size in its corner), the window covers the output instead: full screen,
// at whatever size the compositor gives it, with the picture centred inside it, scaled by the view
// to the largest size at which all of it fits, and the surround colour round it. The picture's
// place and scale are worked out from the window's own size each time that size changes, so they
// depend neither on where the compositor puts the window nor on when it tells its size; Qt's own
// scale is left alone there, and a change of the output's mode is one more size given to the
// window.
#pragma once

#include <QMetaObject>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <functional>

class QScreen;
class QWidget;

namespace pelora {

// Round the picture where it does not cover the whole screen: the dark of the session of its own's
// bare screen (its root window).
inline constexpr QRgb surroundColour = 0xff202020;

// The largest scale at which `client` logical pixels fit a screen of `screen` device pixels on
// both axes.
double fillingScale(QSize screen, QSize client);

// The client area at that scale, in device pixels: each side the logical one times the scale,
// rounded to the nearest pixel as Qt rounds it, centred on the screen (an odd pixel left over
// goes right or below).
QRect filledClientArea(const QRect& screen, QSize client, double scale);

// Where the picture goes in a window of `window` logical pixels that covers the output.
QRect coveredPicture(QSize window, QSize client);

// The scale on each axis that shows `client` logical pixels on the whole pixels of `picture`: each
// side's against the picture's own, which differ from the filling scale by less than a pixel, so
// that the picture covers its area to its last row.
QSizeF wholePixelScale(const QRect& picture, QSize client);

class ScreenFill {
public:
    // Where the window is placed, gives the primary screen the scale at which a window of `client`
    // logical pixels fills it. Call once the application exists and before the window is created.
    explicit ScreenFill(QSize client);
    ~ScreenFill();
    ScreenFill(const ScreenFill&) = delete;
    ScreenFill& operator=(const ScreenFill&) = delete;

    // The whole scale, Qt's and the view's.
    double scale() const { return scale_; }
    // Whether the window is placed on the screen (X11), or covers the output (everywhere else).
    bool placesWindow() const { return placesWindow_; }
    // Where the window's client area goes, in device pixels.
    QRect clientArea() const { return filledClientArea(screenArea_, client_, scale_); }
    // The client area in logical pixels: the show's own size from scale 1 up, the device's below.
    QSize windowSize() const;
    // How much the view scales the show's picture to that size, on each axis: 1 from scale 1 up.
    QSizeF pictureScale() const;
    // Puts the window's client area where it fills the screen; its native window is created if it
    // is not yet. Its size must be windowSize() already. Where the window is placed only.
    void place(QWidget& window) const;
    // Where the window covers the output: the logical size it asks for before the compositor gives
    // it one (the screen's).
    QSize coveringSize() const;
    // From now on, each time the screen the window is on changes size (or the window goes to
    // another screen): gives that screen the new scale, calls `fit` (the window takes windowSize()
    // and the view pictureScale()), places the window, has it painted anew at the new scale, and
    // calls `placed`. Where the window is placed only.
    void follow(QWidget& window, std::function<void()> fit, std::function<void()> placed);

private:
    void applyTo(QScreen& screen);
    void renew(QWidget& window);
    void watch(QWidget& window);

    QSize client_;
    bool placesWindow_ = false;
    // A factor set for the whole application (QT_SCALE_FACTOR) multiplies the screen's.
    double globalFactor_ = 1.0;
    QScreen* screen_ = nullptr;
    QRect screenArea_;  // the screen in device pixels, as last scaled for
    double scale_ = 1.0;
    bool following_ = false;
    std::function<void()> fit_;
    std::function<void()> placed_;
    QMetaObject::Connection screenWatch_;
};

}  // namespace pelora
