// A kiosk compositor for the end-to-end tests (see WlrootsSession): cage, which shows one program
// on the whole of its output and nothing else, as a board with no desktop runs the show. Cage is
// started with its program on the command line, `cage -- <program> <arguments>`, through the
// launcher, which tells the test the program's process and environment.
//
// Its output is the headless back end's, 1280 x 720, or a window on an X display (wlroots' x11
// back end), whose size the output follows as a monitor's mode changes: Debian 12's cage (0.1.4)
// takes no mode from a client, so a change of mode is made there by resizing that window; Debian
// 13's (0.2.0) also takes one from wlr-randr, through the output-management protocol. The window
// is given its size before the program starts, so that the program's first frame is drawn for it.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "e2e/wlroots_session.h"

namespace pelora::e2e {

class XSession;

class CageSession : public WlrootsSession {
public:
    static constexpr QSize headlessOutput{1280, 720};

    // What cage runs: the show as `cage -- pelora --fill-screen`, the session of its own's command
    // as the Wayland session and the kiosk's service run it (the show it starts the one the
    // account runs), or another command.
    enum class Program { TheShow, TheSessionCommand, Command };

    // Starts the session bus and cage as the account with its program, on the headless back end
    // or, given an X display, in a window of `output` there; waits until the program runs. Throws
    // std::runtime_error saying what failed.
    explicit CageSession(const XSession* host = nullptr, QSize output = headlessOutput,
                         Program program = Program::TheShow, const QStringList& command = {});

    // cage's version as it tells it ("0.1.4").
    static QString version();

    // The program's process, as the launcher started it.
    qint64 programProcess() const { return program_; }
    // The session's processes that run the show.
    std::vector<qint64> showProcesses() const { return sessionProcessesRunning(program()); }
    // The whole output as it is on the screen; a null image when grim fails.
    QImage grabOutput() const;
    // Changes the output's mode: resizes its window on the X display, or asks for the mode with
    // wlr-randr, as a user would, on the headless back end. False, having said why in `refusal`,
    // when it cannot (a headless cage that offers no output management).
    bool changeMode(QSize size, std::string& refusal) const;

private:
    // The session's command as the package installs it, starting the program the account runs.
    QString sessionCommand();
    // The x11 back end's window: its id on the host display, as xwininfo lists it.
    QString outputWindow() const;
    bool resizeOutputWindow(QSize size, std::string& refusal) const;
    // Gives the output window `output`, and waits until the output has that size. Throws
    // std::runtime_error when it does not within its time.
    void sizeOutputWindow(QSize output) const;

    const XSession* host_;
    qint64 program_ = 0;
};

}  // namespace pelora::e2e
