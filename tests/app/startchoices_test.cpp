// What a start follows and writes when the program cannot go on as the settings say: a catalogue the person
// picks, a settings file that cannot be written, an older settings file in a copied folder. Each test compares
// every file of both folders (names, sizes, bytes) before and after.
#include "catalogueplacestest.h"

#include "support/withoutfileoverride.h"

#include <QFile>

#include <sys/stat.h>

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
    static QString notFound(const QString &path)
    {
        return u"Unable to locate the catalogue "_s + path + u"\nPlease choose the catalogue file to open."_s;
    }
    static QString cannotStart(const QString &path)
    {
        return u"Unable to locate "_s + path + u"!\nPlease correct the problem. Velloran cannot start."_s;
    }
};

// A picked file that does not open: named with the reason, and the chooser comes again; nothing is written
// until a catalogue opened, so a wrong pick never locks the next starts out.
class PickedCatalogueTest : public StartChoicesTest, public ::testing::WithParamInterface<bool>
{};

TEST_P(PickedCatalogueTest, IsWrittenOnlyOnceItOpened)
{
    const bool pickedAgain = GetParam();
    const QString folder = root.filePath(u"Velloran"_s);
    const QString elsewhere = root.filePath(u"Catalogues"_s);
    installAndUse(folder);
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    // The user moved the catalogue; a file of theirs lies beside it.
    const QString moved = elsewhere + u"/Velloran.vlb"_s;
    ASSERT_TRUE(QFile::rename(folder + u"/Velloran.vlb"_s, moved));
    const QString notes = elsewhere + u"/Notes.vlb"_s;
    put(notes, "my notes on the collection\n");
    const auto before = contentsOf({folder, elsewhere});
    const QString missing = folder + u"/Velloran.vlb"_s;
    const QString refused = u"The file "_s + notes
                          + u" cannot be opened as a catalogue: it holds no catalogue (database error #26).\nPlease "
                            "choose the catalogue file to open."_s;

    ui.answerFiles({notes});
    if (pickedAgain)
        ui.answerFiles({moved});
    else
        ui.cancelFileDialog();
    const std::optional<int> ended = start(folder);
    EXPECT_EQ(ui.fileRequests().size(), 2);
    if (!pickedAgain) {
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(ui.messages(), QStringList({notFound(missing), refused, cannotStart(missing)}));
        EXPECT_EQ(contentsOf({folder, elsewhere}), before);
        // The next start asks again for the catalogue that is missing.
        ui.cancelFileDialog();
        EXPECT_EQ(start(folder), 1);
        EXPECT_EQ(ui.messages().value(0), notFound(missing));
        return;
    }
    ASSERT_FALSE(ended);
    EXPECT_EQ(ui.messages(), QStringList({notFound(missing), refused}));
    ASSERT_TRUE(Cn);
    EXPECT_EQ(Cn->path(), moved);
    EXPECT_EQ(Cn->scalar(u"SELECT CpsLname FROM Cps"_s).toString(), u"Bach"_s);
    exitProgram();
    EXPECT_EQ(setting(folder, "Database"), moved);
    // The catalogue itself was opened and maintained at the exit, and the settings name it (with the exit's
    // window state); every other file of both folders is as it was, the wrong pick above all.
    auto after = contentsOf({folder, elsewhere});
    auto others = before;
    for (auto *files : {&after, &others}) {
        files->remove(moved);
        files->remove(folder + u"/vrc.cfg"_s);
    }
    EXPECT_EQ(after, others);
    EXPECT_EQ(bytesOf(notes), before.value(notes));

    // The next start opens it without a word.
    ASSERT_FALSE(start(folder));
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'\n').toStdString();
    EXPECT_TRUE(ui.fileRequests().isEmpty());
    EXPECT_EQ(Cn->path(), moved);
}

INSTANTIATE_TEST_SUITE_P(Then, PickedCatalogueTest, ::testing::Bool(), [](const auto &testInfo) {
    return std::string(testInfo.param ? "the_catalogue_picked" : "cancelled");
});

// Every file and folder under the folder write-protected, as on a read-only mount; undone when it ends.
class WriteProtected
{
public:
    explicit WriteProtected(QString folder) : m_folder(std::move(folder)) { set(false); }
    ~WriteProtected() { set(true); }
    WriteProtected(const WriteProtected &) = delete;
    WriteProtected &operator=(const WriteProtected &) = delete;

private:
    void set(bool writable) const
    {
        QStringList paths{m_folder};
        QDirIterator it(m_folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            paths << it.next();
        for (const QString &path : paths) {
            struct stat st
            {};
            if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || S_ISLNK(st.st_mode))
                continue;
            const mode_t mode = writable ? (st.st_mode | S_IWUSR) : (st.st_mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH));
            ::chmod(QFile::encodeName(path).constData(), mode & 07777);
        }
    }

    QString m_folder;
};

// Whether this thread can write into the folder: modes bind it.
bool canWriteInto(const QString &folder)
{
    QFile probe(folder + u"/.probe"_s);
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.remove();
    return true;
}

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

// A fresh install on a read-only folder cannot make its settings file: the start says which file and why, and
// ends having changed nothing.
TEST_F(StartChoicesTest, AFreshInstallOnAReadOnlyFolderSaysWhichFileAndWhy)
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
                                          u"Unable to create the configuration file!\n"_s + folder
                                              + u"/vrc.cfg: Permission denied\nCannot continue"_s}));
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
