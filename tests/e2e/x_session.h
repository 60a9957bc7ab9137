// A private X display for the end-to-end tests, stopped when the session ends: an Xvfb screen of
// 1280 x 800 (or another size) at 24 bits with openbox managing it, with xfwm4 (a manager with a
// larger frame, 5, 5, 29, 5), with openbox told to frame no window (a kiosk rule: the manager
// publishes empty frame extents), with KWin, which cannot be asked for a frame before a window
// shows (with its Breeze frame as installed; with no decoration at all, as Plasma Mobile sets it:
// empty frame extents; or with the kiosk rule a KDE user writes, which removes the window's frame
// and publishes no frame extents at all), or with no manager at all as kiosks run (its pointer
// drawn or not), or a Wayland desktop
// (weston, headless, 1280 x 800) whose Xwayland is the X display. Weston's X11 manager draws
// frames but publishes no frame extents; the show is started there without a chosen Qt
// platform, as a desktop session starts it. A bare X server whose screen changes size while it
// runs, as a monitor's does under xrandr, is Xephyr started resizeable inside a bare Xvfb: Xvfb's
// own screen keeps its size.
#pragma once

#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "e2e/guarded_process.h"

namespace pelora::e2e {

class XSession {
public:
    static constexpr QSize screenSize{1280, 800};

    // BareXvfbWithPointer draws the pointer on the screen, and keeps the screen's pixels, pointer
    // included, in framebufferFile(); the other Xvfb displays draw no pointer.
    enum class Desktop {
        OpenboxOnXvfb,
        Xfwm4OnXvfb,
        UndecoratedOpenboxOnXvfb,
        KwinOnXvfb,
        UndecoratedKwinOnXvfb,
        KwinWithKioskRuleOnXvfb,
        BareXvfb,
        BareXvfbWithPointer,
        ResizableXephyr,
        WestonWithXwayland
    };

    // Starts the display on a free number, away from the few that people type by hand, and
    // waits until the window manager manages it.
    // Throws std::runtime_error when either does not come up.
    explicit XSession(Desktop desktop = Desktop::OpenboxOnXvfb);
    // Openbox on an Xvfb screen of another size, e.g. for a window at a display scale above 1.
    explicit XSession(QSize screen);
    // Any of the X servers with a screen of another size (not weston's).
    XSession(Desktop desktop, QSize screen);
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    const QString& display() const { return display_; }
    // Whether the window manager publishes the frames it draws (_NET_FRAME_EXTENTS). KWin
    // publishes none for a window its kiosk rule leaves without a frame.
    bool reportsFrames() const {
        return desktop_ == Desktop::OpenboxOnXvfb || desktop_ == Desktop::Xfwm4OnXvfb ||
               desktop_ == Desktop::UndecoratedOpenboxOnXvfb || desktop_ == Desktop::KwinOnXvfb ||
               desktop_ == Desktop::UndecoratedKwinOnXvfb;
    }
    // Whether a window manager runs.
    bool managed() const {
        return desktop_ != Desktop::BareXvfb && desktop_ != Desktop::BareXvfbWithPointer &&
               desktop_ != Desktop::ResizableXephyr;
    }
    // The screen as Xvfb keeps it, an XWD image with the pointer drawn in (BareXvfbWithPointer);
    // empty for the other displays.
    QString framebufferFile() const;
    const QSize& screen() const { return screen_; }
    // The environment of every process started on this display. It reaches no session bus: the
    // desktop the tests run from keeps its own to itself.
    const QProcessEnvironment& environment() const { return environment_; }
    // Runs an X tool (xdotool, xwininfo, xprop, import, wmctrl ...) on this display.
    ToolResult run(const QString& tool, const QStringList& arguments,
                   const QByteArray& input = {}) const;
    // Sets the display's Xft.dpi as a desktop's settings do (xrdb -merge writes the same root
    // window property); Qt programs started afterwards scale their windows by dpi / 96.
    // Returns whether the property was written.
    bool setXftDpi(int dpi) const;
    // Changes the screen's size as xrandr does on a monitor (ResizableXephyr: one of the sizes its
    // RandR lists, 1920 x 1080, 1600 x 1200, 1280 x 1024, 1024 x 768 ...). Returns whether the
    // server took it.
    bool resizeScreen(QSize size) const;

private:
    void startServer();
    bool startServerOn(int number);
    // Xephyr on its own display inside the Xvfb display, which becomes its host.
    void startXephyr();
    void takeTheTestKeyboard() const;
    // openbox with its own configuration, or one that decorates no window.
    void startWindowManager(bool decorated = true);
    QString undecoratedConfiguration();
    void startXfwm4();
    void startKwin();
    // KWin's settings as a user leaves them in ~/.config: kwinrc, kwinrulesrc.
    void writeKwinSettings(const QString& configFolder) const;
    // A session bus of the display's own, for a manager that needs one; returns the environment
    // that reaches it, `environment` with the bus's address. The services it starts get
    // `environment`, display included, as in a desktop session.
    QProcessEnvironment startSessionBusFor(const char* manager,
                                           const QProcessEnvironment& environment);
    // Waits until the manager lists `supported` in _NET_SUPPORTED.
    void awaitManager(const char* manager, const char* supported);
    void startWeston();

    Desktop desktop_ = Desktop::OpenboxOnXvfb;
    QSize screen_ = screenSize;
    QString display_;
    QProcessEnvironment environment_;
    QTemporaryDir scratch_;
    std::unique_ptr<GuardedProcess> server_;         // Xvfb or weston
    std::unique_ptr<GuardedProcess> nestedServer_;   // Xephyr, inside Xvfb
    std::unique_ptr<GuardedProcess> sessionBus_;     // xfwm4 keeps its settings behind D-Bus
    std::unique_ptr<GuardedProcess> windowManager_;  // declared last: stopped first
};

}  // namespace pelora::e2e
