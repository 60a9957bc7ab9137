// The show's one window, TForm1: it owns the scene, the two timers, the draw cycle and the recap
// table with its content, binds the handlers, and keeps Width and Height as the outer size the
// platform reports. Wiring only: what the handlers do lives in draw/ and stage/.
#pragma once

#include <QColor>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/scene_stage.h"
#include "assets/facts/show_facts.h"
#include "desktop/outer_rectangle.h"
#include "draw/cycle_handlers.h"
#include "draw/draw_cycle.h"
#include "motion/error_boundary.h"
#include "motion/timer.h"
#include "stage/recap_model.h"
#include "stage/recap_table.h"
#include "stage/show_scene.h"

namespace pelora {

class ButtonNode;
class ScreenFill;
class ShowView;
class X11Frame;

// The draw cycle's handlers (entredeuxTimer, repos5mnTimer, FloatAnimation1Finish,
// FloatAnimation31Finish ... FloatAnimation34Finish, Rectangle9Click) and their binding come from
// CycleHandlers, which the tests' window-less stand-in shares.
class TForm1 : public QWidget, public CycleHandlers<ButtonNode> {
public:
    static constexpr int ClientWidth = clientWidth;
    static constexpr int ClientHeight = clientHeight;

    // Errors escaping the window's handlers go to onError.
    explicit TForm1(ErrorHandler onError);
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // The window's outer rectangle, frame and caption bar included, in logical pixels.
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    void FormCreate(TForm1& Sender);
    void FormResize(TForm1& Sender);
    void Rectangle9MouseEnter(ButtonNode& Sender);
    void Rectangle9MouseLeave(ButtonNode& Sender);

    // Waits, a short bounded time, for the frame the window manager was asked for while the
    // window was built, and records the outer rectangle with it. Nothing to wait for off X11 or
    // where no manager answers such requests.
    void awaitFrame();
    // Re-reads the outer rectangle; runs FormResize when Width or Height changed.
    void readOuterRectangle();
    // Moves the window to the centre of the work area (halves to the even side), its outer
    // rectangle with the frame it is centred with.
    void placeCentred(const QRect& workArea);
    // Fills the screen as `fill` scales it: the window takes the size `fill` gives it, on X11 it
    // is placed where `fill` puts it, and its outer rectangle is the one it has at scale 1, so that
    // the layout is the one of scale 1, scaled. Where `fill` does not place the window (Wayland),
    // the window covers the output instead, full screen and frameless, at the size the compositor
    // gives it, the picture centred in it and scaled by the view to fit, with the surround colour
    // round it. Before startWindow.
    void fillScreen(ScreenFill& fill);
    // Once started: follows the screen as it changes size, its new scale, size and place.
    void followScreen();
    // Before the first showing a change of size runs no resize handler.
    void setShownOnce() { shownOnce_ = true; }
    // Where the window manager publishes frames and the window's frame is not known yet (a
    // manager that cannot be asked before the window shows, as KWin, or did not answer in time),
    // holds the window's painting from its first showing until the manager has taken the window
    // over, the frame is known and the window stands where it was centred with it: the first
    // frame is laid out and placed for the real frame. At most holdDeadline, so that a manager
    // that never tells leaves no blank window; the frame known later is then taken as before, the
    // window centred again. Weston's manager, whether it publishes its frame (weston 14) or not
    // (weston 10), leaves the layout to the assumed frame and the window where it was created:
    // nothing is held there.
    void holdPaintingUntilFrameKnown();
    static constexpr std::chrono::milliseconds holdDeadline{2000};
    // How long, once the frame is known, the first paint waits for the window to stand where it
    // was centred with it.
    static constexpr std::chrono::milliseconds placementGrace{200};

    // Runs one of the show's handlers behind the error boundary: nothing unwinds through Qt.
    void guarded(const std::function<void()>& handler);

    ShowScene& scene() { return scene_; }
    RecapModel& recap() { return recap_; }
    RecapTable& recapTable() { return recapTable_; }
    DrawCycle& cycle() { return cycle_; }
    ShowView& view() { return *view_; }
    TTimer entredeux;
    TTimer repos5mn;

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildWindow();
    void bindHandlers();
    // readOuterRectangle behind the error boundary, from the window's events, except while
    // minimised.
    void rereadOuterRectangleUnlessMinimised();
    // The outer rectangle from the X server's own figures, in device pixels.
    QRect outerRectangleOnX11();
    void placeCentredOnX11(const QRect& workArea);
    // Takes the client size and the picture's scale the screen's fill gives.
    void fitToScreen();
    // Places the window where the screen's fill puts it, and records its rectangles.
    void placeFillingOnX11();
    // In a window that covers the output: puts the view where the picture goes in the window as it
    // is now, at the picture's scale; and the outer rectangle of scale 1 that the layout reads.
    void placePictureInCover();
    QRect coveringOuterRectangle() const;
    // The window's fill: the show's own colour, or the surround colour round a covered output's
    // picture (the view covers the show's own everywhere).
    void applyBackground();
    // Ends the hold on painting, once.
    void releasePainting();

    ErrorHandler onError_;
    ShowScene scene_;
    RecapModel recap_;
    RecapTable recapTable_{scene_, recap_, onError_};
    SceneStage stage_;
    DrawCycle cycle_;
    ShowView* view_ = nullptr;  // child widget, owned by this window
    bool shownOnce_ = false;
    // A frame known only once the window is shown (a manager that did not answer in time, or a
    // platform that cannot be asked) may differ from the one the window was centred with: the
    // window is then centred again, once, when that frame arrives.
    QRect workArea_;
    bool centredAgain_ = false;
    // Offscreen rendering has no screen and no frame to assume.
    bool onAScreen_ = platformShowsWindows();
    // On X11 only: the server and the window manager, the frames in use, the frame the window
    // was centred with, the client area in device pixels as last known and as the server last
    // told it, and where the client area was centred.
    std::unique_ptr<X11Frame> x11_;
    ScreenFill* fill_ = nullptr;
    bool covering_ = false;
    QColor background_;
    // The client area's size in logical pixels, which the window keeps: the show's own, or smaller
    // where it fills a screen smaller than that.
    QSize clientSize_{ClientWidth, ClientHeight};
    WindowFrames frames_;
    bool frameKnown_ = false;
    QMargins centredWith_;
    QRect deviceClient_;
    std::optional<QRect> serverClient_;
    QPoint centredAt_;
    bool paintingHeld_ = false;
    bool placementAwaited_ = false;
};

// The window, reachable from every handler; set as soon as its construction begins.
extern TForm1* Form1;

}  // namespace pelora
