#include "desktop/manager_check.h"

#include <xcb/xcb.h>

#include <optional>
#include <string_view>

#include "desktop/xcb_reply.h"

namespace pelora {
namespace {

// The window a WINDOW property names, if it names one.
std::optional<std::uint32_t> windowNamedBy(xcb_connection_t* connection, std::uint32_t window,
                                           std::uint32_t property) {
    const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4) {
        return std::nullopt;
    }
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

}  // namespace

bool namesItself(xcb_connection_t* connection, std::uint32_t supportingCheck,
                 std::uint32_t checkWindow) {
    return windowNamedBy(connection, checkWindow, supportingCheck) == checkWindow;
}

ManagerCheck::ManagerCheck(xcb_connection_t* connection) : connection_(connection) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    if (screen == nullptr) {
        return;
    }
    root_ = screen->root;
    constexpr std::string_view name = "_NET_SUPPORTING_WM_CHECK";
    const XcbReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection_,
        xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr));
    if (atom) {
        supportingCheck_ = atom->atom;
    }
}

bool ManagerCheck::managerRuns() const {
    if (root_ == 0 || supportingCheck_ == XCB_ATOM_NONE) {
        return false;
    }
    const std::optional<std::uint32_t> checkWindow =
        windowNamedBy(connection_, root_, supportingCheck_);
    return checkWindow && namesItself(connection_, supportingCheck_, *checkWindow);
}

}  // namespace pelora
