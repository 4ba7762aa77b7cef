// What a start follows and writes when the program cannot go on as the settings say: a catalogue the person
// picks, a settings file that cannot be written, an older settings file in a copied folder. Each test compares
// every file of both folders (names, sizes, bytes) before and after.
#include "catalogueplacestest.h"

#include "support/withoutfileoverride.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTabBar>

#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace vl::test {
namespace {

class StartChoicesTest : public CataloguePlacesTest
{
protected:
    // A program folder as a start leaves it, with a composer of its own and a picture of them.
    void installAndUse(const QString &folder)
    {
        install(folder);
        ASSERT_FALSE(start(folder));
        ASSERT_EQ(addPicture(u"Bach"_s, Qt::red), 1);
        stop();
    }
    static QString cannotStart()
    {
        return u"Unable to locate Velloran.vlb!\nPlease correct the problem. Velloran cannot start."_s;
    }
};

// The catalogue the settings name is gone: the file dialog comes at once. Only a file named exactly Velloran.vlb
// is taken, and it is written to the settings only once it opened, so a wrong pick never locks the next starts
// out.
struct CataloguePick
{
    const char *name;
    const char *file; // the picked file's name in the other folder; none: the dialog is cancelled
    enum { Refused, NotACatalogue, Opened } outcome;
};

void PrintTo(const CataloguePick &p, std::ostream *os)
{
    *os << p.name;
}

class PickedCatalogueTest : public StartChoicesTest, public ::testing::WithParamInterface<CataloguePick>
{};

TEST_P(PickedCatalogueTest, IsTakenByItsNameAndWrittenOnlyOnceItOpened)
{
    const CataloguePick &pick = GetParam();
    const QString folder = root.filePath(u"Velloran"_s);
    const QString elsewhere = root.filePath(u"Catalogues"_s);
    installAndUse(folder);
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    // The user moved the catalogue, under the name of the row.
    const QString picked = pick.file ? elsewhere + u'/' + QLatin1String(pick.file) : QString();
    if (pick.outcome == CataloguePick::NotACatalogue) {
        ASSERT_TRUE(QFile::rename(folder + u"/Velloran.vlb"_s, elsewhere + u"/Mine.vlb"_s));
        put(picked, "my notes on the collection\n");
    } else {
        ASSERT_TRUE(QFile::rename(folder + u"/Velloran.vlb"_s, pick.file ? picked : elsewhere + u"/Velloran.vlb"_s));
    }
    const auto before = contentsOf({folder, elsewhere});
    const QString configured = setting(folder, "Database");

    if (pick.file)
        ui.answerFiles({picked});
    else
        ui.cancelFileDialog();
    const std::optional<int> ended = start(folder);
    ASSERT_EQ(ui.fileRequests().size(), 1);
    EXPECT_EQ(ui.fileRequests().first().title, u"Select the database file (Velloran.vlb)"_s);
    EXPECT_EQ(ui.fileRequests().first().filter, u"Velloran.vlb|Velloran.vlb"_s);
    if (pick.outcome != CataloguePick::Opened) {
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(ui.messages(),
                  QStringList{pick.outcome == CataloguePick::Refused ? cannotStart() : u"Database error #26"_s});
        EXPECT_EQ(setting(folder, "Database"), configured);
        EXPECT_EQ(contentsOf({folder, elsewhere}), before);
        // The next start asks again.
        ui.cancelFileDialog();
        EXPECT_EQ(start(folder), 1);
        EXPECT_EQ(ui.fileRequests().size(), 1);
        EXPECT_EQ(ui.messages(), QStringList{cannotStart()});
        return;
    }
    ASSERT_FALSE(ended);
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'\n').toStdString();
    ASSERT_TRUE(Cn);
    EXPECT_EQ(Cn->path(), picked);
    EXPECT_EQ(Cn->scalar(u"SELECT CpsLname FROM Cps"_s).toString(), u"Bach"_s);
    exitProgram();
    EXPECT_EQ(setting(folder, "Database"), picked);

    // The next start opens it without a word.
    ASSERT_FALSE(start(folder));
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'\n').toStdString();
    EXPECT_TRUE(ui.fileRequests().isEmpty());
    EXPECT_EQ(Cn->path(), picked);
}

const CataloguePick picks[] = {
    {"Cancel", nullptr, CataloguePick::Refused},
    {"OtherCase", "velloran.vlb", CataloguePick::Refused},
    {"OtherName", "Other.vlb", CataloguePick::Refused},
    {"NotACatalogue", "Velloran.vlb", CataloguePick::NotACatalogue},
    {"TheCatalogue", "Velloran.vlb", CataloguePick::Opened},
};

INSTANTIATE_TEST_SUITE_P(Picks, PickedCatalogueTest, ::testing::ValuesIn(picks),
                         [](const auto &testInfo) { return std::string(testInfo.param.name); });

// A copy of a program folder on a read-only mount works on its own catalogue: the settings file cannot take the
// copy's paths, so the start follows them for the run, says once why the file cannot be written, and nothing of
// either folder changes, through the exit.
TEST_F(StartChoicesTest, ACopyOnAReadOnlyFolderWorksOnItsOwnCatalogueAndTouchesNothing)
{
    const QString original = root.filePath(u"Velloran"_s);
    const QString copy = root.filePath(u"copy"_s);
    installAndUse(original);
    copyFolder(original, copy);
    WriteProtected readOnly(copy);
    WithoutFileOverride asUser;
    if (canWriteInto(copy))
        GTEST_SKIP() << "this process writes into a write-protected folder";
    const auto before = contentsOf({original, copy});

    ASSERT_FALSE(start(copy));
    EXPECT_EQ(ui.messages(), QStringList({u"The database "_s + copy
                                              + u"/Velloran.vlb is read-only.\nChanges cannot be saved, and the "
                                                "maintenance at exit is skipped."_s,
                                          u"The configuration file "_s + copy
                                              + u"/vrc.cfg cannot be written: Permission denied.\nSettings changed "
                                                "while Velloran runs are not kept."_s}));
    ASSERT_TRUE(Cn);
    EXPECT_EQ(Cn->path(), copy + u"/Velloran.vlb"_s);
    EXPECT_EQ(DataFolders.Images, copy + u"/Velloran_Images"_s);
    EXPECT_EQ(DataFolders.Documents, copy + u"/Velloran_Docs"_s);
    EXPECT_EQ(ReportSettings.OutputDir, copy + u"/Velloran_Html"_s);
    EXPECT_EQ(frame->windowTitle(), u"  Velloran - "_s + copy + u"/Velloran.vlb"_s);
    ui.clear();
    exitProgram();
    EXPECT_EQ(ui.messages(), QStringList{u"Exit the program?"_s});
    EXPECT_EQ(contentsOf({original, copy}), before);
}

class ReadOnlySettingsTest : public StartChoicesTest, public ::testing::WithParamInterface<bool>
{};

// A settings file its owner made read-only, in a folder that is not: nothing replaces it, neither the start, nor
// Settings, nor the exit, and it keeps its bytes, mode and owner; also for root, whom the system lets write it.
// The start that would add a key says so once, as for a read-only folder; Settings names what it could not save
// and why, and keeps Apply enabled.
TEST_P(ReadOnlySettingsTest, IsLeftAsItIs)
{
    const bool asRoot = GetParam();
    if (asRoot && ::geteuid() != 0)
        GTEST_SKIP() << "not run as root";
    const QString folder = root.filePath(u"Velloran"_s);
    installAndUse(folder);
    const QString cfg = folder + u"/vrc.cfg"_s;
    const QByteArray cfgPath = QFile::encodeName(cfg);
    // A key the start adds when it is missing.
    ASSERT_TRUE(IniFile(cfg).deleteKey(u"Misc"_s, u"WorkInBold"_s));
    ASSERT_EQ(::chmod(cfgPath.constData(), 0444), 0);
    std::optional<WithoutFileOverride> asUser;
    if (!asRoot) {
        asUser.emplace();
        if (::faccessat(AT_FDCWD, cfgPath.constData(), W_OK, AT_EACCESS) == 0)
            GTEST_SKIP() << "this process writes a write-protected file";
    }
    const QByteArray bytes = bytesOf(cfg);
    struct stat before
    {};
    ASSERT_EQ(::stat(cfgPath.constData(), &before), 0);

    ASSERT_FALSE(start(folder));
    EXPECT_EQ(ui.messages(), QStringList{u"The configuration file "_s + cfg
                                         + u" cannot be written: Permission denied.\nSettings changed while Velloran "
                                           "runs are not kept."_s});
    ui.clear();
    bool applyStaysEnabled = false;
    modals->on(u"frmSettings"_s, [&applyStaysEnabled](QDialog &d) {
        d.findChild<QTabBar *>(u"TS"_s)->setCurrentIndex(4); // Misc
        // On its box: the control is as wide as the tab, its label is not.
        auto *bold = d.findChild<QCheckBox *>(u"CheckBold"_s);
        WindowInput::click(bold, Qt::LeftButton, {}, QPoint(bold->height() / 2, bold->height() / 2));
        WindowInput::clickButton(d, u"cmdApply"_s);
        const auto *apply = d.findChild<QPushButton *>(u"cmdApply"_s);
        applyStaysEnabled = apply && apply->isEnabled();
        WindowInput::clickButton(d, u"cmdClose"_s);
    });
    frame->findChild<QAction *>(u"mnuToolsSettings"_s)->trigger();
    EXPECT_TRUE(applyStaysEnabled);
    EXPECT_EQ(ui.messages(), QStringList{u"These settings could not be saved: Misc.\nThe settings file "_s + cfg
                                         + u" cannot be written: Permission denied."_s});
    exitProgram();

    EXPECT_EQ(bytesOf(cfg), bytes);
    struct stat after
    {};
    ASSERT_EQ(::stat(cfgPath.constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
}

INSTANTIATE_TEST_SUITE_P(Users, ReadOnlySettingsTest, ::testing::Values(false, true),
                         [](const auto &row) { return row.param ? "AsRoot" : "AsUser"; });

// A fresh install on a read-only folder cannot make its settings file: the start says so, and ends having
// changed nothing.
TEST_F(StartChoicesTest, AFreshInstallOnAReadOnlyFolderCannotContinue)
{
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    WriteProtected readOnly(folder);
    WithoutFileOverride asUser;
    if (canWriteInto(folder))
        GTEST_SKIP() << "this process writes into a write-protected folder";
    const auto before = contentsOf({folder});

    EXPECT_EQ(start(folder), 1);
    EXPECT_EQ(ui.messages(), QStringList({u"The database "_s + folder
                                              + u"/Velloran.vlb is read-only.\nChanges cannot be saved, and the "
                                                "maintenance at exit is skipped."_s,
                                          u"Unable to create the configuration file!\nCannot continue"_s}));
    EXPECT_EQ(contentsOf({folder}), before);
}

// A settings file older than the ProgramFolder key, in a cp -a copy of its folder: it names the original's
// catalogue and this folder holds its own copy of it. Which one is meant nobody can tell, so the start asks; only
// the answer changes anything, and only in the folder it names.
class OlderSettingsInACopyTest : public StartChoicesTest, public ::testing::WithParamInterface<MsgResult>
{};

TEST_P(OlderSettingsInACopyTest, AsksWhichCatalogue)
{
    const MsgResult answer = GetParam();
    const QString original = root.filePath(u"Velloran"_s);
    const QString copy = root.filePath(u"copy"_s);
    installAndUse(original);
    ASSERT_TRUE(IniFile(original + u"/vrc.cfg"_s).deleteKey(u"Data folders"_s, u"ProgramFolder"_s));
    copyFolder(original, copy);
    const auto before = contentsOf({original, copy});

    ui.answerMessage(answer);
    const std::optional<int> ended = start(copy);
    ASSERT_FALSE(ui.shown().isEmpty());
    EXPECT_EQ(ui.shown().first().title, u"Which catalogue?"_s);
    EXPECT_EQ(ui.shown().first().buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(ui.messages().first(),
              u"The settings file of this program folder names a catalogue outside it:\n"_s + original
                  + u"/Velloran.vlb\n\nThis program folder has a catalogue of its own, a copy of that one:\n"_s + copy
                  + u"/Velloran.vlb\n\nYes: open "_s + original
                  + u"/Velloran.vlb (the settings stay as they are).\nNo: open "_s + copy
                  + u"/Velloran.vlb (the settings follow this folder).\nCancel: end without changing anything."_s);
    if (answer == MsgResult::Cancel) {
        EXPECT_EQ(ended, 0);
        EXPECT_EQ(contentsOf({original, copy}), before);
        return;
    }
    ASSERT_FALSE(ended);
    EXPECT_EQ(ui.messages().size(), 1) << ui.messages().join(u'\n').toStdString();
    const QString chosen = answer == MsgResult::Yes ? original : copy;
    ASSERT_TRUE(Cn);
    EXPECT_EQ(Cn->path(), chosen + u"/Velloran.vlb"_s);
    EXPECT_EQ(DataFolders.Images, chosen + u"/Velloran_Images"_s);
    // What cost the original its recordings and pictures when the copy went on with them unasked.
    deleteComposers();
    exitProgram();
    EXPECT_EQ(composersIn(chosen + u"/Velloran.vlb"_s), QStringList());
    EXPECT_EQ(setting(copy, "ProgramFolder"), copy);
    EXPECT_EQ(setting(copy, "Database"), chosen + u"/Velloran.vlb"_s);
    EXPECT_EQ(setting(copy, "Images"), chosen + u"/Velloran_Images"_s);
    // The folder not chosen is as it was, and so is the original's settings file.
    const QString other = answer == MsgResult::Yes ? copy : original;
    auto after = contentsOf({original, copy});
    auto kept = before;
    for (auto *files : {&after, &kept}) {
        files->remove(copy + u"/vrc.cfg"_s);
        for (auto it = files->begin(); it != files->end();)
            it = it.key().startsWith(chosen + u'/') ? files->erase(it) : std::next(it);
    }
    EXPECT_EQ(after, kept) << "something of " << other.toStdString() << " changed";
    EXPECT_FALSE(after.isEmpty());
    EXPECT_EQ(bytesOf(original + u"/vrc.cfg"_s), before.value(original + u"/vrc.cfg"_s));

    // Asked once: the next start of the copy opens the same catalogue without a word.
    ASSERT_FALSE(start(copy));
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'\n').toStdString();
    EXPECT_EQ(Cn->path(), chosen + u"/Velloran.vlb"_s);
}

INSTANTIATE_TEST_SUITE_P(Answers, OlderSettingsInACopyTest,
                         ::testing::Values(MsgResult::Yes, MsgResult::No, MsgResult::Cancel), AnswerName);

} // namespace
} // namespace vl::test
