#include "core/globals.h"
#include "core/icardwindow.h"
#include "core/imainwindow.h"
#include "core/iprogressbar.h"
#include "core/iwindowregistry.h"
#include "import/textgrid.h"
#include "import/ui/frmimportedit.h"
#include "import/ui/frmimportwiz.h"
#include "platform/persistedrecordset.h"
#include "platform/idesktop.h"
#include "support/fakedesktop.h"
#include "support/itemtestdata.h"
#include "support/modalscripts.h"
#include "support/recordingmainwindow.h"
#include "support/recordingwindowfactory.h"
#include "support/widgetfinder.h"

#include <QBrush>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <new>

using namespace vl;

namespace {

// The item picker answers with the ids queued (0 = cancelled) and records the id it was opened on.
struct PickerFactory : test::RecordingWindowFactory
{
    ChooseItemResult chooseItem(const ChooseItemArgs &args) override
    {
        asked << args.Id;
        return ChooseItemResult{answers.isEmpty() ? 0 : answers.takeFirst(), {}, {}};
    }
    QList<qint32> answers;
    QList<qint32> asked;
};

class ImportWizTest : public test::ItemTest, protected test::WidgetFinder
{
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        WorkFolder = programFile("work");
        wiz = std::make_unique<frmImportWiz>();
        wiz->resize(900, 600);
        wiz->show();
    }
    void TearDown() override
    {
        wiz.reset();
        ItemTest::TearDown();
    }
    QListWidget *lv(const char *name) { return child<QListWidget>(*wiz, name); }
    QStringList items(const char *name)
    {
        QStringList out;
        for (int i = 0; i < lv(name)->count(); ++i)
            out << lv(name)->item(i)->text();
        return out;
    }
    void choose(int tipo) { child<QComboBox>(*wiz, "IC1")->setCurrentIndex(tipo - 1); }
    void select(const char *list, const QStringList &texts)
    {
        lv(list)->clearSelection();
        for (int i = 0; i < lv(list)->count(); ++i)
            if (texts.contains(lv(list)->item(i)->text())) {
                lv(list)->setCurrentItem(lv(list)->item(i), QItemSelectionModel::Select);
            }
    }
    QString source(const QString &name, const QByteArray &bytes)
    {
        const QString path = programFile(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    void pickFile(const QString &path)
    {
        ui->answerFiles({path});
        click(*wiz, "cmdFile");
    }
    void next()
    {
        QSignalSpy done(wiz.get(), &frmImportWiz::loadFinished);
        click(*wiz, "cmdNext");
        if (wiz->isLoading()) {
            ASSERT_TRUE(done.wait(20000));
        }
    }
    QString readWork(const QString &name)
    {
        QFile f(QDir(WorkFolder).filePath(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    PickerFactory picker;
    std::unique_ptr<frmImportWiz> wiz;
};

} // namespace

TEST_F(ImportWizTest, DataTypesAndMappingButtons)
{
    EXPECT_EQ(wiz->windowTitle(), " Import data from file");
    EXPECT_FALSE(button(*wiz, "cmdNext")->isEnabled());
    EXPECT_FALSE(button(*wiz, "cmdBack")->isVisible());
    EXPECT_FALSE(button(*wiz, "cmdFile")->isEnabled());

    choose(5);
    EXPECT_EQ(items("LV2"), QStringList{"Genre Name"});
    EXPECT_TRUE(items("LV1").isEmpty());
    click(*wiz, "cmdListAdd");
    click(*wiz, "cmdListRem");
    EXPECT_EQ(items("LV2"), QStringList{"Genre Name"});
    EXPECT_FALSE(child<QRadioButton>(*wiz, "OptDelimiter(1)")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(*wiz, "CheckAllmusic")->isVisible());

    choose(1);
    EXPECT_TRUE(child<QCheckBox>(*wiz, "CheckAllmusic")->isVisible());
    EXPECT_EQ(items("LV1"), (QStringList{"Opus#", "Work SubTitle", "Year", "Main work", "Catalog genre", "Global genre"}));
    select("LV1", {"Year"});
    click(*wiz, "cmdListAdd");
    select("LV1", {"Opus#"});
    click(*wiz, "cmdListAdd");
    EXPECT_EQ(items("LV2"), (QStringList{"Work Title", "Year", "Opus#"}));
    EXPECT_TRUE(child<QRadioButton>(*wiz, "OptDelimiter(1)")->isEnabled());

    // Up on the first and Down on the last change nothing; the required field moves like any other.
    select("LV2", {"Work Title"});
    click(*wiz, "cmdUpDown(0)");
    EXPECT_EQ(items("LV2").first(), "Work Title");
    click(*wiz, "cmdUpDown(1)");
    EXPECT_EQ(items("LV2"), (QStringList{"Year", "Work Title", "Opus#"}));
    select("LV2", {"Opus#"});
    click(*wiz, "cmdUpDown(1)");
    EXPECT_EQ(items("LV2").last(), "Opus#");

    // "<" with the required field among the selection keeps it; the others go to the end of LV1.
    select("LV2", {"Year", "Work Title", "Opus#"});
    click(*wiz, "cmdListRem");
    EXPECT_EQ(items("LV2"), QStringList{"Work Title"});
    EXPECT_EQ(items("LV1").mid(4), (QStringList{"Year", "Opus#"}));
    EXPECT_FALSE(child<QRadioButton>(*wiz, "OptDelimiter(0)")->isEnabled());
}

TEST_F(ImportWizTest, NextWithDelimiterRulesComposerChoiceAndBack)
{
    choose(1);
    select("LV1", {"Year"});
    click(*wiz, "cmdListAdd");
    pickFile(source("works.txt", "Requiem;1890\r\n\"Dumky\" Trio;1891\r\n"));
    EXPECT_TRUE(button(*wiz, "cmdNext")->isEnabled());
    // Custom delimiter: empty or a double quote keeps Next disabled; Tab empties the box.
    QTest::mouseClick(child<QRadioButton>(*wiz, "OptDelimiter(1)"), Qt::LeftButton);
    EXPECT_FALSE(button(*wiz, "cmdNext")->isEnabled());
    box(*wiz, "txtDelimiter")->setText("\"");
    EXPECT_FALSE(button(*wiz, "cmdNext")->isEnabled());
    box(*wiz, "txtDelimiter")->setText(";");
    EXPECT_TRUE(button(*wiz, "cmdNext")->isEnabled());

    // The picker cancelled: the wizard stays, nothing is written.
    next();
    EXPECT_EQ(wiz->CurrentStep, 0);
    EXPECT_TRUE(readWork("Schema.ini").isEmpty());

    picker.answers = {42};
    next();
    ASSERT_EQ(wiz->CurrentStep, 2);
    EXPECT_EQ(wiz->ComposerId, 42);
    EXPECT_TRUE(readWork("Schema.ini").contains("Format=Delimited(;)\r\n"));
    EXPECT_TRUE(readWork("Schema.ini").contains("Col1=0 Text\r\nCol2=3 Text\r\n"));
    const TextGrid &g = wiz->grid();
    ASSERT_EQ(g.rowCount(), 2);
    EXPECT_EQ(g.columnCount(), 7);
    EXPECT_EQ(g.cell(1, 0), "\"Dumky\" Trio");
    EXPECT_EQ(g.cell(1, 3), "1891");
    EXPECT_EQ(child<QTableView>(*wiz, "LV")->model()->headerData(6, Qt::Horizontal).toString(), "Global genre");
    EXPECT_TRUE(button(*wiz, "cmdBack")->isVisible());
    EXPECT_FALSE(button(*wiz, "cmdNext")->isEnabled());

    click(*wiz, "cmdBack");
    EXPECT_EQ(wiz->CurrentStep, 0);
    EXPECT_TRUE(button(*wiz, "cmdNext")->isEnabled());
    // The picker opens on the composer chosen last.
    picker.answers = {42};
    next();
    EXPECT_EQ(picker.asked.last(), 42);
}

TEST_F(ImportWizTest, ADelimiterOutsideAsciiCutsTheRows)
{
    choose(1);
    select("LV1", {"Year"});
    click(*wiz, "cmdListAdd");
    pickFile(source("works.txt", "Rusalka\xC2\xA7" "1900\r\nDumky\xC2\xA7" "1891\r\n"));
    QTest::mouseClick(child<QRadioButton>(*wiz, "OptDelimiter(1)"), Qt::LeftButton);
    box(*wiz, "txtDelimiter")->setText(QStringLiteral("\u00A7"));
    picker.answers = {42};
    next();
    ASSERT_EQ(wiz->CurrentStep, 2);
    const TextGrid &g = wiz->grid();
    ASSERT_EQ(g.rowCount(), 2);
    EXPECT_EQ(g.cell(0, 0), "Rusalka");
    EXPECT_EQ(g.cell(1, 3), "1891");
}

TEST_F(ImportWizTest, ASourceThatCannotBeReadStaysInTheFirstStep)
{
    choose(5);
    const QString path = source("gone.txt", "x");
    pickFile(path);
    QFile::remove(path);
    ui->answerMessage(MsgResult::Ok);
    next();
    EXPECT_EQ(wiz->CurrentStep, 0);
    ASSERT_FALSE(ui->messages().isEmpty());
    EXPECT_TRUE(ui->messages().last().endsWith("\nUnable to import the file."));
}

TEST_F(ImportWizTest, WorkListPresetAndSource)
{
    choose(1);
    auto *box = child<QCheckBox>(*wiz, "CheckAllmusic");
    box->click();
    EXPECT_EQ(items("LV2"), (QStringList{"Work Title", "Year", "Catalog genre", "Global genre"}));
    EXPECT_EQ(items("LV1"), (QStringList{"Opus#", "Work SubTitle", "Main work"}));
    EXPECT_FALSE(child<QRadioButton>(*wiz, "OptDelimiter(1)")->isEnabled());
    // The mapping buttons do nothing in work-list mode.
    select("LV1", {"Opus#"});
    click(*wiz, "cmdListAdd");
    EXPECT_EQ(items("LV2").size(), 4);

    PersistedRecordset rs;
    for (const char *f : {"Work Title", "Year", "Catalog genre", "Global genre"})
        rs.appendField(QLatin1String(f), FieldType::VarWChar, 250);
    rs.addRow({"Stabat Mater", "1877", {}, "Sacred"});
    rs.save(programFile("list.amwl"));
    pickFile(programFile("list.amwl"));
    EXPECT_EQ(ui->fileRequests().last().filter, "Velloran allmusic file (*.amwl)|*.amwl");
    picker.answers = {3};
    next();
    ASSERT_EQ(wiz->CurrentStep, 2);
    EXPECT_EQ(wiz->grid().cell(0, 0), "Stabat Mater");
    EXPECT_EQ(wiz->grid().cell(0, 6), "Sacred");

    // A damaged work list stops in the first step with the reader's reason.
    click(*wiz, "cmdBack");
    pickFile(source("bad.amwl", "junk"));
    picker.answers = {3};
    ui->answerMessage(MsgResult::Ok);
    next();
    EXPECT_EQ(wiz->CurrentStep, 0);

    // Another data type unticks the box, so works come back with a text mapping.
    choose(2);
    choose(1);
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(wiz->WorklistMode);
}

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

TEST_F(ImportWizTest, LargeFileLoadsAndLooksFinished)
{
    QByteArray bytes;
    for (int i = 0; i < 100000; ++i)
        bytes += QByteArray("Recording ") + QByteArray::number(i) + "\tSubtitle\tLabel " + QByteArray::number(i % 2000)
                 + "\t" + QByteArray::number(100000 + i) + "\t2001\t0123456789012\t1\tCD\tDDD\tShop\t12.50\tNote\n";
    choose(3);
    select("LV1", {"Recording SubTitle", "Label", "Prod#", "Release Date", "Barcode", "Units", "Support", "Spars",
                   "Source", "Price", "Notes"});
    click(*wiz, "cmdListAdd");
    snapshot(*wiz, "frmImportWiz-step0.png");
    pickFile(source("recordings.txt", bytes));
    next();
    ASSERT_EQ(wiz->CurrentStep, 2);
    EXPECT_EQ(wiz->grid().rowCount(), 100000);
    EXPECT_EQ(wiz->grid().cell(99999, 11), "Note");
    child<QTableView>(*wiz, "LV")->selectRow(2);
    snapshot(*wiz, "frmImportWiz-step2.png");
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

TEST_F(ImportWizTest, BreakUpToolHandsItsSavedFileBack)
{
    choose(5);
    EXPECT_FALSE(button(*wiz, "cmdBreakUp")->isEnabled());
    const QString first = source("genres.txt", "Opera; Lied;;Symphony ;");
    pickFile(first);
    ASSERT_TRUE(button(*wiz, "cmdBreakUp")->isEnabled());
    test::ModalScripts modals;
    // Cancelled save: the source stays.
    modals.on("frmBreakUp", [&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), " " + first);
        EXPECT_FALSE(button(d, "cmdBreak")->isEnabled());
        QTest::keyClick(box(d, "txtChar"), Qt::Key_Return);
        EXPECT_TRUE(child<QPlainTextEdit>(d, "TextB")->toPlainText().isEmpty());
        type(d, "txtChar", ";");
        QTest::keyClick(box(d, "txtChar"), Qt::Key_Return);
        EXPECT_EQ(child<QPlainTextEdit>(d, "TextB")->toPlainText(), "Opera\nLied\nSymphony\n");
        ui->cancelFileDialog();
        click(d, "cmdSave");
    });
    click(*wiz, "cmdBreakUp");
    EXPECT_EQ(box(*wiz, "txtFile")->text(), first);

    modals.on("frmBreakUp", [&](QDialog &d) {
        type(d, "txtChar", ";");
        click(d, "cmdBreak");
        ui->answerFiles({programFile("broken.TXT")});
        click(d, "cmdSave");
        EXPECT_TRUE(d.isVisible());
    });
    click(*wiz, "cmdBreakUp");
    const QString saved = programFile("broken.TXT.txt");
    EXPECT_EQ(box(*wiz, "txtFile")->text(), saved);
    EXPECT_EQ(wiz->ImportPaths.SourcePath, saved);
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Opera\r\nLied\r\nSymphony\r\n"));
    snapshot(*wiz, "frmImportWiz-breakup-source.png");
    next();
    ASSERT_EQ(wiz->CurrentStep, 2);
    EXPECT_EQ(wiz->grid().rowCount(), 3);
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
    const std::unique_ptr<IMainWindow, void (*)(IMainWindow *)> installed(&main, [](IMainWindow *) { setMainWindow(nullptr); });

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

namespace {

class RecordingBar : public IProgressBar
{
public:
    void setMin(qint32 v) override { min = v; }
    void setMax(qint32 v) override { max = v; }
    void setValue(qint32 v) override { value = v; }
    void setText(const QString &t) override
    {
        text = t;
        if (!t.isEmpty())
            texts << t;
        if (shown)
            shown(t);
    }
    // What the person watching the bar does when it shows a text.
    std::function<void(const QString &)> shown;
    double percent() const override { return max > min ? 100.0 * (value - min) / (max - min) : 0; }
    qint32 min = 0, max = 0, value = 0;
    QString text;
    QStringList texts;
};

class ListMain : public IMainWindow
{
public:
    qint16 listKind() const override { return kind; }
    bool isItemListVisible() const override { return true; }
    void PopolaLV2(qint32) override { ++refills; }
    IProgressBar *mainProgressBar() override { return &bar; }
    void setProgressHolderVisible(bool v) override { holderVisible = v; }
    void setStatusText(const QString &) override {}
    QSize clientAreaSize() const override { return {600, 400}; }
    qint16 kind = 2;
    int refills = 0;
    bool holderVisible = false;
    RecordingBar bar;
};

// An open card that counts the reloads of its works.
class ComposerCard : public IFormWindow, public ICardWindow, public IWindowRegistry
{
public:
    explicit ComposerCard(qint32 id) : m_tag(QString::number(id) + "#Cps") {}
    QString formName() const override { return "frmItem"; }
    QString formTag() const override { return m_tag; }
    void bringToFront() override {}
    bool isMinimized() const override { return false; }
    void restoreNormal() override {}
    void setUpdatesSuspended(bool) override {}
    ICardWindow *cardWindow() override { return this; }
    void LoadCompositions() override { ++reloads; }
    QList<IFormWindow *> loadedWindows() const override { return {const_cast<ComposerCard *>(this)}; }
    int reloads = 0;

private:
    QString m_tag;
};

class ImportRunTest : public ImportWizTest
{
protected:
    void SetUp() override
    {
        ImportWizTest::SetUp();
        Cn = &cn;
        setMainWindow(&main);
    }
    // The grid of a source whose lines carry the type's fields in table order.
    void load(int tipo, const QByteArray &lines, qint32 composer = 0)
    {
        choose(tipo);
        while (lv("LV1")->count() > 0) {
            lv("LV1")->setCurrentRow(0);
            click(*wiz, "cmdListAdd");
        }
        pickFile(source("source.txt", lines));
        picker.answers = {composer};
        next();
        ASSERT_EQ(wiz->CurrentStep, 2);
        main.bar = RecordingBar(); // what loading showed is not the run's
    }
    QString log() const
    {
        QFile f(programFile("Import.log"));
        if (!f.open(QIODevice::ReadOnly))
            return "<no log>";
        // The lines after the date, the hyphens and the two empty lines.
        return QString::fromUtf8(f.readAll()).section("\r\n", 4);
    }
    // After every run the window takes input again and the bar is put away.
    void expectRestored()
    {
        EXPECT_TRUE(wiz->isEnabled());
        EXPECT_FALSE(main.holderVisible);
        EXPECT_EQ(main.bar.text, "");
        EXPECT_EQ(main.bar.value, 0);
    }

    ListMain main;
};

} // namespace

TEST_F(ImportRunTest, ValidationStopsAtTheFirstFaultMarksItAndWritesNothing)
{
    const struct
    {
        const char *name;
        int tipo;
        QByteArray lines;
        qint32 row, column;
        CellMark mark; // Plain: the row is selected instead
        QString message;
    } cases[] = {
        {"blank first cell", 5, "Lied\n  \nOpera\n", 1, 0, CellMark::Plain, "Missed value!"},
        {"over-long cell", 4, "Decca\thttp://d\nNaxos\t" + QByteArray(251, 'u') + "\n", 1, 1, CellMark::Red,
         "Field: Url\r\nToo match charachters in: \r\n" + QString(251, 'u') + ".\r\nMax length allowed: 250\r\n"},
        {"spars in lower case", 3, "A\t\t\t\t\t\t\t\tDDD\nB\t\t\t\t\t\t\t\tddd\n", 1, 0, CellMark::Red, "Invalid spars"},
    };
    const auto rows = [this] { return count("Genres") + count("Labels") + count("Rec"); };
    const qint32 before = rows();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        load(c.tipo, c.lines);
        const qsizetype shown = ui->messages().size();
        click(*wiz, "cmdImport");
        ASSERT_EQ(ui->messages().size(), shown + 1);
        EXPECT_EQ(ui->messages().last(), c.message);
        EXPECT_EQ(wiz->grid().mark(c.row, c.column), c.mark);
        if (c.mark == CellMark::Plain) {
            EXPECT_EQ(child<QTableView>(*wiz, "LV")->selectionModel()->selectedRows().value(0).row(), c.row);
        }
        EXPECT_FALSE(QFile::exists(programFile("Import.log")));
        EXPECT_EQ(rows(), before);
        expectRestored();
        click(*wiz, "cmdBack");
    }
}

TEST_F(ImportRunTest, PerformersAreImportedLoggedAndTheMainListRefilled)
{
    addPerformer("Argerich", "Martha");
    load(2, "Pollini\tMaurizio\t1942\t2024\nARGERICH\tmartha\t\t\n");
    click(*wiz, "cmdImport");
    EXPECT_TRUE(ui->messages().isEmpty()) << ui->messages().join("|").toStdString();
    EXPECT_EQ(log(), "Pollini\tMaurizio\r\nARGERICH\tmartha\trefused: already in the catalogue\r\nImported: 1 of 2 rows.\r\n");
    EXPECT_EQ(count("Pfr"), 2);
    EXPECT_EQ(main.refills, 1);
    EXPECT_EQ(main.bar.min, 1);
    EXPECT_EQ(main.bar.max, 2);
    EXPECT_EQ(main.bar.texts, (QStringList{"Checking length.... 50%", "Checking length.... 100%", "Progress 50%",
                                           "Progress 100%"}));
    expectRestored();

    // The list shows recordings: a performers run leaves it alone.
    main.kind = 3;
    click(*wiz, "cmdImport");
    EXPECT_EQ(main.refills, 1);
}

TEST_F(ImportRunTest, WorksReloadTheOpenCardOfTheirComposer)
{
    const qint32 bach = addComposer("Bach");
    ComposerCard card(bach);
    setWindowRegistry(&card);
    load(1, "Aria\tBWV 988\t\t1741\tGoldberg\t\t\nVar. 1\tBWV 988\t\t\tgoldberg\t\t\n", bach);
    click(*wiz, "cmdImport");
    EXPECT_EQ(card.reloads, 1);
    EXPECT_EQ(count("Compositions", "CpsID = ?", {bach}), 2);
    EXPECT_EQ(count("MainWorks", "CpsID = ?", {bach}), 1);
    EXPECT_EQ(log(), "Imported: 2 of 2 rows.\r\n");
    EXPECT_EQ(main.refills, 0);
}

TEST_F(ImportRunTest, AFailedRunNamesTheRowAndImportsNothing)
{
    load(3, "First\t\tNew label\t\t\t\t1\t\t\t\t\t\nSecond\t\t\t\t\t\t9e9\t\t\t\t\t\n");
    main.kind = 3;
    click(*wiz, "cmdImport");
    EXPECT_EQ(ui->messages(), QStringList{"Error# 6; Overflow (row 2)\r\nNothing was imported."});
    EXPECT_EQ(log(), "Error# 6; Overflow (row 2)\r\nNothing was imported.\r\n");
    EXPECT_EQ(count("Rec") + count("Labels"), 0);
    EXPECT_EQ(child<QTableView>(*wiz, "LV")->selectionModel()->selectedRows().value(0).row(), 1);
    EXPECT_EQ(main.refills, 0);
    expectRestored();
}

TEST_F(ImportRunTest, StopDuringTheRunRollsBackAndSaysNothingWasImported)
{
    QByteArray lines;
    for (int i = 0; i < 400; ++i)
        lines += "Genre " + QByteArray::number(i) + "\n";
    load(5, lines);
    // Half way the person clicks Stop, the one control that takes input during the run; then Esc once more.
    QStringList enabled;
    main.bar.shown = [&](const QString &text) {
        if (text != "Progress 50%")
            return;
        for (const char *name : {"cmdStop", "cmdBack", "cmdImport", "cmdClose"})
            enabled << QString(name) + (button(*wiz, name)->isEnabled() ? "+" : "-");
        EXPECT_TRUE(wiz->isImporting());
        QTest::mouseClick(button(*wiz, "cmdImport"), Qt::LeftButton);
        QTest::mouseClick(button(*wiz, "cmdStop"), Qt::LeftButton);
    };
    click(*wiz, "cmdImport");
    EXPECT_EQ(enabled, (QStringList{"cmdStop+", "cmdBack-", "cmdImport-", "cmdClose-"}));
    EXPECT_EQ(ui->messages(), QStringList{"Nothing was imported."});
    EXPECT_EQ(count("Genres"), 0);
    EXPECT_FALSE(main.bar.texts.contains("Progress 100%"));
    EXPECT_EQ(log(), "Stopped after row 198 of 400.\r\nNothing was imported.\r\n");
    EXPECT_FALSE(button(*wiz, "cmdStop")->isVisible());
    EXPECT_FALSE(wiz->isImporting());
    EXPECT_TRUE(button(*wiz, "cmdBack")->isEnabled());
    expectRestored();

    // Esc stops as well; without a stop the next run imports every row.
    main.bar.shown = [&](const QString &text) {
        if (text == "Progress 25%")
            QTest::keyClick(child<QTableView>(*wiz, "LV"), Qt::Key_Escape);
    };
    click(*wiz, "cmdImport");
    EXPECT_EQ(ui->messages().size(), 2);
    EXPECT_EQ(ui->messages().last(), "Nothing was imported.");
    EXPECT_EQ(count("Genres"), 0);
    main.bar.shown = {};
    click(*wiz, "cmdImport");
    EXPECT_EQ(count("Genres"), 400);
    EXPECT_EQ(ui->messages().size(), 2);
}

TEST_F(ImportWizTest, AnAllocationThatFailsDuringTheLoadEndsTheLoadWithAMessage)
{
    choose(5);
    const QString path = source("genres.txt", "Opera\nLied\n");
    pickFile(path);
    wiz->loadProbe = [](int) { throw std::bad_alloc(); };
    next();
    EXPECT_EQ(ui->messages(),
              QStringList{"There is not enough memory to read the file: " + path + "\nUnable to import the file."});
    EXPECT_EQ(wiz->CurrentStep, 0);
    EXPECT_EQ(wiz->grid().rowCount(), 0);
    EXPECT_TRUE(button(*wiz, "cmdNext")->isEnabled());

    // The same source loads once memory is there again.
    wiz->loadProbe = {};
    next();
    ASSERT_EQ(wiz->CurrentStep, 2);
    EXPECT_EQ(wiz->grid().rowCount(), 2);
}
