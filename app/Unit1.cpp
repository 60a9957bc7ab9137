#include "app/Unit1.h"

#include <QEvent>
#include <QPalette>
#include <QResizeEvent>
#include <QTimer>
#include <cmath>

#include "app/placement.h"
#include "app/window_icon.h"
#include "desktop/outer_rectangle.h"
#include "desktop/screen_fill.h"
#include "desktop/x11_frame.h"
#include "draw/publisher.h"
#include "stage/button_node.h"
#include "stage/hover_feedback.h"
#include "stage/layout_pass.h"
#include "stage/show_view.h"

namespace pelora {

TForm1* Form1 = nullptr;

namespace {
TForm1* announce(TForm1* form) {
    Form1 = form;
    return form;
}
}  // namespace

TForm1::TForm1(ErrorHandler onError)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      onError_((announce(this), std::move(onError))),
      stage_(scene_, recap_, recapTable_,
             [this](Colour colour) {
                 background_ = QColor::fromRgba(colour);
                 applyBackground();
             }),
      cycle_(stage_, cycleMotionOf(scene_, entredeux, repos5mn)) {
    buildWindow();
    bindHandlers();
}

TForm1::~TForm1() {
    if (Form1 == this) {
        Form1 = nullptr;
    }
}

// The window's own properties, as the scene description gives them: a fixed client area on a
// frame that cannot be resized or maximised, the caption, the icon, and the view of the scene.
void TForm1::buildWindow() {
    setWindowTitle(QStringLiteral("Pelora - V1.0 - ") +
                   QString::fromUtf8(publisherAddress.data(),
                                     static_cast<qsizetype>(publisherAddress.size())));
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setAutoFillBackground(true);
    setFixedSize(clientSize_);
    view_ = new ShowView(scene_, this);
    view_->setGeometry(QRect(QPoint(), clientSize_));
    setWindowIconAfterFirstFrame(*this, *view_->viewport());
    // The frame is asked for now, with the window built and hidden, and read after FormCreate,
    // which runs while the window manager answers.
    if (onAScreen_) {
        x11_ = X11Frame::of(*this);
    }
    if (x11_) {
        x11_->requestFrame();
        x11_->watchFrame(*this, [this] { rereadOuterRectangleUnlessMinimised(); });
    }
    readOuterRectangle();
}

void TForm1::bindHandlers() {
    ButtonNode& button = scene_.Rectangle9();
    bindCycleHandlers(cycle_, button);
    button.setEnterHandler([this, &button] { Rectangle9MouseEnter(button); });
    button.setLeaveHandler([this, &button] { Rectangle9MouseLeave(button); });
    scene_.setErrorHandler(onError_);
    // The recap panel's picture is painted ahead of the first rest, with its table: the table is
    // made at the first still moment of the first draw, and painted at a later one.
    scene_.setPanelReadiness([this] {
        if (recapTable_.isBuilt()) {
            return true;
        }
        recapTable_.build();
        return false;
    });
}

void TForm1::FormCreate(TForm1& /*Sender*/) {
    cycle_.FormCreate();
}

void TForm1::FormResize(TForm1& /*Sender*/) {
    runLayoutPass(scene_, Width, Height, cycle_.state.p1, cycle_.state.p2);
}

void TForm1::Rectangle9MouseEnter(ButtonNode& /*Sender*/) {
    pelora::Rectangle9MouseEnter(scene_);
}
void TForm1::Rectangle9MouseLeave(ButtonNode& /*Sender*/) {
    pelora::Rectangle9MouseLeave(scene_);
}

void TForm1::awaitFrame() {
    if (x11_ && x11_->awaitFrame()) {
        readOuterRectangle();
    }
}

void TForm1::readOuterRectangle() {
    const QRect reported = frameGeometry();
    const bool frameReported = reported != geometry();
    QRect outer;
    if (x11_) {
        outer = outerRectangleOnX11();
    } else if (covering_) {
        outer = coveringOuterRectangle();
    } else {
        outer = outerRectangle(reported, geometry(), onAScreen_);
    }
    const bool sizeChanged = outer.width() != Width || outer.height() != Height;
    Left = outer.left();
    Top = outer.top();
    Width = outer.width();
    Height = outer.height();
    if (!shownOnce_) {
        return;
    }
    if (sizeChanged) {
        FormResize(*this);
    }
    const bool centredWithAnotherFrame = x11_ ? frames_.centring != centredWith_ : frameReported;
    // While the painting is held nobody sees the window: it is centred again as often as the
    // frame changes (a frame found before the manager publishes its own).
    if (centredWithAnotherFrame && (!centredAgain_ || paintingHeld_)) {
        centredAgain_ = true;
        // At display scales the outer rectangle's rounded edges can make it a pixel wider or
        // higher at its new place: the layout reads the size it ends with.
        const QSize before(Width, Height);
        placeCentred(workArea_);
        if (QSize(Width, Height) != before) {
            FormResize(*this);
        }
    }
    // The manager carries a move out when it gets to it: the first frame waits for the server to
    // show the window where it was centred, placementGrace at most, since a manager that places
    // the window itself once it has something to show (weston's) moves it only after that.
    if (paintingHeld_ && frameKnown_) {
        if (serverClient_ && serverClient_->topLeft() == centredAt_) {
            releasePainting();
        } else if (!placementAwaited_) {
            placementAwaited_ = true;
            QTimer::singleShot(placementGrace, this, [this] { releasePainting(); });
        }
    }
}

void TForm1::holdPaintingUntilFrameKnown() {
    if (!x11_ || !x11_->managerPublishesFrames() || x11_->frameManager() == FrameManager::Weston ||
        frameKnown_ || paintingHeld_) {
        return;
    }
    paintingHeld_ = true;
    setUpdatesEnabled(false);
    QTimer::singleShot(holdDeadline, this, [this] { releasePainting(); });
}

void TForm1::releasePainting() {
    if (paintingHeld_) {
        paintingHeld_ = false;
        setUpdatesEnabled(true);
    }
}

// The platform's rectangle in device pixels, each edge divided by the scale and rounded up: Qt's
// own logical geometry rounds to the nearest pixel, and its frame comes from the manager only
// once the window is mapped.
QRect TForm1::outerRectangleOnX11() {
    const double scale = devicePixelRatioF();
    if (!x11_->attached() && testAttribute(Qt::WA_WState_Created)) {
        x11_->attach(static_cast<std::uint32_t>(winId()));
    }
    serverClient_ = x11_->clientArea();
    deviceClient_ = deviceClientArea(serverClient_, deviceClient_, geometry(), scale);
    // Where the manager publishes no frame, the one it gives is found around the window once it
    // has taken the window over.
    const std::optional<QMargins> reported = x11_->frame();
    const std::optional<QMargins> found = reported ? std::nullopt : x11_->frameFound();
    frameKnown_ = reported || found;
    frames_ = chooseFrames(reported, x11_->frameManager(), found);
    if (fill_ != nullptr) {
        return filledOuterRectangle(deviceClient_, QSize(ClientWidth, ClientHeight), frames_.layout,
                                    fill_->scale());
    }
    return logicalRectangle(deviceClient_.marginsAdded(frames_.layout), scale);
}

void TForm1::placeCentred(const QRect& workArea) {
    workArea_ = workArea;
    if (workArea.isEmpty()) {
        return;
    }
    if (x11_ && fill_ != nullptr) {
        placeFillingOnX11();
        return;
    }
    // The compositor places a covering window; its picture is placed with each size it gets.
    if (covering_) {
        return;
    }
    if (x11_) {
        placeCentredOnX11(workArea);
        return;
    }
    move(centredOrigin(workArea.x(), workArea.width(), Width),
         centredOrigin(workArea.y(), workArea.height(), Height));
    const QRect outer = outerRectangle(frameGeometry(), geometry(), onAScreen_);
    Left = outer.left();
    Top = outer.top();
}

// The client area is placed, not the frame: the window knows its frame (or that it has none),
// and Qt's own idea of it is only right once the window is mapped. The outer rectangle is then
// recorded where the client area will be; at display scales its rounded edges may give Width or
// Height one pixel more or less there, which the layout pass that follows reads.
void TForm1::placeCentredOnX11(const QRect& workArea) {
    const double scale = devicePixelRatioF();
    const QRect centred = logicalRectangle(deviceClient_.marginsAdded(frames_.centring), scale);
    const QPoint outerOrigin(centredOrigin(workArea.x(), workArea.width(), centred.width()),
                             centredOrigin(workArea.y(), workArea.height(), centred.height()));
    const QPoint client = clientOrigin(outerOrigin, frames_.centring, scale);
    if (testAttribute(Qt::WA_WState_Created)) {
        setGeometry(QRect(client, size()));
    } else {
        // Created at its first showing with the frame's corner there, as the manager places it.
        move(outerOrigin);
    }
    centredWith_ = frames_.centring;
    centredAt_ = QPoint(static_cast<int>(std::lround(client.x() * scale)),
                        static_cast<int>(std::lround(client.y() * scale)));
    deviceClient_.moveTopLeft(centredAt_);
    const QRect outer = logicalRectangle(deviceClient_.marginsAdded(frames_.layout), scale);
    Left = outer.left();
    Top = outer.top();
    Width = outer.width();
    Height = outer.height();
}

// A covering window has no frame (a compositor that leaves decorations to its programs would
// otherwise get Qt's title bar over the output) and asks to be full screen, which every kiosk and
// desktop compositor honours with the output's size; it asks for the screen's size too, which a
// compositor that lets the program choose then gives.
void TForm1::fillScreen(ScreenFill& fill) {
    fill_ = &fill;
    covering_ = onAScreen_ && !fill.placesWindow();
    if (!covering_) {
        fitToScreen();
        return;
    }
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    applyBackground();
    resize(fill.coveringSize());
    setWindowState(windowState() | Qt::WindowFullScreen);
    placePictureInCover();
    readOuterRectangle();
}

void TForm1::followScreen() {
    if (fill_ != nullptr && !covering_) {
        fill_->follow(
            *this, [this] { fitToScreen(); }, [this] { rereadOuterRectangleUnlessMinimised(); });
    }
}

void TForm1::fitToScreen() {
    clientSize_ = fill_->windowSize();
    setFixedSize(clientSize_);
    view_->fitTo(clientSize_, fill_->pictureScale());
}

void TForm1::placePictureInCover() {
    const QSize client(ClientWidth, ClientHeight);
    const QRect picture = coveredPicture(size(), client);
    view_->fitTo(picture.size(), wholePixelScale(picture, client));
    view_->move(picture.topLeft());
}

// As on a screen of its own on X11: the picture's own rectangle with the layout's frame, in the
// picture's logical pixels, so that the layout is the one of scale 1 at every size.
QRect TForm1::coveringOuterRectangle() const {
    const QSize client(ClientWidth, ClientHeight);
    const QRect picture = coveredPicture(size(), client);
    return filledOuterRectangle(picture, client, assumedFrame,
                                wholePixelScale(picture, client).width());
}

void TForm1::placeFillingOnX11() {
    fill_->place(*this);
    centredWith_ = frames_.centring;
    deviceClient_ = fill_->clientArea();
    centredAt_ = deviceClient_.topLeft();
    const QRect outer = filledOuterRectangle(deviceClient_, QSize(ClientWidth, ClientHeight),
                                             frames_.layout, fill_->scale());
    Left = outer.left();
    Top = outer.top();
    Width = outer.width();
    Height = outer.height();
}

// A minimised window's rectangle says nothing of where it shows once restored.
void TForm1::rereadOuterRectangleUnlessMinimised() {
    if (!isMinimized()) {
        guarded([this] { readOuterRectangle(); });
    }
}

void TForm1::applyBackground() {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, covering_ ? QColor::fromRgba(surroundColour) : background_);
    setPalette(palette);
}

void TForm1::guarded(const std::function<void()>& handler) {
    runGuarded(handler, onError_);
}

void TForm1::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    rereadOuterRectangleUnlessMinimised();
}

// The client area keeps its size (the show's own, or the one the screen's fill gives it): whatever
// asked for another size (a window manager that ignores the fixed frame, an X client), the window
// asks for its own size back. A window covering the output takes the size it is given and puts
// the picture in its middle again.
void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (covering_) {
        placePictureInCover();
    } else if (event->size() != clientSize_) {
        resize(clientSize_);
    }
    rereadOuterRectangleUnlessMinimised();
}

void TForm1::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) {
        return;
    }
    const Qt::WindowStates refused = Qt::WindowMaximized | Qt::WindowFullScreen;
    if (!covering_ && (windowState() & refused) != 0) {
        setWindowState(windowState() & ~refused);
        return;
    }
    rereadOuterRectangleUnlessMinimised();
}

}  // namespace pelora
