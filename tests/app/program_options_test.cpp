// The program's one option, among the arguments Qt leaves: --fill-screen, anywhere after the
// program's name; anything else changes nothing, as before the option existed.
#include "app/program_options.h"

#include <gtest/gtest.h>

namespace pelora {
namespace {

TEST(ProgramOptions, FillsTheScreenOnlyWhenAsked) {
    struct Case {
        QStringList arguments;
        bool fillScreen;
    };
    const QString program = QStringLiteral("/usr/games/pelora");
    const Case cases[] = {
        {{program}, false},
        {{program, QStringLiteral("--fill-screen")}, true},
        {{program, QStringLiteral("--other"), QStringLiteral("--fill-screen")}, true},
        {{program, QStringLiteral("-fill-screen")}, false},
        {{program, QStringLiteral("--fill-screen=no")}, false},
        {{program, QStringLiteral("--FILL-SCREEN")}, false},
        // The program's own name is no option, whatever it is.
        {{QStringLiteral("--fill-screen")}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        EXPECT_EQ(readProgramOptions(c.arguments).fillScreen, c.fillScreen);
    }
}

}  // namespace
}  // namespace pelora
