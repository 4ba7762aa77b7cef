// The final step over the grid: the bulk editor, remove, sort, store, the log and the check.
#include "importwizfixture.h"
#include "core/imainwindow.h"
#include "core/iprogressbar.h"
#include "import/ui/frmimportedit.h"
#include "platform/idesktop.h"
#include "support/fakedesktop.h"
#include "support/modalscripts.h"
#include "support/recordingmainwindow.h"

#include <QBrush>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace vl;
using test::ImportWizTest;

TEST_F(ImportWizTest, BulkEditorAppliesUndoesAndReloads)
{
    choose(2);
    select("LV1", {"First Name"});
    click(*wiz, "cmdListAdd");
    pickFile(source("people.txt", "Argerich\tMartha\nPires\tMaria João\n"));
    next();
    ASSERT_EQ(wiz->CurrentStep, 2);
    auto *grid = child<QTableView>(*wiz, "LV");
    grid->selectRow(1);
    click(*wiz, "cmdEdit");
    frmImportEdit *ed = wiz->editor();
    ASSERT_TRUE(ed && ed->isVisible());
    EXPECT_EQ(ed->windowTitle(), " Edit item(s)");
    EXPECT_EQ(box(*ed, "txtEdit")->text(), "Pires");
    EXPECT_FALSE(button(*ed, "cmdUndo")->isEnabled());

    auto *tabs = child<QTabWidget>(*ed, "TS");
    tabs->setCurrentIndex(1);
    child<QComboBox>(*ed, "cboReplace")->setCurrentIndex(1);
    box(*ed, "txtSearch")->setText("ma");
    box(*ed, "txtReplace")->setText("MA");
    click(*ed, "cmdApply");
    EXPECT_EQ(wiz->grid().cell(0, 1), "MArtha");
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), "MArtha");
    EXPECT_TRUE(button(*ed, "cmdUndo")->isEnabled());

    tabs->setCurrentIndex(3);
    child<QComboBox>(*ed, "cboInsert")->setCurrentIndex(0);
    box(*ed, "txtInsert")->setText("X");
    click(*ed, "cmdApply");
    EXPECT_EQ(wiz->grid().cell(0, 0), "XArgerich");
    // Undo returns to just before the last Apply, and only once.
    click(*ed, "cmdUndo");
    EXPECT_EQ(wiz->grid().cell(0, 0), "Argerich");
    EXPECT_EQ(wiz->grid().cell(0, 1), "MArtha");
    EXPECT_FALSE(button(*ed, "cmdUndo")->isEnabled());

    // An empty Search changes nothing and leaves Undo off.
    tabs->setCurrentIndex(1);
    box(*ed, "txtSearch")->clear();
    click(*ed, "cmdApply");
    EXPECT_FALSE(button(*ed, "cmdUndo")->isEnabled());

    click(*ed, "cmdReload");
    EXPECT_EQ(wiz->grid().cell(0, 1), "Martha");
    EXPECT_FALSE(button(*ed, "cmdUndo")->isEnabled());

    // Close hides; Edit shows it again on the tab it showed.
    click(*ed, "cmdClose");
    EXPECT_FALSE(ed->isVisible());
    click(*wiz, "cmdEdit");
    EXPECT_TRUE(ed->isVisible());
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(child<QComboBox>(*ed, "cboReplace")->currentIndex(), 1);
    snapshot(*ed, "frmImportEdit.png");
    click(*wiz, "cmdBack");
    EXPECT_FALSE(ed->isVisible());
}

TEST_F(ImportWizTest, SplitColumnsAndSurplusChoiceExcludeEachOther)
{
    choose(2);
    select("LV1", {"First Name"});
    click(*wiz, "cmdListAdd");
    pickFile(source("people.txt", "Argerich, Martha\n"));
    next();
    click(*wiz, "cmdEdit");
    frmImportEdit *ed = wiz->editor();
    child<QTabWidget>(*ed, "TS")->setCurrentIndex(2);
    auto *split = child<QComboBox>(*ed, "cboSplit(0)");
    auto *surplus = child<QComboBox>(*ed, "cboSurplus");
    split->setCurrentIndex(0);
    surplus->setCurrentIndex(0);
    EXPECT_EQ(surplus->currentIndex(), -1);
    surplus->setCurrentIndex(1);
    split->setCurrentIndex(1);
    EXPECT_EQ(surplus->currentIndex(), -1);
    split->setCurrentIndex(0);
    child<QCheckBox>(*ed, "CheckSurplus")->setChecked(true);
    surplus->setCurrentIndex(1);
    box(*ed, "txtSplit(0)")->setText(",");
    click(*ed, "cmdApply");
    EXPECT_EQ(wiz->grid().cell(0, 0), "Martha");
    EXPECT_EQ(wiz->grid().cell(0, 1), "Argerich");
}

TEST_F(ImportWizTest, RemoveSortStoreAndViewLog)
{
    choose(4);
    select("LV1", {"Url"});
    click(*wiz, "cmdListAdd");
    pickFile(source("labels.txt", "beta\thttp://b\nAlpha\thttp://a\ngamma\tx\ty\n"));
    next();
    ASSERT_EQ(wiz->CurrentStep, 2);
    auto *grid = child<QTableView>(*wiz, "LV");
    // Remove with nothing selected removes nothing; Delete removes the selection.
    click(*wiz, "cmdRem");
    EXPECT_EQ(wiz->grid().rowCount(), 3);
    grid->selectRow(2);
    QTest::keyClick(grid, Qt::Key_Delete);
    ASSERT_EQ(wiz->grid().rowCount(), 2);

    // A header click sorts by the collation; a second click reverses.
    QHeaderView *header = grid->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 5, 5));
    EXPECT_EQ(wiz->grid().cell(0, 0), "Alpha");
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 5, 5));
    EXPECT_EQ(wiz->grid().cell(0, 0), "beta");
    // Reload still fills each row from its own line.
    wiz->grid().setCell(0, 1, "changed");
    wiz->PopolaGriglia();
    EXPECT_EQ(wiz->grid().cell(0, 1), "http://b");

    // Store: ".txt" appended unless the name ends in exactly ".txt"; the second Store asks nothing.
    wiz->grid().setCell(0, 1, "tab\there");
    ui->answerFiles({programFile("list.TXT")});
    click(*wiz, "cmdStore");
    QFile stored(programFile("list.TXT.txt"));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), QByteArray("beta\ttab here\r\nAlpha\thttp://a\r\n"));
    stored.close();
    EXPECT_TRUE(wiz->windowTitle().endsWith(" (" + programFile("list.TXT.txt") + ")"));
    const qsizetype asked = ui->fileRequests().size();
    wiz->grid().setCell(1, 0, "Omega");
    click(*wiz, "cmdStore");
    EXPECT_EQ(ui->fileRequests().size(), asked);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_TRUE(stored.readAll().contains("Omega\thttp://a\r\n"));

    // View log opens Import.log of the program folder when there is one.
    test::RecordingDesktop desktop;
    setDesktop(&desktop);
    click(*wiz, "cmdLog");
    EXPECT_TRUE(desktop.opened.isEmpty());
    QFile log(programFile("Import.log"));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.close();
    click(*wiz, "cmdLog");
    setDesktop(nullptr);
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_TRUE(desktop.opened.first().toLocalFile().endsWith("/Import.log"));
}

namespace {

// A main window whose progress bar records each text it shows with whether the wizard took input then.
struct CheckMainWindow : test::RecordingMainWindow, IProgressBar
{
    IProgressBar *mainProgressBar() override { return this; }
    void setProgressHolderVisible(bool visible) override { holderVisible = visible; }
    void setMin(qint32) override {}
    void setMax(qint32) override {}
    void setValue(qint32 v) override { value = v; }
    void setText(const QString &t) override
    {
        text = t;
        if (!t.isEmpty())
            texts << t + (wizard && wizard->isEnabled() ? " (input)" : "");
    }
    double percent() const override { return 0; }

    QWidget *wizard = nullptr;
    bool holderVisible = false;
    qint32 value = 0;
    QString text;
    QStringList texts;
};

QString markOf(const QAbstractItemModel *model, int row, int column)
{
    const QVariant v = model->index(row, column).data(Qt::ForegroundRole);
    if (!v.isValid())
        return ".";
    const QColor c = v.value<QBrush>().color();
    return c == QColor(255, 0, 0) ? "R" : c == QColor(8, 27, 204) ? "B" : "?";
}

} // namespace

TEST_F(ImportWizTest, CheckColoursWhatTheCatalogueHolds)
{
    const qint32 bach = addComposer("Bach", "Johann Sebastian");
    const qint32 other = addComposer("Mozart");
    addWork(bach, "Mass in B minor");
    addWork(other, "Requiem");
    insert("MainWorks", {"CpsID", "MainWorkName"}, {bach, "Clavier-Übung"});
    insert("CpsGenres", {"CpsID", "CpsGenreName"}, {bach, "Cantatas"});
    insert("Genres", {"GenreName"}, {"Baroque"});
    CheckMainWindow main;
    main.wizard = wiz.get();
    setMainWindow(&main);
    const std::unique_ptr<IMainWindow, void (*)(IMainWindow *)> installed(
        &main, [](IMainWindow *) { setMainWindow(nullptr); });

    choose(1);
    select("LV1", {"Main work", "Catalog genre", "Global genre"});
    click(*wiz, "cmdListAdd");
    pickFile(source("works.txt", "mass in b MINOR\tclavier-übung\tCantatas\tbaroque\r\n"
                                 "Requiem\tO'Brien\t\tRock\r\n"));
    picker.answers = {bach};
    next();
    ASSERT_EQ(wiz->CurrentStep, 2);
    auto *grid = child<QTableView>(*wiz, "LV");
    grid->selectRow(1);
    EXPECT_TRUE(button(*wiz, "cmdCheck")->isEnabled());
    EXPECT_EQ(button(*wiz, "cmdCheck")->toolTip(),
              "Check for similarities and differences between stored data and importing data");
    click(*wiz, "cmdCheck");

    const QAbstractItemModel *model = grid->model();
    QStringList marks;
    for (int r = 0; r < 2; ++r) {
        QString m;
        for (int c = 0; c < 7; ++c)
            m += markOf(model, r, c);
        marks << m;
    }
    EXPECT_EQ(marks, (QStringList{"R...BBB", "......."}));
    snapshot(*wiz, "frmImportWiz-checked.png");
    // The colours are painted over the rows as they were: the selection stays.
    EXPECT_EQ(grid->selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(1));
    // Four checks, each from its label to 100%, none of them taking input; then the bar is put away.
    EXPECT_TRUE(main.texts.contains("Checking works 100%"));
    EXPECT_TRUE(main.texts.contains("Checking main works 100%"));
    EXPECT_TRUE(main.texts.contains("Checking cat genres 100%"));
    EXPECT_EQ(main.texts.last(), "Checking genres 100%");
    EXPECT_FALSE(main.holderVisible);
    EXPECT_TRUE(main.text.isEmpty());
    EXPECT_EQ(main.value, 0);
    EXPECT_TRUE(wiz->isEnabled());
    EXPECT_TRUE(ui->messages().isEmpty());

    // A query that fails stops the check with a message; the cells it did not reach keep their colours.
    cn.exec("DROP TABLE CpsGenres");
    main.texts.clear();
    click(*wiz, "cmdCheck");
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages().first().startsWith("The check could not be completed.\r\nDatabase error #"));
    EXPECT_FALSE(main.texts.contains("Checking genres 100%"));
    EXPECT_EQ(markOf(model, 0, 5), "B");
    EXPECT_EQ(markOf(model, 0, 6), "B");
    EXPECT_TRUE(wiz->isEnabled());
    EXPECT_FALSE(main.holderVisible);
}
