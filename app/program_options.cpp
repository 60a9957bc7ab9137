/*
 * Scans every argument after the program's name for the fill-screen option; repeats change nothing
 * and other arguments are ignored.
 */
#include "app/program_options.h"

namespace pelora {

ProgramOptions readProgramOptions(const QStringList& arguments) {
    ProgramOptions options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String(fillScreenOption)) {
            options.fillScreen = true;
        }
    }
    return options;
}

}  // namespace pelora
