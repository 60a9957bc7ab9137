// The platform the show asks Qt for, session by session: on a Wayland desktop that also runs
// Xwayland, the one on which something keeps the screen lit and the window is placed; otherwise
// what the user chose or what Qt picks by itself.
#include "desktop/platform_choice.h"

#include <gtest/gtest.h>

#include <vector>

namespace pelora {
namespace {

struct PlatformCase {
    const char* name;
    PlatformSetting setting;
    std::optional<std::string> expected;
};

TEST(PlatformChoice, ChoosesPerSessionWhatKeepsTheScreenLitAndTheWindowPlaced) {
    // chosen by the user, DISPLAY, WAYLAND_DISPLAY, idle service on the bus, compositor's
    // idle-inhibit protocol.
    const std::vector<PlatformCase> cases{
        // A bus service holds the screen for an X client too: X places the window.
        {"GNOME on Wayland (session manager, no protocol)",
         {false, true, true, true, false},
         "xcb;wayland"},
        {"KDE Plasma on Wayland (service and protocol)",
         {false, true, true, true, true},
         "xcb;wayland"},
        // Only the compositor can hold it, and only for a client on Wayland itself.
        {"sway, labwc, wayfire (protocol, no service)",
         {false, true, true, false, true},
         "wayland;xcb"},
        // Nothing holds it either way: X places the window, as before.
        {"weston 10 (neither)", {false, true, true, false, false}, "xcb;wayland"},
        {"Wayland desktop without Xwayland", {false, false, true, false, true}, std::nullopt},
        {"X11 desktop", {false, true, false, true, false}, std::nullopt},
        {"no display at all", {false, false, false, false, false}, std::nullopt},
        {"the user chose, on sway", {true, true, true, false, true}, std::nullopt},
        {"the user chose, Wayland with Xwayland", {true, true, true, true, false}, std::nullopt},
        {"the user chose, X11 only", {true, true, false, false, false}, std::nullopt},
    };
    for (const PlatformCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platformToAskFor(c.setting), c.expected);
    }
}

// The bus and the compositor are asked only where their answers decide.
TEST(PlatformChoice, AsksTheDesktopOnlyWhereBothDisplaysAreThereAndTheUserChoseNothing) {
    EXPECT_TRUE(platformDependsOnTheDesktop({false, true, true}));
    EXPECT_FALSE(platformDependsOnTheDesktop({true, true, true}));
    EXPECT_FALSE(platformDependsOnTheDesktop({false, true, false}));
    EXPECT_FALSE(platformDependsOnTheDesktop({false, false, true}));
}

TEST(PlatformChoice, ReadsAPlatformOnTheCommandLineAsQtDoes) {
    struct Line {
        std::vector<const char*> arguments;
        bool names;
    };
    const std::vector<Line> lines{
        {{"pelora"}, false},
        {{"pelora", "-platform", "wayland"}, true},
        {{"pelora", "--platform", "xcb"}, true},
        {{"pelora", "-style", "fusion"}, false},
        // The program's own name is not an option.
        {{"-platform"}, false},
    };
    for (const Line& line : lines) {
        SCOPED_TRACE(line.arguments.back());
        EXPECT_EQ(
            platformOnCommandLine(static_cast<int>(line.arguments.size()), line.arguments.data()),
            line.names);
    }
}

}  // namespace
}  // namespace pelora
