/*
 * Runs the media panel of a card through its commands and compares the list on screen with the
 * Media table and with files in a temporary folder. Rows that should be listed at the start are
 * added before openPanel loads the panel, and later commands have to keep list and table in step.
 * Commands on existing media act on the rows chosen with selectRows, so a selection comes before
 * them. Message answers and dialog handlers are likewise set up before the command that needs
 * them.
 */
#include "attachmentscardtest.h"

#include "card/ui/cardlistview.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace vl::test {
namespace {

// The helpers read through the list's model, so they see the text offered for display without
// depending on scrolling or column widths.
class CardMediaTest : public AttachmentsCardTest
{
protected:
    QString cell(CardListView *list, int row, int column)
    {
        return list->model()->index(row, column).data().toString();
    }
    // Column 0 carries the number of rows in its heading, so this text also shows whether the
    // count was refreshed.
    QString header(CardListView *list)
    {
        return list->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString();
    }
};

// One row has its file and one does not, and the test follows how that difference shows in icons,
// colour, card state and the commands allowed.
TEST_F(CardMediaTest, PanelListsTheCardsMediaWithMissingFilesGreyAndGhosted)
{
    const qint32 rec = addRecording(QStringLiteral("Goldberg"));
    const QString present = makeFile(QStringLiteral("music/aria.flac"));
    const QString folder = files.path() + QStringLiteral("/music");
    // Stored in capitals while the file on disk is aria.flac, so finding it takes a search that
    // ignores letter case.
    addMedia(rec, QStringLiteral("Rec"), QStringLiteral("Aria"), folder, QStringLiteral("ARIA.flac"));
    addMedia(rec, QStringLiteral("Rec"), QStringLiteral("Variation"), folder, QStringLiteral("gone.flac"));
    // Belongs to another id with the same table key and must not be listed, which is why two rows
    // are expected and not three.
    addMedia(rec + 1, QStringLiteral("Rec"), QStringLiteral("Other card"), folder, QStringLiteral("aria.flac"));

    frmItem *card = openPanel(rec, QStringLiteral("Rec"), CardCommand::LoadMedia);
    ASSERT_NE(card, nullptr);
    CardListView *list = lv(*card, QStringLiteral("LV5"));
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(header(list), QStringLiteral("Media title (2)"));
    EXPECT_EQ(card->cardState().Status, QStringLiteral("Media"));
    // The stored name takes the disk's letter case.
    EXPECT_EQ(cell(list, 0, 1), QStringLiteral("aria.flac"));
    // The file was made without a size, so it has the helper's default of 1,234,567 bytes. The
    // text is formatted for the current locale, and padding round it is ignored.
    EXPECT_EQ(cell(list, 0, 2).trimmed(), QLocale().toString(1234567));
    EXPECT_EQ(cell(list, 0, 5), folder);
    EXPECT_EQ(list->model()->index(1, 0).data(LvIconKeyRole).toString(), QStringLiteral("Dummy"));
    EXPECT_EQ(list->model()->index(1, 4).data(LvIconKeyRole).toString(), QStringLiteral("Fixed"));
    // Grey comes from a colour set on the row's cells; a row whose file is present returns no
    // colour at all, which reads as an invalid value.
    EXPECT_TRUE(list->model()->index(1, 3).data(Qt::ForegroundRole).isValid());
    EXPECT_FALSE(list->model()->index(0, 3).data(Qt::ForegroundRole).isValid());

    EXPECT_FALSE(card->cardState().hasSelectedMedia);
    selectRows(list, {1});
    snapshot(*card, u"frmItem-media.png"_s);
    EXPECT_TRUE(card->cardState().hasSelectedMedia);
    EXPECT_TRUE(card->cardState().selectedMediaGhosted);
    // A missing file is neither opened nor shown in the properties window.
    EXPECT_TRUE(run(*card, CardCommand::OpenMediaFile));
    // The command still returns true for the missing file: it counts as handled although no window
    // opens.
    EXPECT_TRUE(run(*card, CardCommand::ShowMediaProperties));
    EXPECT_TRUE(desktopFake.opened.isEmpty());
    EXPECT_EQ(modals->runs(), 0);

    selectRows(list, {0});
    EXPECT_FALSE(card->cardState().selectedMediaGhosted);
    run(*card, CardCommand::OpenMediaFile);
    ASSERT_EQ(desktopFake.opened.size(), 1);
    EXPECT_EQ(desktopFake.opened.first().toLocalFile(), present);
    // Exploring opens the folder that holds the file, not the file itself.
    run(*card, CardCommand::ExploreMedia);
    ASSERT_EQ(desktopFake.opened.size(), 2);
    EXPECT_EQ(desktopFake.opened.last().toLocalFile(), folder);
    // No message box may have come up without a queued answer; ignoring the missing file has to be
    // silent.
    EXPECT_EQ(ui->unexpected(), 0);
}

// The folder is a stored Windows path that does not exist where the test runs, as happens with a
// library taken from another computer.
TEST_F(CardMediaTest, ExploringAnUnavailableFolderSaysSo)
{
    const qint32 cps = addComposer(QStringLiteral("Bach"));
    addMedia(cps, QStringLiteral("Cps"), QStringLiteral("Old"), QStringLiteral("D:\\Music"), QStringLiteral("a.mp3"));
    frmItem *card = openPanel(cps, QStringLiteral("Cps"), CardCommand::LoadMedia);
    selectRows(lv(*card, QStringLiteral("LV5")), {0});
    ui->answerMessage(MsgResult::Ok);
    run(*card, CardCommand::ExploreMedia);
    ASSERT_EQ(ui->messages().size(), 1);
    // The stored folder has no closing separator, and the message adds one in the path's own
    // style: D:\Music is shown as D:\Music\.
    EXPECT_EQ(ui->messages().first(),
              QStringLiteral("The following location: \r\n\r\nD:\\Music\\\r\n\r\nis not available."));
    EXPECT_TRUE(desktopFake.opened.isEmpty());
}

TEST_F(CardMediaTest, AddsFromTheFileDialogAndRefusesNamesTooLongToStore)
{
    const qint32 cps = addComposer(QStringLiteral("Bach"));
    // The number sign and the quotation marks have a meaning in URLs and SQL, so they show whether
    // the name is carried through as plain text.
    const QString a = makeFile(QStringLiteral("in/Suite #1 \"live\".flac"), 2048);
    // A name of 251 characters can exist on disk but is too long to store, so this file is refused
    // by name while the other one, chosen with it, is still added.
    const QString b = makeFile(QStringLiteral("in/") + QString(251, QLatin1Char('n')));
    frmItem *card = openPanel(cps, QStringLiteral("Cps"), CardCommand::LoadMedia);
    ui->answerFiles({a, b});
    ui->answerMessage(MsgResult::Ok);
    run(*card, CardCommand::ImportMediaFromFile);
    CardListView *list = lv(*card, QStringLiteral("LV5"));
    ASSERT_EQ(list->count(), 1);
    // The title is the file name without its extension; the folder goes into a column of its own.
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), QStringLiteral("Suite #1 \"live\""));
    EXPECT_EQ(list->model()->index(0, 5).data().toString(), files.path() + QStringLiteral("/in"));
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages().first().contains(QString(251, QLatin1Char('n'))));

    // Cancel adds nothing.
    ui->cancelFileDialog();
    run(*card, CardCommand::ImportMediaFromFile);
    EXPECT_EQ(count(QStringLiteral("Media")), 1);
}

// A database error undoes the whole import, unlike a name that is too long, which costs only its
// own file.
TEST_F(CardMediaTest, AnImportThatFailsAddsNothingAndSaysWhy)
{
    const qint32 cps = addComposer(QStringLiteral("Bach"));
    const QString a = makeFile(QStringLiteral("in/a.flac"));
    const QString b = makeFile(QStringLiteral("in/b.flac"));
    // The trigger refuses only b.flac, which is chosen second, so a count of zero shows that
    // a.flac was not kept on its own.
    cn.execScript(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Media WHEN NEW.MediaFile = 'b.flac' "
                                 "BEGIN SELECT RAISE(ABORT, 'disk full'); END;"));
    frmItem *card = openPanel(cps, QStringLiteral("Cps"), CardCommand::LoadMedia);
    ui->answerFiles({a, b});
    ui->answerMessage(MsgResult::Ok);
    run(*card, CardCommand::ImportMediaFromFile);
    EXPECT_EQ(count(QStringLiteral("Media")), 0);
    EXPECT_EQ(lv(*card, QStringLiteral("LV5"))->count(), 0);
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages().first().startsWith(QStringLiteral("The media files could not be added")));
}

// Checks both the list and the table after renaming, since either could be updated without the
// other.
TEST_F(CardMediaTest, RenamesTheSelectedRowAndCancelKeepsIt)
{
    const qint32 cps = addComposer(QStringLiteral("Bach"));
    const qint32 id =
        addMedia(cps, QStringLiteral("Cps"), QStringLiteral("Old"), QStringLiteral("/x"), QStringLiteral("a"));
    frmItem *card = openPanel(cps, QStringLiteral("Cps"), CardCommand::LoadMedia);
    CardListView *list = lv(*card, QStringLiteral("LV5"));
    selectRows(list, {0});
    modals->on(QStringLiteral("frmInputBox"), [](QDialog &d) {
        // The apostrophe checks that the new title is stored as typed and does not upset the SQL.
        type(d, QStringLiteral("txtInput"), QStringLiteral("It's new"));
        click(d, QStringLiteral("cmdOK"));
    });
    run(*card, CardCommand::Rename_Media);
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), QStringLiteral("It's new"));
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT MediaTitle FROM Media WHERE MediaID = ?"), {id}).toString(),
              QStringLiteral("It's new"));

    // A second registration for the same dialog serves the next run; the title from the first
    // round has to stay.
    modals->on(QStringLiteral("frmInputBox"), [](QDialog &d) { click(d, QStringLiteral("cmdCancel")); });
    run(*card, CardCommand::Rename_Media);
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT MediaTitle FROM Media WHERE MediaID = ?"), {id}).toString(),
              QStringLiteral("It's new"));
}

TEST_F(CardMediaTest, RemovesTheSelectedRowsAfterAskingAndLeavesTheFiles)
{
    const qint32 cps = addComposer(QStringLiteral("Bach"));
    QStringList paths;
    for (int i = 0; i < 5; ++i) {
        paths << makeFile(QStringLiteral("m/%1.flac").arg(i));
        addMedia(cps, QStringLiteral("Cps"), QStringLiteral("T%1").arg(i), files.path() + QStringLiteral("/m"),
                 QStringLiteral("%1.flac").arg(i));
    }
    frmItem *card = openPanel(cps, QStringLiteral("Cps"), CardCommand::LoadMedia);
    CardListView *list = lv(*card, QStringLiteral("LV5"));
    // The chosen rows are not next to each other. Taking out row 0 shifts the ones below it, so a
    // removal going by fixed row numbers from the top would hit the wrong media.
    selectRows(list, {0, 2, 4});

    ui->answerMessage(MsgResult::Cancel);
    run(*card, CardCommand::Remove_Media);
    EXPECT_EQ(count(QStringLiteral("Media")), 5);

    ui->answerMessage(MsgResult::Ok);
    run(*card, CardCommand::Remove_Media);
    EXPECT_EQ(count(QStringLiteral("Media")), 2);
    EXPECT_EQ(list->count(), 2);
    // The heading has to follow the removal: five rows less three leaves "(2)".
    EXPECT_EQ(list->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Media title (2)"));
    EXPECT_EQ(ui->shown().last().title, QStringLiteral("Remove media"));
    // Removing media deletes rows of the table only; the files on disk belong to the user and all
    // five must remain.
    for (const QString &p : paths)
        EXPECT_TRUE(QFile::exists(p));
    // The progress ran to the three rows.
    EXPECT_EQ(main.bar.max, 3);
}

// The row points to a folder that is gone, while its file waits under a new root with the same
// subfolder.
TEST_F(CardMediaTest, UpdateLocationRewritesTheSelectedRowsAndReloads)
{
    const qint32 cps = addComposer(QStringLiteral("Bach"));
    makeFile(QStringLiteral("new/Bach/a.flac"));
    const qint32 id = addMedia(cps, QStringLiteral("Cps"), QStringLiteral("A"), QStringLiteral("/old/Bach"),
                               QStringLiteral("a.flac"));
    frmItem *card = openPanel(cps, QStringLiteral("Cps"), CardCommand::LoadMedia);
    CardListView *list = lv(*card, QStringLiteral("LV5"));
    selectRows(list, {0});
    const QString target = files.path() + QStringLiteral("/new");
    // After the second option is chosen the first box holds the selected row's folder. Cutting it
    // down to /old replaces only the leading part: /old/Bach becomes the new root followed by
    // /Bach.
    modals->on(QStringLiteral("frmMediaPath"), [&](QDialog &d) {
        QTest::mouseClick(child<QWidget>(d, QStringLiteral("OptArr(1)")), Qt::LeftButton);
        EXPECT_EQ(box(d, QStringLiteral("txtArr(0)"))->text(), QStringLiteral("/old/Bach"));
        type(d, QStringLiteral("txtArr(0)"), QStringLiteral("/old"));
        type(d, QStringLiteral("txtArr(1)"), target);
        // The change is applied by cmdOk; the click on cmdCancel after it ends the dialog and must
        // not take the change back.
        click(d, QStringLiteral("cmdOk"));
        click(d, QStringLiteral("cmdCancel"));
    });
    run(*card, CardCommand::Update_Media);
    EXPECT_EQ(mediaFolder(id), target + QStringLiteral("/Bach"));
    // Reloaded: the file is found at its new place.
    EXPECT_EQ(list->model()->index(0, 5).data().toString(), target + QStringLiteral("/Bach"));
    // No colour on the row means that it no longer counts as missing.
    EXPECT_FALSE(list->model()->index(0, 0).data(Qt::ForegroundRole).isValid());
}

TEST_F(CardMediaTest, PropertiesOpenForAPresentFile)
{
    const qint32 cps = addComposer(QStringLiteral("Bach"));
    makeFile(QStringLiteral("p/a.flac"), 3000);
    addMedia(cps, QStringLiteral("Cps"), QStringLiteral("A"), files.path() + QStringLiteral("/p"),
             QStringLiteral("a.flac"));
    frmItem *card = openPanel(cps, QStringLiteral("Cps"), CardCommand::LoadMedia);
    selectRows(lv(*card, QStringLiteral("LV5")), {0});
    // Stays empty if the properties window never opens, so the comparison at the end fails in that
    // case too.
    QString shownPath;
    modals->on(QStringLiteral("frmFileInfo"),
               [&](QDialog &d) { shownPath = box(d, QStringLiteral("txtLocation"))->text(); });
    run(*card, CardCommand::ShowMediaProperties);
    // The window shows the location with a closing slash, although the stored folder has none.
    EXPECT_EQ(shownPath, files.path() + QStringLiteral("/p/"));
}

} // namespace
} // namespace vl::test
