// The splash while the start checks the catalogue, on an X server of its own: sampled from the moment it is
// mapped, as a person sees the screen, it shows its picture before the check is over and keeps it until the start
// is done. Another program holds the catalogue, as a database tool does, so the start's open waits for the test:
// it lets go once it has seen the picture, or gives up well before the open's own wait ends.
#include "catalogueplacestest.h"

#include "support/exclusiveholder.h"

#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <unistd.h>

namespace vl::test {
namespace {

// The splash's size and the ends of its background (frmsplash.cpp).
constexpr int SplashWidth = 520;
constexpr int SplashHeight = 300;
constexpr QRgb Top = 0x3B0D11;
constexpr QRgb Bottom = 0x120406;

bool near(QRgb seen, QRgb wanted)
{
    return std::abs(qRed(seen) - qRed(wanted)) <= 8 && std::abs(qGreen(seen) - qGreen(wanted)) <= 8
        && std::abs(qBlue(seen) - qBlue(wanted)) <= 8;
}

// What the X server shows of this process's splash, through a connection of its own, so it samples while the
// program's thread is busy.
class SplashOnScreen
{
public:
    SplashOnScreen() : m_x(xcb_connect(nullptr, nullptr))
    {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_x)).data->root;
        xcb_intern_atom_reply_t *a = xcb_intern_atom_reply(m_x, xcb_intern_atom(m_x, 0, 11, "_NET_WM_PID"), nullptr);
        m_pidAtom = a ? a->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(a);
    }
    ~SplashOnScreen() { xcb_disconnect(m_x); }
    SplashOnScreen(const SplashOnScreen &) = delete;
    SplashOnScreen &operator=(const SplashOnScreen &) = delete;

    // The splash once it is mapped: a window of this process of the splash's size, at the top or in the frame
    // a window manager put it in.
    bool find()
    {
        for (const xcb_window_t top : children(m_root)) {
            if (isSplash(top))
                return true;
            for (const xcb_window_t inner : children(top))
                if (isSplash(inner))
                    return true;
        }
        return false;
    }
    // Whether the screen shows the splash's picture there: its background from top to bottom, not black.
    bool showsPicture()
    {
        xcb_get_image_reply_t *image = xcb_get_image_reply(
            m_x, xcb_get_image(m_x, XCB_IMAGE_FORMAT_Z_PIXMAP, m_splash, 0, 0, SplashWidth, SplashHeight, ~0U),
            nullptr);
        bool shows = false;
        if (image && xcb_get_image_data_length(image) >= SplashWidth * SplashHeight * 4) {
            const auto *pixels = reinterpret_cast<const uint32_t *>(xcb_get_image_data(image));
            const auto at = [pixels](int x, int y) { return QRgb(pixels[y * SplashWidth + x] & 0xFFFFFF); };
            shows = near(at(2, 1), Top) && near(at(SplashWidth - 3, 1), Top) && near(at(2, SplashHeight - 2), Bottom);
        }
        std::free(image);
        return shows;
    }

private:
    bool isSplash(xcb_window_t w)
    {
        xcb_get_window_attributes_reply_t *a =
            xcb_get_window_attributes_reply(m_x, xcb_get_window_attributes(m_x, w), nullptr);
        const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(a);
        if (!viewable)
            return false;
        xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(m_x, xcb_get_geometry(m_x, w), nullptr);
        const bool sized = g && g->width == SplashWidth && g->height == SplashHeight;
        std::free(g);
        if (!sized)
            return false;
        xcb_get_property_reply_t *p =
            xcb_get_property_reply(m_x, xcb_get_property(m_x, 0, w, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        const bool ours = p && p->format == 32 && xcb_get_property_value_length(p) == 4
                       && *static_cast<const uint32_t *>(xcb_get_property_value(p)) == uint32_t(::getpid());
        std::free(p);
        if (ours)
            m_splash = w;
        return ours;
    }
    std::vector<xcb_window_t> children(xcb_window_t w)
    {
        xcb_query_tree_reply_t *tree = xcb_query_tree_reply(m_x, xcb_query_tree(m_x, w), nullptr);
        std::vector<xcb_window_t> out;
        if (tree) {
            const xcb_window_t *c = xcb_query_tree_children(tree);
            out.assign(c, c + xcb_query_tree_children_length(tree));
        }
        std::free(tree);
        return out;
    }

    xcb_connection_t *m_x;
    xcb_window_t m_root = XCB_NONE;
    xcb_window_t m_splash = XCB_NONE;
    xcb_atom_t m_pidAtom = XCB_ATOM_NONE;
};

TEST_F(CataloguePlacesTest, TheSplashShowsItsPictureWhileTheStartChecksTheCatalogue)
{
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    auto holder = std::make_unique<ExclusiveHolder>(folder + u"/Velloran.vlb"_s, true);
    ASSERT_TRUE(holder->holding());

    std::atomic<bool> watching{false}, startDone{false}, mapped{false}, painted{false}, blackAgain{false};
    std::thread sampler([&] {
        SplashOnScreen screen;
        watching = true;
        // The open waits up to 15 s for the catalogue; the test lets go before, painted or not.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (holder && std::chrono::steady_clock::now() < giveUp) {
            mapped = mapped || screen.find();
            if (mapped && screen.showsPicture()) {
                painted = true;
                holder.reset();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        holder.reset();
        // The check runs now, until the start is done.
        while (painted && !blackAgain && !startDone) {
            blackAgain = !screen.showsPicture();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    while (!watching)
        std::this_thread::yield();
    ProgramFolder::setPath(folder);
    program = std::make_unique<ProgramWindows>();
    const std::optional<int> ended = Main(options);
    startDone = true;
    sampler.join();

    EXPECT_EQ(ended, std::nullopt) << ui.messages().join(u'\n').toStdString();
    EXPECT_TRUE(mapped) << "the splash was not mapped while the start waited for the catalogue";
    EXPECT_TRUE(painted) << "the splash showed no picture before the check of the catalogue";
    EXPECT_FALSE(blackAgain) << "the splash lost its picture while the check ran";
}

} // namespace
} // namespace vl::test
