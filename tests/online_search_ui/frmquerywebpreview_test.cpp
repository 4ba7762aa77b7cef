/*
 * Drives the preview and import part of the web search window with made-up items, and checks both
 * what the window shows and what reaches the catalogue. Each test hands withItem a body, which
 * runs while the window is open after a finished search with the first found item selected. Data
 * moves from the preview lists through the cmdCapitalize buttons into the kept lists, and from
 * there through cmdImport into the database. Cover addresses and answers to dialogs have to be set
 * before the step that uses them, because they are read while that step runs.
 */
#include "querywebfixture.h"

using namespace Qt::StringLiterals;

using namespace querywebtest;

namespace {

// The cover arrives after the item is shown, so each case first waits for the fetch to end and
// then looks at the label. The declared type is wrong for the PNG and for the 5000 bytes of 0xFF,
// so only decoding the body can tell the picture from the rest.
TEST_F(PreviewTest, CoverIsReadByItsContentAndKeptInMemory)
{
    const struct
    {
        QByteArray body, type;
        bool picture;
    } cases[] = {
        {pngOf(300, 300), "image/jpeg", true}, // named a JPEG, read as what it is
        {"<html><body>Not found</body></html>", "text/html", false},
        {QByteArray(5000, '\xff'), "image/png", false},
    };
    for (const auto &c : cases) {
        // Has to outlive withItem, since the search and the cover download both happen inside that
        // call.
        CoverServer server(c.body, c.type);
        // Set before the search, as the adapters copy the address into each item when they make
        // it.
        g_coverUrl = server.url();
        withItem([&](QDialog &d) {
            auto *cover = WidgetFinder::child<QLabel>(d, QStringLiteral("imgCover"));
            QTreeWidget *data = lv(d, "LvDataPrev");
            // An item with a cover address reads "Yes" here even when the body turns out not to be
            // a picture.
            EXPECT_EQ(data->topLevelItem(8)->text(1), QStringLiteral("Yes"));
            EXPECT_EQ(data->topLevelItem(8)->checkState(0), Qt::Checked);
            // Both conditions are needed: before the request arrives the status may not show the
            // retrieving text yet, and after it arrives the reply still has to be handled.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    return server.requests > 0
                        && !WidgetFinder::child<QLabel>(d, QStringLiteral("SBPanel1"))
                                ->text()
                                .startsWith(QStringLiteral("Retieving"));
                },
                5000));
            if (c.picture) {
                EXPECT_TRUE(QTest::qWaitFor([&] { return !cover->pixmap().isNull(); }, 3000));
                EXPECT_TRUE(cover->toolTip().startsWith(QStringLiteral("File size: ")));
                EXPECT_TRUE(cover->toolTip().endsWith(QStringLiteral("; 300 x 300 pixel. Double-Click to preview")));
                WidgetFinder::snapshot(d, QStringLiteral("queryweb-cover.png"));
                // Kept with the specifications, tip and all.
                WidgetFinder::click(d, QStringLiteral("cmdCapitalize(1)"));
                auto *large = WidgetFinder::child<QLabel>(d, QStringLiteral("imgCoverLarge"));
                EXPECT_FALSE(large->pixmap().isNull());
                EXPECT_EQ(large->toolTip(), cover->toolTip());
            } else {
                // Nothing signals that a body was turned down as a picture, so the pause gives a
                // wrongly accepted one time to appear.
                QTest::qWait(100);
                EXPECT_TRUE(cover->pixmap().isNull());
                EXPECT_TRUE(cover->toolTip().isEmpty());
            }
        });
    }
    // Only web addresses are fetched.
    g_coverUrl = QStringLiteral("file:///etc/hostname");
    // The server of the last case is gone by now and none is needed, since only the empty label is
    // checked.
    withItem([](QDialog &d) {
        QTest::qWait(100);
        EXPECT_TRUE(WidgetFinder::child<QLabel>(d, QStringLiteral("imgCover"))->pixmap().isNull());
    });
}

// Row 4 holds the number of units and row 8 the cover mark, and each treats typed text in its own
// way. The made-up item has two discs, so row 4 starts at "2".
TEST_F(PreviewTest, DataEditsFollowTheirRowRules)
{
    withItem([](QDialog &d) {
        QTreeWidget *data = lv(d, "LvDataPrev");
        QLineEdit *box = WidgetFinder::box(d, QStringLiteral("txtDataPrev"));
        select(data, 4);
        EXPECT_EQ(box->text(), QStringLiteral("2"));
        WidgetFinder::type(d, QStringLiteral("txtDataPrev"), QStringLiteral("   "));
        // Return sets the value without the button. Blank input does not empty the count: three
        // spaces turn "2" into "1", and the box is cleared once the value is taken.
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(data->topLevelItem(4)->text(1), QStringLiteral("1"));
        EXPECT_TRUE(box->text().isEmpty());
        // The box stays empty although the row reads "Yes", so the current value is not offered
        // for editing.
        select(data, 8);
        EXPECT_TRUE(box->text().isEmpty());
        box->setText(QStringLiteral("Yes please"));
        WidgetFinder::click(d, QStringLiteral("cmdDataPrevSet"));
        // Text that merely begins with "Yes" does not count as a yes. The row drops to "No", and
        // unlike with row 4 the box keeps what was typed.
        EXPECT_EQ(data->topLevelItem(8)->text(1), QStringLiteral("No"));
        EXPECT_EQ(box->text(), QStringLiteral("Yes please"));

        // The caption names what the next click will do, so it changes with each click: after
        // unchecking the rows it offers "Check all".
        auto *toggle = WidgetFinder::button(d, QStringLiteral("cmdDataSelect"));
        WidgetFinder::click(d, QStringLiteral("cmdDataSelect"));
        EXPECT_EQ(toggle->text(), QStringLiteral("Check all"));
        EXPECT_EQ(data->topLevelItem(0)->checkState(0), Qt::Unchecked);
        WidgetFinder::click(d, QStringLiteral("cmdDataSelect"));
        EXPECT_EQ(toggle->text(), QStringLiteral("Uncheck all"));
        EXPECT_EQ(data->topLevelItem(8)->checkState(0), Qt::Checked);
    });
}

// The adapters give each artist as one string, last name first. "Bach Johann Sebastian" must
// become "Bach" and "Johann Sebastian", so only the first space splits. The keep button then
// follows the roles: it is enabled when every checked artist has one.
TEST_F(PreviewTest, ArtistsAreSplitGivenRolesAndKept)
{
    withItem([](QDialog &d) {
        QTreeWidget *artists = lv(d, "LvArtistPrev");
        auto *keep = WidgetFinder::button(d, QStringLiteral("cmdCapitalize(2)"));
        artists->selectAll();
        // With the swap off the first word goes to the last name; it is set here so that the test
        // does not lean on a default.
        WidgetFinder::child<QCheckBox>(d, QStringLiteral("CheckSwap"))->setChecked(false);
        WidgetFinder::click(d, QStringLiteral("cmdArtistSplit"));
        EXPECT_EQ(column(artists, 0), QStringList({u"Bach"_s, u"Callas"_s}));
        EXPECT_EQ(column(artists, 1), QStringList({u"Johann Sebastian"_s, u"Maria"_s}));
        // Both artists are checked and neither has a role yet.
        EXPECT_FALSE(keep->isEnabled());
        artists->clearSelection();
        artists->topLevelItem(0)->setSelected(true);
        WidgetFinder::click(d, QStringLiteral("cmdArtistSetCps"));
        EXPECT_FALSE(keep->isEnabled()); // Callas is checked and has no role
        // Unchecking Callas takes the row out of the rule and leaves Bach, who has a role.
        // Checking it again brings the gap back until Callas is made a performer.
        artists->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        EXPECT_TRUE(keep->isEnabled());
        artists->topLevelItem(1)->setCheckState(0, Qt::Checked);
        artists->clearSelection();
        artists->topLevelItem(1)->setSelected(true);
        WidgetFinder::click(d, QStringLiteral("cmdArtistSetPfr"));
        EXPECT_TRUE(keep->isEnabled());
        // A one-word name stays whole.
        select(artists, 1);
        // The spaces around the name are there to be trimmed; the check below expects a bare
        // "Callas".
        WidgetFinder::type(d, QStringLiteral("txtArtistPrev(0)"), QStringLiteral(" Callas "));
        WidgetFinder::type(d, QStringLiteral("txtArtistPrev(1)"), QStringLiteral(""));
        WidgetFinder::click(d, QStringLiteral("cmdArtistPrevSet"));
        // Splitting works on the selected rows, so the row is selected again after the edit.
        artists->topLevelItem(1)->setSelected(true);
        WidgetFinder::click(d, QStringLiteral("cmdArtistSplit"));
        EXPECT_EQ(artists->topLevelItem(1)->text(0), QStringLiteral("Callas"));
        EXPECT_EQ(artists->topLevelItem(1)->text(1), QString());
        // The role is held as an icon key, "p" for the performer set above, and neither the edit
        // nor the split may lose it.
        EXPECT_EQ(artists->topLevelItem(1)->data(0, LvIconKeyRole).toString(), QStringLiteral("p"));
    });
}

// A header row stands before the tracks of the first disc, so row 0 is a header and row 1 is
// "Track 1.1".
TEST_F(PreviewTest, TrackHeadersCannotBeEdited)
{
    withItem([](QDialog &d) {
        QTreeWidget *tracks = lv(d, "LvTracksPrev");
        auto *set = WidgetFinder::button(d, QStringLiteral("cmdTracksPrevSet"));
        select(tracks, 0);
        // A header offers neither a text to edit nor a working button; moving on to a track must
        // bring both back.
        EXPECT_FALSE(set->isEnabled());
        EXPECT_TRUE(WidgetFinder::box(d, QStringLiteral("txtTracksPrev"))->text().isEmpty());
        select(tracks, 1);
        EXPECT_TRUE(set->isEnabled());
        EXPECT_EQ(WidgetFinder::box(d, QStringLiteral("txtTracksPrev"))->text(), QStringLiteral("Track 1.1"));
        WidgetFinder::type(d, QStringLiteral("txtTracksPrev"), QStringLiteral("Recondita armonia "));
        // Key_Enter is the keypad key, while the data test uses Key_Return. The trailing space
        // typed above must be gone from the row.
        QTest::keyClick(WidgetFinder::box(d, QStringLiteral("txtTracksPrev")), Qt::Key_Enter);
        EXPECT_EQ(tracks->topLevelItem(1)->text(1), QStringLiteral("Recondita armonia"));
    });
}

// The label and Callas are put into the database, Bach only into the reference list, and Puccini
// matches nobody in the item. A database match shows as blue with the database ID, a reference
// list match as dark red with the ID from that list.
TEST_F(PreviewTest, KeepingMatchesNamesAndShowsItByColour)
{
    // Stored in lower case while the item says "Harmonia Mundi", so a match shows that letter case
    // is ignored.
    cn.exec(QStringLiteral("INSERT INTO Labels (LabelName) VALUES ('harmonia mundi')"));
    cn.exec(QStringLiteral("INSERT INTO Pfr (PfrLname, PfrFname) VALUES ('Callas', 'Maria')"));
    cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname, CpsFname) VALUES ('Puccini', 'Giacomo')"));
    // The list ID 99 is far from the first IDs of a fresh database, so the check below can tell
    // which source the match came from.
    ReferenceList::fromSource(ReferenceList::Kind::Composers,
                              QStringLiteral("ID\tLastName\tFirstName\tBorn\tDeath\tDateNote\tCatalogue\n"
                                             "99\tBach\tJohann Sebastian\t1685\t1750\t\tBWV\n"))
        .save(ReferenceList::path(ReferenceList::Kind::Composers));
    withItem([this](QDialog &d) {
        const qint32 label = cn.scalar(QStringLiteral("SELECT LabelID FROM Labels")).toInt();
        // Tabs 0, 1 and 2 hold data, artists and tracks; their cmdCapitalize buttons are numbered
        // 1 to 3.
        WidgetFinder::child<QTabBar>(d, QStringLiteral("TsData"))->setCurrentIndex(0);
        WidgetFinder::click(d, QStringLiteral("cmdCapitalize(1)"));
        QTreeWidget *data = lv(d, "LvData");
        EXPECT_EQ(data->topLevelItem(0)->text(1), QStringLiteral("Amazon US item 1"));
        EXPECT_EQ(data->topLevelItem(2)->text(1), QStringLiteral("Harmonia Mundi")); // its own letter case
        EXPECT_EQ(data->topLevelItem(2)->data(0, LvTagRole).toInt(), label);
        EXPECT_EQ(data->topLevelItem(2)->foreground(1).color(), QColor(0, 0, 255));
        EXPECT_EQ(data->topLevelItem(1)->data(0, LvTagRole).toInt(), 1); // "CD"

        // Has to come before keeping the artists, because that button stays disabled while a
        // checked artist lacks a role.
        splitAndGiveRoles(d);
        WidgetFinder::child<QTabBar>(d, QStringLiteral("TsData"))->setCurrentIndex(1);
        WidgetFinder::click(d, QStringLiteral("cmdCapitalize(2)"));
        WidgetFinder::click(d, QStringLiteral("cmdCapitalize(2)")); // kept once
        QTreeWidget *artists = lv(d, "LvArtist");
        // The second click must not add the artists again. ASSERT ends the test here on a wrong
        // count, since the lines below read both rows.
        ASSERT_EQ(artists->topLevelItemCount(), 2);
        // Bach is only in the reference list: dark red, its list ID and the mark.
        EXPECT_EQ(artists->topLevelItem(0)->data(0, LvTagRole).toInt(), 99);
        EXPECT_EQ(artists->topLevelItem(0)->foreground(1).color(), QColor(128, 0, 0));
        EXPECT_EQ(artists->topLevelItem(0)->data(1, LvCellTagRole).toString(), QStringLiteral("VRC"));
        EXPECT_EQ(artists->topLevelItem(1)->foreground(0).color(), QColor(0, 0, 255));
        EXPECT_EQ(artists->topLevelItem(1)->data(0, LvTagRole).toInt(),
                  cn.scalar(QStringLiteral("SELECT PfrID FROM Pfr")).toInt());

        WidgetFinder::child<QTabBar>(d, QStringLiteral("TsData"))->setCurrentIndex(2);
        WidgetFinder::click(d, QStringLiteral("cmdCapitalize(3)"));
        // Compares the whole column, so the header rows have to be copied along with the tracks.
        EXPECT_EQ(column(lv(d, "LvTracks"), 1), column(lv(d, "LvTracksPrev"), 1));

        WidgetFinder::child<QTabBar>(d, QStringLiteral("TsImport"))->setCurrentIndex(1);
        WidgetFinder::snapshot(d, QStringLiteral("queryweb-kept.png"));
        // Clear empties only the list of the import tab shown; Delete removes the selected artists.
        auto *import = WidgetFinder::child<QTabBar>(d, QStringLiteral("TsImport"));
        import->setCurrentIndex(1);
        // Without a selection Delete changes nothing, although rows are present; with Bach
        // selected just that row goes.
        artists->clearSelection();
        WidgetFinder::click(d, QStringLiteral("cmdDeleteData"));
        EXPECT_EQ(artists->topLevelItemCount(), 2);
        artists->topLevelItem(0)->setSelected(true);
        WidgetFinder::click(d, QStringLiteral("cmdDeleteData"));
        EXPECT_EQ(artists->topLevelItemCount(), 1);
        import->setCurrentIndex(0);
        // The data tab is shown, so its values and IDs are emptied while its rows stay, and the
        // one remaining artist is left alone.
        WidgetFinder::click(d, QStringLiteral("cmdClearData"));
        EXPECT_EQ(data->topLevelItem(2)->text(1), QString());
        EXPECT_EQ(data->topLevelItem(2)->data(0, LvTagRole).toInt(), 0);
        EXPECT_EQ(artists->topLevelItemCount(), 1);
        // New keeps the site marks and the search type and empties the rest.
        WidgetFinder::click(d, QStringLiteral("cmdNewSearch"));
        EXPECT_EQ(artists->topLevelItemCount(), 0);
        EXPECT_EQ(lv(d, "LvTracks")->topLevelItemCount(), 0);
        EXPECT_EQ(tree(d)->topLevelItemCount(), 0);
        EXPECT_TRUE(WidgetFinder::box(d, QStringLiteral("txtArr(0)"))->text().isEmpty());
        // This mark came from the stored setting that withItem writes before it opens the window.
        EXPECT_EQ(lv(d, "LVSites")->topLevelItem(0)->checkState(0), Qt::Checked);
    });
}

// The choice dialog, the item picker and the input box answered from the test.
class ImportWindows : public test::RecordingWindowFactory
{
public:
    // Ignores what it is asked and returns the prepared result, so a test fills answer before it
    // clicks cmdImport.
    ImportRecWebResult importRecWeb(bool, const QString &) override { return answer; }
    // Notes the kind of each request, so a test can see that the picker was opened and for what.
    // Left as constructed, chosen counts as a cancelled choice.
    ChooseItemResult chooseItem(const ChooseItemArgs &args) override
    {
        pickerKinds << args.Tipo;
        return chosen;
    }
    ImportRecWebResult answer;
    ChooseItemResult chosen;
    QStringList pickerKinds;
};

// The label is not in the database and Bach is known only to the reference list. The import has to
// create both, and the kept rows must then carry the new database IDs.
TEST_F(PreviewTest, ImportWritesTheKeptListsAndWritesTheirNewIdsBack)
{
    ReferenceList::fromSource(ReferenceList::Kind::Composers,
                              QStringLiteral("ID\tLastName\tFirstName\tBorn\tDeath\tDateNote\tCatalogue\n"
                                             "99\tBach\tJohann Sebastian\t1685\t1750\t\tBWV\n"))
        .save(ReferenceList::path(ReferenceList::Kind::Composers));
    // Declared outside the body so that it outlives the window whose dialogs it answers.
    ImportWindows windows;
    withItem([&](QDialog &d) {
        auto *data = WidgetFinder::child<QTabBar>(d, QStringLiteral("TsData"));
        WidgetFinder::click(d, QStringLiteral("cmdCapitalize(1)"));
        splitAndGiveRoles(d);
        data->setCurrentIndex(1);
        WidgetFinder::click(d, QStringLiteral("cmdCapitalize(2)"));
        data->setCurrentIndex(2);
        WidgetFinder::click(d, QStringLiteral("cmdCapitalize(3)"));

        // Double-clicks: the title through the input box, an artist and the label through the picker.
        auto *import = WidgetFinder::child<QTabBar>(d, QStringLiteral("TsImport"));
        import->setCurrentIndex(0);
        QTreeWidget *kept = lv(d, "LvData");
        // The input box takes its reply from this list, so the title is queued before the
        // double-click.
        windows.names << QStringLiteral("Tosca (1953)");
        doubleClick(kept, 0);
        EXPECT_EQ(kept->topLevelItem(0)->text(1), QStringLiteral("Tosca (1953)"));
        doubleClick(kept, 2);
        EXPECT_EQ(windows.pickerKinds, QStringList{QStringLiteral("Label")}); // cancelled: unchanged
        EXPECT_EQ(kept->topLevelItem(2)->text(1), QStringLiteral("Harmonia Mundi"));
        import->setCurrentIndex(1);
        QTreeWidget *artists = lv(d, "LvArtist");
        ASSERT_EQ(artists->topLevelItemCount(), 2);
        EXPECT_EQ(artists->topLevelItem(0)->data(1, LvCellTagRole).toString(), QStringLiteral("VRC"));

        // The second value is the recording to write to: 0 makes a new one, while the update test
        // below passes an existing RecID, with 1 as the last value.
        windows.answer = ImportRecWebResult{true, 0, QStringLiteral("Tosca (1953)"), 0};
        // Queued ahead, because the question comes up while the click is still being handled.
        ui->answerMessage(MsgResult::No);
        WidgetFinder::click(d, QStringLiteral("cmdImport"));

        const QVariant recId = cn.scalar(QStringLiteral("SELECT RecID FROM Rec WHERE RecTitle = 'Tosca (1953)'"));
        // The checks below depend on this ID, so the test ends here if no recording was written.
        ASSERT_TRUE(recId.isValid());
        EXPECT_EQ(windows.opened, QStringList{QStringLiteral("%1#Rec").arg(recId.toInt())});
        // The label and the composer made by the import are now the rows' ids; the reference mark is gone.
        EXPECT_EQ(kept->topLevelItem(2)->data(0, LvTagRole).toInt(),
                  cn.scalar(QStringLiteral("SELECT LabelID FROM Labels WHERE LabelName = 'Harmonia Mundi'")).toInt());
        // The 99 from the reference list must have given way to the CpsID of the row that the
        // import added.
        EXPECT_EQ(artists->topLevelItem(0)->data(0, LvTagRole).toInt(),
                  cn.scalar(QStringLiteral("SELECT CpsID FROM Cps WHERE CpsLname = 'Bach'")).toInt());
        EXPECT_TRUE(artists->topLevelItem(0)->data(1, LvCellTagRole).toString().isEmpty());
        // Two discs with two tracks each make 4; the header rows are not stored as tracks.
        EXPECT_EQ(cn.scalar(QStringLiteral("SELECT count(*) FROM Tracks WHERE RecID = ?"), {recId}).toInt(), 4);
    });
}

// Only the artists are kept here, not the data or the tracks. Whole tables are compared before and
// after, so an extra credit, a changed place or a lost row would show up.
TEST_F(PreviewTest, UpdatingARecordingLinksANewPerformerWithoutCreditingItOnTheWorks)
{
    // A recording with two works, its performer credited on both and placed third.
    auto id = [this](const QString &sql, const QVariantList &values = {}) {
        // The ID has to be read straight after the insert, before another insert on the same
        // connection replaces it.
        cn.exec(sql, values);
        return qint32(cn.lastInsertId());
    };
    const qint32 puccini = id(QStringLiteral("INSERT INTO Cps (CpsLname, CpsFname) VALUES ('Puccini', 'Giacomo')"));
    const qint32 gobbi = id(QStringLiteral("INSERT INTO Pfr (PfrLname, PfrFname) VALUES ('Gobbi', 'Tito')"));
    const qint32 rec = id(QStringLiteral("INSERT INTO Rec (RecTitle, UnitsNbr) VALUES ('Tosca', 2)"));
    cn.exec(QStringLiteral("INSERT INTO CpsOnRec (RecID, CpsID) VALUES (?, ?)"), {rec, puccini});
    // Place 3 differs from the default 0, so the check at the end can tell the old link from one
    // written anew.
    cn.exec(QStringLiteral("INSERT INTO PfrOnRec (RecID, PfrID, Pos) VALUES (?, ?, 3)"), {rec, gobbi});
    // Gobbi is credited on both works, so a credit wrongly added to either of them would be seen.
    for (const char *title : {"Tosca", "Edgar"}) {
        const qint32 work = id(QStringLiteral("INSERT INTO Compositions (CompTitle, CpsID) VALUES (?, ?)"),
                               {QString::fromLatin1(title), puccini});
        const qint32 onRec = id(QStringLiteral("INSERT INTO CompOnRec (CompID, RecID, CpsID, Pos) VALUES (?, ?, ?, 1)"),
                                {work, rec, puccini});
        cn.exec(QStringLiteral("INSERT INTO CompOnRecPfr (CompOnRecID, PfrID, PersonageID) VALUES (?, ?, 0)"),
                {onRec, gobbi});
    }
    // Turns each row into one string such as "1|3", so that a whole table fits into one
    // comparison. The queries sort their rows, as their order would otherwise be open.
    auto rows = [this](const char *sql) {
        QStringList out;
        Recordset rs = cn.query(QString::fromLatin1(sql));
        while (rs.next()) {
            QStringList cells;
            for (int c = 0; c < rs.fieldCount(); ++c)
                cells << rs.text(c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    };
    // Taken before the window opens, as the state that the import must leave untouched.
    const QStringList credits = rows("SELECT CompOnRecID, PfrID, PersonageID FROM CompOnRecPfr ORDER BY 1, 2");
    const QStringList works = rows("SELECT CompOnRecID, CompID, RecID, CpsID, Pos FROM CompOnRec ORDER BY 1");

    ImportWindows windows;
    withItem([&](QDialog &d) {
        splitAndGiveRoles(d);
        WidgetFinder::child<QTabBar>(d, QStringLiteral("TsData"))->setCurrentIndex(1);
        WidgetFinder::click(d, QStringLiteral("cmdCapitalize(2)"));
        windows.answer = ImportRecWebResult{true, rec, QStringLiteral("Tosca"), 1};
        // The answers are used in the order in which they are queued.
        ui->answerMessage(MsgResult::Ok); // the summary
        ui->answerMessage(MsgResult::No); // no new search
        WidgetFinder::click(d, QStringLiteral("cmdImport"));
    });

    const qint32 callas = cn.scalar(QStringLiteral("SELECT PfrID FROM Pfr WHERE PfrLname = 'Callas'")).toInt();
    // A missing performer reads as 0, which would make the row expected below meaningless.
    ASSERT_NE(callas, 0);
    // The new performer is linked to the recording at the column's default place, on none of its works;
    // the old link keeps its place and the old credits and works are as they were.
    EXPECT_EQ(rows("SELECT PfrID, Pos FROM PfrOnRec ORDER BY PfrID"),
              (QStringList{QStringLiteral("%1|3").arg(gobbi), QStringLiteral("%1|0").arg(callas)}));
    EXPECT_EQ(rows("SELECT CompOnRecID, PfrID, PersonageID FROM CompOnRecPfr ORDER BY 1, 2"), credits);
    EXPECT_EQ(rows("SELECT CompOnRecID, CompID, RecID, CpsID, Pos FROM CompOnRec ORDER BY 1"), works);
    // Puccini stays linked and Bach, given the composer role, is added, which makes 2.
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT count(*) FROM CpsOnRec WHERE RecID = ?"), {rec}).toInt(), 2);
}

} // namespace
