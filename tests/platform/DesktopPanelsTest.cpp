/*
 * Tests DesktopPanels, which unmaps dock windows and maps them back, against a private X server
 * with no window manager. The fixture builds windows on a desktop connection while the panels use
 * a separate program connection, so the panels' requests are observed from outside, and TearDown
 * drains the program connection and fails on any X error left there. Cases cover framed docks, the
 * synthetic unmap notice, docks unmapped by someone else, re-hiding, destroyed docks, a stopped
 * server and a null connection.
 */
#include "platform/DesktopPanels.h"
#include "support/ExpectError.h"
#include "support/PrivateXServer.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace velm::platform {
namespace {

// Deleter so a Connection disconnects on reset or when the fixture is destroyed.
struct Disconnect {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

// A bare X server with no window manager. The test builds the desktop on one connection, and
// the panels under test talk to the server on a connection of their own, as the program would.
class DesktopPanelsTest : public testing::Test {
protected:
    test::PrivateXServer server;
    Connection desktop;
    Connection program;
    xcb_window_t root = 0;

    // Skips when the server cannot start; root is the first screen's root window.
    void SetUp() override {
        if (!server.running())
            GTEST_SKIP() << "no private X server: " << server.failure();
        desktop.reset(xcb_connect(server.display().c_str(), nullptr));
        program.reset(xcb_connect(server.display().c_str(), nullptr));
        ASSERT_EQ(xcb_connection_has_error(desktop.get()), 0);
        ASSERT_EQ(xcb_connection_has_error(program.get()), 0);
        root = xcb_setup_roots_iterator(xcb_get_setup(desktop.get())).data->root;
    }
    // Whatever the panels did, no error may be left among the program's events: there the
    // program's own event loop would find it.
    void TearDown() override {
        if (!program)
            return;
        // The GetInputFocus round trip makes the server process every earlier request, so any
        // error it caused is queued before polling; polling alone could run ahead of it. A
        // response_type of 0 marks an error.
        free(xcb_get_input_focus_reply(program.get(), xcb_get_input_focus(program.get()), nullptr));
        while (xcb_generic_event_t* event = xcb_poll_for_event(program.get())) {
            EXPECT_NE(event->response_type, 0) << "an X error was left in the program's queue";
            free(event);
        }
    }

    // only_if_exists is 0, so the atom is created when the server does not know it yet.
    xcb_atom_t atom(const std::string& name) {
        const auto cookie = xcb_intern_atom(desktop.get(), 0, name.size(), name.c_str());
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
            xcb_intern_atom_reply(desktop.get(), cookie, nullptr), &free);
        return reply->atom;
    }
    // Waits for the checked request's outcome and turns any X error into a test failure.
    void check(xcb_void_cookie_t cookie) {
        if (xcb_generic_error_t* error = xcb_request_check(desktop.get(), cookie)) {
            ADD_FAILURE() << "X error " << int(error->error_code);
            free(error);
        }
    }
    // A window of the given _NET_WM_WINDOW_TYPE ("" for none) under `parent`.
    xcb_window_t window(xcb_window_t parent, const std::string& type, bool map) {
        xcb_connection_t* c = desktop.get();
        const xcb_window_t id = xcb_generate_id(c);
        // A 100x30 window at the parent's origin, taking depth and visual from the parent.
        check(xcb_create_window_checked(c, XCB_COPY_FROM_PARENT, id, parent, 0, 0, 100, 30, 0,
                                        XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0,
                                        nullptr));
        if (!type.empty()) {
            const xcb_atom_t value = atom("_NET_WM_WINDOW_TYPE_" + type);
            // One 32-bit atom, replacing any existing value.
            check(xcb_change_property_checked(c, XCB_PROP_MODE_REPLACE, id,
                                              atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1,
                                              &value));
        }
        if (map)
            setMapped(id, true);
        return id;
    }
    void setMapped(xcb_window_t id, bool map) {
        check(map ? xcb_map_window_checked(desktop.get(), id)
                  : xcb_unmap_window_checked(desktop.get(), id));
    }
    // Viewable and unviewable both count as mapped, so a dock under an unmapped parent still reads
    // as mapped; a failed reply reads as unmapped.
    bool mapped(xcb_window_t id) {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> reply(
            xcb_get_window_attributes_reply(desktop.get(),
                                            xcb_get_window_attributes(desktop.get(), id), nullptr),
            &free);
        return reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
    }
    using Windows = std::vector<std::uint32_t>;
};

// Two rounds check that a second hide after show finds the dock again; the framed case shows a
// dock is found below a top-level frame and only the dock is unmapped.
TEST_F(DesktopPanelsTest, HideUnmapsOnlyTheDocksAndShowMapsThemAgain) {
    struct Case {
        const char* name;
        bool framed; // put into a frame, as a reparenting window manager does
    };
    for (const Case c : {Case{"top-level dock", false}, Case{"dock in a frame", true}}) {
        const xcb_window_t frame = c.framed ? window(root, "", true) : root;
        const xcb_window_t dock = window(frame, "DOCK", true);
        const xcb_window_t ordinary = window(root, "NORMAL", true);
        const xcb_window_t untyped = window(root, "", true);
        DesktopPanels panels(program.get());
        for (int round = 1; round <= 2; ++round) {
            panels.hide();
            EXPECT_FALSE(mapped(dock)) << c.name << ", round " << round;
            EXPECT_EQ(panels.hidden(), Windows{dock}) << c.name;
            EXPECT_TRUE(mapped(ordinary) && mapped(untyped) && mapped(frame)) << c.name;
            panels.show();
            EXPECT_TRUE(mapped(dock)) << c.name << ", round " << round;
            EXPECT_EQ(panels.hidden(), Windows{}) << c.name;
        }
        // Destroying the frame also destroys its dock, so the next case starts with no dock left
        // over.
        check(xcb_destroy_window_checked(desktop.get(), c.framed ? frame : dock));
    }
}

TEST_F(DesktopPanelsTest, HideTellsTheWindowManagerTheDockIsWithdrawn) {
    const xcb_window_t dock = window(root, "DOCK", true);
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Substructure notification on root delivers unmap events for root's children to the desktop
    // connection.
    check(xcb_change_window_attributes_checked(desktop.get(), root, XCB_CW_EVENT_MASK, &mask));
    DesktopPanels(program.get()).hide();

    free(xcb_get_input_focus_reply(desktop.get(), xcb_get_input_focus(desktop.get()), nullptr));
    int real = 0, synthetic = 0;
    while (xcb_generic_event_t* event = xcb_poll_for_event(desktop.get())) {
        const auto* unmap = reinterpret_cast<xcb_unmap_notify_event_t*>(event);
        // 0x7f strips the 0x80 bit that marks events sent by SendEvent, so one real unmap and one
        // synthetic notice to root are counted separately.
        if ((event->response_type & 0x7f) == XCB_UNMAP_NOTIFY && unmap->window == dock &&
            unmap->event == root)
            ++((event->response_type & 0x80) != 0 ? synthetic : real);
        free(event);
    }
    EXPECT_EQ(real, 1);
    EXPECT_EQ(synthetic, 1);
}

// A dock already unmapped is not recorded, so show leaves it unmapped.
TEST_F(DesktopPanelsTest, LeavesADockHiddenBySomeoneElseAlone) {
    const xcb_window_t dock = window(root, "DOCK", true);
    setMapped(dock, false);
    DesktopPanels panels(program.get());
    panels.hide();
    EXPECT_EQ(panels.hidden(), Windows{});
    panels.show();
    EXPECT_FALSE(mapped(dock));
}

// The dock was remapped by someone else; the second hide unmaps it again without a duplicate
// entry.
TEST_F(DesktopPanelsTest, ADockThatCameBackIsRememberedOnce) {
    const xcb_window_t dock = window(root, "DOCK", true);
    DesktopPanels panels(program.get());
    panels.hide();
    setMapped(dock, true);
    panels.hide();
    EXPECT_FALSE(mapped(dock));
    EXPECT_EQ(panels.hidden(), Windows{dock});
}

// Show must skip the destroyed window without leaving an X error, which TearDown would catch, and
// still clear the list.
TEST_F(DesktopPanelsTest, ShowPassesOverADockThatHasGone) {
    const xcb_window_t gone = window(root, "DOCK", true);
    const xcb_window_t stays = window(root, "DOCK", true);
    DesktopPanels panels(program.get());
    panels.hide();
    ASSERT_EQ(panels.hidden(), (Windows{gone, stays}));
    check(xcb_destroy_window_checked(desktop.get(), gone));
    panels.show();
    EXPECT_TRUE(mapped(stays));
    EXPECT_EQ(panels.hidden(), Windows{});
}

// The server is stopped before the panels are built, so hide fails with DesktopPanelsError
// carrying this message.
TEST_F(DesktopPanelsTest, ALostServerIsReported) {
    window(root, "DOCK", true);
    server.stop();
    DesktopPanels panels(program.get());
    test::expectError<DesktopPanelsError>([&] { panels.hide(); },
                                          "The connection to the X server is broken");
    program.reset(); // nothing left to check in its queue
}

// A null connection makes hide and show do nothing and leaves the list empty.
TEST(DesktopPanelsWithoutX11Test, EverythingIsANoOp) {
    DesktopPanels panels(nullptr);
    panels.hide();
    panels.show();
    EXPECT_TRUE(panels.hidden().empty());
}

} // namespace
} // namespace velm::platform
