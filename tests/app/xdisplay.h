#pragma once

// Input and window state as the X server of an X test program has them (XTEST for the input); the test program
// links xcb-xtest.

#include "support/testxserver.h"

#include <QApplication>
#include <QPoint>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vl::test {

constexpr xcb_keysym_t Return = 0xff0d;
constexpr xcb_keysym_t Escape = 0xff1b;
constexpr xcb_keysym_t Up = 0xff52;
constexpr xcb_keysym_t AltKey = 0xffe9;

// The X server as a person meets it: which window lies on which, which one has the keys, the keyboard and the
// pointer.
class XDisplay
{
public:
    XDisplay() : XDisplay(xcb_connect(nullptr, nullptr)) {}
    // Takes the connection over (one made with a key of its own, to another server).
    explicit XDisplay(xcb_connection_t *connection) : m_x(connection)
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
    // A key pressed while a modifier (Alt, Ctrl) is held down.
    void pressWith(xcb_keysym_t modifier, xcb_keysym_t keysym)
    {
        key(modifier, true);
        press(keysym);
        key(modifier, false);
    }
    // The window manager asked to close the window, as a taskbar or a pager asks it (_NET_CLOSE_WINDOW); it
    // closes it as from the window's close box.
    void closeThroughWindowManager(xcb_window_t window)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom("_NET_CLOSE_WINDOW");
        message.data.data32[0] = XCB_CURRENT_TIME;
        message.data.data32[1] = 2; // from a pager
        xcb_send_event(m_x, 0, m_root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&message));
        xcb_flush(m_x);
    }
    // The windows the window manager manages (_NET_CLIENT_LIST), oldest first.
    std::vector<xcb_window_t> managedWindows()
    {
        std::vector<xcb_window_t> out;
        for (const uint32_t w : property32(m_root, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW))
            out.push_back(w);
        return out;
    }
    // The process that made the window (_NET_WM_PID), 0 when it does not say.
    uint32_t processOf(xcb_window_t window)
    {
        const std::vector<uint32_t> pid = property32(window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL);
        return pid.empty() ? 0 : pid.front();
    }
    // Whether a menu or another popup of the process is shown: a window of its own the window manager leaves
    // alone (override-redirect).
    bool showsPopupOf(uint32_t pid)
    {
        for (const xcb_window_t w : children(m_root)) {
            xcb_get_window_attributes_reply_t *a =
                xcb_get_window_attributes_reply(m_x, xcb_get_window_attributes(m_x, w), nullptr);
            const bool popup = a && a->map_state == XCB_MAP_STATE_VIEWABLE && a->override_redirect;
            std::free(a);
            if (popup && processOf(w) == pid)
                return true;
        }
        return false;
    }
    // The window a dialog belongs to (WM_TRANSIENT_FOR), none for a main window.
    xcb_window_t ownerOf(xcb_window_t window)
    {
        const std::vector<uint32_t> owner = property32(window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW);
        return owner.empty() ? xcb_window_t(XCB_NONE) : owner.front();
    }
    // The window's title (_NET_WM_NAME).
    std::string titleOf(xcb_window_t window)
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_x, xcb_get_property(m_x, 0, window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0, 1024), nullptr);
        std::string out;
        if (reply && reply->format == 8)
            out.assign(static_cast<const char *>(xcb_get_property_value(reply)),
                       std::size_t(xcb_get_property_value_length(reply)));
        std::free(reply);
        return out;
    }
    // The windows inside the window (the top ones of the screen inside the root), from the bottom.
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
    xcb_window_t root() const { return m_root; }
    // The window's width and height; 0 by 0 when there is no such window.
    std::pair<int, int> sizeOf(xcb_window_t window)
    {
        xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(m_x, xcb_get_geometry(m_x, window), nullptr);
        const std::pair<int, int> size = g ? std::pair<int, int>(g->width, g->height) : std::pair<int, int>(0, 0);
        std::free(g);
        return size;
    }
    // What the screen shows of the window from its top left corner, row by row, as 0xRRGGBB (a 24-bit screen);
    // empty when the window is not shown.
    std::vector<uint32_t> pixelsOf(xcb_window_t window, int width, int height)
    {
        xcb_get_image_reply_t *image = xcb_get_image_reply(
            m_x, xcb_get_image(m_x, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, uint16_t(width), uint16_t(height), ~0U),
            nullptr);
        std::vector<uint32_t> out;
        if (image && xcb_get_image_data_length(image) >= width * height * 4) {
            const auto *pixels = reinterpret_cast<const uint32_t *>(xcb_get_image_data(image));
            for (int i = 0; i < width * height; ++i)
                out.push_back(pixels[i] & 0xFFFFFF);
        }
        std::free(image);
        return out;
    }
    bool isMapped(xcb_window_t window)
    {
        xcb_get_window_attributes_reply_t *a =
            xcb_get_window_attributes_reply(m_x, xcb_get_window_attributes(m_x, window), nullptr);
        const bool mapped = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(a);
        return mapped;
    }
    // The window's top left corner on the screen as the X server has it at this moment, wherever the window
    // manager moved its frame since; nullopt while the window or its frame is not shown.
    std::optional<QPoint> placeOf(xcb_window_t window) { return placeOnScreen(m_x, window); }
    // Whether the window stands where the window manager put it and Qt knows that place: with a window manager,
    // in its frame and decorated (_NET_FRAME_EXTENTS), the frame and the window shown; Qt's idea of its corner
    // the X server's.
    bool isPlaced(QWidget *window)
    {
        const auto w = xcb_window_t(window->winId());
        const std::optional<QPoint> at = placeOf(w);
        if (!at || *at != window->mapToGlobal(QPoint(0, 0)) * window->devicePixelRatio())
            return false;
        if (!TestWindowManagerRequest::isDeclared())
            return true;
        return parentOf(w) != m_root && frameExtents(w).size() == 4;
    }
    // The sizes of the frame a window manager put the window in (_NET_FRAME_EXTENTS: left, right, top, bottom);
    // empty without one.
    std::vector<uint32_t> frameExtents(xcb_window_t window)
    {
        return property32(window, atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
    }
    // Waits until the top-level window of the control is placed, the same over two looks a moment apart: the
    // window manager may still be moving a window it has just framed, and Qt learns of each move later.
    bool waitUntilPlaced(QWidget *control)
    {
        QWidget *window = control->window();
        std::optional<QPoint> before;
        return QTest::qWaitFor(
            [&] {
                const std::optional<QPoint> now =
                    isPlaced(window) ? placeOf(xcb_window_t(window->winId())) : std::nullopt;
                const bool settled = now && now == before;
                before = now;
                return settled;
            },
            10000);
    }
    // The point of the control (its centre unless given) on the screen, through the X server's place of its
    // top-level window at this moment rather than Qt's last word on it.
    std::optional<QPoint> onScreen(QWidget *control, QPoint at = QPoint(-1, -1))
    {
        QWidget *window = control->window();
        const std::optional<QPoint> corner = placeOf(xcb_window_t(window->winId()));
        if (!corner)
            return std::nullopt;
        const QPoint local = control->mapTo(window, at.x() < 0 ? control->rect().center() : at);
        return *corner + local * window->devicePixelRatio();
    }
    // The pointer moved onto the control (its centre unless a point is given) and the left button clicked there,
    // once its window is placed and nothing lies over the point (a window just closed may still be on the screen
    // until the window manager has taken its frame away); false when that did not come in time.
    bool click(QWidget *control, QPoint at = QPoint(-1, -1))
    {
        const std::optional<QPoint> point = placedPoint(control, at);
        const xcb_window_t window = topOf(xcb_window_t(control->window()->winId()));
        if (!point || !QTest::qWaitFor([&] { return topAt(*point) == window; }, 10000))
            return false;
        pointerTo(point->x(), point->y());
        leftButton(true);
        leftButton(false);
        return true;
    }
    // The left button pressed on the control (its centre unless given) and let go about 150 ms later, as a
    // person clicks (or as long as held says), the program's events running meanwhile, once nothing lies over
    // the point (as for click); false when that did not come in time.
    bool heldClick(QWidget *control, QPoint at = QPoint(-1, -1), int held = 150)
    {
        const std::optional<QPoint> point = placedPoint(control, at);
        const xcb_window_t window = topOf(xcb_window_t(control->window()->winId()));
        if (!point || !QTest::qWaitFor([&] { return topAt(*point) == window; }, 10000))
            return false;
        heldClickAt(*point, held);
        return true;
    }
    // The same at a point of the screen.
    void heldClickAt(QPoint point, int held = 150)
    {
        pointerTo(point.x(), point.y());
        leftButton(true);
        QTest::qWait(held); // a person's click, not a wait for a state
        leftButton(false);
    }
    // Whether keys pressed now reach the window: the X server sends them to it (or a window inside it) and it is
    // Qt's active window, with the keyboard focus on `focus` where one is given.
    bool hasKeys(QWidget *window, QWidget *focus = nullptr)
    {
        return window->isActiveWindow() && hasFocus(xcb_window_t(window->window()->winId()))
            && (!focus || QApplication::focusWidget() == focus);
    }
    bool waitForKeys(QWidget *window, QWidget *focus = nullptr)
    {
        return QTest::qWaitFor([&] { return hasKeys(window, focus); }, 10000);
    }
    // A key held down (Ctrl during a drag) or let go.
    void key(xcb_keysym_t keysym, bool down) { fake(down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycodeOf(keysym), 0, 0); }
    // The pointer moved to a point of the screen, and its left button pressed or let go there.
    void pointerTo(int x, int y) { fake(XCB_MOTION_NOTIFY, 0, x, y); }
    void leftButton(bool down) { fake(down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, 1, 0, 0); }
    void rightButton(bool down) { fake(down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, 3, 0, 0); }

private:
    // The point of the control on the screen once its window is placed; nullopt when it was not placed in time.
    std::optional<QPoint> placedPoint(QWidget *control, QPoint at)
    {
        return waitUntilPlaced(control) ? onScreen(control, at) : std::nullopt;
    }
    std::vector<uint32_t> property32(xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
    {
        xcb_get_property_reply_t *reply =
            xcb_get_property_reply(m_x, xcb_get_property(m_x, 0, window, property, type, 0, 1024), nullptr);
        std::vector<uint32_t> out;
        if (reply && reply->format == 32) {
            const auto *values = static_cast<const uint32_t *>(xcb_get_property_value(reply));
            out.assign(values, values + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return out;
    }
    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply =
            xcb_intern_atom_reply(m_x, xcb_intern_atom(m_x, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return a;
    }
    // Waits for the server's answer to a request sent after it: without, a key let go just before the connection
    // closed was at times still down for the next test.
    void fake(uint8_t type, uint8_t detail, int x, int y)
    {
        xcb_test_fake_input(m_x, type, detail, XCB_CURRENT_TIME, m_root, int16_t(x), int16_t(y), 0);
        std::free(xcb_get_input_focus_reply(m_x, xcb_get_input_focus(m_x), nullptr));
    }
    xcb_window_t parentOf(xcb_window_t window)
    {
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(m_x, xcb_query_tree(m_x, window), nullptr);
        const xcb_window_t parent = tree ? tree->parent : XCB_NONE;
        std::free(tree);
        return parent;
    }
    // The top-level window (or the frame a window manager put it in) shown uppermost at the point of the screen.
    xcb_window_t topAt(QPoint point)
    {
        xcb_translate_coordinates_reply_t *at = xcb_translate_coordinates_reply(
            m_x, xcb_translate_coordinates(m_x, m_root, m_root, int16_t(point.x()), int16_t(point.y())), nullptr);
        const xcb_window_t top = at ? at->child : xcb_window_t(XCB_NONE);
        std::free(at);
        return top;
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
