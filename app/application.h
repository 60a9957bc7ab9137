// The application object: registers the window class, then builds the window in the order the
// show relies on (creation handler, first layout pass, placement, showing) and runs the loop.
#pragma once

#include <QApplication>
#include <memory>

#include "app/draw_log.h"
#include "app/error_display.h"
#include "app/font_config_warm_up.h"
#include "app/program_options.h"
#include "app/qt_platform.h"
#include "app/standard_output.h"
#include "app/stop_signals.h"

namespace pelora {

class ScreenFill;
class TForm1;

class TApplication {
public:
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Registers the window; it is built inside Run, which fills `reference`.
    void CreateForm(TForm1*& reference) { registered_ = &reference; }
    // Builds and shows the window, then runs the event loop until it is closed or a signal asks
    // the show to stop. The record of the draws starts before the window and ends after it.
    int Run();

    ErrorDisplay& errors() { return errors_; }

private:
    // The record's lines go out to the last: declared first, it is destroyed last.
    StandardOutputLines output_;
    DrawLog log_{output_};
    // Declared before the application: fontconfig reads its configuration while Qt connects.
    FontConfigWarmUp fontConfig_;
    QApplication qt_;
    StopSignals stops_;
    // Read once Qt has taken its own options out of the command line.
    ProgramOptions options_;
    ErrorDisplay errors_;
    QtPlatform platform_;
    TForm1** registered_ = nullptr;
    // With --fill-screen: the screen's scale, set before the window is made.
    std::unique_ptr<ScreenFill> fill_;
    std::unique_ptr<TForm1> mainForm_;
};

}  // namespace pelora
