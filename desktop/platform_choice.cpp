#include "desktop/platform_choice.h"

#include <QByteArray>
#include <QtGlobal>
#include <string_view>

#include "desktop/session_probe.h"

namespace pelora {
namespace {

bool isSet(const char* variable) {
    return !qEnvironmentVariableIsEmpty(variable);
}

}  // namespace

bool platformDependsOnTheDesktop(const PlatformSetting& setting) {
    return !setting.chosenByUser && setting.waylandDisplay && setting.x11Display;
}

std::optional<std::string> platformToAskFor(const PlatformSetting& setting) {
    if (!platformDependsOnTheDesktop(setting)) {
        return std::nullopt;
    }
    if (setting.compositorIdleInhibit && !setting.idleServiceOnBus) {
        return "wayland;xcb";
    }
    return "xcb;wayland";
}

bool platformOnCommandLine(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-platform" || argument == "--platform") {
            return true;
        }
    }
    return false;
}

void choosePlatform(int argc, const char* const* argv) {
    PlatformSetting setting{
        isSet("QT_QPA_PLATFORM") || platformOnCommandLine(argc, argv),
        isSet("DISPLAY"),
        isSet("WAYLAND_DISPLAY"),
    };
    if (platformDependsOnTheDesktop(setting)) {
        setting.compositorIdleInhibit = compositorOffersIdleInhibit();
        // The bus is asked only where its answer can change the choice.
        setting.idleServiceOnBus = setting.compositorIdleInhibit && desktopIdleServiceOnBus();
    }
    if (const auto platform = platformToAskFor(setting)) {
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(*platform));
    }
}

}  // namespace pelora
