#include "platform/DesktopPanels.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

namespace velm::platform {
namespace {

// libxcb hands out replies and errors from malloc.
struct FreeWithFree {
    void operator()(void* p) const { std::free(p); }
};
template <class T> using Reply = std::unique_ptr<T, FreeWithFree>;

void throwIfBroken(xcb_connection_t* connection) {
    if (xcb_connection_has_error(connection) != 0)
        throw DesktopPanelsError("The connection to the X server is broken");
}

// XCB_ATOM_NONE when no client has named it yet, in which case no window carries it either.
xcb_atom_t existingAtom(xcb_connection_t* connection, std::string_view name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(name.size()), name.data());
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The requests of a step go out together and their replies are read afterwards, so walking the
// tree costs a round trip per level rather than one per window. A window destroyed meanwhile
// answers with an error, which only means it has nothing to offer.
std::vector<xcb_window_t> childrenOf(xcb_connection_t* connection,
                                     const std::vector<xcb_window_t>& parents) {
    std::vector<xcb_query_tree_cookie_t> cookies;
    for (xcb_window_t parent : parents)
        cookies.push_back(xcb_query_tree(connection, parent));
    std::vector<xcb_window_t> children;
    for (xcb_query_tree_cookie_t cookie : cookies) {
        xcb_generic_error_t* error = nullptr;
        Reply<xcb_query_tree_reply_t> reply(xcb_query_tree_reply(connection, cookie, &error));
        std::free(error);
        if (!reply)
            continue;
        const xcb_window_t* first = xcb_query_tree_children(reply.get());
        children.insert(children.end(), first, first + xcb_query_tree_children_length(reply.get()));
    }
    return children;
}

// The root's children, and theirs: a reparenting window manager puts a frame between the root
// and the window it manages.
std::vector<xcb_window_t> topLevelAndFramed(xcb_connection_t* connection, xcb_window_t root) {
    std::vector<xcb_window_t> windows = childrenOf(connection, {root});
    const std::vector<xcb_window_t> framed = childrenOf(connection, windows);
    windows.insert(windows.end(), framed.begin(), framed.end());
    return windows;
}

bool saysDock(const xcb_get_property_reply_t* reply, xcb_atom_t dock) {
    if (reply == nullptr || reply->type != XCB_ATOM_ATOM || reply->format != 32)
        return false;
    const auto* types = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    const int count = xcb_get_property_value_length(reply) / 4;
    return std::find(types, types + count, dock) != types + count;
}

std::vector<xcb_window_t> mappedDocks(xcb_connection_t* connection,
                                      const std::vector<xcb_window_t>& windows,
                                      xcb_atom_t windowType, xcb_atom_t dock) {
    struct Asked {
        xcb_window_t window;
        xcb_get_property_cookie_t type;
        xcb_get_window_attributes_cookie_t attributes;
    };
    std::vector<Asked> asked;
    for (xcb_window_t window : windows) {
        // The type is a list of atoms in order of preference; 32 of them is more than enough.
        asked.push_back({window,
                         xcb_get_property(connection, 0, window, windowType, XCB_ATOM_ATOM, 0, 32),
                         xcb_get_window_attributes(connection, window)});
    }
    std::vector<xcb_window_t> docks;
    for (const Asked& a : asked) {
        xcb_generic_error_t* error = nullptr;
        Reply<xcb_get_property_reply_t> type(xcb_get_property_reply(connection, a.type, &error));
        std::free(std::exchange(error, nullptr));
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection, a.attributes, &error));
        std::free(error);
        if (saysDock(type.get(), dock) && attributes &&
            attributes->map_state != XCB_MAP_STATE_UNMAPPED)
            docks.push_back(a.window);
    }
    return docks;
}

// Whether the request was carried out; an error (the window has gone) is dropped here rather
// than left for whoever reads the connection's events.
bool succeeded(xcb_connection_t* connection, xcb_void_cookie_t cookie) {
    Reply<xcb_generic_error_t> error(xcb_request_check(connection, cookie));
    return !error;
}

// A managed window is withdrawn by unmapping it and then telling the window manager with a
// synthetic UnmapNotify on the root (ICCCM 4.1.4); a manager that reparented the window would
// otherwise keep its frame on the screen.
xcb_void_cookie_t tellWindowManagerWithdrawn(xcb_connection_t* connection, xcb_window_t root,
                                             xcb_window_t window) {
    xcb_unmap_notify_event_t notify{};
    notify.response_type = XCB_UNMAP_NOTIFY;
    notify.event = root;
    notify.window = window;
    notify.from_configure = 0;
    char event[32] = {}; // every event travels as 32 bytes
    static_assert(sizeof notify <= sizeof event);
    std::memcpy(event, &notify, sizeof notify);
    return xcb_send_event_checked(
        connection, 0, root,
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY, event);
}

} // namespace

DesktopPanels::DesktopPanels(xcb_connection_t* connection) : connection_(connection) {
}

void DesktopPanels::hide() {
    if (connection_ == nullptr)
        return;
    throwIfBroken(connection_);
    const xcb_atom_t windowType = existingAtom(connection_, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t dock = existingAtom(connection_, "_NET_WM_WINDOW_TYPE_DOCK");
    struct Withdrawal {
        xcb_window_t window;
        xcb_void_cookie_t unmap;
        xcb_void_cookie_t notify;
    };
    std::vector<Withdrawal> withdrawals;
    if (windowType != XCB_ATOM_NONE && dock != XCB_ATOM_NONE) {
        for (xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection_));
             screen.rem > 0; xcb_screen_next(&screen)) {
            const xcb_window_t root = screen.data->root;
            const std::vector<xcb_window_t> windows = topLevelAndFramed(connection_, root);
            for (xcb_window_t window : mappedDocks(connection_, windows, windowType, dock)) {
                const xcb_void_cookie_t unmap = xcb_unmap_window_checked(connection_, window);
                withdrawals.push_back(
                    {window, unmap, tellWindowManagerWithdrawn(connection_, root, window)});
            }
        }
    }
    for (const Withdrawal& w : withdrawals) {
        const bool unmapped = succeeded(connection_, w.unmap);
        succeeded(connection_, w.notify);
        if (unmapped && std::find(hidden_.begin(), hidden_.end(), w.window) == hidden_.end())
            hidden_.push_back(w.window);
    }
    // A connection lost on the way answers every question with nothing: say so rather than
    // report that there was nothing to hide.
    throwIfBroken(connection_);
}

void DesktopPanels::show() {
    if (connection_ == nullptr)
        return;
    throwIfBroken(connection_);
    std::vector<xcb_void_cookie_t> maps;
    for (std::uint32_t window : hidden_)
        maps.push_back(xcb_map_window_checked(connection_, window));
    for (xcb_void_cookie_t cookie : maps)
        succeeded(connection_, cookie); // one that has gone meanwhile stays gone
    hidden_.clear();
}

} // namespace velm::platform
