// A window's repaints seen from outside, as the X server sees them: every rectangle drawn into
// the window (the Damage extension, raw rectangles), for a given time or until stopped. Prints
// one line a rectangle as it comes, "<server time, ms> <x> <y> <width> <height>";
// bench/measure_repaints.sh groups them into repaints.
//   damage_rate <window id> <seconds>
#include <poll.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

int fail(const char* message) {
    std::fprintf(stderr, "damage_rate: %s\n", message);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return fail("usage: damage_rate <window id> <seconds>");
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each line kept, however it is stopped
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    const double seconds = std::strtod(argv[2], nullptr);
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        return fail("no X display");
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    if (damage == nullptr || damage->present == 0) {
        return fail("the X server has no Damage extension");
    }
    std::unique_ptr<xcb_damage_query_version_reply_t, decltype(&std::free)> version(
        xcb_damage_query_version_reply(
            connection,
            xcb_damage_query_version(connection, XCB_DAMAGE_MAJOR_VERSION,
                                     XCB_DAMAGE_MINOR_VERSION),
            nullptr),
        &std::free);
    if (!version) {
        return fail("the Damage extension did not answer");
    }
    const xcb_damage_damage_t watch = xcb_generate_id(connection);
    xcb_damage_create(connection, watch, window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_flush(connection);

    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    const int notify = damage->first_event + XCB_DAMAGE_NOTIFY;
    pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (std::chrono::steady_clock::now() < end) {
        poll(&descriptor, 1, 100);
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7F) == notify) {
                const auto* drawn = reinterpret_cast<const xcb_damage_notify_event_t*>(event);
                std::printf("%u %d %d %u %u\n", static_cast<unsigned>(drawn->timestamp),
                            drawn->area.x, drawn->area.y, drawn->area.width, drawn->area.height);
            } else if (event->response_type == 0) {
                std::free(event);
                return fail("the window is gone");
            }
            std::free(event);
        }
        if (xcb_connection_has_error(connection) != 0) {
            return fail("the X connection broke");
        }
    }
    xcb_disconnect(connection);
    return 0;
}
