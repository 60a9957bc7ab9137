// What a start may ask of the show on its command line, besides the options of the Qt toolkit
// (-platform, -display ...), which Qt takes out of the arguments as the application is made.
#pragma once

#include <QStringList>

namespace pelora {

// The one option: the show as large as the screen allows, for a screen of its own (the X
// session's command passes it). A desktop's own display scale decides otherwise.
inline constexpr char fillScreenOption[] = "--fill-screen";

struct ProgramOptions {
    bool fillScreen = false;
};

// Reads the arguments Qt has left, the program's name first. Any other argument is left alone, as
// it always was.
ProgramOptions readProgramOptions(const QStringList& arguments);

}  // namespace pelora
