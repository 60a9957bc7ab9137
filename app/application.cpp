#include "app/application.h"

#include <QScreen>

#include "app/Unit1.h"
#include "app/placement.h"
#include "desktop/bare_server_close_key.h"
#include "desktop/outer_rectangle.h"
#include "desktop/screen_fill.h"
#include "desktop/screen_keep_awake.h"
#include "stage/show_view.h"

namespace pelora {

TApplication::TApplication(int& argc, char** argv)
    : qt_(argc, argv),
      options_(readProgramOptions(QCoreApplication::arguments())),
      platform_([this](const std::string& message) { errors_.show(message); }) {
    QApplication::setApplicationName(QStringLiteral("Pelora"));
    // Ties the window to the menu entry and its icon where the desktop matches them by id.
    QGuiApplication::setDesktopFileName(QStringLiteral(PELORA_APP_ID));
    fontConfig_.finish();
    installPlatform(&platform_);
}

TApplication::~TApplication() {
    mainForm_.reset();
    fill_.reset();
    installPlatform(nullptr);
}

int TApplication::Run() {
    if (registered_ == nullptr) {
        return 0;
    }
    log_.started(PELORA_VERSION);
    // A show seen on the screen has its start in the record, even if it is killed at once: the
    // line is out before the window is made (a reader that does not read holds it up a second at
    // most).
    output_.waitUntilWritten(StandardOutputLines::closeGrace);
    if (options_.fillScreen && platformShowsWindows()) {
        fill_ = std::make_unique<ScreenFill>(QSize(TForm1::ClientWidth, TForm1::ClientHeight));
    }
    mainForm_ = std::make_unique<TForm1>([this](const std::string& m) { errors_.show(m); });
    mainForm_->cycle().setRecord(&log_);
    *registered_ = mainForm_.get();
    if (fill_) {
        mainForm_->fillScreen(*fill_);
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    startWindow(*mainForm_, screen != nullptr ? screen->availableGeometry() : QRect());
    mainForm_->followScreen();
    ScreenKeepAwake::installAfterFirstFrame(*mainForm_, *mainForm_->view().viewport());
    installBareServerCloseKey(*mainForm_);
    showStartedWindow(*mainForm_);
    // A stop asked while the window was being built is seen here; one asked later ends the loop.
    const int status = StopSignals::caught() == 0 ? QApplication::exec() : 0;
    log_.closed();
    return status;
}

}  // namespace pelora
