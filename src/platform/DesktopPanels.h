#pragma once
// The desktop's panels (taskbars, docks) on X11, taken off the screen and put back: the windows
// that say they are docks (_NET_WM_WINDOW_TYPE_DOCK) are unmapped and later mapped again.

#include <cstdint>
#include <stdexcept>
#include <vector>

struct xcb_connection_t;

namespace velm::platform {

// The X server could not be asked (the connection is broken).
class DesktopPanelsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DesktopPanels {
public:
    // `connection` may be null where there is no X11 display; then nothing happens. It is
    // borrowed and must outlive this object.
    explicit DesktopPanels(xcb_connection_t* connection);

    // Unmaps every mapped dock window among the roots' children and their children (a
    // reparenting window manager puts its frame between) and remembers it. A dock that is not
    // mapped is someone else's business and stays out.
    void hide();
    // Maps again the windows hide() took away, those that still exist, and forgets them all.
    void show();
    // The windows hidden and not yet shown again, in the order they were hidden.
    std::vector<std::uint32_t> hidden() const { return hidden_; }

private:
    xcb_connection_t* connection_;
    std::vector<std::uint32_t> hidden_;
};

} // namespace velm::platform
