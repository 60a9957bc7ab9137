// The window's outer rectangle as the layout reads it, and the frame the window is centred with.
//
// The layout centres the board on the outer size, frame and caption bar included. Two frames are
// therefore kept apart:
// - the frame the window is centred with is the real one: the frame the window manager gives
//   (asked for before the window shows), none on a bare X server, where the client area is all
//   there is;
// - the frame the outer size the layout reads includes is the real one too, except where nobody
//   reports a frame, or a manager reports none (a bare X server, weston's X11 manager that draws
//   a frame without publishing it). The outer rectangle would then equal the client area and the
//   board would sit 10 pixels higher than on a desktop that reports its frame, over the white
//   line below the header; the window is laid out there as if it had the frame of the desktop the
//   show is made on (openbox: 1-pixel borders, a 20-pixel caption bar), so that the board lands
//   where it does there.
// A manager that runs but publishes nothing is taken to draw that assumed frame, for both, until
// the frame it draws is found around the window it has taken over; the window is centred with
// that one, an empty one included (KWin's kiosk rule).
//
// Weston's X window manager (Xwayland under weston) is a case of its own. The frame window it
// puts round the client holds, besides its borders and title bar, a 32-pixel shadow on every
// side, which nobody sees as part of the window: weston 10 publishes nothing and the frame found
// round the window includes the shadow; weston 14 publishes that same frame, shadow included
// (38, 59, 38, 38). Laid out with it, the board would sit 38 pixels right of and below its place,
// under the footer and cut at the window's right edge. Weston cannot be asked for its frame
// before the window shows, places the window once only, where it was created, with its visible
// frame's corner there, and takes no later move. So on weston:
// - the window is centred with the visible frame, known before the window is created (weston's
//   theme draws it: 6-pixel borders, a 27-pixel title bar), and, once weston gives its frame, with
//   that frame less the shadow: the same frame, so nothing moves;
// - the layout keeps the assumed frame, on weston 10 and 14 alike, and from the first frame.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>
#include <string_view>

namespace pelora {

// left, top, right, bottom, in device pixels (openbox does not scale its frame).
inline constexpr QMargins assumedFrame{1, 20, 1, 1};

// Weston's frame as it shows round an X window, in device pixels (Xwayland's are not scaled),
// and the shadow its frame window holds round it on every side.
inline constexpr QMargins westonFrame{6, 27, 6, 6};
inline constexpr int westonShadow = 32;

// The window manager on the X server, as far as the frames go.
enum class FrameManager {
    None,    // a bare X server
    Other,   // a manager whose frame, published or found round the window, is the one seen
    Weston,  // weston's X window manager
};

// Which it is: whether a manager runs, and the name it gives its check window (_NET_WM_NAME on
// the window _NET_SUPPORTING_WM_CHECK names; weston's is "Weston WM").
FrameManager frameManager(bool managerRunning, std::string_view managerName);

struct WindowFrames {
    QMargins centring;  // the frame the window is centred with
    QMargins layout;    // the frame the outer size the layout reads includes
};

// `reported` is the frame the window manager publishes, if any; `found` the frame found around
// the window once the manager has taken it over, where it publishes none (nothing until then).
WindowFrames chooseFrames(const std::optional<QMargins>& reported, FrameManager manager,
                          const std::optional<QMargins>& found = std::nullopt);

// A rectangle in device pixels as logical pixels: each edge divided by the scale and rounded up.
QRect logicalRectangle(const QRect& device, double scale);

// The client area in device pixels: the X server's figures when they agree with where Qt has the
// window in logical pixels, else the last known ones when those agree, else Qt's own scaled. The
// server may lag behind a move asked for before the window shows (the manager carries it out
// when it gets to it), and Qt behind the server until it has read its notification: only figures
// that agree with Qt's are taken, so that a stale reading changes no outer size.
QRect deviceClientArea(const std::optional<QRect>& server, const QRect& lastKnown,
                       const QRect& logical, double scale);

// The outer rectangle of a window that fills a screen of its own (ScreenFill): its client area,
// `client` logical pixels wherever its device pixels lie, with the layout's frame taken in
// logical pixels too. The whole picture is scaled as one, the frame the layout assumes included,
// so that the layout is the one of scale 1 at every scale. Such a screen has no window manager:
// the frame is the assumed one.
QRect filledOuterRectangle(const QRect& deviceClient, QSize client, const QMargins& frame,
                           double scale);

// Where the client area goes, in logical pixels, for the outer rectangle of `frame` (device
// pixels) to start at `outerOrigin`.
QPoint clientOrigin(QPoint outerOrigin, const QMargins& frame, double scale);

// On platforms that do not say where a window is in device pixels (offscreen rendering, Wayland):
// `reported` is the outer rectangle the platform gives, `client` the client area; `onAScreen` is
// false on platforms that show nothing to anyone (offscreen rendering), which keep the rectangle
// as reported.
QRect outerRectangle(const QRect& reported, const QRect& client, bool onAScreen);

// Whether the running Qt platform shows windows on a screen.
bool platformShowsWindows();

}  // namespace pelora
