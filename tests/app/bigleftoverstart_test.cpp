// A site build killed at 50,000 recordings leaves a staging folder of tens of thousands of files: the next start
// deletes it apart, and its main window answers the keyboard while the deletion goes on.
#include "catalogueplacestest.h"

#include "html/websitefolder.h"
#include "html/websiteleftoversweep.h"
#include "support/diskflushfailure.h"
#include "xdisplay.h"

#include <QByteArray>

#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace vl::test {
namespace {

constexpr xcb_keysym_t LetterF = 0x66;

// A leftover as a killed build leaves it: its marker, pages and pictures, files made as cheaply as the system
// makes them.
bool makeLeftover(const QString &folder, int files)
{
    const QByteArray path = QFile::encodeName(folder);
    const QByteArray images = path + "/images";
    if (::mkdir(path.constData(), 0777) != 0 || ::mkdir(images.constData(), 0777) != 0)
        return false;
    const QByteArray marker = path + '/' + WebSiteMarker;
    const int fd = ::open(marker.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 || ::write(fd, "Velloran web site\n", 18) != 18 || ::close(fd) != 0)
        return false;
    for (int i = 1; i <= files; ++i) {
        const QByteArray name = i % 10 == 0 ? QByteArray(images + '/' + QByteArray::number(i))
                                            : QByteArray(path + "/Rec" + QByteArray::number(i) + ".htm");
        const int page = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (page < 0 || ::close(page) != 0)
            return false;
    }
    return true;
}

// Releases the hold once told, or after a minute at the most.
class HoldLimit
{
public:
    explicit HoldLimit(DeletionHold &hold)
        : m_thread([this, &hold] {
              std::unique_lock lock(m_mutex);
              m_told.wait_for(lock, std::chrono::minutes(1), [this] { return m_done; });
              hold.release();
          })
    {}
    ~HoldLimit() { release(); }
    HoldLimit(const HoldLimit &) = delete;
    HoldLimit &operator=(const HoldLimit &) = delete;
    void release()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_told.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_told;
    bool m_done = false;
    std::thread m_thread;
};

TEST_F(CataloguePlacesTest, TheMainWindowAnswersWhileABigLeftoverOfASiteBuildGoes)
{
    if (!TestWindowManagerRequest::isDeclared())
        GTEST_SKIP() << "without a window manager no window is given the keys";
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    const QString leftover = folder + u"/.Velloran_Html.building-4242"_s;
    ASSERT_TRUE(makeLeftover(leftover, 40000));
    const QString notes = folder + u"/.Velloran_Html.building-4243"_s; // a person's, without the marker
    ASSERT_TRUE(QDir().mkpath(notes));

    // The deletion waits at its first file until the window has answered. A start that deleted on the window's
    // thread would wait there with it: the hold then ends after a minute at most, for such a start to fail.
    DeletionHold hold(leftover);
    HoldLimit limit(hold);

    ASSERT_EQ(start(folder), std::nullopt) << ui.messages().join(u'\n').toStdString();
    ASSERT_TRUE(frame);
    XDisplay x;
    EXPECT_TRUE(x.waitForKeys(frame)) << "the main window never held the keys";
    EXPECT_TRUE(QTest::qWaitFor([&] { return hold.waited() > 0; }, 15000)) << "the leftover's deletion never began";
    x.pressWith(AltKey, LetterF);
    EXPECT_TRUE(QTest::qWaitFor([&] { return x.showsPopupOf(uint32_t(::getpid())); }, 15000))
        << "the File menu did not open";
    EXPECT_TRUE(QFileInfo::exists(leftover + u'/' + QLatin1String(WebSiteMarker)))
        << "the menu opened only once the leftover was gone";
    x.press(Escape);
    limit.release();

    ASSERT_TRUE(frame->leftoverSweep());
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->leftoverSweep()->isOver(); }, 120000));
    EXPECT_FALSE(QFileInfo::exists(leftover));
    EXPECT_TRUE(QFileInfo(notes).isDir());
    EXPECT_EQ(ui.messages(), QStringList());
}

} // namespace
} // namespace vl::test
