// The collector's main road through the assembled program: the real window factory, main window and
// windows, a fresh catalogue, and only the dialogs and questions scripted.
#include "app/programroadtest.h"
#include "app/querywindowinput.h"

#include "card/ui/frmitem.h"
#include "classification/ui/frmclass.h"
#include "core/configfile.h"
#include "core/globals.h"
#include "core/ui/itemlistmodel.h"
#include "core/ui/itemlistview.h"
#include "html/clsreport.h"
#include "mainwin/ui/mdi.h"
#include "mainwin/ui/toolboxpane.h"
#include "platform/database/recordset.h"
#include "query/ui/frmquery.h"
#include "recording/ui/frmrec.h"
#include "support/fakedesktop.h"
#include "support/mainwindowtest.h"
#include "support/modalscripts.h"
#include "support/widgetfinder.h"
#include "support/windowinput.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace vl::test {
namespace {

// Drives one long user scenario through the running program: entering artists and a label, editing
// a recording, opening cards, attaching files, classifying, searching, reporting, building web
// pages, exiting and opening the catalogue again. Input goes in through menu picks, clicks, typed
// text and some directly emitted signals. Each modal dialog is answered by a script that must be
// registered before the action that opens it. Results are checked twice over, in what the windows
// show and in what SQL reads from the same catalogue. The numbered steps share the main window,
// the connection and the ids stored by earlier steps, so their order cannot be changed.
class CollectorRoadTest : public ProgramRoadTest
{
protected:
    // The backup settings go into the ini file before LoadSettings reads it and before the main
    // window opens, so the program starts with them. Step 10 relies on both values when it looks
    // for the copy made at exit.
    void SetUp() override
    {
        ProgramRoadTest::SetUp();
        // A backup folder asked for at exit.
        backupFolder = programFile(QStringLiteral("Backup"));
        WriteIni(QStringLiteral("Maintenance"), QStringLiteral("CopyDb"), QStringLiteral("1"), ConfigFile);
        WriteIni(QStringLiteral("Maintenance"), QStringLiteral("DestFolder"), backupFolder, ConfigFile);
        LoadSettings();
        // mkpath also succeeds when the folder already exists. Nothing in this test puts files
        // there itself, so the exact count of one in step 10 can be put down to the exit
        // maintenance.
        QDir().mkpath(backupFolder);
        openMainWindow();
    }

    // Looked up on each call instead of kept in a field, because step 10 deletes the main window
    // and opens another. The result is null if the window has no such child.
    ItemListView *mainList() const { return frame->findChild<ItemListView *>(QStringLiteral("LV2")); }
    // An empty list gives an empty result, so comparing with a one-element QStringList checks the
    // number of rows as well as the text. An unexpected second row fails the comparison.
    static QStringList texts(const ItemListView *lv)
    {
        QStringList out;
        for (int r = 0; r < lv->count(); ++r)
            out << lv->listModel()->row(r).text(0);
        return out;
    }
    // Walks the top-level rows and leaves their children out. Column 0 is the default; the track
    // list is read with column 1, where the titles stand.
    static QStringList texts(const QTreeWidget &lv, int column = 0)
    {
        QStringList out;
        for (int i = 0; i < lv.topLevelItemCount(); ++i)
            out << lv.topLevelItem(i)->text(column);
        return out;
    }
    // The first row with the prefix wins, so the prefix must tell the rows apart. A miss is
    // recorded as a failure without stopping the test, and callers have to cope with the null
    // result.
    static QTreeWidgetItem *row(QTreeWidget &lv, const QString &startsWith)
    {
        for (int i = 0; i < lv.topLevelItemCount(); ++i)
            if (lv.topLevelItem(i)->text(0).startsWith(startsWith))
                return lv.topLevelItem(i);
        ADD_FAILURE() << "no row " << startsWith.toStdString();
        return nullptr;
    }
    // The old selection is cleared first because one chooser list serves composers, performers and
    // parts in turn, and a row left selected would be accepted along with the new one. When the
    // row is missing, the list is left with nothing selected.
    static void selectOnly(QTreeWidget &lv, const QString &startsWith)
    {
        lv.clearSelection();
        if (QTreeWidgetItem *r = row(lv, startsWith)) {
            lv.setCurrentItem(r);
            r->setSelected(true);
        }
    }
    // Picks the first entry with the given prefix. The ASSERT checks return from this helper and
    // not from its caller, so after a failure the calling script carries on with the combo
    // unchanged.
    static void chooseCombo(QWidget &w, const QString &name, const QString &startsWith)
    {
        auto *c = child<QComboBox>(w, name);
        ASSERT_TRUE(c);
        // -1 means not found yet and doubles as the loop condition, so the search stops at the
        // first match and a miss is caught by the check for index 0 or above.
        int index = -1;
        for (int i = 0; i < c->count() && index < 0; ++i)
            if (c->itemText(i).startsWith(startsWith))
                index = i;
        ASSERT_GE(index, 0) << startsWith.toStdString();
        // Setting the index from code does not emit activated, which Qt keeps for choices made by
        // the user. The signal is therefore emitted by hand, so that handlers connected to it run
        // as well.
        c->setCurrentIndex(index);
        emit c->activated(index);
    }
    // Qt reports a control as disabled when one of its parents is, so this covers a disabled panel
    // too. A null control counts as disabled.
    static bool enabled(QWidget &w, const QString &name)
    {
        auto *c = child<QWidget>(w, name);
        return c && c->isEnabled();
    }
    // Tabs are numbered from 1 here while Qt counts from 0: clickTab(d, 5) clicks the tab at index
    // 4. The numbers agree with those in the control names, such as cmd5AddTrack on tab 5. The
    // result is false if the click did not bring the page forward.
    static bool clickTab(QDialog &d, int tab)
    {
        auto *ts = child<QTabWidget>(d, QStringLiteral("TS"));
        QTabBar *bar = ts->tabBar();
        WindowInput::click(bar, Qt::LeftButton, {}, bar->tabRect(tab - 1).center());
        return ts->currentIndex() == tab - 1;
    }
    static void inputBox(QDialog &d, const QString &text)
    {
        type(d, QStringLiteral("txtInput"), text);
        click(d, QStringLiteral("cmdOK"));
    }
    // The card window of an item, when one is open in the main window.
    QMdiSubWindow *cardWindow(qint32 id, const QString &kind) const
    {
        // Id and kind are both compared because composers, performers and recordings have their
        // ids in separate tables, so the same number can occur in more than one. The cast skips
        // subwindows that hold something other than a card, such as the query window.
        for (QMdiSubWindow *s : frame->mdiArea()->subWindowList())
            if (auto *card = qobject_cast<frmItem *>(s->widget()); card && card->Id() == id && card->Tipo() == kind)
                return s;
        return nullptr;
    }
    // Null when no such card is open, which callers check before they use the pointer.
    frmItem *card(qint32 id, const QString &kind) const
    {
        QMdiSubWindow *s = cardWindow(id, kind);
        return s ? qobject_cast<frmItem *>(s->widget()) : nullptr;
    }
    QStringList tabTexts() const
    {
        QStringList out;
        for (int i = 0; i < frame->tabStrip()->count(); ++i)
            out << frame->tabStrip()->tabText(i);
        return out;
    }
    // A value that cannot be read as a number becomes 0. That is why the ids fetched through this
    // helper are checked to be above 0 before they are used.
    qint64 number(const QString &sql, const QVariantList &params = {}) { return cn.scalar(sql, params).toLongLong(); }
    QString text(const QString &sql, const QVariantList &params = {}) { return cn.scalar(sql, params).toString(); }
    // Collects the first field of each row in the order the query returns them. Queries that
    // expect several rows need an ORDER BY for a stable comparison; the ones without it expect a
    // single row.
    QStringList column(const QString &sql, const QVariantList &params = {})
    {
        QStringList out;
        Recordset rs = cn.query(sql, params);
        while (rs.next())
            out << rs.text(0);
        return out;
    }
    // Every row of the tables the road writes, to compare after the catalogue was opened again; the panel a
    // card showed last is written as the cards close at exit.
    QStringList dump()
    {
        // Each row becomes one string of the form table:field|field, so two dumps can be compared
        // as plain lists. Both the order of the tables and the order of the rows must stay the
        // same between calls.
        QStringList out;
        for (const char *table :
             {"Cps", "Pfr", "Labels", "Rec", "Tracks", "CpsOnRec", "PfrOnRec", "Compositions", "CompOnRec",
              "CompOnRecPfr", "Images", "Cards", "Web", "RecClass", "RecSubCat", "RecSubCatJoin"}) {
            // A table name cannot be bound as a parameter, so it is put into the text from the
            // fixed list above. Sorting by the first column keeps the row order from depending on
            // how the database happens to store the rows.
            Recordset rs = cn.query(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(table)));
            while (rs.next()) {
                QStringList f;
                // LastState is left out because closing the cards at exit may write it after the
                // first dump was taken, and the comparison in step 10 would then fail without any
                // loss of data.
                for (int i = 0; i < rs.fieldCount(); ++i)
                    if (rs.fieldName(i) != QLatin1String("LastState"))
                        f << rs.text(i);
                out << QLatin1String(table) + QLatin1Char(':') + f.join(QLatin1Char('|'));
            }
        }
        return out;
    }
    // Set in SetUp, where it also goes into the settings; step 10 reads it to find the copy.
    QString backupFolder;
};

// The steps are blocks of one test instead of separate tests because each works on the records and
// windows the earlier ones left. SCOPED_TRACE adds the step's title to the failures inside its
// block.
TEST_F(CollectorRoadTest, FromTheReferenceListToTheCatalogueOpenedAgain)
{
    // Filled in as the records are stored, then used as query parameters and to find the card
    // windows. Since 0 means not stored, each id is checked right after the step that should have
    // set it.
    qint32 vivaldi = 0, carmignola = 0, label = 0, rec = 0, summer = 0, spring = 0;

    {
        SCOPED_TRACE("1. a composer from the reference list, a performer and a label typed");
        // The click on cmdArr(0) opens the search dialog, whose script is registered below and
        // runs inside that click. When the click returns, the chosen composer already fills the
        // boxes, so they can be checked at once.
        modals->on(QStringLiteral("frmNewCps_Pfr"), [](QDialog &d) {
            click(d, QStringLiteral("cmdArr(0)"));
            EXPECT_EQ(box(d, QStringLiteral("txtArr(0)"))->text(), QStringLiteral("Vivaldi"));
            EXPECT_EQ(box(d, QStringLiteral("txtArr(1)"))->text(), QStringLiteral("Antonio"));
            EXPECT_EQ(box(d, QStringLiteral("txtArr(5)"))->text(), QStringLiteral("RV"));
            click(d, QStringLiteral("cmdArr(1)")); // "Show Card when saved" stays ticked
        });
        modals->on(QStringLiteral("frmSearchCps_Pfr"), [](QDialog &d) {
            type(d, QStringLiteral("txtSearch"), QStringLiteral("vivaldi"));
            WindowInput::key(box(d, QStringLiteral("txtSearch")), Qt::Key_Return);
            auto *lv = child<QTreeWidget>(d, QStringLiteral("LV"));
            // A failed ASSERT in a script leaves the lambda and not the test, so the checks after
            // pick still run and report what did not get stored.
            ASSERT_EQ(texts(*lv), QStringList{QStringLiteral("Vivaldi")});
            lv->setCurrentItem(lv->topLevelItem(0));
            click(d, QStringLiteral("cmdArr(2)"));
        });
        pick(QStringLiteral("mnuFileCps"));
        vivaldi = qint32(number(QStringLiteral("SELECT CpsID FROM Cps WHERE CpsLname = 'Vivaldi'")));
        ASSERT_GT(vivaldi, 0);
        // Joining the columns checks them in one comparison. A NULL in one of them makes the whole
        // SQL expression NULL and the text empty, so a column that was not filled cannot go
        // unnoticed.
        EXPECT_EQ(text(QStringLiteral("SELECT CpsFname || '|' || CpsB || '|' || CpsD || '|' || CatAcr || '|' || VRC "
                                      "FROM Cps WHERE CpsID = ?"),
                       {vivaldi}),
                  QStringLiteral("Antonio|1678|1741|RV|718"));
        EXPECT_EQ(texts(mainList()), QStringList{QStringLiteral("Vivaldi, Antonio (1678-1741)")});
        EXPECT_TRUE(cardWindow(vivaldi, QStringLiteral("Cps"))) << "the card shows once saved";

        // Registered again under the same name because this dialog needs other answers than the
        // composer's did. Check1 is unticked here, which is the opposite case: the record is saved
        // but no card may open.
        modals->on(QStringLiteral("frmNewCps_Pfr"), [](QDialog &d) {
            type(d, QStringLiteral("txtArr(0)"), QStringLiteral("Carmignola"));
            type(d, QStringLiteral("txtArr(1)"), QStringLiteral("Giuliano"));
            type(d, QStringLiteral("txtArr(2)"), QStringLiteral("1951"));
            child<QCheckBox>(d, QStringLiteral("Check1"))->setChecked(false);
            click(d, QStringLiteral("cmdArr(1)"));
        });
        pick(QStringLiteral("mnuFilePfr"));
        carmignola = qint32(number(QStringLiteral("SELECT PfrID FROM Pfr WHERE PfrLname = 'Carmignola'")));
        ASSERT_GT(carmignola, 0);
        EXPECT_EQ(text(QStringLiteral("SELECT PfrFname || '|' || PfrB FROM Pfr WHERE PfrID = ?"), {carmignola}),
                  QStringLiteral("Giuliano|1951"));
        EXPECT_FALSE(cardWindow(carmignola, QStringLiteral("Pfr")));
        frame->toolboxPane()->chooseKind(ItemKind::Performer);
        EXPECT_EQ(texts(mainList()), QStringList{QStringLiteral("Carmignola, Giuliano")});

        // A work of the composer from his card, for the recording to hold beside one made on the spot.
        modals->on(QStringLiteral("frmNewComposition"), [](QDialog &d) {
            type(d, QStringLiteral("txtArr(0)"), QStringLiteral("Concerto in G minor \"L'estate\""));
            type(d, QStringLiteral("txtArr(2)"), QStringLiteral("315"));
            click(d, QStringLiteral("cmdSave"));
            click(d, QStringLiteral("cmdClose"));
        });
        // The two menu commands that follow work on the active card, so the composer's card is
        // brought forward first; the new work is then stored under his id.
        frame->mdiArea()->setActiveSubWindow(cardWindow(vivaldi, QStringLiteral("Cps")));
        pick(QStringLiteral("mnuShowComp"));
        pick(QStringLiteral("mnuCardCompManageAdd"));
        // Asking by composer alone is enough at this point because he has one work. Once step 2
        // has added another, that one has to be found by its title.
        summer = qint32(number(QStringLiteral("SELECT CompID FROM Compositions WHERE CpsID = ?"), {vivaldi}));
        ASSERT_GT(summer, 0);
        // Trimmed so that padding around the stored number does not matter to the comparison.
        EXPECT_EQ(text(QStringLiteral("SELECT CompNbr FROM Compositions WHERE CompID = ?"), {summer}).trimmed(),
                  QStringLiteral("315"));
        EXPECT_EQ(card(vivaldi, QStringLiteral("Cps"))->cardState().lv1Count, 1);
    }

    {
        SCOPED_TRACE("2. a recording of two discs with its label, tracks, artists, works and who plays what");
        // These three scripts wait for dialogs opened from inside the recording editor, so they
        // are registered before the editor itself is started. The input box is reached one level
        // deeper, from the New button for parts in the composition dialog.
        modals->on(QStringLiteral("frmNewLabel"), [](QDialog &d) {
            type(d, QStringLiteral("txtArr(0)"), QStringLiteral("Sony Classical"));
            click(d, QStringLiteral("cmdArr(3)"));
        });
        modals->on(QStringLiteral("frmNewComposition"), [](QDialog &d) {
            type(d, QStringLiteral("txtArr(0)"), QStringLiteral("Concerto in E major \"La primavera\""));
            type(d, QStringLiteral("txtArr(2)"), QStringLiteral("269"));
            // The work is saved before its part is added on the third tab and saved again
            // afterwards. The part typed in the input box is picked from the chooser later, on the
            // details page.
            click(d, QStringLiteral("cmdSave"));
            child<QTabBar>(d, QStringLiteral("TS"))->setCurrentIndex(2);
            click(d, QStringLiteral("cmdPersNew"));
            click(d, QStringLiteral("cmdSave"));
            click(d, QStringLiteral("cmdClose"));
        });
        modals->on(QStringLiteral("frmInputBox"),
                   [](QDialog &d) { inputBox(d, QStringLiteral("Violino principale")); });
        // The script runs while the menu pick below is still in progress, so capturing local
        // variables by reference is sound. It uses this to hand the new recording's id out through
        // rec.
        modals->on(QStringLiteral("frmRec"), [&](QDialog &d) {
            auto &editor = static_cast<frmRec &>(d);
            // Specifications.
            type(d, QStringLiteral("txt1Arr(0)"), QStringLiteral("Le quattro stagioni"));
            // The number of discs decides what the track page offers: 2 here gives the two entries
            // expected in cboDisc further down.
            type(d, QStringLiteral("txt1Arr(9)"), QStringLiteral("2"));
            // The plus button brings up the chooser within the editor, New opens the label dialog
            // answered by the script above, and OK takes the new label over into the text box.
            click(d, QStringLiteral("cmd1Add(3)"));
            click(d, QStringLiteral("cmdHiddenNew"));
            click(d, QStringLiteral("cmdHiddenOk"));
            EXPECT_EQ(box(d, QStringLiteral("txt1Arr(3)"))->text(), QStringLiteral("Sony Classical"));
            ASSERT_TRUE(enabled(d, QStringLiteral("cmdApply")));
            click(d, QStringLiteral("cmdApply"));
            // The id is read after Apply because that is when the recording is stored. The tracks,
            // artists and works added on the other pages all refer to it in the database.
            rec = editor.Id;
            ASSERT_GT(rec, 0);

            // Tracks, disc by disc.
            ASSERT_TRUE(clickTab(d, 5));
            auto *disc = child<QComboBox>(d, QStringLiteral("cboDisc"));
            ASSERT_EQ(disc->count(), 2);
            // The lengths are typed as digits only and stored with a separator: 0331 comes back
            // from the database as 03.31, and 0245 as 02.45.
            const QList<QStringList> discs = {{QStringLiteral("La primavera: Allegro"), QStringLiteral("0331")},
                                              {QStringLiteral("L'estate: Presto"), QStringLiteral("0245")}};
            for (int n = 0; n < 2; ++n) {
                // The disc is chosen before the track is added, since the track goes to the disc
                // on display. On the second pass the list must hold the second title alone; seeing
                // both would mean the discs are mixed. Numbering starts again on each disc, giving
                // 1.1 and 2.1.
                disc->setCurrentIndex(n);
                click(d, QStringLiteral("cmd5AddTrack"));
                type(d, QStringLiteral("txtTrack(1)"), discs[n][0]);
                type(d, QStringLiteral("meb"), discs[n][1]);
                click(d, QStringLiteral("cmd5SetTrack"));
                click(d, QStringLiteral("cmdApply"));
                EXPECT_EQ(texts(*child<QTreeWidget>(d, QStringLiteral("LvTracks")), 1), QStringList{discs[n][0]});
            }

            // Artists.
            ASSERT_TRUE(clickTab(d, 2));
            // The same chooser list is filled afresh for whatever is being added. The pointer is
            // kept because the details page uses it again for the parts.
            auto *chooser = child<QTreeWidget>(d, QStringLiteral("LVMulti"));
            click(d, QStringLiteral("cmd2AddCps"));
            selectOnly(*chooser, QStringLiteral("Vivaldi"));
            click(d, QStringLiteral("cmdHiddenOk"));
            click(d, QStringLiteral("cmd2AddPfr"));
            selectOnly(*chooser, QStringLiteral("Carmignola"));
            click(d, QStringLiteral("cmdHiddenOk"));
            EXPECT_EQ(texts(*child<QTreeWidget>(d, QStringLiteral("LvArtist(0)"))),
                      QStringList{QStringLiteral("Vivaldi, Antonio (1678-1741)")});
            EXPECT_EQ(texts(*child<QTreeWidget>(d, QStringLiteral("LvArtist(1)"))),
                      QStringList{QStringLiteral("Carmignola, Giuliano")});
            click(d, QStringLiteral("cmdApply"));

            // Works: the one of the card, and one made here with New.
            ASSERT_TRUE(clickTab(d, 3));
            click(d, QStringLiteral("cmd3AddWks"));
            chooseCombo(d, QStringLiteral("cboCps"), QStringLiteral("Vivaldi"));
            chooseCombo(d, QStringLiteral("cboShow"), QStringLiteral("All"));
            ASSERT_TRUE(enabled(d, QStringLiteral("cmdHiddenNew"))) << "New once a composer is chosen";
            click(d, QStringLiteral("cmdHiddenNew"));
            auto *works = child<QTreeWidget>(d, QStringLiteral("LvWorks"));
            // One work comes from the composer's card in step 1 and the other was just made by the
            // scripted dialog. Both are wanted, so the rows are selected together instead of
            // through selectOnly.
            EXPECT_EQ(works->topLevelItemCount(), 2);
            for (int i = 0; i < works->topLevelItemCount(); ++i)
                works->topLevelItem(i)->setSelected(true);
            click(d, QStringLiteral("cmdHiddenOk"));
            auto *tree = child<QTreeWidget>(d, QStringLiteral("TV"));
            ASSERT_EQ(tree->topLevelItemCount(), 1);
            EXPECT_EQ(tree->topLevelItem(0)->childCount(), 2);
            click(d, QStringLiteral("cmdApply"));

            // Details: the performer plays both works, the first in its solo part; of the second only a
            // movement is on the recording.
            QTreeWidgetItem *first = tree->topLevelItem(0)->child(0);
            ASSERT_TRUE(first);
            // La primavera comes first although it was stored second. The rest of the script
            // depends on this order: the first work gets the solo part, and Forward leads to
            // L'estate at position 2.
            EXPECT_TRUE(first->text(0).contains(QStringLiteral("primavera")));
            // The signal is emitted directly instead of double-clicking with the mouse. It leads
            // to the details page of that work, tab 4 in the count that starts at 1.
            emit tree->itemDoubleClicked(first, 0);
            ASSERT_EQ(editor.currentTab(), 4);
            auto *players = child<QTreeWidget>(d, QStringLiteral("LVPfr"));
            ASSERT_EQ(texts(*players), QStringList{QStringLiteral("Carmignola, Giuliano")});
            // The part is given to the current row, so the performer has to be made current before
            // cmd4AddPers is clicked.
            players->setCurrentItem(players->topLevelItem(0));
            click(d, QStringLiteral("cmd4AddPers"));
            selectOnly(*chooser, QStringLiteral("Violino principale"));
            click(d, QStringLiteral("cmdHiddenOk"));
            EXPECT_EQ(players->topLevelItem(0)->text(1), QStringLiteral("Violino principale"));
            click(d, QStringLiteral("cmdApply"));
            child<QToolBar>(d, QStringLiteral("tbrWorks"))->findChild<QAction *>(QStringLiteral("Forward"))->trigger();
            EXPECT_EQ(box(d, QStringLiteral("txt4Pos"))->text(), QStringLiteral("2"));
            type(d, QStringLiteral("txt4Extrait"), QStringLiteral("Presto"));
            click(d, QStringLiteral("cmdApply"));
            // Apply being disabled shows that the editor sees no unsaved change, so the dialog can
            // be closed here without a question to answer.
            EXPECT_FALSE(enabled(d, QStringLiteral("cmdApply")));
            click(d, QStringLiteral("cmdClose"));
        });
        frame->toolboxPane()->chooseKind(ItemKind::Recording);
        pick(QStringLiteral("mnuFileRec"));
        // Still 0 if the script never ran or stopped before Apply. Ending the test here keeps the
        // queries below from searching for a recording that does not exist.
        ASSERT_GT(rec, 0);
        EXPECT_EQ(text(QStringLiteral("SELECT RecTitle || '|' || UnitsNbr FROM Rec WHERE RecID = ?"), {rec}),
                  QStringLiteral("Le quattro stagioni|2"));
        label = qint32(number(QStringLiteral("SELECT LabelID FROM Labels WHERE LabelName = 'Sony Classical'")));
        ASSERT_GT(label, 0);
        EXPECT_EQ(number(QStringLiteral("SELECT LabelID FROM Rec WHERE RecID = ?"), {rec}), label);
        EXPECT_EQ(column(QStringLiteral("SELECT Disc || '.' || TrackNbr || ' ' || TrackName || ' ' || TrackLen "
                                        "FROM Tracks WHERE RecID = ? ORDER BY Disc, TrackNbr"),
                         {rec}),
                  (QStringList{QStringLiteral("1.1 La primavera: Allegro 03.31"),
                               QStringLiteral("2.1 L'estate: Presto 02.45")}));
        EXPECT_EQ(column(QStringLiteral("SELECT CpsID FROM CpsOnRec WHERE RecID = ?"), {rec}),
                  QStringList{QString::number(vivaldi)});
        EXPECT_EQ(column(QStringLiteral("SELECT PfrID FROM PfrOnRec WHERE RecID = ?"), {rec}),
                  QStringList{QString::number(carmignola)});
        spring = qint32(number(QStringLiteral("SELECT CompID FROM Compositions WHERE CompTitle LIKE '%primavera%'")));
        ASSERT_GT(spring, 0);
        EXPECT_EQ(number(QStringLiteral("SELECT COUNT(*) FROM CompOnRec WHERE RecID = ? AND CompID IN (?, ?)"),
                         {rec, summer, spring}),
                  2);
        // The LEFT JOIN keeps the work for which no part was given; a plain join would drop it.
        // ifnull is needed because one NULL would blank the whole joined text. The expected rows
        // are the first work with no extract and the solo part, then the second with Presto and an
        // empty part.
        EXPECT_EQ(
            column(QStringLiteral("SELECT c.CompID || '|' || ifnull(c.ExtraitName, '') || '|' || p.PfrID || '|' || "
                                  "ifnull(r.PersonageName, '') FROM CompOnRec c "
                                  "JOIN CompOnRecPfr p ON p.CompOnRecID = c.CompOnRecID "
                                  "LEFT JOIN Personages r ON r.PersonageID = p.PersonageID "
                                  "WHERE c.RecID = ? ORDER BY c.Pos"),
                   {rec}),
            (QStringList{QStringLiteral("%1||%2|Violino principale").arg(spring).arg(carmignola),
                         QStringLiteral("%1|Presto|%2|").arg(summer).arg(carmignola)}));
        EXPECT_TRUE(cardWindow(rec, QStringLiteral("Rec"))) << "the card shows once the recording is stored";
        EXPECT_EQ(texts(mainList()), QStringList{QStringLiteral("Le quattro stagioni    (Sony Classical)")});
    }

    {
        SCOPED_TRACE("3. the editor opened again on the stored recording");
        // Set near the end of the script, so it proves that the script ran that far and that the
        // dialog was really on screen. Without it, an editor that never opened would leave the
        // expectations inside unchecked.
        bool shown = false;
        modals->on(QStringLiteral("frmRec"), [&](QDialog &d) {
            EXPECT_EQ(box(d, QStringLiteral("txt1Arr(0)"))->text(), QStringLiteral("Le quattro stagioni"));
            ASSERT_TRUE(clickTab(d, 5));
            EXPECT_EQ(texts(*child<QTreeWidget>(d, QStringLiteral("LvTracks")), 1),
                      QStringList{QStringLiteral("La primavera: Allegro")});
            child<QComboBox>(d, QStringLiteral("cboDisc"))->setCurrentIndex(1);
            EXPECT_EQ(texts(*child<QTreeWidget>(d, QStringLiteral("LvTracks")), 1),
                      QStringList{QStringLiteral("L'estate: Presto")});
            ASSERT_TRUE(clickTab(d, 3));
            EXPECT_EQ(child<QTreeWidget>(d, QStringLiteral("TV"))->topLevelItem(0)->childCount(), 2);
            shown = d.isVisible();
            click(d, QStringLiteral("cmdClose"));
        });
        mainList()->selectById(rec);
        pick(QStringLiteral("mnuToolboxEdit"));
        EXPECT_TRUE(shown);
        // Once in step 2 and once here; a third opening, or a missing one, changes the count.
        EXPECT_EQ(modals->shownCount(QStringLiteral("frmRec")), 2);
    }

    {
        SCOPED_TRACE("4. the cards of the composer, the performer and the recording, switched by their tabs");
        frame->toolboxPane()->chooseKind(ItemKind::Performer);
        mainList()->selectById(carmignola);
        // Return in the list opens the performer's card, the one not shown when he was saved. The
        // other two cards are already open, which makes three tabs.
        WindowInput::key(mainList(), Qt::Key_Return);
        // A tab carries the id and the kind of its card, for example 5#Rec for a recording with id
        // 5. The list here runs composer, performer, recording, while the tabs stand in the order
        // in which the cards were opened.
        const QStringList tags{QStringLiteral("%1#Cps").arg(vivaldi), QStringLiteral("%1#Pfr").arg(carmignola),
                               QStringLiteral("%1#Rec").arg(rec)};
        QTabBar *ts = frame->tabStrip();
        ASSERT_EQ(ts->count(), 3) << tabTexts().join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(frame->mdiArea()->activeSubWindow(), cardWindow(carmignola, QStringLiteral("Pfr")));
        EXPECT_EQ(tabTexts(), (QStringList{QStringLiteral("Antonio Vivaldi"), QStringLiteral("Le quattro stagioni"),
                                           QStringLiteral("Giuliano Carmignola")}));
        QStringList captions;
        for (QMdiSubWindow *s : frame->mdiArea()->subWindowList())
            captions << s->windowTitle();
        EXPECT_EQ(captions, (QStringList{QStringLiteral("  Antonio Vivaldi     1678-1741"),
                                         QStringLiteral("  Le quattro stagioni"),
                                         QStringLiteral("  Giuliano Carmignola  (1951 - ?)")}));
        // The order is composer, recording, performer, composer. The performer's card is active
        // beforehand, so each click has to switch to a different window and none can pass by
        // leaving things as they were.
        for (const QString &tag : {tags[0], tags[2], tags[1], tags[0]}) {
            SCOPED_TRACE(tag.toStdString());
            int index = -1;
            for (int i = 0; i < ts->count(); ++i)
                if (ts->tabData(i).toString() == tag)
                    index = i;
            ASSERT_GE(index, 0);
            WindowInput::click(ts, Qt::LeftButton, {}, ts->tabRect(index).center());
            EXPECT_EQ(ts->currentIndex(), index);
            QMdiSubWindow *active = frame->mdiArea()->activeSubWindow();
            ASSERT_TRUE(active);
            auto *shown = qobject_cast<frmItem *>(active->widget());
            ASSERT_TRUE(shown);
            EXPECT_EQ(QStringLiteral("%1#%2").arg(shown->Id()).arg(shown->Tipo()), tag);
        }
    }

    {
        SCOPED_TRACE("5. a picture, a document and a web link on the composer's card");
        frame->mdiArea()->setActiveSubWindow(cardWindow(vivaldi, QStringLiteral("Cps")));
        frmItem *composer = card(vivaldi, QStringLiteral("Cps"));
        ASSERT_TRUE(composer);
        // The chosen files live in a temporary folder that is removed at the end of this block.
        // The checks below look in the program's own folders, where the copies must be.
        QTemporaryDir chosen;
        const QString picture = chosen.filePath(QStringLiteral("portrait.jpg"));
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkRed);
        ASSERT_TRUE(image.save(picture, "JPEG"));
        const QString notes = chosen.filePath(QStringLiteral("biography.txt"));
        {
            QFile f(notes);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The two escaped bytes are the UTF-8 form of an accented letter. The later check
            // looks for Venice, which is plain ASCII, so it does not depend on how the document is
            // encoded when stored.
            f.write("Born in Venice, taught at the Ospedale della Piet\xc3\xa0.\n");
        }

        // The answer to the file question and the title are both prepared before the menu pick,
        // because the command asks for them while it runs.
        ui->answerFiles({picture});
        modals->on(QStringLiteral("frmInputBox"), [](QDialog &d) { inputBox(d, QStringLiteral("Portrait")); });
        pick(QStringLiteral("mnuCardImagesAddFile"));
        const qint64 imageId =
            number(QStringLiteral("SELECT ImageID FROM Images WHERE RelatedID = ? AND RelatedCat = 'Cps' "
                                  "AND ImageTitle = 'Portrait'"),
                   {vivaldi});
        ASSERT_GT(imageId, 0);
        // The stored file is named after the record's id, without an extension. QFileInfo gives
        // size 0 for a missing file, so this one check covers both a missing and an empty copy.
        EXPECT_TRUE(QFileInfo(DataFolders.Images + QLatin1Char('/') + QString::number(imageId)).size() > 0);
        EXPECT_EQ(composer->cardState().imageCount, 1);

        modals->on(QStringLiteral("frmRTB"), [&](QDialog &d) {
            ui->answerFiles({notes});
            d.findChild<QAction *>(QStringLiteral("mnuFileOpen"))->trigger();
            d.findChild<QAction *>(QStringLiteral("Save"))->trigger();
            d.close();
        });
        modals->on(QStringLiteral("frmInputBox"), [](QDialog &d) { inputBox(d, QStringLiteral("Biography")); });
        pick(QStringLiteral("mnuShowDoc"));
        pick(QStringLiteral("mnuCardDocAdd"));
        const qint64 docId =
            number(QStringLiteral("SELECT CardID FROM Cards WHERE RelatedID = ? AND RelatedCat = 'Cps' "
                                  "AND CardTitle = 'Biography'"),
                   {vivaldi});
        ASSERT_GT(docId, 0);
        EXPECT_TRUE(fileText(DataFolders.Documents + QLatin1Char('/') + QString::number(docId))
                        .contains(QStringLiteral("Venice")));
        EXPECT_EQ(composer->cardState().docCount, 1);

        modals->on(QStringLiteral("frmNewWeb"), [](QDialog &d) {
            type(d, QStringLiteral("txtArr(0)"), QStringLiteral("The Ospedale"));
            type(d, QStringLiteral("txtArr(1)"), QStringLiteral("https://example.org/ospedale"));
            click(d, QStringLiteral("cmdArr(0)"));
        });
        pick(QStringLiteral("mnuShowWeb"));
        pick(QStringLiteral("mnuCardWebAdd"));
        EXPECT_EQ(column(QStringLiteral(
                             "SELECT WebAlias || '|' || WebUrl FROM Web WHERE RelatedID = ? AND RelatedCat = 'Cps'"),
                         {vivaldi}),
                  QStringList{QStringLiteral("The Ospedale|https://example.org/ospedale")});
        EXPECT_EQ(composer->cardState().lv6Count, 1);
    }

    {
        SCOPED_TRACE("6. the recording classified");
        // Two scripts wait under the same dialog name and are used in the order registered: the
        // first box names the category, the second the subcategory. Swapping them would swap the
        // names.
        modals->on(QStringLiteral("frmInputBox"), [](QDialog &d) { inputBox(d, QStringLiteral("Concertos")); });
        modals->on(QStringLiteral("frmInputBox"), [](QDialog &d) { inputBox(d, QStringLiteral("Violin")); });
        modals->on(QStringLiteral("frmClassItem"), [](QDialog &d) {
            auto *lv = child<QTreeWidget>(d, QStringLiteral("LV"));
            // The name is in column 1, while the tick that assigns the recording is set on column
            // 0.
            ASSERT_EQ(texts(*lv, 1), QStringList{QStringLiteral("Violin")});
            lv->topLevelItem(0)->setCheckState(0, Qt::Checked);
            click(d, QStringLiteral("cmdOk"));
        });
        modals->on(QStringLiteral("frmClass"), [&](QDialog &d) {
            auto &w = static_cast<frmClass &>(d);
            // Each command acts on the control the user clicked last.
            const auto focus = [&w](QWidget *control) {
                // A widget has the real keyboard focus only in the active window, so the window is
                // activated first. Without this the commands could act on the wrong control.
                QApplication::setActiveWindow(&w);
                control->setFocus(Qt::MouseFocusReason);
            };
            w.clickNode(w.node(QStringLiteral("3#Cat")));
            focus(w.tree());
            w.EnableCatMenu();
            w.findChild<QAction *>(QStringLiteral("mnuCatNewCat"))->trigger();
            // The new category must have become the current node, because the next command creates
            // the subcategory under it.
            ASSERT_TRUE(w.tree()->currentItem());
            EXPECT_EQ(w.tree()->currentItem()->text(0), QStringLiteral("Concertos"));
            focus(w.tree());
            // trigger does nothing on a disabled action, so the menu's state is brought up to date
            // before each command, after the focus and selection it depends on are set.
            w.EnableCatMenu();
            w.findChild<QAction *>(QStringLiteral("mnuCatNewSubCat"))->trigger();
            EXPECT_EQ(texts(w.list()), QStringList{QStringLiteral("Violin")});
            w.clickNode(w.node(QStringLiteral("3#Glo")));
            ASSERT_EQ(w.list()->count(), 1);
            focus(w.list());
            w.list()->selectById(rec);
            w.EnableItemsMenu();
            w.findChild<QAction *>(QStringLiteral("mnuItemsClassify"))->trigger();
            // value(0) gives an empty string for an empty list where indexing would be out of
            // range, so a lost row shows up as a failed check instead of a crash.
            EXPECT_TRUE(texts(w.list()).value(0).startsWith(QStringLiteral("Le quattro stagioni")));
            d.close();
        });
        pick(QStringLiteral("mnuToolsManageClass"));
        EXPECT_EQ(column(QStringLiteral("SELECT c.RecClassName || '/' || s.RecSubCatName FROM RecSubCatJoin j "
                                        "JOIN RecSubCat s ON s.RecSubCatID = j.RecSubCatID "
                                        "JOIN RecClass c ON c.RecClassID = s.RecClassID WHERE j.RecID = ?"),
                         {rec}),
                  QStringList{QStringLiteral("Concertos/Violin")})
            << dump().filter(QStringLiteral("Rec")).join(QLatin1Char(' ')).toStdString();
    }

    // Fetched once for both report steps, which write to the same file one after the other.
    const QString reportPath = clsReport::reportPath();
    {
        SCOPED_TRACE("7. found by the quick search and the query window; 8. its list report");
        modals->on(QStringLiteral("frmQuick"), [](QDialog &d) {
            auto *kind = child<QComboBox>(d, QStringLiteral("IC"));
            kind->setCurrentIndex(2);
            emit kind->activated(2);
            box(d, QStringLiteral("txtString"))->setText(QStringLiteral("stagioni"));
            click(d, QStringLiteral("cmdStart"));
            auto *lv = child<ItemListView>(d, QStringLiteral("LV"));
            ASSERT_EQ(texts(lv), QStringList{QStringLiteral("Le quattro stagioni")});
            lv->selectRow(0);
            click(d, QStringLiteral("cmdArr(1)"));
        });
        // The composer's card is made active first, so that finding the recording's card active
        // afterwards can be put down to the quick search.
        frame->mdiArea()->setActiveSubWindow(cardWindow(vivaldi, QStringLiteral("Cps")));
        pick(QStringLiteral("mnuToolsQuick"));
        EXPECT_EQ(frame->mdiArea()->activeSubWindow(), cardWindow(rec, QStringLiteral("Rec")));

        pick(QStringLiteral("mnuToolsQuery"));
        frmQuery *query = QueryWindowOf(*frame);
        ASSERT_TRUE(query);
        ClickQueryNode(*query, QStringLiteral("31#C"));
        ASSERT_EQ(query->lv2()->count(), 1);
        EXPECT_EQ(query->lv2()->listModel()->row(0).text(0), QStringLiteral("Concertos"));
        // Return on the selected category in the second list fills the third with its recordings.
        // This works because step 6 classified the recording under Concertos.
        query->lv2()->selectRow(0);
        WindowInput::key(query->lv2(), Qt::Key_Return);
        EXPECT_EQ(texts(query->lv3()), QStringList{QStringLiteral("Le quattro stagioni")});

        modals->on(QStringLiteral("frmReportChecks"), [](QDialog &d) { click(d, QStringLiteral("cmdArr(0)")); });
        click(*query, QStringLiteral("cmdArr(1)"));
        const QString list = fileText(reportPath);
        EXPECT_TRUE(list.contains(QStringLiteral("Le quattro stagioni")));
        EXPECT_TRUE(list.contains(QStringLiteral("Sony Classical")));
        ASSERT_FALSE(desktopShell.opened.isEmpty());
        EXPECT_EQ(desktopShell.opened.last().toLocalFile(), reportPath);
        query->close();
    }

    {
        SCOPED_TRACE("8. the recording card's report");
        // The list report from the previous step already contains the title and the label.
        // Removing it makes sure that the text checked below was written by this report.
        QFile::remove(reportPath);
        frame->mdiArea()->setActiveSubWindow(cardWindow(rec, QStringLiteral("Rec")));
        pick(QStringLiteral("mnuShowRecContents"));
        pick(QStringLiteral("mnuCardRecContentsReport"));
        const QString page = fileText(reportPath);
        for (const char *name : {"Le quattro stagioni", "Sony Classical", "Vivaldi, Antonio", "Carmignola, Giuliano",
                                 "La primavera: Allegro", "L'estate: Presto", "La primavera"})
            EXPECT_TRUE(page.contains(QString::fromUtf8(name))) << name;
        EXPECT_EQ(desktopShell.opened.last().toLocalFile(), reportPath);
    }

    {
        SCOPED_TRACE("9. the web site");
        modals->on(QStringLiteral("frmWeb"), [](QDialog &d) { click(d, QStringLiteral("cmdStart")); });
        modals->on(QStringLiteral("frmWebPages"), [](QDialog &d) {
            // Waits until Cancel is disabled, which marks the end of the build, for at most 120000
            // ms, that is two minutes. qWaitFor keeps processing events meanwhile and returns as
            // soon as the condition holds. Being an EXPECT, a timeout still lets the script go on
            // to click Close.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !button(d, QStringLiteral("cmdCancel"))->isEnabled(); }, 120000));
            EXPECT_EQ(child<QLabel>(d, QStringLiteral("Label(1)"))->text(), QStringLiteral("Done"));
            click(d, QStringLiteral("cmdClose"));
        });
        pick(QStringLiteral("mnuToolsWebBuilder"));
        const QString index = ReportSettings.OutputDir + QStringLiteral("/Index.htm");
        ASSERT_FALSE(desktopShell.opened.isEmpty());
        EXPECT_EQ(desktopShell.opened.last().toLocalFile(), index);
        // The pages are joined into one text because the check asks whether a name appears
        // somewhere on the site, not on which page.
        QString site;
        for (const QFileInfo &f : QDir(ReportSettings.OutputDir).entryInfoList({QStringLiteral("*.htm")}, QDir::Files))
            site += fileText(f.filePath());
        for (const char *name : {"Vivaldi", "Carmignola", "Le quattro stagioni", "La primavera"})
            EXPECT_TRUE(site.contains(QString::fromUtf8(name))) << name;
    }

    {
        SCOPED_TRACE("10. exit with the maintenance, and the catalogue opened again");
        // Taken while the connection is still open, since the exit closes it. The Yes to the exit
        // question is likewise prepared before close is called.
        const QStringList before = dump();
        ui->answerMessage(MsgResult::Yes);
        frame->close();
        EXPECT_FALSE(frame->isVisible());
        EXPECT_FALSE(cn.isOpen());
        EXPECT_EQ(ui->messages().last(), QStringLiteral("Exit the program?"));
        const QStringList copies = QDir(backupFolder).entryList(QDir::Files);
        ASSERT_EQ(copies.size(), 1) << "the copy the settings ask for";
        {
            // Opens the backup as a catalogue of its own, which proves it readable and not merely
            // present. No condition is needed in the query because there is one recording. The
            // block limits the connection's life to this check.
            Connection copy;
            copy.open(backupFolder + QLatin1Char('/') + copies.first());
            EXPECT_EQ(copy.scalar(QStringLiteral("SELECT RecTitle FROM Rec")).toString(),
                      QStringLiteral("Le quattro stagioni"));
        }
        // The closed window is deleted before another is opened, so that the checks that follow
        // look at widgets built from the stored data.
        delete frame.data();

        cn.open(cataloguePath());
        // The global pointer is set again once the catalogue is open and before the main window is
        // created, so the window finds a working connection when it loads its list.
        Cn = &cn;
        openMainWindow();
        frame->toolboxPane()->chooseKind(ItemKind::Recording);
        EXPECT_EQ(texts(mainList()), QStringList{QStringLiteral("Le quattro stagioni    (Sony Classical)")});
        // Compared after the restart and before more cards are opened: nothing the road wrote may
        // be lost or changed by the exit, the maintenance or the new start.
        EXPECT_EQ(dump(), before);
        frame->toolboxPane()->chooseKind(ItemKind::Composer);
        mainList()->selectById(vivaldi);
        WindowInput::key(mainList(), Qt::Key_Return);
        frmItem *composer = card(vivaldi, QStringLiteral("Cps"));
        ASSERT_TRUE(composer);
        EXPECT_EQ(composer->cardState().imageCount, 1);
        EXPECT_EQ(composer->cardState().docCount, 1);
        // Checked last so that it covers the whole road, including the exit and the second start.
        EXPECT_EQ(ui->unexpected(), 0);
    }
}

} // namespace
} // namespace vl::test
