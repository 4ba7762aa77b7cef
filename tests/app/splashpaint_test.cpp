// The splash while the start checks the catalogue, on an X server of its own: sampled from the moment it is
// mapped, as a person sees the screen, it shows its picture before the check is over and keeps it until the start
// is done. Another program holds the catalogue, as a database tool does, so the start's open waits for the test:
// it lets go once it has seen the picture, or gives up well before the open's own wait ends.
#include "catalogueplacestest.h"

#include "core/ui/frmsplash.h"
#include "support/exclusiveholder.h"
#include "support/testxserver.h"
#include "xdisplay.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <cstdlib>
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
    // The splash once it is mapped: a window of this process of the splash's size, at the top or in the frame
    // a window manager put it in.
    bool find()
    {
        for (const xcb_window_t top : m_x.children(m_x.root())) {
            if (isSplash(top))
                return true;
            for (const xcb_window_t inner : m_x.children(top))
                if (isSplash(inner))
                    return true;
        }
        return false;
    }
    // Whether the screen shows the splash's picture there: its background from top to bottom, not black.
    bool showsPicture()
    {
        const std::vector<uint32_t> pixels = m_x.pixelsOf(m_splash, SplashWidth, SplashHeight);
        if (pixels.empty())
            return false;
        const auto at = [&pixels](int x, int y) { return QRgb(pixels[std::size_t(y) * SplashWidth + std::size_t(x)]); };
        return near(at(2, 1), Top) && near(at(SplashWidth - 3, 1), Top) && near(at(2, SplashHeight - 2), Bottom);
    }

private:
    bool isSplash(xcb_window_t w)
    {
        if (!m_x.isMapped(w) || m_x.sizeOf(w) != std::pair(SplashWidth, SplashHeight)
            || m_x.processOf(w) != uint32_t(::getpid()))
            return false;
        m_splash = w;
        return true;
    }

    XDisplay m_x;
    xcb_window_t m_splash = XCB_NONE;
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
        // The open waits up to 3 s for the catalogue; the test lets go before, painted or not.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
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

// Escape pressed on the keyboard about a second into the start, with the splash holding the keys: the splash stays,
// the program does not end, and the timer opens the main window as it does without the key.
TEST_F(CataloguePlacesTest, EscapeOnTheSplashLeavesTheStartToItsTimer)
{
    if (!TestWindowManagerRequest::isDeclared())
        GTEST_SKIP() << "without a window manager no window is given the keys";
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    ProgramFolder::setPath(folder);
    program = std::make_unique<ProgramWindows>();
    int lastClosed = 0;
    QObject::connect(qGuiApp, &QGuiApplication::lastWindowClosed, [&lastClosed] { ++lastClosed; });
    ASSERT_EQ(Main(options), std::nullopt) << ui.messages().join(u'\n').toStdString();
    const QPointer<frmSplash> splash = startupSplash();
    ASSERT_FALSE(splash.isNull());
    // Its own timer ends it after 5 s.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    XDisplay x;
    while (splash && !x.hasKeys(splash) && std::chrono::steady_clock::now() < giveUp)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(splash && x.hasKeys(splash)) << "the splash never held the keys";
    x.press(Escape);
    const auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < settled)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(startupSplash(), splash.data());
    EXPECT_TRUE(splash->isVisible()) << "Escape closed the splash";
    EXPECT_EQ(lastClosed, 0) << "the program was told to end";
    splash->Timer1_Timer();
    QCoreApplication::processEvents();
    ASSERT_FALSE(frame.isNull()) << "no main window";
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(startupSplash(), nullptr);
}

} // namespace
} // namespace vl::test
