// The program's start: the splash, a second copy, the files it needs, a catalogue or settings file that is not
// what it should be.
#include "startuptest.h"

#include "core/catalogueschema.h"
#include "core/databasestartup.h"
#include "core/globals.h"
#include "core/ui/frmsplash.h"
#include "platform/database/connection.h"
#include "platform/rights/singleinstancelock.h"
#include "platform/settings/inifile.h"
#include "support/fifoinplace.h"
#include "support/testnames.h"
#include "support/withoutfileoverride.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace vl::test {
namespace {

TEST_F(StartupTest, FreshFolderStartsWithDefaultsAndTheSplash)
{
    createCatalogue(programFile(QStringLiteral("Velloran.vlb")));
    // Main gives a value only when the program is to end, as its exit code; none means it goes on
    // running.
    ASSERT_FALSE(Main(options).has_value());
    EXPECT_TRUE(ui.messages().isEmpty());
    EXPECT_TRUE(QFileInfo(programFile(QStringLiteral("vrc.cfg"))).isFile());
    // The catalogue found in the program folder is written to the new settings file as the one to
    // open.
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
    EXPECT_EQ(splash->Timer1->timerType(), Qt::PreciseTimer) << "a coarse timer may end it up to 5 % early";
    EXPECT_EQ(splash->lbl.at(3)->text(), QStringLiteral("Load settings......."));
    EXPECT_EQ(mainWindow, nullptr);
    // Called by hand, so the test need not wait out the 5 seconds.
    splash->Timer1_Timer();
    // The main window exists only from here on, and the splash is gone by the time the tick
    // returns.
    ASSERT_NE(mainWindow, nullptr);
    EXPECT_TRUE(mainWindow->isVisible());
    EXPECT_EQ(startupSplash(), nullptr);
}

// A copy that finds the lock held ends with 0 and not 1, since this is no error.
TEST_F(StartupTest, ASecondCopyEndsAtOnceAndSaysNothing)
{
    createCatalogue(programFile(QStringLiteral("Velloran.vlb")));
    SingleInstanceLock first(lockDir.path());
    ASSERT_TRUE(first.tryLock());
    EXPECT_EQ(Main(options), 0);
    EXPECT_TRUE(ui.shown().isEmpty());
    // The lock is tried before settings are written or the catalogue is opened, so the second copy
    // leaves no trace.
    EXPECT_FALSE(QFileInfo::exists(programFile(QStringLiteral("vrc.cfg"))));
    EXPECT_EQ(Cn, nullptr);
}

// The user's other session (a desktop and an ssh login) has a runtime folder of its own; its copy still counts.
TEST_F(StartupTest, ASecondCopyInAnotherSessionEndsAtOnceAndSaysNothing)
{
    createCatalogue(programFile(QStringLiteral("Velloran.vlb")));
    QTemporaryDir otherRuntime;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    // The runtime folder differs only while the first lock is set up, and is put back before the
    // program starts. The two then meet only if the lock's place does not depend on it.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(otherRuntime.path()));
    SingleInstanceLock first; // where the program puts it
    qputenv("XDG_RUNTIME_DIR", runtime);
    ASSERT_TRUE(first.tryLock());
    // Without a folder given, the program uses its default place for the lock, as first does.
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
    // "Database error #" is 16 characters long, so the rest of the text must be the number.
    const int code = text.mid(16).toInt(&isNumber);
    EXPECT_TRUE(isNumber) << text.toStdString();
    // SQLite may report an extended code, which keeps the basic one in its low byte: 261 & 0xff is
    // 5, busy.
    EXPECT_EQ(code & 0xff, 5) << "not SQLite's busy: " << text.toStdString();
    EXPECT_EQ(ui.shown().first().icon, MsgIcon::Critical);
    EXPECT_EQ(Cn, nullptr);
    EXPECT_EQ(startupSplash(), nullptr);
}

// The parameter is the name of the one program file taken away.
class MissingProgramFileTest : public StartupTest, public ::testing::WithParamInterface<const char *>
{};

TEST_P(MissingProgramFileTest, EndsNamingTheFirstMissingFile)
{
    createCatalogue(programFile(QStringLiteral("Velloran.vlb")));
    QFile::remove(programFile(QString::fromLatin1(GetParam())));
    EXPECT_EQ(Main(options), 1);
    // Just one message, naming the file that was removed.
    EXPECT_EQ(ui.messages(), QStringList{fatal(QString::fromLatin1(GetParam()))});
    EXPECT_EQ(ui.shown().first().icon, MsgIcon::Critical);
    // The program files are checked before the catalogue is opened and before the splash appears.
    EXPECT_EQ(Cn, nullptr);
    EXPECT_EQ(startupSplash(), nullptr);
}

// A test name may not hold the dots of these file names, so testName makes a fitting one.
INSTANTIATE_TEST_SUITE_P(Files, MissingProgramFileTest,
                         ::testing::Values("libvlrntres.so", "vlrcps.dll", "vlrpfr.dll", "WKeys.dat", "vlhtmlread"),
                         [](const auto &testInfo) { return testName(testInfo.param); });

// Being there is not enough: a page reader that cannot be run gets the same message as one that is
// absent.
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
    // The file still exists, so a check for presence alone would pass it, and loading a library
    // cut short can crash the process.
    ASSERT_TRUE(lib.resize(lib.size() / 2)); // a copy cut short
    EXPECT_EQ(Main(options), 1);
    EXPECT_EQ(ui.messages(), QStringList{fatal(QStringLiteral("libvlrntres.so"))});
    EXPECT_EQ(Cn, nullptr);
}

TEST_F(StartupTest, ALockThatCannotBeTakenIsToldAndEndsTheStart)
{
    createCatalogue(programFile(QStringLiteral("Velloran.vlb")));
    // A folder stands where the lock file belongs, so the lock can be neither taken nor found held
    // by another copy. Unlike a second copy, this ends with 1 and a message.
    ASSERT_TRUE(QDir(lockDir.path()).mkdir(QStringLiteral("velloran.lock")));
    EXPECT_EQ(Main(options), 1);
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages().first().startsWith(QStringLiteral("Velloran cannot start:\nThe lock file ")));
    EXPECT_EQ(startupSplash(), nullptr);
}

// 14 is SQLite's code for a file it cannot open. The start must not ask the user for a catalogue,
// nor make an empty one in its place.
TEST_F(StartupTest, NoConfigurationAndNoDatabaseFailToOpenWithoutADialog)
{
    EXPECT_EQ(Main(options), 1);
    EXPECT_TRUE(ui.fileRequests().isEmpty());
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Database error #14")});
}

TEST_F(StartupTest, ADamagedDatabaseEndsWithItsErrorNumber)
{
    // A page full of x lacks the header an SQLite file begins with, which gives code 26, not a
    // database.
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
    // Both places hold a catalogue that opens, so falling back to the program folder would go
    // unnoticed but for the check of Cn below.
    createCatalogue(elsewhere + QStringLiteral("/Velloran.vlb"));
    const QByteArray config = "[Data folders]\nDatabase=" + elsewhere.toUtf8() + "/Velloran.vlb\n";
    writeFile(QStringLiteral("vrc.cfg"), config);
    const QString file = programFile(QStringLiteral("vrc.cfg"));
    // Takes away all permissions, the owner's included.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::Permissions{}));
    {
        // Lasts for this block only, so the probe and the start run under the same rights and the
        // later steps under the usual ones.
        WithoutFileOverride asUser;
        // If the file opens in spite of its permissions, the case cannot be produced here, so the
        // test is skipped instead of failing.
        if (QFile probe(file); probe.open(QIODevice::ReadOnly))
            GTEST_SKIP() << "this process reads a file without read permission";
        EXPECT_EQ(Main(options), 1);
    }
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("The configuration file ") + file
                                         + QStringLiteral(" cannot be read: Permission denied.\nPlease correct the "
                                                          "problem. Velloran cannot start.")});
    // value(0) gives a default entry when nothing was shown, so a missing message fails the check;
    // first() must not be called on an empty list.
    EXPECT_EQ(ui.shown().value(0).icon, MsgIcon::Critical);
    EXPECT_EQ(Cn, nullptr) << "no catalogue is opened in the named one's stead";
    EXPECT_EQ(startupSplash(), nullptr);
    // Reading the file back needs the permission again.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    // A start that fails must not replace the user's settings with defaults.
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
    // Opening a FIFO to read waits until someone opens it to write. The start must therefore
    // recognise the kind of file before opening it that way.
    EXPECT_FALSE(fifo.unblocked()) << "the start waited on the FIFO";
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("The configuration file ") + file
                                         + QStringLiteral(" cannot be read: it is not a regular file.\nPlease correct "
                                                          "the problem. Velloran cannot start.")});
    // As with the unreadable file, the catalogue in the program folder is not opened instead.
    EXPECT_EQ(Cn, nullptr);
}

} // namespace
} // namespace vl::test
