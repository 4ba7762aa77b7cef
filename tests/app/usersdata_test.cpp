// Where the program cannot know what the user means, it changes none of the user's files, settings or backups
// without the user's answer. Each test starts the program as a user does and checks what the user owns before
// and after.
#include "catalogueplacestest.h"

#include "core/ui/itemlistview.h"
#include "support/diskflushfailure.h"
#include "support/filesizelimit.h"

#include <QApplication>
#include <QSet>
#include <cerrno>
#include <sqlite3.h>

namespace vl::test {
namespace {

class UsersDataTest : public CataloguePlacesTest
{
protected:
    // The paths the settings file holds: section Data folders without the key that says where it was written.
    static QMap<QString, QString> pathSettings(const QString &folder)
    {
        QMap<QString, QString> paths;
        IniFile ini(folder + u"/vrc.cfg"_s);
        for (const char *key : {"Images", "Documents", "Labels", "Media", "Database"})
            paths.insert(QLatin1String(key), ini.value(u"Data folders"_s, QLatin1String(key)).value_or(u"(missing)"_s));
        return paths;
    }
};

// An older settings file (no ProgramFolder) names a catalogue on a drive that is not mounted: the start says so
// and changes no path; once the drive is back, its catalogue opens.
TEST_F(UsersDataTest, OlderSettingsWithTheCataloguesDriveAwayThenBack)
{
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    const QString drive = root.filePath(u"drive"_s);
    const QString music = drive + u"/Music"_s;
    const QString catalogue = music + u"/Velloran.vlb"_s;
    makeCatalogue(catalogue, {u"Bach"_s});
    put(folder + u"/vrc.cfg"_s,
        u"[Data folders]\r\nImages=%1/Velloran_Images\r\nDocuments=%1/Velloran_Docs\r\n"
        "Labels=%1/Velloran_Labels\r\nMedia=%1/Velloran_Media\r\nDatabase=%2\r\n"_s.arg(music, catalogue)
            .toUtf8());
    const QMap<QString, QString> settings = pathSettings(folder);
    const QByteArray ownCatalogue = bytesOf(folder + u"/Velloran.vlb"_s);

    ASSERT_TRUE(QDir().rename(drive, drive + u".unmounted"_s));
    ui.cancelFileDialog();
    EXPECT_EQ(start(folder), 1);
    EXPECT_EQ(ui.messages(),
              QStringList{u"Unable to locate Velloran.vlb!\nPlease correct the problem. Velloran cannot start."_s});
    EXPECT_EQ(pathSettings(folder), settings);
    EXPECT_EQ(setting(folder, "ProgramFolder"), folder) << "written for the future";
    EXPECT_EQ(bytesOf(folder + u"/Velloran.vlb"_s), ownCatalogue);
    stop();

    ASSERT_TRUE(QDir().rename(drive + u".unmounted"_s, drive));
    ASSERT_FALSE(start(folder));
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join(u'\n').toStdString();
    ASSERT_TRUE(Cn);
    EXPECT_EQ(Cn->path(), catalogue);
    EXPECT_EQ(Cn->scalar(u"SELECT CpsLname FROM Cps"_s).toString(), u"Bach"_s);
    EXPECT_EQ(DataFolders.Images, music + u"/Velloran_Images"_s);
    EXPECT_EQ(pathSettings(folder), settings);
    stop();
    EXPECT_EQ(bytesOf(folder + u"/Velloran.vlb"_s), ownCatalogue);
}

// The settings file of a program folder copied into a fresh install, to go on with its catalogue, both
// backing up into one folder: the start asks which catalogue to open, and the exit copy never replaces the other
// catalogue's backup.
class SettingsIntoFreshInstallTest : public UsersDataTest, public ::testing::WithParamInterface<MsgResult>
{};

TEST_P(SettingsIntoFreshInstallTest, AskWhichCatalogueAndNeverReplaceTheOthersBackup)
{
    const MsgResult answer = GetParam();
    const QString first = root.filePath(u"Velloran"_s);
    const QString backups = root.filePath(u"Backups"_s);
    ASSERT_TRUE(QDir().mkpath(backups));
    install(first);
    ASSERT_FALSE(start(first));
    stop();
    IniFile firstSettings(first + u"/vrc.cfg"_s);
    ASSERT_TRUE(firstSettings.writeString(u"Maintenance"_s, u"CopyDb"_s, u"1"_s));
    ASSERT_TRUE(firstSettings.writeString(u"Maintenance"_s, u"DestFolder"_s, backups + u'/'));
    ASSERT_FALSE(start(first));
    Cn->exec(u"INSERT INTO Cps (CpsLname, CpsFname) VALUES ('Bach', '')"_s);
    exitProgram();
    const QString backup = backups + u"/Velloran.vlb"_s;
    ASSERT_EQ(composersIn(backup), QStringList{u"Bach"_s});
    const QByteArray firstBackup = bytesOf(backup);
    const QByteArray firstCatalogue = bytesOf(first + u"/Velloran.vlb"_s);
    const QByteArray firstConfig = bytesOf(first + u"/vrc.cfg"_s);

    const QString fresh = root.filePath(u"Fresh"_s);
    install(fresh);
    ASSERT_TRUE(QFile::copy(first + u"/vrc.cfg"_s, fresh + u"/vrc.cfg"_s));
    ui.answerMessage(answer);
    const std::optional<int> ended = start(fresh);
    ASSERT_FALSE(ui.shown().isEmpty());
    EXPECT_EQ(ui.shown().first().buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(ui.messages().first(),
              u"The settings file of this program folder was written for the folder "_s + first
                  + u", and its catalogue is still there:\n"_s + first
                  + u"/Velloran.vlb\n\nThis program folder has a catalogue of its own, which is not a copy of that "
                    "one:\n"_s
                  + fresh + u"/Velloran.vlb\n\nYes: open "_s + first
                  + u"/Velloran.vlb (the settings stay as they are).\nNo: open "_s + fresh
                  + u"/Velloran.vlb (the settings follow this folder).\nCancel: end without changing anything."_s);
    if (answer == MsgResult::Cancel) {
        EXPECT_EQ(ended, 0);
        EXPECT_EQ(bytesOf(fresh + u"/vrc.cfg"_s), firstConfig);
    } else {
        ASSERT_FALSE(ended);
        ASSERT_TRUE(Cn);
        const QString opened = (answer == MsgResult::Yes ? first : fresh) + u"/Velloran.vlb"_s;
        EXPECT_EQ(Cn->path(), opened);
        EXPECT_EQ(setting(fresh, "Database"), opened);
        EXPECT_EQ(setting(fresh, "Images"), (answer == MsgResult::Yes ? first : fresh) + u"/Velloran_Images"_s);
        Cn->exec(u"INSERT INTO Cps (CpsLname, CpsFname) VALUES ('Mozart', '')"_s);
        QApplication::processEvents(); // the main window's checks at the end of its load
        ui.clear();
        exitProgram();
        const QStringList beside = QDir(backups).entryList({u"Velloran-*.vlb"_s}, QDir::Files);
        if (answer == MsgResult::Yes) {
            // The first catalogue's own backup, renewed.
            EXPECT_EQ(composersIn(backup), QStringList({u"Bach"_s, u"Mozart"_s}));
            EXPECT_TRUE(beside.isEmpty()) << beside.join(u' ').toStdString();
        } else {
            EXPECT_EQ(bytesOf(backup), firstBackup) << "the other catalogue's backup was replaced";
            ASSERT_EQ(beside.size(), 1);
            EXPECT_EQ(composersIn(backups + u'/' + beside.first()), QStringList{u"Mozart"_s});
            EXPECT_EQ(ui.messages(),
                      QStringList({u"Exit the program?"_s,
                                   u"The backup folder holds "_s + backup
                                       + u", the copy of another catalogue; it stays as it is.\nThe copy of "_s + fresh
                                       + u"/Velloran.vlb is "_s + backups + u'/' + beside.first() + u'.'}));
            EXPECT_EQ(bytesOf(first + u"/Velloran.vlb"_s), firstCatalogue);
        }
    }
    EXPECT_EQ(bytesOf(first + u"/vrc.cfg"_s), firstConfig);
}

INSTANTIATE_TEST_SUITE_P(Answers, SettingsIntoFreshInstallTest,
                         ::testing::Values(MsgResult::Yes, MsgResult::No, MsgResult::Cancel), AnswerName);

// The disk fills up while many recordings, each with its picture, are deleted: a recording the catalogue still
// holds keeps its picture, one it no longer holds has lost it, and the message says which were not deleted.
TEST_F(UsersDataTest, DiskFullDuringADeletion)
{
    constexpr int Recordings = 1160;
    constexpr int RoomPercent = 5; // the disk's room for the deletion's writes, in % of the catalogue's size
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    ASSERT_FALSE(start(folder));
    Cn->exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
             "INSERT INTO Rec (RecID, RecTitle) SELECT i, printf('Recording %04d', i) FROM n"_s.arg(Recordings));
    Cn->exec(u"INSERT INTO Images (ImageID, ImageTitle, RelatedID, RelatedCat, OrderNbr) "
             "SELECT RecID, 'Front', RecID, 'Rec', 1 FROM Rec"_s);
    const QString images = folder + u"/Velloran_Images/"_s;
    for (int id = 1; id <= Recordings; ++id)
        put(images + QString::number(id), "front cover");
    const auto picturesMatchRows = [&] {
        QSet<int> rows;
        Recordset rs = Cn->query(u"SELECT RecID FROM Rec"_s);
        while (rs.next())
            rows.insert(int(rs.integer(0)));
        int mismatched = 0;
        for (int id = 1; id <= Recordings; ++id)
            if (QFileInfo::exists(images + QString::number(id)) != rows.contains(id))
                ++mismatched;
        EXPECT_EQ(mismatched, 0);
        EXPECT_EQ(Cn->scalar(u"SELECT count(*) FROM Images"_s).toInt(), rows.size());
        return int(rows.size());
    };
    frame->findChild<QAction *>(u"Rec"_s)->trigger();
    auto *list = frame->findChild<ItemListView *>(u"LV2"_s);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), Recordings);
    WindowInput::key(list, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(list->selectedIds().size(), Recordings);

    ui.answerMessage(MsgResult::Yes);
    const qint64 size = QFileInfo(folder + u"/Velloran.vlb"_s).size();
    {
        test::FileSizeLimit full(rlim_t(size * RoomPercent / 100));
        frame->findChild<QAction *>(u"mnuToolboxDelete"_s)->trigger();
    }
    const int left = picturesMatchRows();
    EXPECT_GT(left, 0) << "the disk never filled; catalogue " << size;
    const QStringList said = ui.messages();
    ASSERT_EQ(said.size(), 2) << said.join(u'\n').toStdString();
    EXPECT_TRUE(said.at(1).startsWith(u"The following items could not be deleted:\r\n"_s)) << said.at(1);
    EXPECT_TRUE(said.at(1).endsWith(u"\r\nThe deletion stopped there: %1 of the %2 items were deleted, the %3 named "
                                    "above were not."_s.arg(Recordings - left)
                                        .arg(Recordings)
                                        .arg(left)))
        << said.at(1);
    EXPECT_EQ(list->count(), left);

    // With room again, the rest goes with its pictures.
    ui.clear();
    WindowInput::key(list, Qt::Key_A, Qt::ControlModifier);
    ui.answerMessage(MsgResult::Yes);
    frame->findChild<QAction *>(u"mnuToolboxDelete"_s)->trigger();
    EXPECT_EQ(picturesMatchRows(), 0);
    EXPECT_EQ(ui.messages().size(), 1) << ui.messages().join(u'\n').toStdString();
}

// The disk says it is full when the deletion's commit is flushed: the message gives the system's words, and the
// list shows every recording, as the catalogue still holds them.
TEST_F(UsersDataTest, AFailedCommitOfADeletion)
{
    constexpr int Recordings = 20;
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    ASSERT_FALSE(start(folder));
    Cn->exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
             "INSERT INTO Rec (RecID, RecTitle) SELECT i, printf('Recording %04d', i) FROM n"_s.arg(Recordings));
    frame->findChild<QAction *>(u"Rec"_s)->trigger();
    auto *list = frame->findChild<ItemListView *>(u"LV2"_s);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), Recordings);
    WindowInput::key(list, Qt::Key_A, Qt::ControlModifier);

    ui.answerMessage(MsgResult::Yes);
    {
        DiskFlushFailure full(ENOSPC);
        frame->findChild<QAction *>(u"mnuToolboxDelete"_s)->trigger();
        EXPECT_GT(full.failed(), 0);
    }
    const QStringList said = ui.messages();
    ASSERT_EQ(said.size(), 2) << said.join(u'\n').toStdString();
    EXPECT_TRUE(said.at(1).contains(
        u"\r\nDatabase error #%1: disk I/O error (No space left on device)\r\n"_s.arg(SQLITE_IOERR_FSYNC)))
        << said.at(1);
    EXPECT_EQ(Cn->scalar(u"SELECT count(*) FROM Rec"_s).toInt(), Recordings);
    EXPECT_EQ(list->count(), Recordings);
    EXPECT_EQ(list->selectedIds().size(), Recordings) << "not selected for another Delete";
}

// A file of the user's beside the catalogue whose name looks like the exit's work files stays; a leftover of a
// killed exit goes.
TEST_F(UsersDataTest, AUsersFileBesideTheCatalogue)
{
    const QString folder = root.filePath(u"Velloran"_s);
    install(folder);
    const QString mine = folder + u"/Velloran.vlb.my-backup.vlwork"_s;
    const QString leftover = folder + u"/Velloran.vlb.compact-a1B2c3.vlwork"_s;
    put(mine, "the user's own copy");
    put(leftover, "half a compaction");
    ASSERT_FALSE(start(folder));
    EXPECT_EQ(bytesOf(mine), QByteArray("the user's own copy"));
    EXPECT_FALSE(QFileInfo::exists(leftover));
}

} // namespace
} // namespace vl::test
