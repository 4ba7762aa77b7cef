#include "core/ui/startup.h"

#include "core/catalogueschema.h"
#include "core/configfile.h"
#include "core/databasestartup.h"
#include "core/globals.h"
#include "core/osversion.h"
#include "core/programend.h"
#include "core/ui/frmsplash.h"
#include "platform/connection.h"
#include "platform/inifile.h"
#include "platform/registrystore.h"
#include "platform/singleinstancelock.h"
#include "platform/ui/qtinteractive.h"
#include "support/fakekeyring.h"
#include "support/startupfoldertest.h"
#include "support/scriptedinteractive.h"
#include "support/fifoinplace.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include "support/testnames.h"

#include <gtest/gtest.h>

#include <csignal>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vl::test {
namespace {

// Passes every question on, and notes whether the splash timer ran while the file dialog was open.
class TimerWatch final : public IInteractive
{
public:
    explicit TimerWatch(IInteractive &inner) : m_inner(inner) {}
    std::optional<bool> timerDuringDialog;

    MsgResult message(const MessageRequest &r) override { return m_inner.message(r); }
    std::optional<QString> input(const InputRequest &r) override { return m_inner.input(r); }
    FileDialogResult fileDialog(const FileDialogRequest &r) override
    {
        if (startupSplash())
            timerDuringDialog = startupSplash()->Timer1->isActive();
        return m_inner.fileDialog(r);
    }
    std::optional<QString> folder(const FolderRequest &r) override { return m_inner.folder(r); }
    std::optional<QColor> color(const QColor &c, const QString &t) override { return m_inner.color(c, t); }
    std::optional<QFont> font(const QFont &f, const QString &t) override { return m_inner.font(f, t); }

private:
    IInteractive &m_inner;
};

// Takes from this thread, while it lives, what lets root read any file: a start as a user would run.
class WithoutReadOverride
{
public:
    WithoutReadOverride()
    {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_lowered = syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~WithoutReadOverride()
    {
        if (m_lowered)
            syscall(SYS_capset, &m_header, m_saved);
    }
    WithoutReadOverride(const WithoutReadOverride &) = delete;
    WithoutReadOverride &operator=(const WithoutReadOverride &) = delete;

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_lowered = false;
};

class StartupTest : public StartupFolderTest
{
protected:
    void SetUp() override
    {
        StartupFolderTest::SetUp();
        options.createMainWindow = [this] {
            mainWindow = new QWidget;
            mainWindow->setObjectName(QStringLiteral("MDI"));
            return mainWindow.data();
        };
    }
    void TearDown() override
    {
        delete mainWindow.data();
        StartupFolderTest::TearDown();
    }
    QString fatal(const QString &name) const
    {
        return QStringLiteral("Unable to locate ") + name
             + QStringLiteral("!\nPlease correct the problem. Velloran cannot start.");
    }

    QPointer<QWidget> mainWindow;
};

TEST_F(StartupTest, FreshFolderStartsWithDefaultsAndTheSplash)
{
    createCatalogue(programFile(QStringLiteral("Velloran.vlb")));
    ASSERT_FALSE(Main(options).has_value());
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_TRUE(QFileInfo(programFile(QStringLiteral("vrc.cfg"))).isFile());
    EXPECT_EQ(IniFile(ConfigFile).value(QStringLiteral("Data folders"), QStringLiteral("Database")),
              programFile(QStringLiteral("Velloran.vlb")));
    for (const char *folder :
         {"Velloran_Images", "Velloran_Docs", "Velloran_Labels", "Velloran_Media", "Velloran_Html"})
        EXPECT_TRUE(QFileInfo(programFile(QString::fromLatin1(folder))).isDir()) << folder;
    ASSERT_NE(Cn, nullptr);
    EXPECT_TRUE(Cn->isOpen());
    EXPECT_EQ(WKeyNames.size(), 36);
    EXPECT_EQ(WKeyNames.first(), QStringLiteral("C major"));
    EXPECT_EQ(XpColor1, 0xB5B5B5);
    EXPECT_TRUE(QFileInfo(WorkFolder).isDir());

    // The splash waits for its timer's second tick, then hands over to the main window.
    frmSplash *splash = startupSplash();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(splash->Timer1->isActive());
    EXPECT_EQ(splash->Timer1->interval(), 5000);
    EXPECT_EQ(splash->lbl.at(3)->text(), QStringLiteral("Load settings......."));
    EXPECT_EQ(mainWindow, nullptr);
    splash->Timer1_Timer();
    ASSERT_NE(mainWindow, nullptr);
    EXPECT_TRUE(mainWindow->isVisible());
    EXPECT_EQ(startupSplash(), nullptr);
}

TEST_F(StartupTest, ASecondCopyEndsAtOnceAndSaysNothing)
{
    createCatalogue(programFile(QStringLiteral("Velloran.vlb")));
    SingleInstanceLock first(lockDir.path());
    ASSERT_TRUE(first.tryLock());
    EXPECT_EQ(Main(options), 0);
    EXPECT_TRUE(ui.shown().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(programFile(QStringLiteral("vrc.cfg"))));
    EXPECT_EQ(Cn, nullptr);
}

// The user's other session (a desktop and an ssh login) has a runtime folder of its own; its copy still counts.
TEST_F(StartupTest, ASecondCopyInAnotherSessionEndsAtOnceAndSaysNothing)
{
    createCatalogue(programFile(QStringLiteral("Velloran.vlb")));
    QTemporaryDir otherRuntime;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(otherRuntime.path()));
    SingleInstanceLock first; // where the program puts it
    qputenv("XDG_RUNTIME_DIR", runtime);
    ASSERT_TRUE(first.tryLock());
    options.lockFolder.clear();
    EXPECT_EQ(Main(options), 0);
    EXPECT_TRUE(ui.shown().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(programFile(QStringLiteral("vrc.cfg"))));
    EXPECT_EQ(Cn, nullptr);
}

// Another program (a copy on another computer, a database tool) holds the catalogue: once the busy wait is over
// the start ends with the error number, as for any catalogue that does not open.
TEST_F(StartupTest, ACatalogueHeldElsewhereEndsTheStartWithItsErrorNumber)
{
    const QString path = programFile(QStringLiteral("Velloran.vlb"));
    createCatalogue(path);
    Connection holder;
    holder.open(path);
    EXPECT_EQ(Main(options), 1);
    ASSERT_EQ(ui.messages().size(), 1);
    const QString text = ui.messages().first();
    ASSERT_TRUE(text.startsWith(QStringLiteral("Database error #"))) << text.toStdString();
    bool isNumber = false;
    const int code = text.mid(16).toInt(&isNumber);
    EXPECT_TRUE(isNumber) << text.toStdString();
    EXPECT_EQ(code & 0xff, 5) << "not SQLite's busy: " << text.toStdString();
    EXPECT_EQ(ui.shown().first().icon, MsgIcon::Critical);
    EXPECT_EQ(Cn, nullptr);
    EXPECT_EQ(startupSplash(), nullptr);
}

class MissingProgramFileTest : public StartupTest, public ::testing::WithParamInterface<const char *>
{};

TEST_P(MissingProgramFileTest, EndsNamingTheFirstMissingFile)
{
    createCatalogue(programFile(QStringLiteral("Velloran.vlb")));
    QFile::remove(programFile(QString::fromLatin1(GetParam())));
    EXPECT_EQ(Main(options), 1);
    EXPECT_EQ(ui.messages(), QStringList{fatal(QString::fromLatin1(GetParam()))});
    EXPECT_EQ(ui.shown().first().icon, MsgIcon::Critical);
    EXPECT_EQ(Cn, nullptr);
    EXPECT_EQ(startupSplash(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Files, MissingProgramFileTest,
                         ::testing::Values("libvlrntres.so", "vlrcps.dll", "vlrpfr.dll", "WKeys.dat", "vlhtmlread"),
                         [](const auto &testInfo) { return testName(testInfo.param); });

TEST_F(StartupTest, APageReaderThatIsNoProgramIsToldAsMissing)
{
    createCatalogue(programFile(QStringLiteral("Velloran.vlb")));
    QFile::remove(programFile(QStringLiteral("vlhtmlread")));
    writeFile(QStringLiteral("vlhtmlread"), "#!/bin/sh\n"); // no execute permission
    EXPECT_EQ(Main(options), 1);
    EXPECT_EQ(ui.messages(), QStringList{fatal(QStringLiteral("vlhtmlread"))});
}

TEST_F(StartupTest, ADamagedResourceLibraryIsToldAsMissingBeforeAnythingLoadsIt)
{
    createCatalogue(programFile(QStringLiteral("Velloran.vlb")));
    QFile lib(programFile(QStringLiteral("libvlrntres.so")));
    ASSERT_TRUE(lib.resize(lib.size() / 2)); // a copy cut short
    EXPECT_EQ(Main(options), 1);
    EXPECT_EQ(ui.messages(), QStringList{fatal(QStringLiteral("libvlrntres.so"))});
    EXPECT_EQ(Cn, nullptr);
}

TEST_F(StartupTest, ALockThatCannotBeTakenIsToldAndEndsTheStart)
{
    createCatalogue(programFile(QStringLiteral("Velloran.vlb")));
    ASSERT_TRUE(QDir(lockDir.path()).mkdir(QStringLiteral("velloran.lock")));
    EXPECT_EQ(Main(options), 1);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages().first().startsWith(QStringLiteral("Velloran cannot start:\nThe lock file ")));
    EXPECT_EQ(startupSplash(), nullptr);
}

TEST_F(StartupTest, NoConfigurationAndNoDatabaseFailToOpenWithoutADialog)
{
    EXPECT_EQ(Main(options), 1);
    EXPECT_TRUE(ui.fileRequests().isEmpty());
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Database error #14")});
}

TEST_F(StartupTest, ADamagedDatabaseEndsWithItsErrorNumber)
{
    writeFile(QStringLiteral("Velloran.vlb"), QByteArray(4096, 'x'));
    EXPECT_EQ(Main(options), 1);
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Database error #26")});
}

// An unreadable file once read as empty: "Unable to locate" for every folder, and the program folder's
// catalogue opened instead of the one the file names.
TEST_F(StartupTest, AnUnreadableConfigurationEndsTheStartSayingSo)
{
    createCatalogue(programFile(QStringLiteral("Velloran.vlb")));
    const QString elsewhere = programFile(QStringLiteral("elsewhere"));
    QDir().mkpath(elsewhere);
    createCatalogue(elsewhere + QStringLiteral("/Velloran.vlb"));
    const QByteArray config = "[Data folders]\nDatabase=" + elsewhere.toUtf8() + "/Velloran.vlb\n";
    writeFile(QStringLiteral("vrc.cfg"), config);
    const QString file = programFile(QStringLiteral("vrc.cfg"));
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::Permissions{}));
    {
        WithoutReadOverride asUser;
        if (QFile probe(file); probe.open(QIODevice::ReadOnly))
            GTEST_SKIP() << "this process reads a file without read permission";
        EXPECT_EQ(Main(options), 1);
    }
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("The configuration file ") + file
                                         + QStringLiteral(" cannot be read: Permission denied.\nPlease correct the "
                                                          "problem. Velloran cannot start.")});
    EXPECT_EQ(ui.shown().value(0).icon, MsgIcon::Critical);
    EXPECT_EQ(Cn, nullptr) << "no catalogue is opened in the named one's stead";
    EXPECT_EQ(startupSplash(), nullptr);
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), config) << "the file stays as it was";
}

// A FIFO in its place once blocked the start for ever, before any window showed.
TEST_F(StartupTest, AConfigurationThatIsNoRegularFileEndsTheStartSayingSo)
{
    createCatalogue(programFile(QStringLiteral("Velloran.vlb")));
    const QString file = programFile(QStringLiteral("vrc.cfg"));
    FifoInPlace fifo(file);
    ASSERT_TRUE(fifo.made());
    EXPECT_EQ(Main(options), 1);
    EXPECT_FALSE(fifo.unblocked()) << "the start waited on the FIFO";
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("The configuration file ") + file
                                         + QStringLiteral(" cannot be read: it is not a regular file.\nPlease correct "
                                                          "the problem. Velloran cannot start.")});
    EXPECT_EQ(Cn, nullptr);
}

// A kill during the exit compaction once left its 40-70 MB copy beside the catalogue for good; the clean-up
// that followed removed the user's own files of the names the maintenance used to take.
TEST_F(StartupTest, OnlyWorkFilesUnderTheProgramsOwnNamesAreRemoved)
{
    createCatalogue(programFile(QStringLiteral("Velloran.vlb")));
    const struct
    {
        const char *name;
        bool removed;
    } cases[] = {
        {"Velloran.vlb.compact-a1B2c3.vlwork", true},
        {"Velloran.vlb.compact-a1B2c3.vlwork-journal", true},
        {"Velloran.vlb.recopy-Zz09yY.vlwork", true},
        // The user's files, whatever the program once called its work files.
        {"Temp.vlb", false},
        {"Temp.vlb-journal", false},
        {"Velloran.vlb.tmp", false},
        {"Temp.a1B2c3.vlb", false},
        {"Velloran.vlb.compact-a1B2c.vlwork", false},
        {"Velloran.vlb.compact-a1B2c3.vlwork.old", false},
        {"Velloran.vlb.my-backup.vlwork", false}, // a step the program has not
        {"Velloran.vlb.vacuum-a1B2c3.vlwork-journal", false},
        {"Other.vlb.compact-a1B2c3.vlwork", false}, // another catalogue's, maybe of a run still going
    };
    for (const auto &c : cases)
        writeFile(QString::fromLatin1(c.name), "work");
    ASSERT_FALSE(Main(options).has_value());
    for (const auto &c : cases)
        EXPECT_EQ(QFileInfo::exists(programFile(QString::fromLatin1(c.name))), !c.removed) << c.name;
}

// Under those names, only a regular file is the program's: a link or a folder stays, and so does what it names.
TEST_F(StartupTest, ALinkOrAFolderUnderAWorkFileNameStays)
{
    createCatalogue(programFile(QStringLiteral("Velloran.vlb")));
    writeFile(QStringLiteral("mine.txt"), "the user's");
    const QString mine = programFile(QStringLiteral("mine.txt"));
    const QString link = programFile(QStringLiteral("Velloran.vlb.compact-a1B2c3.vlwork"));
    const QString folder = programFile(QStringLiteral("Velloran.vlb.recopy-a1B2c3.vlwork"));
    ASSERT_TRUE(QFile::link(mine, link));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_FALSE(Main(options).has_value());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    QFile f(mine);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "the user's");
}

TEST_F(StartupTest, AMovedDatabaseIsAskedForByItsPathAndRemembered)
{
    const QString elsewhere = programFile(QStringLiteral("elsewhere"));
    QDir().mkpath(elsewhere);
    const QString chosen = elsewhere + QStringLiteral("/Second catalogue.vlb");
    createCatalogue(chosen);
    const QString gone = programFile(QStringLiteral("gone/Mine.vlb"));
    writeFile(QStringLiteral("vrc.cfg"), "[Data folders]\nDatabase=" + gone.toUtf8() + "\n");
    const QString asked = QStringLiteral("Unable to locate the catalogue ") + gone
                        + QStringLiteral("\nPlease choose the catalogue file to open.");

    // No file chosen: both messages name the file that is missing.
    EXPECT_EQ(Main(options), 1);
    EXPECT_EQ(ui.messages(), QStringList({asked, fatal(gone)}));
    ASSERT_EQ(ui.fileRequests().size(), 1);
    EXPECT_EQ(ui.fileRequests().first().title, QStringLiteral("Select the catalogue file"));
    EXPECT_EQ(ui.fileRequests().first().filter, QStringLiteral("Catalogues (*.vlb)|*.vlb|All files (*)|*"));

    // A catalogue of any name is taken, but for the empty one the install writes anew each time.
    const QString shipped = programFile(QStringLiteral("Velloran.empty.vlb"));
    createCatalogue(shipped);
    ui.clear();
    ui.answerFiles({shipped});
    ui.answerFiles({chosen});
    TimerWatch watch(ui);
    setInteractive(&watch);
    ASSERT_FALSE(Main(options).has_value());
    setInteractive(&ui);
    EXPECT_EQ(ui.messages(), QStringList({asked, shipped
                                                     + QStringLiteral(" is the empty catalogue that each install "
                                                                      "replaces.\nCopy it under another name and "
                                                                      "choose the copy.")}));
    EXPECT_EQ(ui.fileRequests().size(), 2);
    EXPECT_EQ(watch.timerDuringDialog, false); // the main window cannot open while the dialog is up
    EXPECT_TRUE(startupSplash()->Timer1->isActive());
    EXPECT_EQ(IniFile(ConfigFile).value(QStringLiteral("Data folders"), QStringLiteral("Database")), chosen);
    EXPECT_EQ(Cn->path(), chosen);

    // The next start opens it without asking.
    CloseDatabase();
    EndStartup();
    ui.clear();
    ASSERT_FALSE(Main(options).has_value());
    EXPECT_TRUE(ui.fileRequests().isEmpty());
    EXPECT_TRUE(ui.messages().isEmpty());
}

// Database= set by hand to the empty catalogue the install writes anew each time: the start says so and asks for
// another file, as for a missing one; the shipped file is neither opened nor written.
TEST_F(StartupTest, TheShippedEmptyCatalogueSetByHandIsNotOpened)
{
    const QString shipped = programFile(QStringLiteral("Velloran.empty.vlb"));
    createCatalogue(shipped);
    const auto bytes = [&shipped] {
        QFile f(shipped);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    const QString chosen = programFile(QStringLiteral("Mine.vlb"));
    createCatalogue(chosen);
    writeFile(QStringLiteral("vrc.cfg"), "[Data folders]\nDatabase=" + shipped.toUtf8() + "\n");
    const QString said = shipped
                       + QStringLiteral(" is the empty catalogue that each install replaces.\nCopy it under another "
                                        "name and choose the copy.");

    EXPECT_EQ(Main(options), 1);
    EXPECT_EQ(ui.messages(), QStringList({said, fatal(shipped)}));
    EXPECT_EQ(ui.fileRequests().size(), 1);

    ui.clear();
    ui.answerFiles({chosen});
    ASSERT_FALSE(Main(options).has_value());
    EXPECT_EQ(ui.messages(), QStringList{said});
    EXPECT_EQ(Cn->path(), chosen);
    EXPECT_EQ(IniFile(ConfigFile).value(QStringLiteral("Data folders"), QStringLiteral("Database")), chosen);
    EXPECT_EQ(bytes(), before);
}

struct KeyNamesCase
{
    const char *name;
    const char *keptLanguages; // rows of WKeys left in the catalogue
    bool damagedFile;
    int chosen;
    int names; // key names loaded
    const char *first;
};

void PrintTo(const KeyNamesCase &c, std::ostream *os)
{
    *os << c.name;
}

class KeyNamesAtStartTest : public StartupTest, public ::testing::WithParamInterface<KeyNamesCase>
{};

TEST_P(KeyNamesAtStartTest, TheChosenLanguageIsLoadedAndNothingStopsTheStart)
{
    const KeyNamesCase &c = GetParam();
    createCatalogue(programFile(QStringLiteral("Velloran.vlb")));
    {
        Connection cn;
        cn.open(programFile(QStringLiteral("Velloran.vlb")));
        cn.exec(QStringLiteral("DELETE FROM WKeys WHERE LangID NOT IN (%1)").arg(QString::fromLatin1(c.keptLanguages)));
    }
    if (c.damagedFile)
        writeFile(QStringLiteral("WKeys.dat"), "C major\r\n");
    writeFile(QStringLiteral("vrc.cfg"), "[Misc]\r\nWKey=" + QByteArray::number(c.chosen) + "\r\n");
    ASSERT_FALSE(Main(options).has_value());
    EXPECT_TRUE(ui.messages().isEmpty());
    ASSERT_EQ(WKeyNames.size(), c.names);
    if (c.names) {
        EXPECT_EQ(WKeyNames.first(), QString::fromUtf8(c.first));
    }
    startupSplash()->Timer1_Timer();
    EXPECT_NE(mainWindow, nullptr);
}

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
    if (frmSplash *splash = startupSplash()) {
        splash->Timer1->setInterval(1);
        splash->Timer1->start();
    }
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 60)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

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

TEST_P(WaitDuringStartTest, TheMainWindowOpensOnlyAfterTheLastStep)
{
    createCatalogue(programFile(QStringLiteral("Velloran.vlb")));
    writeFile(QStringLiteral("vrc.cfg"), QByteArray("[Proxy settings]\r\n") + GetParam().proxy);
    keys.available = GetParam().keyringWorks;
    SlowKeyring slowKeys(keys);
    setKeyring(&slowKeys);
    SlowNotice slowUi(ui);
    setInteractive(&slowUi);
    qsizetype keyNamesWhenBuilt = -1;
    options.createMainWindow = [this, &keyNamesWhenBuilt] {
        keyNamesWhenBuilt = WKeyNames.size();
        mainWindow = new QWidget;
        return mainWindow.data();
    };

    const auto rc = Main(options);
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

INSTANTIATE_TEST_SUITE_P(
    Waits, WaitDuringStartTest,
    ::testing::Values(WaitCase{"KeyringAskedForTheProxyPassword", "Address=proxy.example\r\nPort=8080\r\n", true},
                      WaitCase{"NoKeyringNotice", "Address=proxy.example\r\nPassword=old\r\n", false}),
    [](const auto &testInfo) { return std::string(testInfo.param.name); });

// A main window that notes how it was closed.
class ClosingWindow final : public QWidget
{
public:
    std::optional<bool> closedWithoutPrompt;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        closedWithoutPrompt = ExitWithoutPrompt;
        QWidget::closeEvent(event);
    }
};

class TerminationTest : public StartupTest, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        ExitWithoutPrompt = false;
        createCatalogue(programFile(QStringLiteral("Velloran.vlb")));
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

TEST_P(TerminationTest, BeforeTheMainWindowOpensItClosesAsSoonAsItOpens)
{
    ASSERT_FALSE(Main(options).has_value());
    ASSERT_EQ(::raise(GetParam()), 0);
    letEventsRun();
    ASSERT_EQ(window, nullptr);
    startupSplash()->Timer1_Timer();
    ASSERT_NE(window, nullptr);
    letEventsRun();
    EXPECT_EQ(window->closedWithoutPrompt, true);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const auto &testInfo) { return std::string(sigabbrev_np(testInfo.param)); });

TEST_F(StartupTest, NoDialogIsOwnedByTheSplash)
{
    SplashAsAbout = false;
    frmSplash splash;
    splash.startUp();
    splash.activateWindow();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &splash);
    EXPECT_EQ(QtInteractive::dialogOwner(), nullptr);
}

TEST_F(StartupTest, SplashClicksCloseOnlyTheAboutBox)
{
    SplashAsAbout = false;
    frmSplash startup;
    int ended = 0;
    startup.onEndSplash = [&ended] { ++ended; };
    startup.startUp();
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
    EXPECT_FALSE(SplashAsAbout);
    EXPECT_EQ(frmSplash::VersionText(1, 2, 3), QStringLiteral("Version 1.02.0003"));
}

struct OsCase
{
    int platform, major, minor;
    const char *csd;
    const char *code;
};

void PrintTo(const OsCase &c, std::ostream *os)
{
    *os << c.platform << '/' << c.major << '.' << c.minor << " \"" << c.csd << '"';
}

class OsCodeTest : public ::testing::TestWithParam<OsCase>
{};

TEST_P(OsCodeTest, VersionRecordGivesItsCode)
{
    EXPECT_EQ(OsCodeFor(GetParam().platform, GetParam().major, GetParam().minor, QString::fromLatin1(GetParam().csd)),
              QString::fromLatin1(GetParam().code));
}

INSTANTIATE_TEST_SUITE_P(Table, OsCodeTest,
                         ::testing::Values(OsCase{0, 3, 11, "", "Windows 3.x"}, OsCase{1, 4, 0, " C", "95OSR2"},
                                           OsCase{1, 4, 0, " c", "95"}, OsCase{1, 4, 10, " A ", "98SE"},
                                           OsCase{1, 4, 10, "", "98"}, OsCase{1, 4, 90, "", "ME"},
                                           OsCase{1, 4, 3, "", ""}, OsCase{2, 3, 51, "", "NT351"},
                                           OsCase{2, 3, 2, "", ""}, OsCase{2, 4, 0, "", "NT4"},
                                           OsCase{2, 5, 1, "", "XP"}, OsCase{2, 5, 2, "", ""},
                                           OsCase{2, 6, 3, "", "VISTA"}, OsCase{2, 10, 0, "", ""}));

TEST(OsCheckTest, OldSystemsAreRefusedAndUnknownOnesPass)
{
    ScriptedInteractive ui;
    setInteractive(&ui);
    EXPECT_NO_THROW(CheckOsVersion(GetOsCode()));
    EXPECT_NO_THROW(CheckOsVersion(QStringLiteral("XP")));
    EXPECT_THROW(CheckOsVersion(QStringLiteral("95OSR2")), ProgramEnd);
    EXPECT_THROW(CheckOsVersion(QStringLiteral("NT35")), ProgramEnd);
    EXPECT_EQ(ui.messages(),
              (QStringList{QStringLiteral("Cannot continue!\nThis program require at least Windows 98!"),
                           QStringLiteral("Cannot continue!\nThis program require at least Windows NT 4!")}));
    EXPECT_TRUE(ui.shown().first().icon == MsgIcon::Critical);
    setInteractive(nullptr);
    EXPECT_EQ(TrimNull(QString::fromUtf8("abc\0def", 7)), QStringLiteral("abc"));
    EXPECT_TRUE(GetTempFolder().endsWith(QLatin1Char('/')));
}

} // namespace
} // namespace vl::test
