#include "workstest.h"

#include "support/recordingmainwindow.h"

#include "core/globals.h"
#include "core/imainwindow.h"
#include "core/iprogressbar.h"
#include "core/ui/itemlistview.h"
#include "platform/connection.h"
#include "platform/persistedrecordset.h"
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

using namespace vl;

namespace {

class CatalogueWindowTest : public test::WorksUiTest
{
protected:
    void SetUp() override
    {
        WorksUiTest::SetUp();
        sonatas = insert("CpsGenres", {"CpsGenreName", "CpsID"}, {"Sonatas", cps});
        operas = insert("CpsGenres", {"CpsGenreName", "CpsID"}, {"Operas", cps});
        mass = insert("MainWorks", {"MainWorkName", "CpsID"}, {"Messa da Requiem", cps});
        aida = work("Aida", operas, 0, "1", true);
        otello = work("Otello", operas, 0, "2");
        work("Sonata", sonatas, 0, "3");
        dies = work("Dies irae", 0, mass, "4");
        WorkFolder = dir.path();
    }
    qint32 work(const QString &title, qint32 genre, qint32 mainWork, const QString &nbr, bool held = false)
    {
        return insert("Compositions", {"CompTitle", "CompNbr", "CpsID", "CpsGenreID", "MainWorkID", "InCollection"},
                      {title, nbr, cps, genre, mainWork, held ? 1 : 0});
    }
    static QTreeWidget *tv(QDialog &d, int i) { return child<QTreeWidget>(d, QStringLiteral("TV(%1)").arg(i)); }
    static ItemListView *lv(QDialog &d, int i) { return child<ItemListView>(d, QStringLiteral("LV(%1)").arg(i)); }
    static QAction *act(QDialog &d, const QString &name) { return child<QAction>(d, name); }
    static QStringList texts(ItemListView *l, int column = 0)
    {
        QStringList out;
        for (int r = 0; r < l->count(); ++r)
            out << l->listModel()->row(r).text(column);
        return out;
    }
    static QString header(ItemListView *l, int c) { return l->listModel()->headerText(c); }
    static QTreeWidgetItem *node(QTreeWidget *t, const QString &text)
    {
        const auto found = t->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.value(0);
    }
    static void clickNode(QDialog &d, int view, const QString &text)
    {
        QTreeWidget *t = tv(d, view);
        QTreeWidgetItem *n = node(t, text);
        ASSERT_NE(n, nullptr) << text.toStdString();
        t->setFocus();
        t->setCurrentItem(n);
        emit t->itemClicked(n, 0);
    }
    static void openMenu(QDialog &d, const QString &name) { emit child<QMenu>(d, name)->aboutToShow(); }
    bool run() { return openCatMainWks(nullptr, cps, QStringLiteral("Verdi Giuseppe")); }

    QTemporaryDir dir;
    qint32 sonatas = 0, operas = 0, mass = 0, aida = 0, otello = 0, dies = 0;
};

TEST_F(CatalogueWindowTest, BothViewsShowTheirTreesAndListsFromOneRead)
{
    onModal("frmCatMainWks", [&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), " Verdi Giuseppe Catalog");
        QTreeWidget *t0 = tv(d, 0);
        ASSERT_EQ(t0->topLevelItemCount(), 2);
        EXPECT_EQ(t0->topLevelItem(0)->text(0), "Catalog genres");
        EXPECT_EQ(t0->topLevelItem(1)->text(0), "Unclassified");
        EXPECT_EQ(texts(lv(d, 0)), QStringList({"Operas", "Sonatas"}));
        EXPECT_EQ(header(lv(d, 0), 0), "Catalog genres");
        snapshot(d, "frmCatMainWks-genres.png");
        act(d, "MainWork")->trigger();
        ASSERT_EQ(tv(d, 1)->topLevelItemCount(), 2);
        EXPECT_EQ(tv(d, 1)->topLevelItem(0)->text(0), "Mainworks");
        EXPECT_EQ(texts(lv(d, 1)), QStringList({"Messa da Requiem"}));
        EXPECT_EQ(header(lv(d, 1), 0), "Mainworks");
        act(d, "CpsGenre")->trigger();

        clickNode(d, 0, "Operas");
        EXPECT_EQ(texts(lv(d, 0)), QStringList({"Aida", "Otello"}));
        EXPECT_EQ(header(lv(d, 0), 0), "Title (2)");
        EXPECT_EQ(header(lv(d, 0), 1), "Opus");
        EXPECT_TRUE(lv(d, 0)->listModel()->row(0).color.isValid()); // on a recording
        EXPECT_FALSE(lv(d, 0)->listModel()->row(1).color.isValid());
        clickNode(d, 0, "Unclassified");
        EXPECT_EQ(texts(lv(d, 0)), QStringList({"Dies irae"}));
        EXPECT_EQ(header(lv(d, 0), 0), "Title (1)");

        // The root list's double-click opens the node's works.
        clickNode(d, 0, "Catalog genres");
        lv(d, 0)->selectRow(1);
        emit lv(d, 0)->openRequested(sonatas);
        EXPECT_EQ(tv(d, 0)->currentItem()->text(0), "Sonatas");
        EXPECT_EQ(texts(lv(d, 0)), QStringList({"Sonata"}));

        act(d, "MainWork")->trigger();
        EXPECT_EQ(child<QMenu>(d, "mnuEdit")->title(), "&Main works");
        EXPECT_TRUE(tv(d, 1)->isVisibleTo(&d));
        EXPECT_FALSE(tv(d, 0)->isVisibleTo(&d));
        clickNode(d, 1, "Unclassified");
        EXPECT_EQ(texts(lv(d, 1)), QStringList({"Aida", "Otello", "Sonata"}));
        snapshot(d, "frmCatMainWks-mainworks.png");
        act(d, "CpsGenre")->trigger();
        EXPECT_EQ(texts(lv(d, 0)), QStringList({"Sonata"})); // each view keeps its list
    });
    EXPECT_FALSE(run());
}

TEST_F(CatalogueWindowTest, MenusFollowTheSelection)
{
    onModal("frmCatMainWks", [&](QDialog &d) {
        struct Case
        {
            const char *node;
            int selected;
            bool assign, unassign, edit, del, report;
        };
        const Case cases[] = {
            {"Catalog genres", 2, false, false, false, false, true},
            {"Operas", 0, false, false, false, false, true},
            {"Operas", 1, true, true, true, true, true},
            {"Operas", 2, true, true, false, true, true},
            {"Sonatas", 0, false, false, false, false, true},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.node) + " " + std::to_string(c.selected));
            clickNode(d, 0, c.node);
            ItemListView *l = lv(d, 0);
            l->clearSelection();
            for (int r = 0; r < c.selected; ++r)
                l->selectionModel()->select(l->model()->index(r, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
            openMenu(d, "mnuWorks");
            openMenu(d, "mnuFile");
            EXPECT_EQ(act(d, "mnuWorksAssign")->isEnabled(), c.assign);
            EXPECT_EQ(act(d, "mnuWorksUnassign")->isEnabled(), c.unassign);
            EXPECT_EQ(act(d, "mnuWorksEdit")->isEnabled(), c.edit);
            EXPECT_EQ(act(d, "mnuWorksDel")->isEnabled(), c.del);
            EXPECT_TRUE(act(d, "mnuWorksAdd")->isEnabled());
            EXPECT_EQ(act(d, "mnuFileReport")->isEnabled(), c.report);
        }
        EXPECT_TRUE(act(d, "mnuFileImport")->isEnabled());
        EXPECT_FALSE(act(d, "mnuFileRemove")->isEnabled());
        // On the tree, Rename and Remove only for a genre.
        for (const auto &[name, on] : {std::pair{"Catalog genres", false}, {"Unclassified", false}, {"Operas", true}}) {
            clickNode(d, 0, name);
            openMenu(d, "mnuEdit");
            EXPECT_EQ(act(d, "mnuEditRename")->isEnabled(), on) << name;
            EXPECT_EQ(act(d, "mnuEditRemove")->isEnabled(), on) << name;
        }
    });
    run();
}

TEST_F(CatalogueWindowTest, GenresAreAddedRenamedAndRemovedWithTheirWorksUnclassified)
{
    windows.names = {"sonatas", "Son%", "O'Neil \"Lieder\"", "Lieder"};
    ui->answerMessage(MsgResult::Ok); // alredy exists
    ui->answerMessage(MsgResult::Ok); // remove Operas
    onModal("frmCatMainWks", [&](QDialog &d) {
        clickNode(d, 0, "Catalog genres");
        act(d, "mnuEditNew")->trigger(); // sonatas refused, Son% accepted
        EXPECT_EQ(texts(lv(d, 0)), QStringList({"Operas", "Son%", "Sonatas"}));
        act(d, "mnuEditNew")->trigger();
        ASSERT_NE(node(tv(d, 0), "O'Neil \"Lieder\""), nullptr);
        EXPECT_EQ(tv(d, 0)->currentItem()->text(0), "O'Neil \"Lieder\"");

        tv(d, 0)->setFocus();
        act(d, "mnuEditRename")->trigger(); // to Lieder
        EXPECT_NE(node(tv(d, 0), "Lieder"), nullptr);

        clickNode(d, 0, "Operas");
        act(d, "mnuEditRemove")->trigger();
        EXPECT_EQ(node(tv(d, 0), "Operas"), nullptr);
    });
    EXPECT_TRUE(run());
    EXPECT_EQ(ui->messages().value(0), "sonatas alredy exists!");
    EXPECT_TRUE(ui->messages().value(1).contains("Operas"));
    EXPECT_EQ(count("CpsGenres", "CpsGenreName = ? AND CpsID = ?", {"Lieder", cps}), 1);
    EXPECT_EQ(count("CpsGenres", "CpsGenreName = 'Operas'"), 0);
    EXPECT_EQ(count("Compositions", "CompID IN (?, ?) AND CpsGenreID = 0", {aida, otello}), 2);
}

TEST_F(CatalogueWindowTest, RenameToAnyNodeNameIsRefusedAndLeavesRetBool)
{
    windows.names = {"Catalog genres", "Unclassified", "Operas"};
    onModal("frmCatMainWks", [&](QDialog &d) {
        for (int i = 0; i < 3; ++i) {
            clickNode(d, 0, "Operas");
            QTest::keyClick(tv(d, 0), Qt::Key_F2);
        }
    });
    EXPECT_FALSE(run());
    EXPECT_EQ(ui->messages(), QStringList({"Catalog genres already exists!", "Unclassified already exists!",
                                           "Operas already exists!"}));
}

TEST_F(CatalogueWindowTest, WorksAreAssignedAndUnassigned)
{
    onModal("frmCombo", [&](QDialog &d) {
        auto *cbo = child<QComboBox>(d, "cbo");
        QStringList offered;
        for (int i = 0; i < cbo->count(); ++i)
            offered << cbo->itemText(i);
        EXPECT_EQ(offered, QStringList({"Sonatas"})); // not the genre shown
        cbo->setCurrentIndex(0);
        click(d, "cmdArr(1)");
    });
    ui->answerMessage(MsgResult::Cancel);
    ui->answerMessage(MsgResult::Ok);
    onModal("frmCatMainWks", [&](QDialog &d) {
        clickNode(d, 0, "Operas");
        lv(d, 0)->selectById(aida);
        act(d, "mnuWorksAssign")->trigger();
        EXPECT_EQ(texts(lv(d, 0)), QStringList({"Otello"}));
        lv(d, 0)->selectById(otello);
        act(d, "mnuWorksUnassign")->trigger(); // Cancel
        EXPECT_EQ(texts(lv(d, 0)), QStringList({"Otello"}));
        act(d, "mnuWorksUnassign")->trigger();
        EXPECT_TRUE(texts(lv(d, 0)).isEmpty());
        clickNode(d, 0, "Sonatas");
        EXPECT_EQ(texts(lv(d, 0)), QStringList({"Aida", "Sonata"}));
    });
    EXPECT_TRUE(run());
    EXPECT_EQ(count("Compositions", "CompID = ? AND CpsGenreID = ?", {aida, sonatas}), 1);
    EXPECT_EQ(count("Compositions", "CompID = ? AND CpsGenreID = 0", {otello}), 1);
    EXPECT_EQ(ui->shown().value(0).title, "Unassign");
}

TEST_F(CatalogueWindowTest, DeleteKeyDeletesWorksThroughTheWorksServicesButNotGenres)
{
    ui->answerMessage(MsgResult::Ok);
    onModal("frmCatMainWks", [&](QDialog &d) {
        clickNode(d, 0, "Catalog genres");
        lv(d, 0)->selectRow(0);
        QTest::keyClick(lv(d, 0), Qt::Key_Delete);
        EXPECT_EQ(lv(d, 0)->count(), 2);
        clickNode(d, 0, "Operas");
        lv(d, 0)->selectById(otello);
        QTest::keyClick(lv(d, 0), Qt::Key_Delete);
        EXPECT_EQ(texts(lv(d, 0)), QStringList({"Aida"}));
    });
    EXPECT_TRUE(run());
    EXPECT_EQ(count("Compositions", "CompID = ?", {otello}), 0);
    EXPECT_EQ(count("CpsGenres", "CpsID = ?", {cps}), 2);
    EXPECT_EQ(ui->messages(), QStringList({"Do you want permanently delete: \r\nOtello ?"}));
}

TEST_F(CatalogueWindowTest, ReportPrintsTheListUnderTheNode)
{
    onModal("frmCatMainWks", [&](QDialog &d) {
        clickNode(d, 0, "Operas");
        act(d, "mnuFileReport")->trigger();
    });
    run();
    QFile page(QDir(WorkFolder).filePath("report.htm"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    for (const char *text : {"Verdi Giuseppe", "Catalog genre: Operas", "Aida", "Otello"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(text))) << text;
    QProcess sgml;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SP_CHARSET_FIXED"), QStringLiteral("YES"));
    env.insert(QStringLiteral("SP_ENCODING"), QStringLiteral("utf-8"));
    sgml.setProcessEnvironment(env);
    sgml.start(QStringLiteral(VL_ONSGMLS), {"-s", "-c", QStringLiteral(VL_SGML_CATALOG), page.fileName()});
    ASSERT_TRUE(sgml.waitForFinished(60000)) << "onsgmls (package opensp) is missing";
    EXPECT_EQ(sgml.exitCode(), 0) << sgml.readAllStandardError().toStdString();
}

TEST_F(CatalogueWindowTest, ExportRefusesUnclassifiedWorksThenWritesTheFile)
{
    ui->answerFolder(dir.path());
    onModal("frmCatMainWks", [&](QDialog &d) {
        act(d, "mnuFileExport")->trigger(); // Dies irae has no genre
        cn.exec("UPDATE Compositions SET CpsGenreID = ? WHERE CompID = ?", {sonatas, dies});
        act(d, "mnuFileExport")->trigger();
    });
    run();
    ASSERT_EQ(ui->messages().size(), 2);
    EXPECT_TRUE(ui->messages()[0].startsWith("Not all the works are classified by Catalog Genre."));
    EXPECT_EQ(ui->messages()[1], "The file Verdi_Giuseppe.vlcg has been created correctly.");
    EXPECT_EQ(ui->shown().value(1).text, "Save the Catalog file \"Verdi_Giuseppe.vlcg\" to:");
    const PersistedRecordset rs = PersistedRecordset::open(dir.filePath("Verdi_Giuseppe.vlcg"));
    EXPECT_EQ(rs.recordCount(), 4);
}

TEST_F(CatalogueWindowTest, ExportOfAWorkTheImportWouldRefuseNamesItAndWritesNoFile)
{
    cn.exec("UPDATE Compositions SET CpsGenreID = ?, CompSubTitle = ? WHERE CompID = ?",
            {sonatas, "Sequenza\tII", dies});
    ui->answerFolder(dir.path());
    onModal("frmCatMainWks", [&](QDialog &d) {
        act(d, "mnuFileExport")->trigger();
        EXPECT_TRUE(d.isEnabled());
    });
    run();
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_EQ(ui->messages()[0], "It has been found an error:\nThe Catalog file would be refused on import.\n"
                                 "Work: \"Dies irae\"\nField: CompSubTitle: Invalid character");
    EXPECT_FALSE(QFile::exists(dir.filePath("Verdi_Giuseppe.vlcg")));
}

class CatalogueImportTest : public CatalogueWindowTest
{
protected:
    QString catalogFile(int rows)
    {
        PersistedRecordset rs;
        for (int i = 0; i < 7; ++i)
            rs.appendField(CatalogFile::FieldNames()[i], FieldType::VarWChar, quint32(CatalogFile::FieldSize(i)));
        for (int r = 0; r < rows; ++r)
            rs.addRow({QStringLiteral("Imported %1").arg(r), QVariant(), QString::number(100 + r),
                       r % 2 ? QVariant("Falstaff set") : QVariant(), "1890", r < 2 ? "Operas" : "Songs", "Vocal"});
        const QString path = dir.filePath("other.vlcg");
        rs.save(path);
        return path;
    }
    QString menuState(QDialog &d)
    {
        return QStringLiteral("%1%2")
            .arg(act(d, "mnuFileImport")->isEnabled())
            .arg(act(d, "mnuFileRemove")->isEnabled());
    }
};

TEST_F(CatalogueImportTest, PreviewImportAndRemovalKeepingAWorkARecordingHolds)
{
    ui->answerFiles({catalogFile(3)});
    ui->answerMessage(MsgResult::Ok); // Done.
    ui->answerMessage(MsgResult::Ok); // confirm removal
    ui->answerMessage(MsgResult::Ok); // removed
    onModal("frmCatImport", [&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), " Catalog preview");
        auto *l = child<ItemListView>(d, "LV");
        EXPECT_EQ(l->count(), 3);
        EXPECT_EQ(l->listModel()->row(1).texts,
                  QStringList({"Imported 1", "", "101", "Falstaff set", "1890", "Operas", "Vocal"}));
        EXPECT_EQ(l->listModel()->headerText(2), "Opus#");
        snapshot(d, "frmCatImport.png");
        click(d, "cmdImport");
    });
    onModal("frmCatMainWks", [&](QDialog &d) {
        EXPECT_EQ(menuState(d), "10");
        act(d, "mnuFileImport")->trigger();
        EXPECT_EQ(menuState(d), "01");
        EXPECT_NE(node(tv(d, 0), "Songs"), nullptr);
        EXPECT_EQ(texts(lv(d, 0)), QStringList({"Operas", "Sonatas", "Songs"}));
        // The main works, first shown after the import, show it too; once shown, they follow the removal.
        act(d, "MainWork")->trigger();
        EXPECT_NE(node(tv(d, 1), "Falstaff set"), nullptr);
        EXPECT_EQ(texts(lv(d, 1)), QStringList({"Falstaff set", "Messa da Requiem"}));
        act(d, "CpsGenre")->trigger();
        const qint32 held = cn.scalar("SELECT CompID FROM Compositions WHERE CompTitle = 'Imported 1'").toInt();
        addWorkOnRec(held, addRecording("Disc"), cps);
        act(d, "mnuFileRemove")->trigger();
        EXPECT_EQ(menuState(d), "10");
        EXPECT_EQ(node(tv(d, 0), "Songs"), nullptr);
        EXPECT_NE(node(tv(d, 1), "Falstaff set"), nullptr); // named by the kept work
    });
    EXPECT_TRUE(run());
    EXPECT_EQ(ui->messages().value(0), "Done.");
    EXPECT_TRUE(ui->messages().value(2).contains("1 imported work(s)")) << ui->messages().value(2).toStdString();
    EXPECT_EQ(count("Compositions", "CpsID = ?", {cps}), 5);
    EXPECT_EQ(count("Compositions", "CompTitle = 'Imported 1' AND wkl = 0"), 1);
    EXPECT_EQ(count("Catalogs"), 0);
}

TEST_F(CatalogueImportTest, RefusedCancelledOrFailingImportsChangeNothing)
{
    // A foreign file: refused naming it, no preview.
    QFile junk(dir.filePath("junk.vlcg"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("junk");
    junk.close();
    ui->answerFiles({junk.fileName()});
    // Cancelled preview.
    const QString good = catalogFile(3);
    ui->answerFiles({good});
    onModal("frmCatImport", [&](QDialog &d) { click(d, "cmdCancel"); });
    // The third insert fails.
    ui->answerFiles({good});
    onModal("frmCatImport", [&](QDialog &d) { click(d, "cmdImport"); });
    ui->answerMessage(MsgResult::Ok);
    onModal("frmCatMainWks", [&](QDialog &d) {
        act(d, "mnuFileImport")->trigger();
        act(d, "mnuFileImport")->trigger();
        cn.exec("CREATE TRIGGER fail BEFORE INSERT ON Compositions WHEN new.CompTitle = 'Imported 2' "
                "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        act(d, "mnuFileImport")->trigger();
        EXPECT_EQ(menuState(d), "10");
        EXPECT_EQ(node(tv(d, 0), "Songs"), nullptr);
        EXPECT_EQ(texts(lv(d, 0)), QStringList({"Operas", "Sonatas"}));
        EXPECT_TRUE(d.isEnabled());
    });
    EXPECT_FALSE(run());
    ASSERT_EQ(ui->messages().size(), 2);
    EXPECT_TRUE(ui->messages()[0].contains("junk.vlcg"));
    EXPECT_TRUE(ui->messages()[1].contains("disk full"));
    EXPECT_EQ(shownCount("frmCatImport"), 2);
    EXPECT_EQ(count("Compositions", "CpsID = ?", {cps}), 4);
    EXPECT_EQ(count("CpsGenres"), 2);
    EXPECT_EQ(count("MainWorks"), 1);
    EXPECT_EQ(count("Catalogs"), 0);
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

TEST_F(CatalogueImportTest, TheFileCheckShowsItsProgressAndRefusesTheFirstMissingTitleBeforeLengths)
{
    PersistedRecordset rs; // a stranger's file: fields without sizes
    for (int i = 0; i < 7; ++i)
        rs.appendField(CatalogFile::FieldNames()[i], FieldType::VarWChar, 0);
    rs.addRow({"Aida", QVariant(), QString(51, '9'), QVariant(), "1871", "Operas", QVariant()});
    rs.addRow({"", QVariant(), "2", QVariant(), "1871", "Operas", QVariant()});
    const QString path = dir.filePath("bad.vlcg");
    rs.save(path);
    ProgressMainWindow mw;
    setMainWindow(&mw);
    ui->answerFiles({path});
    ui->answerMessage(MsgResult::Ok);
    onModal("frmCatMainWks", [&](QDialog &d) { act(d, "mnuFileImport")->trigger(); });
    run();
    setMainWindow(nullptr);
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages()[0].startsWith("Work Title missed in Row: 2")) << ui->messages()[0].toStdString();
    EXPECT_EQ(mw.statuses, QStringList{"Checking data...."});
    EXPECT_EQ(mw.max, 4);
    EXPECT_EQ(mw.texts, QStringList{"Checking data....25%"});
    EXPECT_EQ(shownCount("frmCatImport"), 0);
    EXPECT_EQ(count("Compositions", "CpsID = ?", {cps}), 4);
}

TEST_F(CatalogueImportTest, ImportedCatalogsAreListed)
{
    onModal("frmCatList", [&](QDialog &d) {
        auto *l = child<ItemListView>(d, "LV");
        ASSERT_EQ(l->count(), 1);
        EXPECT_EQ(l->listModel()->row(0).text(0), "No imported catalogs");
        EXPECT_EQ(l->listModel()->row(0).color, QColor(255, 0, 0));
    });
    openCatList(nullptr);
    insert("Catalogs", {"CpsID", "CpsName", "FileName", "DateAdded"},
           {cps, "Verdi Giuseppe", "verdi.vlcg", "2026-01-02 10:00:00"});
    insert("Catalogs", {"CpsID", "CpsName", "FileName", "DateAdded"},
           {cps + 1, "Bach", "bach.vlcg", "2026-01-03 10:00:00"});
    onModal("frmCatList", [&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), " Imported catalogs");
        auto *l = child<ItemListView>(d, "LV");
        EXPECT_EQ(texts(l), QStringList({"Verdi Giuseppe", "Bach"}));
        EXPECT_EQ(texts(l, 1), QStringList({"verdi.vlcg", "bach.vlcg"}));
        l->sortLvColumn(0);
        EXPECT_EQ(texts(l), QStringList({"Verdi Giuseppe", "Bach"})); // descending first
        l->sortLvColumn(0);
        EXPECT_EQ(texts(l), QStringList({"Bach", "Verdi Giuseppe"}));
        snapshot(d, "frmCatList.png");
    });
    openCatList(nullptr);
}

// A browser the test steers.
class FakeBrowser : public IEmbeddedBrowser
{
public:
    explicit FakeBrowser(QWidget *parent) : m_widget(new QLabel(QStringLiteral("page"), parent)) {}
    QWidget *widget() override { return m_widget; }
    void navigate(const QUrl &url) override { urls << url; }
    void stop() override { ++stops; }
    QList<QUrl> urls;
    int stops = 0;

private:
    QLabel *m_widget;
};

class ExchangePagesTest : public test::WorksUiTest
{
protected:
    void SetUp() override
    {
        WorksUiTest::SetUp();
        setEmbeddedBrowserFactory([this](QWidget *parent) {
            auto b = std::make_unique<FakeBrowser>(parent);
            browser = b.get();
            return b;
        });
    }
    void TearDown() override
    {
        setEmbeddedBrowserFactory({});
        MiscSettings.MakerSite.clear();
        WorksUiTest::TearDown();
    }
    static QString notice(QDialog &d) { return child<QLabel>(d, "lblHidden")->text(); }
    static bool browserInFront(QDialog &d)
    {
        return child<QWidget>(d, "WB")->isVisibleTo(&d) && !child<QWidget>(d, "picHidden")->isVisibleTo(&d);
    }
    FakeBrowser *browser = nullptr;
};

TEST_F(ExchangePagesTest, PagesShowAfterLoadingAndANoticeAfterAFailureForTheWindowsLife)
{
    EXPECT_EQ(frmExchange::pageUrl("https://example.org/", frmExchange::Page::Download),
              "https://example.org/Uploads.asp");
    EXPECT_EQ(frmExchange::pageUrl("", frmExchange::Page::Upload), "");
    MiscSettings.MakerSite = QStringLiteral("http://127.0.0.1:9");
    onModal("frmDownload", [&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), " Download catalogs");
        EXPECT_EQ(notice(d), "Connecting...please wait");
        EXPECT_FALSE(browserInFront(d));
        ASSERT_FALSE(browser->urls.isEmpty());
        EXPECT_EQ(browser->urls.last().toString(), "http://127.0.0.1:9/Uploads.asp");
        emit browser->loaded();
        EXPECT_TRUE(browserInFront(d));
        emit browser->failed();
        EXPECT_EQ(notice(d), "Unable to connect");
        emit browser->loaded();
        EXPECT_FALSE(browserInFront(d));
        snapshot(d, "frmDownload-failed.png");
    });
    openCatalogDownloads(nullptr);
    onModal("frmUpload", [&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), " Upload catalogs");
        EXPECT_EQ(browser->urls.last().toString(), "http://127.0.0.1:9/frmUploadCatalog1.asp");
        EXPECT_EQ(notice(d), "Connecting...please wait"); // a new window starts afresh
        d.close();
        EXPECT_GE(browser->stops, 1);
    });
    openCatalogUploads(nullptr);
}

TEST_F(ExchangePagesTest, WithoutASiteOrABrowserTheWindowCannotConnect)
{
    onModal("frmDownload", [&](QDialog &d) {
        EXPECT_EQ(notice(d), "Unable to connect");
        EXPECT_TRUE(browser->urls.isEmpty());
    });
    openCatalogDownloads(nullptr);
    MiscSettings.MakerSite = QStringLiteral("http://127.0.0.1:9");
    setEmbeddedBrowserFactory({});
    onModal("frmUpload", [&](QDialog &d) { QTRY_COMPARE(notice(d), QStringLiteral("Unable to connect")); });
    openCatalogUploads(nullptr);
}

} // namespace
