// Whether a window manager runs on an X screen, as the EWMH has a client find out: the root
// window's _NET_SUPPORTING_WM_CHECK names a window of the manager's, and that window names itself,
// so that a manager gone leaves no false trace.
#pragma once

#include <cstdint>

struct xcb_connection_t;

namespace pelora {

// Whether `checkWindow` carries `supportingCheck` naming itself. One round trip.
bool namesItself(xcb_connection_t* connection, std::uint32_t supportingCheck,
                 std::uint32_t checkWindow);

class ManagerCheck {
public:
    // Learns the property's atom: one round trip, once.
    explicit ManagerCheck(xcb_connection_t* connection);

    // Asks the server now: two round trips, the root window's property and the check window's.
    bool managerRuns() const;

private:
    xcb_connection_t* connection_;
    std::uint32_t root_ = 0;
    std::uint32_t supportingCheck_ = 0;
};

}  // namespace pelora
