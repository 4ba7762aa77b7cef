// What the start waits for and what ends it: key names, a keyring, a notice, a signal; the splash; the
// operating system's code.
#include "startuptest.h"

#include "core/catalogueschema.h"
#include "core/globals.h"
#include "core/osversion.h"
#include "core/programend.h"
#include "core/ui/frmsplash.h"
#include "platform/database/connection.h"
#include "platform/ui/qtinteractive.h"
#include "support/fakekeyring.h"
#include "support/scriptedinteractive.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

namespace vl::test {
namespace {

// A start on a catalogue whose WKeys table was cut down, and the key names it must end with.
struct KeyNamesCase
{
    const char *name;
    // Goes as it stands into the IN list of the DELETE, so "1, 2" keeps two languages.
    const char *keptLanguages; // rows of WKeys left in the catalogue
    bool damagedFile;
    int chosen;
    int names; // key names loaded
    // Compared only when names is not 0; the rows that load nothing leave it empty.
    const char *first;
};

// GoogleTest finds this by the argument's namespace and prints the row's name instead of the bytes
// of the struct.
void PrintTo(const KeyNamesCase &c, std::ostream *os)
{
    *os << c.name;
}

// StartupTest already is a GoogleTest fixture, so the parameter comes through WithParamInterface;
// TestWithParam would add a second Test base.
class KeyNamesAtStartTest : public StartupTest, public ::testing::WithParamInterface<KeyNamesCase>
{};

// Starts from a complete catalogue and takes away what the row says. The start must succeed
// without a message in every row, even in the two where no key name can be loaded.
TEST_P(KeyNamesAtStartTest, TheChosenLanguageIsLoadedAndNothingStopsTheStart)
{
    const KeyNamesCase &c = GetParam();
    createCatalogue(programFile(QStringLiteral("Velloran.vlb")));
    {
        // The block destroys this connection before Main opens the same catalogue.
        Connection cn;
        cn.open(programFile(QStringLiteral("Velloran.vlb")));
        cn.exec(QStringLiteral("DELETE FROM WKeys WHERE LangID NOT IN (%1)").arg(QString::fromLatin1(c.keptLanguages)));
    }
    if (c.damagedFile)
        writeFile(QStringLiteral("WKeys.dat"), "C major\r\n");
    writeFile(QStringLiteral("vrc.cfg"), "[Misc]\r\nWKey=" + QByteArray::number(c.chosen) + "\r\n");
    ASSERT_FALSE(Main(options).has_value());
    EXPECT_TRUE(ui.messages().isEmpty());
    // Stops the test on a wrong count, so that first() below is never called on an empty list.
    ASSERT_EQ(WKeyNames.size(), c.names);
    if (c.names) {
        EXPECT_EQ(WKeyNames.first(), QString::fromUtf8(c.first));
    }
    // The tick is called by hand instead of waiting for the splash timer; the main window is built
    // by it.
    startupSplash()->Timer1_Timer();
    EXPECT_NE(mainWindow, nullptr);
}

// In the first row only language 1 stays in the table while 3 is chosen, and still 36 names come,
// beginning with "C-Dur". With the damaged file as well, a missing language leaves the list empty.
// In the last row the table still has language 4, so the damaged file does no harm.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyNamesAtStartTest,
    ::testing::Values(KeyNamesCase{"ChosenLanguageMissingFromTheTable", "1", false, 3, 36, "C-Dur"},
                      KeyNamesCase{"EmptyTable", "0", false, 2, 36, "Do majeur"},
                      KeyNamesCase{"DamagedFileAndEmptyTable", "0", true, 1, 0, ""},
                      KeyNamesCase{"DamagedFileAndChosenLanguageMissing", "1, 2", true, 5, 0, ""},
                      KeyNamesCase{"DamagedFileNotNeeded", "1, 2, 3, 4, 5", true, 4, 36, "Do maggiore"}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

// A start-up step that waits (a keyring, a notice) lets events run; the splash timer is made to tick then.
void waitAsADesktopWould()
{
    // Without a splash there is no timer to hurry, and the wait only lets events run.
    if (frmSplash *splash = startupSplash()) {
        splash->Timer1->setInterval(1);
        splash->Timer1->start();
    }
    // With an interval of 1 ms the timer falls due many times within these 60 ms, so a tick that
    // builds the main window too early would show.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Lets events run before it hands a read on, as a keyring does that asks the user to unlock it.
// Writing and removing go straight through.
class SlowKeyring final : public IKeyring
{
public:
    explicit SlowKeyring(IKeyring &inner) : m_inner(inner) {}
    Result read(const QString &key) override
    {
        waitAsADesktopWould();
        return m_inner.read(key);
    }
    Status write(const QString &key, const QString &secret) override { return m_inner.write(key, secret); }
    Status remove(const QString &key) override { return m_inner.remove(key); }

private:
    IKeyring &m_inner;
};

// The same wait for a message box: events run before the inner object gives its scripted answer.
// The other questions are passed on without a wait.
class SlowNotice final : public IInteractive
{
public:
    explicit SlowNotice(IInteractive &inner) : m_inner(inner) {}
    MsgResult message(const MessageRequest &r) override
    {
        waitAsADesktopWould();
        return m_inner.message(r);
    }
    std::optional<QString> input(const InputRequest &r) override { return m_inner.input(r); }
    FileDialogResult fileDialog(const FileDialogRequest &r) override { return m_inner.fileDialog(r); }
    std::optional<QString> folder(const FolderRequest &r) override { return m_inner.folder(r); }
    std::optional<QColor> color(const QColor &c, const QString &t) override { return m_inner.color(c, t); }
    std::optional<QFont> font(const QFont &f, const QString &t) override { return m_inner.font(f, t); }

private:
    IInteractive &m_inner;
};

// A start that has to wait, described by its proxy settings and by whether the keyring can be
// used.
struct WaitCase
{
    const char *name;
    const char *proxy; // section Proxy settings of vrc.cfg
    bool keyringWorks;
};

void PrintTo(const WaitCase &c, std::ostream *os)
{
    *os << c.name;
}

class WaitDuringStartTest : public StartupTest, public ::testing::WithParamInterface<WaitCase>
{};

// Runs Main with both slow helpers in place, so the splash timer ticks in the middle of start-up.
// Such a tick must be held back until Main has returned, and must then open the main window
// without a further wait.
TEST_P(WaitDuringStartTest, TheMainWindowOpensOnlyAfterTheLastStep)
{
    createCatalogue(programFile(QStringLiteral("Velloran.vlb")));
    writeFile(QStringLiteral("vrc.cfg"), QByteArray("[Proxy settings]\r\n") + GetParam().proxy);
    keys.available = GetParam().keyringWorks;
    SlowKeyring slowKeys(keys);
    setKeyring(&slowKeys);
    SlowNotice slowUi(ui);
    setInteractive(&slowUi);
    // Stays -1 if the window is never built, which differs from a build with an empty list of key
    // names.
    qsizetype keyNamesWhenBuilt = -1;
    // Replaces the fixture's factory to note how many key names are loaded at the moment the
    // window is built; 36 shows that this step came first.
    options.createMainWindow = [this, &keyNamesWhenBuilt] {
        keyNamesWhenBuilt = WKeyNames.size();
        mainWindow = new QWidget;
        return mainWindow.data();
    };

    const auto rc = Main(options);
    // The slow helpers are locals, so the fixture's own objects go back before an ASSERT can leave
    // the test; otherwise the globals would point at destroyed objects.
    setInteractive(&ui);
    setKeyring(&keys);
    ASSERT_FALSE(rc.has_value());
    EXPECT_EQ(mainWindow, nullptr) << "built while start-up was waiting";
    ASSERT_NE(startupSplash(), nullptr);

    // The end was due long ago: it comes at once after start-up.
    QCoreApplication::processEvents();
    ASSERT_NE(mainWindow, nullptr);
    EXPECT_TRUE(mainWindow->isVisible());
    EXPECT_EQ(keyNamesWhenBuilt, 36);
    EXPECT_EQ(startupSplash(), nullptr);
}

// The first row aims at the wait in SlowKeyring::read: the keyring works and the file has no
// password. The second aims at the one in SlowNotice::message: the file has a password but the
// keyring is unavailable.
INSTANTIATE_TEST_SUITE_P(
    Waits, WaitDuringStartTest,
    ::testing::Values(WaitCase{"KeyringAskedForTheProxyPassword", "Address=proxy.example\r\nPort=8080\r\n", true},
                      WaitCase{"NoKeyringNotice", "Address=proxy.example\r\nPassword=old\r\n", false}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

// A main window that notes how it was closed.
class ClosingWindow final : public QWidget
{
public:
    // Empty until a close event arrives, so comparing with true fails both for a window never
    // closed and for one closed with the question still due.
    std::optional<bool> closedWithoutPrompt;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // Read during the event, because the fixture resets the global afterwards.
        closedWithoutPrompt = ExitWithoutPrompt;
        QWidget::closeEvent(event);
    }
};

// The parameter is the signal number. ExitWithoutPrompt is global, so it is cleared before and
// after the test; a signal handled in one test would otherwise show in the next.
class TerminationTest : public StartupTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        ExitWithoutPrompt = false;
        createCatalogue(programFile(QStringLiteral("Velloran.vlb")));
        // Must follow StartupTest::SetUp, which sets a factory of its own. The window is also
        // stored in mainWindow, through which the base TearDown deletes it.
        options.createMainWindow = [this] {
            window = new ClosingWindow;
            mainWindow = window.data();
            return mainWindow.data();
        };
    }
    void TearDown() override
    {
        ExitWithoutPrompt = false;
        StartupTest::TearDown();
    }
    // Several short passes, so that an event posted while another is handled gets its turn too.
    static void letEventsRun()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    QPointer<ClosingWindow> window;
};

TEST_P(TerminationTest, ClosesTheMainWindowAsAnExitWithoutTheQuestion)
{
    ASSERT_FALSE(Main(options).has_value());
    startupSplash()->Timer1_Timer();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(::raise(GetParam()), 0); // the process lives on: the signal is handled
    letEventsRun();
    EXPECT_EQ(window->closedWithoutPrompt, true);
    EXPECT_FALSE(window->isVisible());
}

// Here the signal comes between the end of Main and the splash's last tick. The wish to end has to
// be kept until there is a window to close.
TEST_P(TerminationTest, BeforeTheMainWindowOpensItClosesAsSoonAsItOpens)
{
    ASSERT_FALSE(Main(options).has_value());
    ASSERT_EQ(::raise(GetParam()), 0);
    letEventsRun();
    // The window must still be missing here, or this would be the same case as the test above.
    ASSERT_EQ(window, nullptr);
    startupSplash()->Timer1_Timer();
    ASSERT_NE(window, nullptr);
    letEventsRun();
    EXPECT_EQ(window->closedWithoutPrompt, true);
}

// sigabbrev_np gives the name without its prefix, such as TERM for SIGTERM, which is valid as part
// of a test name.
INSTANTIATE_TEST_SUITE_P(Signals, TerminationTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const auto &testInfo) { return std::string(sigabbrev_np(testInfo.param)); });

// Whichever window is active, what the start asks comes over the splash; once it closed, the active window owns.
TEST_F(StartupTest, TheSplashOwnsTheStartsDialogsWhileItIsUp)
{
    // This global decides in which mode the next frmSplash is built, so it is set before the
    // constructor runs.
    SplashAsAbout = false;
    QWidget other;
    other.show();
    other.activateWindow();
    frmSplash splash;
    splash.startUp();
    QCoreApplication::processEvents();
    EXPECT_EQ(QtInteractive::dialogOwner(), &splash);
    splash.close();
    other.activateWindow();
    QCoreApplication::processEvents();
    EXPECT_EQ(QtInteractive::dialogOwner(), &other);
}

// The same click goes to a splash in each mode: at the start it changes nothing, in About mode it
// closes the window.
TEST_F(StartupTest, SplashClicksCloseOnlyTheAboutBox)
{
    SplashAsAbout = false;
    frmSplash startup;
    int ended = 0;
    startup.onEndSplash = [&ended] { ++ended; };
    startup.startUp();
    // sendEvent delivers at once and does not take ownership, so one event on the stack serves
    // both windows.
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(startup.lbl.at(0), &click);
    EXPECT_TRUE(startup.isVisible());
    EXPECT_EQ(ended, 0); // the first tick was taken at once
    startup.Timer1_Timer();
    EXPECT_EQ(ended, 1);

    SplashAsAbout = true;
    frmSplash about;
    EXPECT_TRUE(about.aboutMode());
    about.show();
    about.startUp(); // nothing in About mode: no timer
    EXPECT_FALSE(about.Timer1->isActive());
    QCoreApplication::sendEvent(about.Label2, &click);
    EXPECT_FALSE(about.isVisible());
    // Closing the About box has cleared the flag again, so the next splash is not built as an
    // About box by mistake.
    EXPECT_FALSE(SplashAsAbout);
    // The second number is padded to two digits and the third to four.
    EXPECT_EQ(frmSplash::VersionText(1, 2, 3), QStringLiteral("Version 1.02.0003"));
}

struct OsCase
{
    int platform, major, minor;
    const char *csd;
    const char *code;
};

// The quotes make the spaces in csd visible, as in 1/4.0 " C".
void PrintTo(const OsCase &c, std::ostream *os)
{
    *os << c.platform << '/' << c.major << '.' << c.minor << " \"" << c.csd << '"';
}

// Needs no program folder, so it does without StartupTest.
class OsCodeTest : public ::testing::TestWithParam<OsCase>
{};

TEST_P(OsCodeTest, VersionRecordGivesItsCode)
{
    EXPECT_EQ(OsCodeFor(GetParam().platform, GetParam().major, GetParam().minor, QString::fromLatin1(GetParam().csd)),
              QString::fromLatin1(GetParam().code));
}

// The letter in csd counts with its case: " C" gives 95OSR2 but " c" only 95. A trailing space
// does no harm, as " A " shows. A version that matches no entry, such as 1/4.3 or 2/10.0, gives an
// empty code.
INSTANTIATE_TEST_SUITE_P(Table, OsCodeTest,
                         ::testing::Values(OsCase{0, 3, 11, "", "Windows 3.x"}, OsCase{1, 4, 0, " C", "95OSR2"},
                                           OsCase{1, 4, 0, " c", "95"}, OsCase{1, 4, 10, " A ", "98SE"},
                                           OsCase{1, 4, 10, "", "98"}, OsCase{1, 4, 90, "", "ME"},
                                           OsCase{1, 4, 3, "", ""}, OsCase{2, 3, 51, "", "NT351"},
                                           OsCase{2, 3, 2, "", ""}, OsCase{2, 4, 0, "", "NT4"},
                                           OsCase{2, 5, 1, "", "XP"}, OsCase{2, 5, 2, "", ""},
                                           OsCase{2, 6, 3, "", "VISTA"}, OsCase{2, 10, 0, "", ""}));

// Uses EXPECT throughout, so the reset of the global at the end is reached even after a failure;
// ui is a local and must not stay registered.
TEST(OsCheckTest, OldSystemsAreRefusedAndUnknownOnesPass)
{
    ScriptedInteractive ui;
    setInteractive(&ui);
    EXPECT_NO_THROW(CheckOsVersion(GetOsCode()));
    EXPECT_NO_THROW(CheckOsVersion(QStringLiteral("XP")));
    EXPECT_THROW(CheckOsVersion(QStringLiteral("95OSR2")), ProgramEnd);
    EXPECT_THROW(CheckOsVersion(QStringLiteral("NT35")), ProgramEnd);
    // Two messages for four calls: the accepted systems showed none, and the refused ones are
    // listed in the order of the calls.
    EXPECT_EQ(ui.messages(),
              (QStringList{QStringLiteral("Cannot continue!\nThis program require at least Windows 98!"),
                           QStringLiteral("Cannot continue!\nThis program require at least Windows NT 4!")}));
    EXPECT_TRUE(ui.shown().first().icon == MsgIcon::Critical);
    setInteractive(nullptr);
    // The length of 7 is given because the text has a null inside; without it the string would
    // already end at "abc".
    EXPECT_EQ(TrimNull(QString::fromUtf8("abc\0def", 7)), QStringLiteral("abc"));
    // A file name can be appended without adding a separator.
    EXPECT_TRUE(GetTempFolder().endsWith(QLatin1Char('/')));
}

} // namespace
} // namespace vl::test
