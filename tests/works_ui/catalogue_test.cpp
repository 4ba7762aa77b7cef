/*
 * Runs the composer's catalog window, the import preview, the list of imported catalogs and the
 * two exchange pages against a test database. A test first queues what the windows will ask for:
 * file, folder and message answers, and an onModal handler for each window name. It then calls the
 * function that opens the window, and the handler drives the window while that call waits. Stored
 * rows and recorded messages are mostly checked after the call returns. Answers are used in the
 * order they were queued, so that order must follow the order of the questions.
 */
#include "workstest.h"

#include "support/recordingmainwindow.h"

#include "core/globals.h"
#include "core/imainwindow.h"
#include "core/iprogressbar.h"
#include "core/ui/itemlistview.h"
#include "platform/database/connection.h"
#include "platform/recordsets/persistedrecordset.h"
#include "platform/ui/iembeddedbrowser.h"
#include "works/catalogfile.h"
#include "works/ui/frmcatlist.h"
#include "works/ui/frmcatmainwks.h"
#include "works/ui/frmexchange.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

// Sets up one composer with two genres, one main work and four works, which the import tests below
// reuse. Expected counts throughout rest on this data: Operas holds Aida and Otello, Sonatas holds
// Sonata, and Dies irae has no genre but belongs to the main work.
class CatalogueWindowTest : public test::WorksUiTest
{
protected:
    void SetUp() override
    {
        WorksUiTest::SetUp();
        // Sonatas goes in before Operas on purpose for the checks: the tests expect Operas first,
        // so the window has to sort the names and cannot pass by keeping insertion order.
        sonatas = insert(u"CpsGenres"_s, {u"CpsGenreName"_s, u"CpsID"_s}, {u"Sonatas"_s, cps});
        operas = insert(u"CpsGenres"_s, {u"CpsGenreName"_s, u"CpsID"_s}, {u"Operas"_s, cps});
        mass = insert(u"MainWorks"_s, {u"MainWorkName"_s, u"CpsID"_s}, {u"Messa da Requiem"_s, cps});
        // Aida is the one work stored with InCollection = 1, which is what gives its row a colour
        // in the list. Otello beside it has 0 and stays plain.
        aida = work(u"Aida"_s, operas, 0, u"1"_s, true);
        otello = work(u"Otello"_s, operas, 0, u"2"_s);
        work(u"Sonata"_s, sonatas, 0, u"3"_s);
        dies = work(u"Dies irae"_s, 0, mass, u"4"_s);
        // WorkFolder is a global. The report is written there, so pointing it at the temporary
        // directory keeps the output of one test away from the next.
        WorkFolder = dir.path();
    }
    // A genre or mainWork of 0 means the work has none; it is then listed under Unclassified in
    // that view. Returns the new row's id.
    qint32 work(const QString &title, qint32 genre, qint32 mainWork, const QString &nbr, bool held = false)
    {
        return insert(u"Compositions"_s,
                      {u"CompTitle"_s, u"CompNbr"_s, u"CpsID"_s, u"CpsGenreID"_s, u"MainWorkID"_s, u"InCollection"_s},
                      {title, nbr, cps, genre, mainWork, held ? 1 : 0});
    }
    static QTreeWidget *tv(QDialog &d, int i) { return child<QTreeWidget>(d, QStringLiteral("TV(%1)").arg(i)); }
    static ItemListView *lv(QDialog &d, int i) { return child<ItemListView>(d, QStringLiteral("LV(%1)").arg(i)); }
    static QAction *act(QDialog &d, const QString &name) { return child<QAction>(d, name); }
    // Reads the list's model in row order, so the result shows the sorting as well as the content,
    // whether or not the rows are scrolled into view.
    static QStringList texts(ItemListView *l, int column = 0)
    {
        QStringList out;
        for (int r = 0; r < l->count(); ++r)
            out << l->listModel()->row(r).text(column);
        return out;
    }
    static QString header(ItemListView *l, int c) { return l->listModel()->headerText(c); }
    // Searches all levels of the tree for the exact text. With no match, value(0) on the empty
    // list gives a null pointer, which tests use to show that a node is gone.
    static QTreeWidgetItem *node(QTreeWidget *t, const QString &text)
    {
        const auto found = t->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.value(0);
    }
    // Selecting an item in code does not emit itemClicked, so the signal is sent by hand after the
    // focus and the current item are set, as a real click would leave them. A failed ASSERT_NE
    // returns from this helper alone; the calling test carries on.
    static void clickNode(QDialog &d, int view, const QString &text)
    {
        QTreeWidget *t = tv(d, view);
        QTreeWidgetItem *n = node(t, text);
        ASSERT_NE(n, nullptr) << text.toStdString();
        t->setFocus();
        t->setCurrentItem(n);
        emit t->itemClicked(n, 0);
    }
    // Sends the signal Qt gives just before a menu pops up, without showing the menu. The items'
    // enabled states can then be checked without a popup waiting for input.
    static void openMenu(QDialog &d, const QString &name) { emit child<QMenu>(d, name)->aboutToShow(); }
    // Opens the window and waits until it closes. The tests expect true when genres or works were
    // changed and false when the user only looked or each attempt was refused or failed.
    bool run() { return openCatMainWks(nullptr, cps, QStringLiteral("Verdi Giuseppe")); }

    QTemporaryDir dir;
    qint32 sonatas = 0, operas = 0, mass = 0, aida = 0, otello = 0, dies = 0;
};

// Walks through both views in one session, switching back and forth, to show that tree, list and
// headers stay in step and that neither view disturbs the other.
TEST_F(CatalogueWindowTest, BothViewsShowTheirTreesAndListsFromOneRead)
{
    onModal(u"frmCatMainWks"_s, [&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), u" Verdi Giuseppe Catalog"_s);
        QTreeWidget *t0 = tv(d, 0);
        // The two top nodes are the root, with the genres below it, and Unclassified. With the
        // root current at opening, the list shows genres instead of works.
        ASSERT_EQ(t0->topLevelItemCount(), 2);
        EXPECT_EQ(t0->topLevelItem(0)->text(0), u"Catalog genres"_s);
        EXPECT_EQ(t0->topLevelItem(1)->text(0), u"Unclassified"_s);
        EXPECT_EQ(texts(lv(d, 0)), QStringList({u"Operas"_s, u"Sonatas"_s}));
        EXPECT_EQ(header(lv(d, 0), 0), u"Catalog genres"_s);
        snapshot(d, u"frmCatMainWks-genres.png"_s);
        act(d, u"MainWork"_s)->trigger();
        ASSERT_EQ(tv(d, 1)->topLevelItemCount(), 2);
        EXPECT_EQ(tv(d, 1)->topLevelItem(0)->text(0), u"Mainworks"_s);
        EXPECT_EQ(texts(lv(d, 1)), QStringList({u"Messa da Requiem"_s}));
        EXPECT_EQ(header(lv(d, 1), 0), u"Mainworks"_s);
        act(d, u"CpsGenre"_s)->trigger();

        clickNode(d, 0, u"Operas"_s);
        EXPECT_EQ(texts(lv(d, 0)), QStringList({u"Aida"_s, u"Otello"_s}));
        // The first header carries the number of works listed: Aida and Otello give (2), and the
        // lone Dies irae under Unclassified gives (1).
        EXPECT_EQ(header(lv(d, 0), 0), u"Title (2)"_s);
        EXPECT_EQ(header(lv(d, 0), 1), u"Opus"_s);
        EXPECT_TRUE(lv(d, 0)->listModel()->row(0).color.isValid()); // on a recording
        EXPECT_FALSE(lv(d, 0)->listModel()->row(1).color.isValid());
        clickNode(d, 0, u"Unclassified"_s);
        EXPECT_EQ(texts(lv(d, 0)), QStringList({u"Dies irae"_s}));
        EXPECT_EQ(header(lv(d, 0), 0), u"Title (1)"_s);

        // The root list's double-click opens the node's works.
        clickNode(d, 0, u"Catalog genres"_s);
        // Row 1 of the sorted genre list is Sonatas, after Operas. The signal carries the genre's
        // id, and the tree must move to that genre's node along with the list.
        lv(d, 0)->selectRow(1);
        emit lv(d, 0)->openRequested(sonatas);
        EXPECT_EQ(tv(d, 0)->currentItem()->text(0), u"Sonatas"_s);
        EXPECT_EQ(texts(lv(d, 0)), QStringList({u"Sonata"_s}));

        act(d, u"MainWork"_s)->trigger();
        EXPECT_EQ(child<QMenu>(d, u"mnuEdit"_s)->title(), u"&Main works"_s);
        EXPECT_TRUE(tv(d, 1)->isVisibleTo(&d));
        EXPECT_FALSE(tv(d, 0)->isVisibleTo(&d));
        clickNode(d, 1, u"Unclassified"_s);
        // The same works fall differently here: the three operas and sonatas have MainWorkID 0, so
        // they are unclassified in this view, while Dies irae is left out because it has a main
        // work.
        EXPECT_EQ(texts(lv(d, 1)), QStringList({u"Aida"_s, u"Otello"_s, u"Sonata"_s}));
        snapshot(d, u"frmCatMainWks-mainworks.png"_s);
        act(d, u"CpsGenre"_s)->trigger();
        EXPECT_EQ(texts(lv(d, 0)), QStringList({u"Sonata"_s})); // each view keeps its list
    });
    EXPECT_FALSE(run());
}

// Steps through node and selection pairs and compares the enabled state of each command with a
// table.
TEST_F(CatalogueWindowTest, MenusFollowTheSelection)
{
    onModal(u"frmCatMainWks"_s, [&](QDialog &d) {
        struct Case
        {
            const char *node;
            int selected;
            bool assign, unassign, edit, del, report;
        };
        // The root row selects two genres, not works, so the work commands stay off. Under Operas,
        // one selected work allows all of them; with two, only Edit goes off, since it takes a
        // single work.
        const Case cases[] = {
            {"Catalog genres", 2, false, false, false, false, true},
            {"Operas", 0, false, false, false, false, true},
            {"Operas", 1, true, true, true, true, true},
            {"Operas", 2, true, true, false, true, true},
            {"Sonatas", 0, false, false, false, false, true},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.node) + " " + std::to_string(c.selected));
            clickNode(d, 0, QString::fromLatin1(c.node));
            ItemListView *l = lv(d, 0);
            // Selections add up with the Select flag, so the old one is cleared first. Without
            // this, the case with 0 selected could start from rows left by the case before it.
            l->clearSelection();
            for (int r = 0; r < c.selected; ++r)
                l->selectionModel()->select(l->model()->index(r, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
            // Both menus are opened again after each change of selection, so the states checked
            // below belong to this case.
            openMenu(d, u"mnuWorks"_s);
            openMenu(d, u"mnuFile"_s);
            EXPECT_EQ(act(d, u"mnuWorksAssign"_s)->isEnabled(), c.assign);
            EXPECT_EQ(act(d, u"mnuWorksUnassign"_s)->isEnabled(), c.unassign);
            EXPECT_EQ(act(d, u"mnuWorksEdit"_s)->isEnabled(), c.edit);
            EXPECT_EQ(act(d, u"mnuWorksDel"_s)->isEnabled(), c.del);
            EXPECT_TRUE(act(d, u"mnuWorksAdd"_s)->isEnabled());
            EXPECT_EQ(act(d, u"mnuFileReport"_s)->isEnabled(), c.report);
        }
        EXPECT_TRUE(act(d, u"mnuFileImport"_s)->isEnabled());
        // No catalog has been imported in this test, so there is nothing to remove and importing
        // is allowed.
        EXPECT_FALSE(act(d, u"mnuFileRemove"_s)->isEnabled());
        // On the tree, Rename and Remove only for a genre.
        for (const auto &[name, on] : {std::pair{"Catalog genres", false}, {"Unclassified", false}, {"Operas", true}}) {
            clickNode(d, 0, QString::fromLatin1(name));
            openMenu(d, u"mnuEdit"_s);
            EXPECT_EQ(act(d, u"mnuEditRename"_s)->isEnabled(), on) << name;
            EXPECT_EQ(act(d, u"mnuEditRemove"_s)->isEnabled(), on) << name;
        }
    });
    run();
}

// Covers adding, renaming and removing genres in one session. Removing a genre must not delete its
// works: they stay with CpsGenreID 0.
TEST_F(CatalogueWindowTest, GenresAreAddedRenamedAndRemovedWithTheirWorksUnclassified)
{
    // The names typed by the user, in order. The first New uses two of them, because "sonatas"
    // differs from Sonatas only in case and is refused, so the name is asked again. The second New
    // takes the third name and Rename takes the last.
    windows.names = {u"sonatas"_s, u"Son%"_s, u"O'Neil \"Lieder\""_s, u"Lieder"_s};
    ui->answerMessage(MsgResult::Ok); // alredy exists
    ui->answerMessage(MsgResult::Ok); // remove Operas
    onModal(u"frmCatMainWks"_s, [&](QDialog &d) {
        clickNode(d, 0, u"Catalog genres"_s);
        act(d, u"mnuEditNew"_s)->trigger(); // sonatas refused, Son% accepted
        // The new name sorts between the others because % comes before the letter a: "Son%"
        // precedes "Sonatas".
        EXPECT_EQ(texts(lv(d, 0)), QStringList({u"Operas"_s, u"Son%"_s, u"Sonatas"_s}));
        act(d, u"mnuEditNew"_s)->trigger();
        // The apostrophe and the double quotes would break an SQL statement or a lookup that
        // pasted the name in as it stands.
        ASSERT_NE(node(tv(d, 0), u"O'Neil \"Lieder\""_s), nullptr);
        EXPECT_EQ(tv(d, 0)->currentItem()->text(0), u"O'Neil \"Lieder\""_s);

        // Rename acts on the tree's current node, which is the genre just added, so no click is
        // needed before it.
        tv(d, 0)->setFocus();
        act(d, u"mnuEditRename"_s)->trigger(); // to Lieder
        EXPECT_NE(node(tv(d, 0), u"Lieder"_s), nullptr);

        clickNode(d, 0, u"Operas"_s);
        act(d, u"mnuEditRemove"_s)->trigger();
        EXPECT_EQ(node(tv(d, 0), u"Operas"_s), nullptr);
    });
    EXPECT_TRUE(run());
    // The message repeats the name as it was typed, in lower case, not as it is stored.
    EXPECT_EQ(ui->messages().value(0), u"sonatas alredy exists!"_s);
    EXPECT_TRUE(ui->messages().value(1).contains(u"Operas"_s));
    EXPECT_EQ(count(u"CpsGenres"_s, u"CpsGenreName = ? AND CpsID = ?"_s, {u"Lieder"_s, cps}), 1);
    EXPECT_EQ(count(u"CpsGenres"_s, u"CpsGenreName = 'Operas'"_s), 0);
    // Counts by id, so both works must still exist and both must have lost their genre.
    EXPECT_EQ(count(u"Compositions"_s, u"CompID IN (?, ?) AND CpsGenreID = 0"_s, {aida, otello}), 2);
}

// Tries the root's text, the text of Unclassified and the genre's own unchanged name. The first
// two are not genres in the table, so a check against stored genres alone would let them through
// and give two nodes the same text.
TEST_F(CatalogueWindowTest, RenameToAnyNodeNameIsRefusedAndLeavesRetBool)
{
    windows.names = {u"Catalog genres"_s, u"Unclassified"_s, u"Operas"_s};
    onModal(u"frmCatMainWks"_s, [&](QDialog &d) {
        for (int i = 0; i < 3; ++i) {
            // The node is clicked again on each round so that F2 starts from Operas with the tree
            // focused.
            clickNode(d, 0, u"Operas"_s);
            QTest::keyClick(tv(d, 0), Qt::Key_F2);
        }
    });
    EXPECT_FALSE(run());
    EXPECT_EQ(ui->messages(), QStringList({u"Catalog genres already exists!"_s, u"Unclassified already exists!"_s,
                                           u"Operas already exists!"_s}));
}

// Moves Aida to another genre and takes Otello out of its genre, checking the open list after each
// step and the stored rows at the end.
TEST_F(CatalogueWindowTest, WorksAreAssignedAndUnassigned)
{
    // Assign opens this window from inside the catalog window, so its handler has to be queued
    // before run() starts.
    onModal(u"frmCombo"_s, [&](QDialog &d) {
        auto *cbo = child<QComboBox>(d, u"cbo"_s);
        QStringList offered;
        for (int i = 0; i < cbo->count(); ++i)
            offered << cbo->itemText(i);
        EXPECT_EQ(offered, QStringList({u"Sonatas"_s})); // not the genre shown
        cbo->setCurrentIndex(0);
        click(d, u"cmdArr(1)"_s);
    });
    // One answer for each of the two Unassign calls: the first is cancelled and must leave Otello
    // in place, the second goes through.
    ui->answerMessage(MsgResult::Cancel);
    ui->answerMessage(MsgResult::Ok);
    onModal(u"frmCatMainWks"_s, [&](QDialog &d) {
        clickNode(d, 0, u"Operas"_s);
        lv(d, 0)->selectById(aida);
        act(d, u"mnuWorksAssign"_s)->trigger();
        // Aida leaves the list at once because it no longer belongs to the node shown.
        EXPECT_EQ(texts(lv(d, 0)), QStringList({u"Otello"_s}));
        lv(d, 0)->selectById(otello);
        act(d, u"mnuWorksUnassign"_s)->trigger(); // Cancel
        EXPECT_EQ(texts(lv(d, 0)), QStringList({u"Otello"_s}));
        act(d, u"mnuWorksUnassign"_s)->trigger();
        EXPECT_TRUE(texts(lv(d, 0)).isEmpty());
        clickNode(d, 0, u"Sonatas"_s);
        EXPECT_EQ(texts(lv(d, 0)), QStringList({u"Aida"_s, u"Sonata"_s}));
    });
    EXPECT_TRUE(run());
    // Confirms that the moves reached the database and not just the lists.
    EXPECT_EQ(count(u"Compositions"_s, u"CompID = ? AND CpsGenreID = ?"_s, {aida, sonatas}), 1);
    EXPECT_EQ(count(u"Compositions"_s, u"CompID = ? AND CpsGenreID = 0"_s, {otello}), 1);
    EXPECT_EQ(ui->shown().value(0).title, u"Unassign"_s);
}

// The Delete key acts on works only. Pressed on a genre row it must do nothing and ask nothing.
TEST_F(CatalogueWindowTest, DeleteKeyDeletesWorksThroughTheWorksServicesButNotGenres)
{
    // One answer is enough: the key press on the genre asks no question, and the single message
    // checked at the end confirms it.
    ui->answerMessage(MsgResult::Ok);
    onModal(u"frmCatMainWks"_s, [&](QDialog &d) {
        clickNode(d, 0, u"Catalog genres"_s);
        lv(d, 0)->selectRow(0);
        QTest::keyClick(lv(d, 0), Qt::Key_Delete);
        EXPECT_EQ(lv(d, 0)->count(), 2);
        clickNode(d, 0, u"Operas"_s);
        lv(d, 0)->selectById(otello);
        QTest::keyClick(lv(d, 0), Qt::Key_Delete);
        EXPECT_EQ(texts(lv(d, 0)), QStringList({u"Aida"_s}));
    });
    EXPECT_TRUE(run());
    EXPECT_EQ(count(u"Compositions"_s, u"CompID = ?"_s, {otello}), 0);
    EXPECT_EQ(count(u"CpsGenres"_s, u"CpsID = ?"_s, {cps}), 2);
    EXPECT_EQ(ui->messages(), QStringList({u"Do you want permanently delete: \r\nOtello ?"_s}));
}

// Prints the Operas list and checks the page twice, first for the expected texts and then as a
// valid document.
TEST_F(CatalogueWindowTest, ReportPrintsTheListUnderTheNode)
{
    onModal(u"frmCatMainWks"_s, [&](QDialog &d) {
        clickNode(d, 0, u"Operas"_s);
        act(d, u"mnuFileReport"_s)->trigger();
    });
    run();
    QFile page(QDir(WorkFolder).filePath(u"report.htm"_s));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    for (const char *text : {"Verdi Giuseppe", "Catalog genre: Operas", "Aida", "Otello"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(text))) << text;
    QProcess sgml;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // OpenSP takes its character encoding from these variables. They make it read the page as
    // UTF-8 whatever the locale of the machine.
    env.insert(QStringLiteral("SP_CHARSET_FIXED"), QStringLiteral("YES"));
    env.insert(QStringLiteral("SP_ENCODING"), QStringLiteral("utf-8"));
    sgml.setProcessEnvironment(env);
    // With -s the parser prints errors but no parsed output, and -c names the catalog used to find
    // the document type. It exits with 0 when it finds no errors.
    sgml.start(QStringLiteral(VL_ONSGMLS), {u"-s"_s, u"-c"_s, QStringLiteral(VL_SGML_CATALOG), page.fileName()});
    // Waits up to a minute. The result is also false when the program could not be started, hence
    // the hint in the message.
    ASSERT_TRUE(sgml.waitForFinished(60000)) << "onsgmls (package opensp) is missing";
    EXPECT_EQ(sgml.exitCode(), 0) << sgml.readAllStandardError().toStdString();
}

// Exports twice in one session: refused while a work lacks a genre, then successful once it has
// one.
TEST_F(CatalogueWindowTest, ExportRefusesUnclassifiedWorksThenWritesTheFile)
{
    ui->answerFolder(dir.path());
    onModal(u"frmCatMainWks"_s, [&](QDialog &d) {
        act(d, u"mnuFileExport"_s)->trigger(); // Dies irae has no genre
        // Changes the row behind the open window's back. The second export can succeed only if it
        // looks at the database again instead of at what the window loaded.
        cn.exec(u"UPDATE Compositions SET CpsGenreID = ? WHERE CompID = ?"_s, {sonatas, dies});
        act(d, u"mnuFileExport"_s)->trigger();
    });
    run();
    ASSERT_EQ(ui->messages().size(), 2);
    EXPECT_TRUE(ui->messages()[0].startsWith(u"Not all the works are classified by Catalog Genre."_s));
    EXPECT_EQ(ui->messages()[1], u"The file Verdi_Giuseppe.vlcg has been created correctly."_s);
    // Entry 0 of the shown boxes is the refusal and entry 1 the folder question, so the refused
    // export never got as far as asking for a folder.
    EXPECT_EQ(ui->shown().value(1).text, u"Save the Catalog file \"Verdi_Giuseppe.vlcg\" to:"_s);
    const PersistedRecordset rs = PersistedRecordset::open(dir.filePath(u"Verdi_Giuseppe.vlcg"_s));
    // All four works of the composer are in the file, one record each.
    EXPECT_EQ(rs.recordCount(), 4);
}

// A file that the import would turn down must not be written. The export names the work and the
// field so that the user can find them.
TEST_F(CatalogueWindowTest, ExportOfAWorkTheImportWouldRefuseNamesItAndWritesNoFile)
{
    // The tab is the invalid character. The genre is set as well, since otherwise the export would
    // stop earlier, at the check for unclassified works.
    cn.exec(u"UPDATE Compositions SET CpsGenreID = ?, CompSubTitle = ? WHERE CompID = ?"_s,
            {sonatas, u"Sequenza\tII"_s, dies});
    ui->answerFolder(dir.path());
    onModal(u"frmCatMainWks"_s, [&](QDialog &d) {
        act(d, u"mnuFileExport"_s)->trigger();
        // The window must accept input again after the error.
        EXPECT_TRUE(d.isEnabled());
    });
    run();
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_EQ(ui->messages()[0], u"It has been found an error:\nThe Catalog file would be refused on import.\n"
                                 "Work: \"Dies irae\"\nField: CompSubTitle: Invalid character"_s);
    EXPECT_FALSE(QFile::exists(dir.filePath(u"Verdi_Giuseppe.vlcg"_s)));
}

// Adds a way to build catalog files to the data of the base fixture, so an import always meets
// existing genres and works.
class CatalogueImportTest : public CatalogueWindowTest
{
protected:
    // Writes the file and returns its path. The seven values follow the order of FieldNames().
    // With 3 rows, Imported 0 and 1 go to Operas and Imported 2 to Songs, and only Imported 1
    // names the main work Falstaff set. The path is fixed, so a second call replaces the file.
    QString catalogFile(int rows)
    {
        PersistedRecordset rs;
        for (int i = 0; i < 7; ++i)
            rs.appendField(CatalogFile::FieldNames()[i], FieldType::VarWChar, quint32(CatalogFile::FieldSize(i)));
        for (int r = 0; r < rows; ++r)
            rs.addRow({QStringLiteral("Imported %1").arg(r), QVariant(), QString::number(100 + r),
                       r % 2 ? QVariant(u"Falstaff set"_s) : QVariant(), u"1890"_s, r < 2 ? u"Operas"_s : u"Songs"_s,
                       u"Vocal"_s});
        QString path = dir.filePath(u"other.vlcg"_s);
        rs.save(path);
        return path;
    }
    // Gives two digits, Import then Remove, with 1 for enabled: "10" before an import, "01" after
    // it. No menu is opened here, so the states must already be right when the window opens and
    // after each command.
    QString menuState(QDialog &d)
    {
        return QStringLiteral("%1%2")
            .arg(act(d, u"mnuFileImport"_s)->isEnabled())
            .arg(act(d, u"mnuFileRemove"_s)->isEnabled());
    }
};

// Follows one file of three works from preview to removal. A recording is attached to one of them
// in between, and that work must survive.
TEST_F(CatalogueImportTest, PreviewImportAndRemovalKeepingAWorkARecordingHolds)
{
    // The file and the three message answers are used in this order: the file for Import, then
    // "Done.", the question before the removal and its result.
    ui->answerFiles({catalogFile(3)});
    ui->answerMessage(MsgResult::Ok); // Done.
    ui->answerMessage(MsgResult::Ok); // confirm removal
    ui->answerMessage(MsgResult::Ok); // removed
    onModal(u"frmCatImport"_s, [&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), u" Catalog preview"_s);
        auto *l = child<ItemListView>(d, u"LV"_s);
        EXPECT_EQ(l->count(), 3);
        // The missing subtitle in the file appears as an empty text in its column.
        EXPECT_EQ(l->listModel()->row(1).texts, QStringList({u"Imported 1"_s, u""_s, u"101"_s, u"Falstaff set"_s,
                                                             u"1890"_s, u"Operas"_s, u"Vocal"_s}));
        EXPECT_EQ(l->listModel()->headerText(2), u"Opus#"_s);
        snapshot(d, u"frmCatImport.png"_s);
        click(d, u"cmdImport"_s);
    });
    onModal(u"frmCatMainWks"_s, [&](QDialog &d) {
        EXPECT_EQ(menuState(d), u"10"_s);
        act(d, u"mnuFileImport"_s)->trigger();
        EXPECT_EQ(menuState(d), u"01"_s);
        EXPECT_NE(node(tv(d, 0), u"Songs"_s), nullptr);
        // Operas is still listed once: the imported works join the existing genre of that name,
        // and only Songs is new.
        EXPECT_EQ(texts(lv(d, 0)), QStringList({u"Operas"_s, u"Sonatas"_s, u"Songs"_s}));
        // The main works, first shown after the import, show it too; once shown, they follow the removal.
        act(d, u"MainWork"_s)->trigger();
        EXPECT_NE(node(tv(d, 1), u"Falstaff set"_s), nullptr);
        EXPECT_EQ(texts(lv(d, 1)), QStringList({u"Falstaff set"_s, u"Messa da Requiem"_s}));
        act(d, u"CpsGenre"_s)->trigger();
        // Imported 1 is the row with the main work Falstaff set, so keeping it also decides which
        // main work stays.
        const qint32 held = cn.scalar(u"SELECT CompID FROM Compositions WHERE CompTitle = 'Imported 1'"_s).toInt();
        addWorkOnRec(held, addRecording(u"Disc"_s), cps);
        act(d, u"mnuFileRemove"_s)->trigger();
        EXPECT_EQ(menuState(d), u"10"_s);
        // Songs held only Imported 2. That work is removed, so the genre goes with it.
        EXPECT_EQ(node(tv(d, 0), u"Songs"_s), nullptr);
        EXPECT_NE(node(tv(d, 1), u"Falstaff set"_s), nullptr); // named by the kept work
    });
    EXPECT_TRUE(run());
    EXPECT_EQ(ui->messages().value(0), u"Done."_s);
    EXPECT_TRUE(ui->messages().value(2).contains(u"1 imported work(s)"_s)) << ui->messages().value(2).toStdString();
    // Four works from the fixture plus the one kept: 4 + 3 imported - 2 removed = 5.
    EXPECT_EQ(count(u"Compositions"_s, u"CpsID = ?"_s, {cps}), 5);
    // The kept work no longer belongs to a catalog: its wkl is 0 and the Catalogs row is gone,
    // which is why Import is enabled again.
    EXPECT_EQ(count(u"Compositions"_s, u"CompTitle = 'Imported 1' AND wkl = 0"_s), 1);
    EXPECT_EQ(count(u"Catalogs"_s), 0);
}

// Three attempts in one session, each stopped at a later point: on reading the file, in the
// preview and in the middle of writing. The file answers and preview handlers below are queued in
// that order.
TEST_F(CatalogueImportTest, RefusedCancelledOrFailingImportsChangeNothing)
{
    // A foreign file: refused naming it, no preview.
    QFile junk(dir.filePath(u"junk.vlcg"_s));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("junk");
    junk.close();
    ui->answerFiles({junk.fileName()});
    // Cancelled preview.
    const QString good = catalogFile(3);
    ui->answerFiles({good});
    onModal(u"frmCatImport"_s, [&](QDialog &d) { click(d, u"cmdCancel"_s); });
    // The third insert fails.
    ui->answerFiles({good});
    onModal(u"frmCatImport"_s, [&](QDialog &d) { click(d, u"cmdImport"_s); });
    ui->answerMessage(MsgResult::Ok);
    onModal(u"frmCatMainWks"_s, [&](QDialog &d) {
        act(d, u"mnuFileImport"_s)->trigger();
        act(d, u"mnuFileImport"_s)->trigger();
        // The abort strikes at the third row, after Imported 0 and Imported 1 have gone in. The
        // counts below hold only if those two and the catalog's own row are undone together.
        cn.exec(u"CREATE TRIGGER fail BEFORE INSERT ON Compositions WHEN new.CompTitle = 'Imported 2' "
                "BEGIN SELECT RAISE(ABORT, 'disk full'); END"_s);
        act(d, u"mnuFileImport"_s)->trigger();
        EXPECT_EQ(menuState(d), u"10"_s);
        EXPECT_EQ(node(tv(d, 0), u"Songs"_s), nullptr);
        EXPECT_EQ(texts(lv(d, 0)), QStringList({u"Operas"_s, u"Sonatas"_s}));
        EXPECT_TRUE(d.isEnabled());
    });
    EXPECT_FALSE(run());
    ASSERT_EQ(ui->messages().size(), 2);
    EXPECT_TRUE(ui->messages()[0].contains(u"junk.vlcg"_s));
    EXPECT_TRUE(ui->messages()[1].contains(u"disk full"_s));
    // Two previews for three attempts, since the junk file is refused before one opens.
    EXPECT_EQ(shownCount(u"frmCatImport"_s), 2);
    EXPECT_EQ(count(u"Compositions"_s, u"CpsID = ?"_s, {cps}), 4);
    EXPECT_EQ(count(u"CpsGenres"_s), 2);
    EXPECT_EQ(count(u"MainWorks"_s), 1);
    EXPECT_EQ(count(u"Catalogs"_s), 0);
}

namespace {

// A main window whose progress bar records the texts and status lines it shows.
struct ProgressMainWindow : test::RecordingMainWindow, IProgressBar
{
    IProgressBar *mainProgressBar() override { return this; }
    void setStatusText(const QString &t) override
    {
        if (!t.isEmpty())
            statuses << t;
    }
    void setMin(qint32) override {}
    void setMax(qint32 v) override { max = v; }
    void setValue(qint32) override {}
    void setText(const QString &t) override
    {
        if (!t.isEmpty())
            texts << t;
    }
    double percent() const override { return 0; }

    qint32 max = 0;
    QStringList statuses, texts;
};

} // namespace

// The first row has a number of 51 digits and the second an empty title. The message must be about
// row 2, which shows that titles are checked through all rows before lengths are looked at.
TEST_F(CatalogueImportTest, TheFileCheckShowsItsProgressAndRefusesTheFirstMissingTitleBeforeLengths)
{
    PersistedRecordset rs; // a stranger's file: fields without sizes
    // A size of 0 says nothing about the length allowed, so the reader cannot lean on the file's
    // own field sizes.
    for (int i = 0; i < 7; ++i)
        rs.appendField(CatalogFile::FieldNames()[i], FieldType::VarWChar, 0);
    rs.addRow({u"Aida"_s, QVariant(), QString(51, u'9'), QVariant(), u"1871"_s, u"Operas"_s, QVariant()});
    rs.addRow({u""_s, QVariant(), u"2"_s, QVariant(), u"1871"_s, u"Operas"_s, QVariant()});
    const QString path = dir.filePath(u"bad.vlcg"_s);
    rs.save(path);
    ProgressMainWindow mw;
    setMainWindow(&mw);
    ui->answerFiles({path});
    ui->answerMessage(MsgResult::Ok);
    onModal(u"frmCatMainWks"_s, [&](QDialog &d) { act(d, u"mnuFileImport"_s)->trigger(); });
    run();
    // mw is a local object, so the global pointer to it is cleared before the function ends. It is
    // done ahead of the ASSERT, which could leave the test early.
    setMainWindow(nullptr);
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages()[0].startsWith(u"Work Title missed in Row: 2"_s)) << ui->messages()[0].toStdString();
    EXPECT_EQ(mw.statuses, QStringList{u"Checking data...."_s});
    // Two rows give a maximum of 4. The one text recorded is one step out of four, 25%, so the
    // check got past the first row and stopped at the second.
    EXPECT_EQ(mw.max, 4);
    EXPECT_EQ(mw.texts, QStringList{u"Checking data....25%"_s});
    EXPECT_EQ(shownCount(u"frmCatImport"_s), 0);
    EXPECT_EQ(count(u"Compositions"_s, u"CpsID = ?"_s, {cps}), 4);
}

// Opens the window twice, first with an empty table and then with two catalogs.
TEST_F(CatalogueImportTest, ImportedCatalogsAreListed)
{
    onModal(u"frmCatList"_s, [&](QDialog &d) {
        auto *l = child<ItemListView>(d, u"LV"_s);
        ASSERT_EQ(l->count(), 1);
        // An empty table still gives one row, a notice in red, so a count of 1 does not mean that
        // a catalog exists.
        EXPECT_EQ(l->listModel()->row(0).text(0), u"No imported catalogs"_s);
        EXPECT_EQ(l->listModel()->row(0).color, QColor(255, 0, 0));
    });
    openCatList(nullptr);
    insert(u"Catalogs"_s, {u"CpsID"_s, u"CpsName"_s, u"FileName"_s, u"DateAdded"_s},
           {cps, u"Verdi Giuseppe"_s, u"verdi.vlcg"_s, u"2026-01-02 10:00:00"_s});
    insert(u"Catalogs"_s, {u"CpsID"_s, u"CpsName"_s, u"FileName"_s, u"DateAdded"_s},
           {cps + 1, u"Bach"_s, u"bach.vlcg"_s, u"2026-01-03 10:00:00"_s});
    onModal(u"frmCatList"_s, [&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), u" Imported catalogs"_s);
        auto *l = child<ItemListView>(d, u"LV"_s);
        EXPECT_EQ(texts(l), QStringList({u"Verdi Giuseppe"_s, u"Bach"_s}));
        EXPECT_EQ(texts(l, 1), QStringList({u"verdi.vlcg"_s, u"bach.vlcg"_s}));
        l->sortLvColumn(0);
        // The first sort on the column is descending, and V before B happens to match the order
        // already shown. Only the second call, ascending, visibly turns the list round.
        EXPECT_EQ(texts(l), QStringList({u"Verdi Giuseppe"_s, u"Bach"_s})); // descending first
        l->sortLvColumn(0);
        EXPECT_EQ(texts(l), QStringList({u"Bach"_s, u"Verdi Giuseppe"_s}));
        snapshot(d, u"frmCatList.png"_s);
    });
    openCatList(nullptr);
}

// A browser the test steers.
class FakeBrowser : public IEmbeddedBrowser
{
public:
    // The label is a child of the parent given by the window, and Qt deletes it with that parent.
    // The browser object therefore has no need to delete it.
    explicit FakeBrowser(QWidget *parent) : m_widget(new QLabel(QStringLiteral("page"), parent)) {}
    QWidget *widget() override { return m_widget; }
    void navigate(const QUrl &url) override { urls << url; }
    void stop() override { ++stops; }
    QList<QUrl> urls;
    int stops = 0;

private:
    QLabel *m_widget;
};

// Puts a FakeBrowser in place of the real one, so that loading and failing happen when the test
// emits the signals.
class ExchangePagesTest : public test::WorksUiTest
{
protected:
    void SetUp() override
    {
        WorksUiTest::SetUp();
        setEmbeddedBrowserFactory([this](QWidget *parent) {
            auto b = std::make_unique<FakeBrowser>(parent);
            // The window receives the unique_ptr and owns the browser. The plain pointer kept here
            // is good while that window lives and is replaced when the next one is created.
            browser = b.get();
            return b;
        });
    }
    void TearDown() override
    {
        // The factory and the site are globals. The factory also captures this fixture, so it must
        // not outlive the test.
        setEmbeddedBrowserFactory({});
        MiscSettings.MakerSite.clear();
        WorksUiTest::TearDown();
    }
    static QString notice(QDialog &d) { return child<QLabel>(d, u"lblHidden"_s)->text(); }
    // Checks both widgets, because the page counts as shown only when the panel with the notice is
    // out of the way too.
    static bool browserInFront(QDialog &d)
    {
        return child<QWidget>(d, u"WB"_s)->isVisibleTo(&d) && !child<QWidget>(d, u"picHidden"_s)->isVisibleTo(&d);
    }
    FakeBrowser *browser = nullptr;
};

// Once loading has failed, a late loaded signal must not bring the page back in that window. A
// newly opened window begins again with the connecting notice.
TEST_F(ExchangePagesTest, PagesShowAfterLoadingAndANoticeAfterAFailureForTheWindowsLife)
{
    // One slash ends up between site and page, whether the site brings its own, as here, or not,
    // as in the handler below. An empty site gives an empty address instead of a bare page name.
    EXPECT_EQ(frmExchange::pageUrl(u"https://example.org/"_s, frmExchange::Page::Download),
              u"https://example.org/Uploads.asp"_s);
    EXPECT_EQ(frmExchange::pageUrl(u""_s, frmExchange::Page::Upload), u""_s);
    MiscSettings.MakerSite = QStringLiteral("http://127.0.0.1:9");
    onModal(u"frmDownload"_s, [&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), u" Download catalogs"_s);
        EXPECT_EQ(notice(d), u"Connecting...please wait"_s);
        EXPECT_FALSE(browserInFront(d));
        ASSERT_FALSE(browser->urls.isEmpty());
        EXPECT_EQ(browser->urls.last().toString(), u"http://127.0.0.1:9/Uploads.asp"_s);
        emit browser->loaded();
        EXPECT_TRUE(browserInFront(d));
        emit browser->failed();
        EXPECT_EQ(notice(d), u"Unable to connect"_s);
        emit browser->loaded();
        EXPECT_FALSE(browserInFront(d));
        snapshot(d, u"frmDownload-failed.png"_s);
    });
    openCatalogDownloads(nullptr);
    onModal(u"frmUpload"_s, [&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), u" Upload catalogs"_s);
        EXPECT_EQ(browser->urls.last().toString(), u"http://127.0.0.1:9/frmUploadCatalog1.asp"_s);
        EXPECT_EQ(notice(d), u"Connecting...please wait"_s); // a new window starts afresh
        d.close();
        // Closing the window must stop a page that is still loading.
        EXPECT_GE(browser->stops, 1);
    });
    openCatalogUploads(nullptr);
}

// Two ways to be unable to connect: no site is set, where the browser must not be sent anywhere,
// and no browser factory is set although there is a site.
TEST_F(ExchangePagesTest, WithoutASiteOrABrowserTheWindowCannotConnect)
{
    onModal(u"frmDownload"_s, [&](QDialog &d) {
        EXPECT_EQ(notice(d), u"Unable to connect"_s);
        EXPECT_TRUE(browser->urls.isEmpty());
    });
    openCatalogDownloads(nullptr);
    MiscSettings.MakerSite = QStringLiteral("http://127.0.0.1:9");
    setEmbeddedBrowserFactory({});
    // QTRY_COMPARE keeps the event loop running until the text matches or time runs out, so the
    // notice may also arrive a little after the window opens.
    onModal(u"frmUpload"_s, [&](QDialog &d) { QTRY_COMPARE(notice(d), QStringLiteral("Unable to connect")); });
    openCatalogUploads(nullptr);
}

} // namespace
