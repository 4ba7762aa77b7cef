// What the start shows while the splash is up, on a real X server, with a window manager that keeps the splash
// above the other windows and without one: each window comes above the splash with the input focus, and keys
// pressed on the X server answer it. When the start asks nothing, the splash stays on top.
#include "catalogueplacestest.h"
#include "xdisplay.h"

#include "platform/ui/qtinteractive.h"
#include "support/withoutfileoverride.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>

namespace vl::test {
namespace {

QWidget *shownSplash()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->property(QtInteractive::OwnsStartDialogs).toBool())
            return w;
    return nullptr;
}

// What a window of the start showed when the person answered it.
struct SeenWindow
{
    QString text;
    bool overSplash = false; // the splash was up
    bool ownedBySplash = false;
    bool above = false;
    bool focused = false;
    bool answered = false; // the key closed it
};

// Watches for each window the start opens, in turn. Once the X server shows it above the splash with the keys
// (or it never does), notes what was seen and presses the next key; a window the key does not close is closed,
// so that the start goes on.
class StartWindowWatch
{
public:
    explicit StartWindowWatch(QList<xcb_keysym_t> keys) : m_keys(std::move(keys))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start(10);
    }
    QList<SeenWindow> seen;

    // The start is over: a window answered last was closed by its key, or the start would not have gone on.
    void finish()
    {
        m_timer.stop();
        if (m_awaiting)
            seen.last().answered = true;
        m_awaiting = false;
    }

private:
    void tick()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (m_awaiting) {
            // A window that is gone or no longer modal was answered.
            const bool open = m_pressed && w == m_pressed;
            if (open && ++m_waited < 500)
                return;
            seen.last().answered = !open;
            if (open)
                qobject_cast<QDialog *>(w)->reject();
            m_awaiting = false;
            return;
        }
        if (!w || !w->isVisible())
            return;
        if (w != m_current) {
            m_current = w;
            m_waited = 0;
        }
        QWidget *splash = shownSplash();
        const int position = m_x.stackPosition(xcb_window_t(w->winId()));
        const bool above =
            position >= 0 && (splash ? position > m_x.stackPosition(xcb_window_t(splash->winId())) : true);
        const bool focused = m_x.hasFocus(xcb_window_t(w->winId()));
        // The key goes once Qt too has made it the active window.
        if (!(above && focused && m_x.hasKeys(w)) && ++m_waited < 500)
            return;
        const auto *box = qobject_cast<QMessageBox *>(w);
        seen.append({box ? box->text() : w->windowTitle(), splash != nullptr, splash && w->parentWidget() == splash,
                     above, focused, false});
        m_pressed = w;
        m_awaiting = true;
        m_waited = 0;
        if (m_keys.isEmpty())
            qobject_cast<QDialog *>(w)->reject();
        else
            m_x.press(m_keys.takeFirst());
    }

    XDisplay m_x;
    QTimer m_timer;
    QList<xcb_keysym_t> m_keys;
    QPointer<QWidget> m_current;
    QPointer<QWidget> m_pressed;
    bool m_awaiting = false;
    int m_waited = 0;
};

struct AskingStart;

class StartWindowsTest : public CataloguePlacesTest, public ::testing::WithParamInterface<AskingStart>
{
public:
    using CataloguePlacesTest::copyFolder;
    using CataloguePlacesTest::set;

protected:
    QtInteractive dialogs{u"Velloran"_s};
};

// A start that asks: how the installed program folder is changed (its result: the folder to start), the keys
// that answer, and the first words of each window the start shows.
struct AskingStart
{
    const char *name;
    QString (*prepare)(const QString &folder);
    bool readOnly; // the folder to start and all in it
    QList<xcb_keysym_t> keys;
    QStringList windows;
    std::optional<int> ended;
};

void PrintTo(const AskingStart &s, std::ostream *os)
{
    *os << s.name;
}

TEST_P(StartWindowsTest, EachWindowIsAboveTheSplashWithTheKeys)
{
    const AskingStart &row = GetParam();
    const QString installed = root.filePath(u"Velloran"_s);
    install(installed);
    ASSERT_FALSE(start(installed));
    stop();
    const QString folder = row.prepare(installed);
    std::optional<WriteProtected> readOnly;
    std::optional<WithoutFileOverride> asUser;
    if (row.readOnly) {
        readOnly.emplace(folder);
        asUser.emplace();
        if (canWriteInto(folder))
            GTEST_SKIP() << "this process writes into a write-protected folder";
    }

    setInteractive(&dialogs);
    StartWindowWatch watch(row.keys);
    const std::optional<int> ended = start(folder);
    watch.finish();
    setInteractive(&ui);
    EXPECT_EQ(ended, row.ended);
    QStringList texts;
    for (const SeenWindow &w : watch.seen)
        texts << w.text;
    ASSERT_EQ(watch.seen.size(), row.windows.size()) << texts.join(u"\n---\n"_s).toStdString();
    for (qsizetype i = 0; i < watch.seen.size(); ++i) {
        const SeenWindow &w = watch.seen.at(i);
        SCOPED_TRACE(w.text.toStdString());
        EXPECT_TRUE(w.text.startsWith(row.windows.at(i)));
        EXPECT_EQ(w.ownedBySplash, w.overSplash);
        EXPECT_TRUE(w.above) << "under the splash";
        EXPECT_TRUE(w.focused) << "the keys go elsewhere";
        EXPECT_TRUE(w.answered) << "the key did not answer it";
    }
    EXPECT_TRUE(watch.seen.value(0).overSplash) << "the first window came after the splash closed";
}

const AskingStart asking[] = {
    {"MissingCatalogue",
     [](const QString &folder) -> QString {
         StartWindowsTest::set(folder, "Database", folder + u"/../Catalogues/Velloran.vlb"_s);
         return folder;
     },
     false,
     {Escape, Return},
     {u"Select the database file (Velloran.vlb)"_s, u"Unable to locate Velloran.vlb!"_s},
     1},
    {"CopiedSettings",
     [](const QString &folder) -> QString {
         // A copy of the folder whose older settings file names the original's catalogue.
         IniFile(folder + u"/vrc.cfg"_s).deleteKey(u"Data folders"_s, u"ProgramFolder"_s);
         StartWindowsTest::copyFolder(folder, folder + u".copy"_s);
         return folder + u".copy"_s;
     },
     false,
     {Escape},
     {u"The settings file of this program folder names a catalogue outside it:"_s},
     0},
    {"AnotherCataloguesDataFolders",
     [](const QString &folder) -> QString {
         QFile::copy(folder + u"/Velloran.empty.vlb"_s, folder + u"/Second.vlb"_s);
         StartWindowsTest::set(folder, "Database", folder + u"/Second.vlb"_s);
         return folder;
     },
     false,
     {Return},
     {u"These data folders belong to another catalogue"_s},
     std::nullopt},
    {"ReadOnlyCopy",
     [](const QString &folder) -> QString {
         StartWindowsTest::copyFolder(folder, folder + u".copy"_s);
         return folder + u".copy"_s;
     },
     true,
     {Return, Return},
     {u"The database "_s, u"The configuration file "_s},
     std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Starts, StartWindowsTest, ::testing::ValuesIn(asking),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

// The start asks nothing: the splash lies on every other window until the main window opens.
TEST_F(CataloguePlacesTest, TheSplashStaysOnTopWhenTheStartAsksNothing)
{
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    ProgramFolder::setPath(folder);
    program = std::make_unique<ProgramWindows>();
    QWidget other;
    other.show();
    ASSERT_FALSE(Main(options));
    QWidget *splash = shownSplash();
    ASSERT_TRUE(splash);
    XDisplay x;
    int position = -1;
    for (int i = 0; i < 500 && position != x.shownWindows() - 1; ++i) {
        QTest::qWait(10);
        position = x.stackPosition(xcb_window_t(splash->winId()));
    }
    EXPECT_GE(position, 1);
    EXPECT_EQ(position, x.shownWindows() - 1);
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'\n').toStdString();
}

} // namespace
} // namespace vl::test
