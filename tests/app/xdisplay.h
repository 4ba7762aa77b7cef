#pragma once

// Input and window state as the X server of an X test program has them (XTEST for the input); the test program
// links xcb-xtest.

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace vl::test {

// The X server as a person meets it: which window lies on which, which one has the keys, the keyboard and the
// pointer.
class XDisplay
{
public:
    XDisplay() : m_x(xcb_connect(nullptr, nullptr))
    {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_x)).data->root;
    }
    ~XDisplay() { xcb_disconnect(m_x); }
    XDisplay(const XDisplay &) = delete;
    XDisplay &operator=(const XDisplay &) = delete;

    // Where the window lies among the shown windows of the screen, from the bottom (its own, or the frame a
    // window manager put it in); -1 while it is not shown.
    int stackPosition(xcb_window_t window)
    {
        const xcb_window_t top = topOf(window);
        int position = 0;
        for (const xcb_window_t w : children(m_root)) {
            if (!isShown(w))
                continue;
            if (w == top)
                return position;
            ++position;
        }
        return -1;
    }
    int shownWindows()
    {
        int n = 0;
        for (const xcb_window_t w : children(m_root))
            n += isShown(w) ? 1 : 0;
        return n;
    }
    // Whether the keys go to the window (or to a window inside it).
    bool hasFocus(xcb_window_t window)
    {
        xcb_get_input_focus_reply_t *reply = xcb_get_input_focus_reply(m_x, xcb_get_input_focus(m_x), nullptr);
        xcb_window_t w = reply ? reply->focus : XCB_NONE;
        std::free(reply);
        while (w != XCB_NONE && w != XCB_INPUT_FOCUS_POINTER_ROOT && w != m_root) {
            if (w == window)
                return true;
            w = parentOf(w);
        }
        return false;
    }
    // A key pressed and released on the keyboard: it goes where the X server sends keys.
    void press(xcb_keysym_t keysym)
    {
        key(keysym, true);
        key(keysym, false);
    }
    // A key held down (Ctrl during a drag) or let go.
    void key(xcb_keysym_t keysym, bool down) { fake(down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycodeOf(keysym), 0, 0); }
    // The pointer moved to a point of the screen, and its left button pressed or let go there.
    void pointerTo(int x, int y) { fake(XCB_MOTION_NOTIFY, 0, x, y); }
    void leftButton(bool down) { fake(down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, 1, 0, 0); }

private:
    // Waits for the server's answer to a request sent after it: without, a key let go just before the connection
    // closed was at times still down for the next test.
    void fake(uint8_t type, uint8_t detail, int x, int y)
    {
        xcb_test_fake_input(m_x, type, detail, XCB_CURRENT_TIME, m_root, int16_t(x), int16_t(y), 0);
        std::free(xcb_get_input_focus_reply(m_x, xcb_get_input_focus(m_x), nullptr));
    }
    std::vector<xcb_window_t> children(xcb_window_t window)
    {
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(m_x, xcb_query_tree(m_x, window), nullptr);
        std::vector<xcb_window_t> out;
        if (tree) {
            const xcb_window_t *c = xcb_query_tree_children(tree);
            out.assign(c, c + xcb_query_tree_children_length(tree));
        }
        std::free(tree);
        return out;
    }
    xcb_window_t parentOf(xcb_window_t window)
    {
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(m_x, xcb_query_tree(m_x, window), nullptr);
        const xcb_window_t parent = tree ? tree->parent : XCB_NONE;
        std::free(tree);
        return parent;
    }
    xcb_window_t topOf(xcb_window_t window)
    {
        for (xcb_window_t parent = parentOf(window); parent != XCB_NONE && parent != m_root; parent = parentOf(window))
            window = parent;
        return window;
    }
    bool isShown(xcb_window_t window)
    {
        xcb_get_window_attributes_reply_t *a =
            xcb_get_window_attributes_reply(m_x, xcb_get_window_attributes(m_x, window), nullptr);
        const bool shown = a && a->map_state == XCB_MAP_STATE_VIEWABLE && !a->override_redirect;
        std::free(a);
        return shown;
    }
    xcb_keycode_t keycodeOf(xcb_keysym_t keysym)
    {
        const xcb_setup_t *setup = xcb_get_setup(m_x);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t *map = xcb_get_keyboard_mapping_reply(
            m_x, xcb_get_keyboard_mapping(m_x, setup->min_keycode, xcb_keycode_t(count)), nullptr);
        xcb_keycode_t code = 0;
        if (map) {
            const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(map);
            for (int i = 0; code == 0 && i < count * map->keysyms_per_keycode; ++i)
                if (syms[i] == keysym)
                    code = xcb_keycode_t(setup->min_keycode + i / map->keysyms_per_keycode);
        }
        std::free(map);
        return code;
    }

    xcb_connection_t *m_x;
    xcb_window_t m_root = XCB_NONE;
};

} // namespace vl::test
