#include "desktop/x11_frame.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "desktop/manager_check.h"
#include "desktop/xcb_reply.h"

namespace pelora {
namespace {

constexpr auto pollPeriod = std::chrono::microseconds(250);

xcb_intern_atom_cookie_t internAtom(xcb_connection_t* connection, std::string_view name) {
    return xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
}

std::uint32_t atomOf(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie) {
    const XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : std::uint32_t{XCB_ATOM_NONE};
}

xcb_get_property_cookie_t getProperty(xcb_connection_t* connection, std::uint32_t window,
                                      std::uint32_t property, std::uint32_t type,
                                      std::uint32_t length) {
    return xcb_get_property(connection, 0, window, property, type, 0, length);
}

// The 32-bit values of a property, empty when it is missing or of another type.
std::vector<std::uint32_t> values32(xcb_connection_t* connection,
                                    xcb_get_property_cookie_t cookie) {
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, cookie, nullptr));
    if (!reply || reply->format != 32) {
        return {};
    }
    const auto* first = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return {first, first + xcb_get_property_value_length(reply.get()) / 4};
}

// The text of a property of 8-bit values, empty when it is missing or of another type.
std::string text(xcb_connection_t* connection, xcb_get_property_cookie_t cookie) {
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, cookie, nullptr));
    if (!reply || reply->format != 8) {
        return {};
    }
    const auto* first = static_cast<const char*>(xcb_get_property_value(reply.get()));
    return {first, first + xcb_get_property_value_length(reply.get())};
}

}  // namespace

std::unique_ptr<X11Frame> X11Frame::of(QWidget& window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return nullptr;
    }
    auto frame = std::make_unique<X11Frame>(x11->connection());
    if (frame->managerAnswersRequests()) {
        frame->attach(static_cast<std::uint32_t>(window.winId()));
    }
    return frame;
}

// Qt hands every X event to the application's native filters before it handles it itself; this
// one only looks and never takes an event away from Qt.
class X11Frame::PropertyWatch final : public QAbstractNativeEventFilter {
public:
    PropertyWatch(const X11Frame& frame, QObject& context, std::function<void()> changed)
        : frame_(frame), context_(&context), changed_(std::move(changed)) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~PropertyWatch() override {
        if (QCoreApplication* application = QCoreApplication::instance()) {
            application->removeNativeEventFilter(this);
        }
    }
    PropertyWatch(const PropertyWatch&) = delete;
    PropertyWatch& operator=(const PropertyWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message,
                           qintptr* /*result*/) override {
        if (eventType != "xcb_generic_event_t" || context_.isNull()) {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (frame_.attached() && tellsOfTheFrame(*event)) {
            // Queued: Qt updates its own idea of the window from this event once the filters ran.
            QMetaObject::invokeMethod(context_.data(), changed_, Qt::QueuedConnection);
        }
        return false;
    }

private:
    // The frame published or taken back (_NET_FRAME_EXTENTS), the window taken over (WM_STATE),
    // and the events that follow as the manager fits its frame round the window: it reparents
    // the window, moves it (a configure notification, the manager's own included), maps it and
    // shows it (the last of an exposure's events). The frame is found round the window only once
    // the manager has sized it, which none of these tells alone.
    bool tellsOfTheFrame(const xcb_generic_event_t& event) const {
        constexpr std::uint8_t sentFlag = 0x80;
        const std::uint32_t window = frame_.window_;
        switch (event.response_type & ~sentFlag) {
            case XCB_PROPERTY_NOTIFY: {
                const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
                return notify.window == window && (notify.atom == frame_.atoms_.frameExtents ||
                                                   notify.atom == frame_.atoms_.wmState);
            }
            case XCB_REPARENT_NOTIFY:
                return reinterpret_cast<const xcb_reparent_notify_event_t&>(event).window == window;
            case XCB_CONFIGURE_NOTIFY:
                return reinterpret_cast<const xcb_configure_notify_event_t&>(event).window ==
                       window;
            case XCB_MAP_NOTIFY:
                return reinterpret_cast<const xcb_map_notify_event_t&>(event).window == window;
            case XCB_EXPOSE: {
                const auto& exposed = reinterpret_cast<const xcb_expose_event_t&>(event);
                return exposed.window == window && exposed.count == 0;
            }
            default:
                return false;
        }
    }

    const X11Frame& frame_;
    QPointer<QObject> context_;
    std::function<void()> changed_;
};

X11Frame::X11Frame(xcb_connection_t* connection) : connection_(connection) {
    findManager();
}

X11Frame::~X11Frame() = default;

void X11Frame::watchFrame(QObject& context, std::function<void()> changed) {
    watch_ = std::make_unique<PropertyWatch>(*this, context, std::move(changed));
}

// A handful of requests sent together, then their replies: a bare X server costs one round trip
// and no wait.
void X11Frame::findManager() {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    if (screen == nullptr) {
        return;
    }
    root_ = screen->root;
    const std::array cookies{internAtom(connection_, "_NET_SUPPORTING_WM_CHECK"),
                             internAtom(connection_, "_NET_SUPPORTED"),
                             internAtom(connection_, "_NET_REQUEST_FRAME_EXTENTS"),
                             internAtom(connection_, "_NET_FRAME_EXTENTS"),
                             internAtom(connection_, "WM_STATE"),
                             internAtom(connection_, "_NET_WM_NAME"),
                             internAtom(connection_, "UTF8_STRING")};
    atoms_ = {atomOf(connection_, cookies[0]), atomOf(connection_, cookies[1]),
              atomOf(connection_, cookies[2]), atomOf(connection_, cookies[3]),
              atomOf(connection_, cookies[4]), atomOf(connection_, cookies[5]),
              atomOf(connection_, cookies[6])};
    constexpr std::uint32_t mostSupported = 1024;
    const auto check = getProperty(connection_, root_, atoms_.supportingCheck, XCB_ATOM_WINDOW, 1);
    const auto supported =
        getProperty(connection_, root_, atoms_.supported, XCB_ATOM_ATOM, mostSupported);
    const std::vector<std::uint32_t> checkWindow = values32(connection_, check);
    const std::vector<std::uint32_t> supportedAtoms = values32(connection_, supported);
    if (checkWindow.size() != 1) {
        return;
    }
    // Sent before the check, read after it: no round trip more.
    constexpr std::uint32_t longestName = 64;
    const auto name =
        getProperty(connection_, checkWindow[0], atoms_.wmName, atoms_.utf8String, longestName);
    const bool running = namesItself(connection_, atoms_.supportingCheck, checkWindow[0]);
    frameManager_ = pelora::frameManager(running, text(connection_, name));
    const auto supports = [&](std::uint32_t atom) {
        return managerRunning() && std::find(supportedAtoms.begin(), supportedAtoms.end(), atom) !=
                                       supportedAtoms.end();
    };
    managerAnswersRequests_ = supports(atoms_.requestFrameExtents);
    managerPublishesFrames_ = supports(atoms_.frameExtents);
}

void X11Frame::requestFrame() {
    if (!managerAnswersRequests_ || !attached() || requestedAt_) {
        return;
    }
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window_;
    request.type = atoms_.requestFrameExtents;
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection_);
    requestedAt_ = std::chrono::steady_clock::now();
}

// The answer is read from the property, not from the event queue, which belongs to Qt.
std::optional<QMargins> X11Frame::awaitFrame() const {
    if (!requestedAt_) {
        return std::nullopt;
    }
    const auto deadline = *requestedAt_ + answerTimeout;
    for (;;) {
        if (std::optional<QMargins> answered = frame()) {
            return answered;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(pollPeriod);
    }
}

std::optional<QMargins> X11Frame::frame() const {
    if (!attached() || atoms_.frameExtents == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    // left, right, top, bottom
    const std::vector<std::uint32_t> extents = values32(
        connection_, getProperty(connection_, window_, atoms_.frameExtents, XCB_ATOM_CARDINAL, 4));
    if (extents.size() != 4) {
        return std::nullopt;
    }
    return QMargins(static_cast<int>(extents[0]), static_cast<int>(extents[2]),
                    static_cast<int>(extents[1]), static_cast<int>(extents[3]));
}

std::optional<QMargins> X11Frame::frameFound() const {
    if (!attached() || atoms_.wmState == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    const XcbReply<xcb_get_property_reply_t> state(xcb_get_property_reply(
        connection_, getProperty(connection_, window_, atoms_.wmState, atoms_.wmState, 1),
        nullptr));
    if (!state || state->type == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    // The manager's outermost window is the root window's child that holds the client.
    std::uint32_t outermost = window_;
    for (;;) {
        const XcbReply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, outermost), nullptr));
        if (!tree) {
            return std::nullopt;
        }
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) {
            break;
        }
        outermost = tree->parent;
    }
    if (outermost == window_) {
        return QMargins();
    }
    // Read inside the frame, so that a frame moving meanwhile changes nothing.
    const auto geometry = xcb_get_geometry(connection_, outermost);
    const auto size = xcb_get_geometry(connection_, window_);
    const auto inside = xcb_translate_coordinates(connection_, window_, outermost, 0, 0);
    const XcbReply<xcb_get_geometry_reply_t> frame(
        xcb_get_geometry_reply(connection_, geometry, nullptr));
    const XcbReply<xcb_get_geometry_reply_t> client(
        xcb_get_geometry_reply(connection_, size, nullptr));
    const XcbReply<xcb_translate_coordinates_reply_t> offset(
        xcb_translate_coordinates_reply(connection_, inside, nullptr));
    if (!frame || !client || !offset) {
        return std::nullopt;
    }
    // The frame's own border, if it has one, is part of the frame.
    const int border = frame->border_width;
    const int left = offset->dst_x + border;
    const int top = offset->dst_y + border;
    const QMargins found(left, top, frame->width + 2 * border - client->width - left,
                         frame->height + 2 * border - client->height - top);
    // A frame that does not hold the window yet is still being fitted (KWin creates it a pixel
    // wide and sizes it once it has taken the window over).
    if (found.left() < 0 || found.top() < 0 || found.right() < 0 || found.bottom() < 0) {
        return std::nullopt;
    }
    return found;
}

std::optional<QRect> X11Frame::clientArea() const {
    if (!attached() || root_ == 0) {
        return std::nullopt;
    }
    const auto geometry = xcb_get_geometry(connection_, window_);
    const auto origin = xcb_translate_coordinates(connection_, window_, root_, 0, 0);
    const XcbReply<xcb_get_geometry_reply_t> size(
        xcb_get_geometry_reply(connection_, geometry, nullptr));
    const XcbReply<xcb_translate_coordinates_reply_t> place(
        xcb_translate_coordinates_reply(connection_, origin, nullptr));
    if (!size || !place) {
        return std::nullopt;
    }
    return QRect(place->dst_x, place->dst_y, size->width, size->height);
}

}  // namespace pelora
