// The catalogue at the start: what a killed exit left beside it, one that moved.
#include "startuptest.h"

#include "core/catalogueschema.h"
#include "core/databasestartup.h"
#include "core/globals.h"
#include "core/ui/frmsplash.h"
#include "platform/database/connection.h"
#include "platform/desktop/iinteractive.h"
#include "platform/settings/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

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

TEST_F(StartupTest, AMovedDatabaseIsAskedForAtOnceAndRemembered)
{
    const QString elsewhere = programFile(QStringLiteral("elsewhere"));
    QDir().mkpath(elsewhere);
    const QString chosen = elsewhere + QStringLiteral("/Velloran.vlb");
    createCatalogue(chosen);
    const QString gone = programFile(QStringLiteral("gone/Velloran.vlb"));
    writeFile(QStringLiteral("vrc.cfg"), "[Data folders]\nDatabase=" + gone.toUtf8() + "\n");

    // No file chosen: the dialog came first, and the end names the file the program looks for.
    EXPECT_EQ(Main(options), 1);
    EXPECT_EQ(ui.messages(), QStringList{fatal(QStringLiteral("Velloran.vlb"))});
    ASSERT_EQ(ui.fileRequests().size(), 1);
    EXPECT_EQ(ui.fileRequests().first().title, QStringLiteral("Select the database file (Velloran.vlb)"));
    EXPECT_EQ(ui.fileRequests().first().filter, QStringLiteral("Velloran.vlb|Velloran.vlb"));
    EXPECT_TRUE(ui.fileRequests().first().fileName.isEmpty());

    ui.clear();
    ui.answerFiles({chosen});
    TimerWatch watch(ui);
    setInteractive(&watch);
    ASSERT_FALSE(Main(options).has_value());
    setInteractive(&ui);
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'\n').toStdString();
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

// A picked Velloran.vlb that does not open ends the start with its error number, and the settings keep naming
// the missing catalogue: a wrong pick once gave "Database error #26" at every later start.
struct WrongPick
{
    const char *name;
    QByteArray bytes; // of the picked file; a damaged catalogue when empty
    int error;
};

void PrintTo(const WrongPick &c, std::ostream *os)
{
    *os << c.name;
}

class WrongPickTest : public StartupTest, public ::testing::WithParamInterface<WrongPick>
{};

TEST_P(WrongPickTest, EndsTheStartAndNothingIsWritten)
{
    const WrongPick &c = GetParam();
    const QString gone = programFile(QStringLiteral("gone/Velloran.vlb"));
    const QByteArray settings =
        "[Data folders]\nDatabase=" + gone.toUtf8() + "\nProgramFolder=" + programFolder().toUtf8() + "\n";
    writeFile(QStringLiteral("vrc.cfg"), settings);
    QDir().mkpath(programFile(QStringLiteral("picked")));
    const QString picked = programFile(QStringLiteral("picked/Velloran.vlb"));
    if (c.bytes.isEmpty()) {
        createCatalogue(picked);
        QFile f(picked);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(100); // the table list cut through
        f.write(QByteArray(3900, '\x5a'));
    } else {
        writeFile(QStringLiteral("picked/Velloran.vlb"), c.bytes);
    }
    const auto bytesOf = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray pickedBytes = bytesOf(picked);

    ui.answerFiles({picked});
    EXPECT_EQ(Main(options), 1);
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Database error #") + QString::number(c.error)});
    EXPECT_EQ(ui.fileRequests().size(), 1);
    EXPECT_EQ(bytesOf(ConfigFile), settings);
    EXPECT_EQ(bytesOf(picked), pickedBytes);

    // The next start asks again.
    ui.clear();
    EXPECT_EQ(Main(options), 1);
    EXPECT_EQ(ui.fileRequests().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Files, WrongPickTest,
                         ::testing::Values(WrongPick{"text", "a list of my records\n", 26},
                                           WrongPick{"damaged", QByteArray(), 11}),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

} // namespace
} // namespace vl::test
