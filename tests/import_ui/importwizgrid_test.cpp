// The final step over the grid: the bulk editor, remove, sort, store, the log and the check.
#include "importwizfixture.h"
#include "core/imainwindow.h"
#include "core/iprogressbar.h"
#include "import/ui/frmimportedit.h"
#include "platform/desktop/idesktop.h"
#include "support/diskflushfailure.h"
#include "support/fakedesktop.h"
#include "support/modalscripts.h"
#include "support/recordingmainwindow.h"

#include <QBrush>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

using namespace vl;
using test::ImportWizTest;

TEST_F(ImportWizTest, BulkEditorAppliesUndoesAndReloads)
{
    choose(2);
    select("LV1", {u"First Name"_s});
    click(*wiz, u"cmdListAdd"_s);
    pickFile(source(u"people.txt"_s, "Argerich\tMartha\nPires\tMaria João\n"));
    next();
    ASSERT_EQ(wiz->currentStep(), 2);
    auto *grid = child<QTableView>(*wiz, u"LV"_s);
    // The editor opened below starts from this row, so its Edit box shows Pires, the text in the
    // first column of row 1.
    grid->selectRow(1);
    click(*wiz, u"cmdEdit"_s);
    frmImportEdit *ed = wiz->gridStep()->editor();
    ASSERT_TRUE(ed && ed->isVisible());
    EXPECT_EQ(ed->windowTitle(), u" Edit item(s)"_s);
    EXPECT_EQ(box(*ed, u"txtEdit"_s)->text(), u"Pires"_s);
    EXPECT_FALSE(button(*ed, u"cmdUndo"_s)->isEnabled());

    auto *tabs = child<QTabWidget>(*ed, u"TS"_s);
    tabs->setCurrentIndex(1);
    child<QComboBox>(*ed, u"cboReplace"_s)->setCurrentIndex(1);
    box(*ed, u"txtSearch"_s)->setText(u"ma"_s);
    box(*ed, u"txtReplace"_s)->setText(u"MA"_s);
    click(*ed, u"cmdApply"_s);
    // The search for ma also finds Ma, since letter case is ignored unless asked for. Only the
    // matched letters are replaced, so Martha becomes MArtha.
    EXPECT_EQ(wiz->gridStep()->grid().cell(0, 1), u"MArtha"_s);
    // The view's model must show the same text as the grid, or the table would go on displaying
    // the old cells after an Apply.
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), u"MArtha"_s);
    EXPECT_TRUE(button(*ed, u"cmdUndo"_s)->isEnabled());

    tabs->setCurrentIndex(3);
    child<QComboBox>(*ed, u"cboInsert"_s)->setCurrentIndex(0);
    box(*ed, u"txtInsert"_s)->setText(u"X"_s);
    click(*ed, u"cmdApply"_s);
    // Row 1 is the one selected, yet row 0 changes: without a choice of scope, an Apply covers all
    // rows. The text goes in front by default.
    EXPECT_EQ(wiz->gridStep()->grid().cell(0, 0), u"XArgerich"_s);
    // Undo returns to just before the last Apply, and only once.
    click(*ed, u"cmdUndo"_s);
    EXPECT_EQ(wiz->gridStep()->grid().cell(0, 0), u"Argerich"_s);
    // Undo goes back one Apply only, so the Insert is taken away while the Replace before it
    // stays.
    EXPECT_EQ(wiz->gridStep()->grid().cell(0, 1), u"MArtha"_s);
    EXPECT_FALSE(button(*ed, u"cmdUndo"_s)->isEnabled());

    // An empty Search changes nothing and leaves Undo off.
    tabs->setCurrentIndex(1);
    box(*ed, u"txtSearch"_s)->clear();
    click(*ed, u"cmdApply"_s);
    EXPECT_FALSE(button(*ed, u"cmdUndo"_s)->isEnabled());

    click(*ed, u"cmdReload"_s);
    // Reload goes back to the text of the source file, past what Undo could reach, and there is
    // nothing left to undo afterwards.
    EXPECT_EQ(wiz->gridStep()->grid().cell(0, 1), u"Martha"_s);
    EXPECT_FALSE(button(*ed, u"cmdUndo"_s)->isEnabled());

    // Close hides; Edit shows it again on the tab it showed.
    click(*ed, u"cmdClose"_s);
    EXPECT_FALSE(ed->isVisible());
    click(*wiz, u"cmdEdit"_s);
    EXPECT_TRUE(ed->isVisible());
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(child<QComboBox>(*ed, u"cboReplace"_s)->currentIndex(), 1);
    snapshot(*ed, u"frmImportEdit.png"_s);
    click(*wiz, u"cmdBack"_s);
    // The editor is a window of its own that works on the grid step, so leaving that step has to
    // hide it as well.
    EXPECT_FALSE(ed->isVisible());
}

TEST_F(ImportWizTest, SplitColumnsAndSurplusChoiceExcludeEachOther)
{
    choose(2);
    select("LV1", {u"First Name"_s});
    click(*wiz, u"cmdListAdd"_s);
    pickFile(source(u"people.txt"_s, "Argerich, Martha\n"));
    next();
    click(*wiz, u"cmdEdit"_s);
    frmImportEdit *ed = wiz->gridStep()->editor();
    child<QTabWidget>(*ed, u"TS"_s)->setCurrentIndex(2);
    auto *split = child<QComboBox>(*ed, u"cboSplit(0)"_s);
    auto *surplus = child<QComboBox>(*ed, u"cboSurplus"_s);
    split->setCurrentIndex(0);
    surplus->setCurrentIndex(0);
    // The column being split cannot also take the surplus, so choosing it clears the surplus box.
    EXPECT_EQ(surplus->currentIndex(), -1);
    surplus->setCurrentIndex(1);
    // The rule holds from the other side too: moving the split onto the column already chosen for
    // the surplus clears the surplus, not the split.
    split->setCurrentIndex(1);
    EXPECT_EQ(surplus->currentIndex(), -1);
    split->setCurrentIndex(0);
    child<QCheckBox>(*ed, u"CheckSurplus"_s)->setChecked(true);
    surplus->setCurrentIndex(1);
    box(*ed, u"txtSplit(0)"_s)->setText(u","_s);
    click(*ed, u"cmdApply"_s);
    // With the other options left as they are, the part right of the comma stays in the split
    // column and the left part goes to the surplus column. The space before Martha is gone because
    // column 0 is trimmed.
    EXPECT_EQ(wiz->gridStep()->grid().cell(0, 0), u"Martha"_s);
    EXPECT_EQ(wiz->gridStep()->grid().cell(0, 1), u"Argerich"_s);
}

TEST_F(ImportWizTest, RemoveSortStoreAndViewLog)
{
    choose(4);
    select("LV1", {u"Url"_s});
    click(*wiz, u"cmdListAdd"_s);
    // The last line has one field more than the two mapped, and it still loads as a row of its
    // own. The names differ in their first letter's case so that the sort below has both kinds to
    // order.
    pickFile(source(u"labels.txt"_s, "beta\thttp://b\nAlpha\thttp://a\ngamma\tx\ty\n"));
    next();
    ASSERT_EQ(wiz->currentStep(), 2);
    auto *grid = child<QTableView>(*wiz, u"LV"_s);
    // Remove with nothing selected removes nothing; Delete removes the selection.
    click(*wiz, u"cmdRem"_s);
    EXPECT_EQ(wiz->gridStep()->grid().rowCount(), 3);
    grid->selectRow(2);
    QTest::keyClick(grid, Qt::Key_Delete);
    ASSERT_EQ(wiz->gridStep()->grid().rowCount(), 2);

    // A header click sorts by the collation; a second click reverses.
    QHeaderView *header = grid->horizontalHeader();
    // Mouse events of a header arrive at its viewport, so the click is sent there, a few pixels
    // inside the first section.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 5, 5));
    EXPECT_EQ(wiz->gridStep()->grid().cell(0, 0), u"Alpha"_s);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 5, 5));
    EXPECT_EQ(wiz->gridStep()->grid().cell(0, 0), u"beta"_s);
    // Reload still fills each row from its own line.
    wiz->gridStep()->grid().setCell(0, 1, u"changed"_s);
    // By now a row has been removed and the others sorted twice. Row 0 is beta, which came from
    // the first line, so it must get that line's address back.
    wiz->gridStep()->PopolaGriglia();
    EXPECT_EQ(wiz->gridStep()->grid().cell(0, 1), u"http://b"_s);

    // Store: ".txt" appended unless the name ends in exactly ".txt"; the second Store asks nothing.
    wiz->gridStep()->grid().setCell(0, 1, u"tab\there"_s);
    ui->answerFiles({programFile(u"list.TXT"_s)});
    click(*wiz, u"cmdStore"_s);
    QFile stored(programFile(u"list.TXT.txt"_s));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    // A tab inside a cell would read as a field border in this tab-separated file, so it is
    // written as a space. The rows are stored in the order shown, and the removed one is absent.
    EXPECT_EQ(stored.readAll(), QByteArray("beta\ttab here\r\nAlpha\thttp://a\r\n"));
    // Closed here so that the same QFile can be opened again after the second Store and read the
    // new contents from the start.
    stored.close();
    EXPECT_TRUE(wiz->windowTitle().endsWith(u" ("_s + programFile(u"list.TXT.txt"_s) + u")"_s));
    const qsizetype asked = ui->fileRequests().size();
    wiz->gridStep()->grid().setCell(1, 0, u"Omega"_s);
    click(*wiz, u"cmdStore"_s);
    EXPECT_EQ(ui->fileRequests().size(), asked);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_TRUE(stored.readAll().contains("Omega\thttp://a\r\n"));

    // View log opens Import.log of the program folder when there is one.
    test::RecordingDesktop desktop;
    setDesktop(&desktop);
    click(*wiz, u"cmdLog"_s);
    // The first click finds no Import.log, so nothing is handed to the desktop; the single entry
    // counted below stems from the second click.
    EXPECT_TRUE(desktop.opened.isEmpty());
    QFile log(programFile(u"Import.log"_s));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.close();
    click(*wiz, u"cmdLog"_s);
    // The recording desktop is a local object, so the global pointer is taken back before the
    // checks that could leave the test early.
    setDesktop(nullptr);
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_TRUE(desktop.opened.first().toLocalFile().endsWith(u"/Import.log"_s));
}

// A Store that cannot write its file says the system's error number and words, and Abort ends it; a file the person
// made read-only stays as it was, whoever runs the program.
TEST_F(ImportWizTest, AStoreThatFailsSaysTheSystemsNumberAndReason)
{
    choose(4);
    pickFile(source(u"labels.txt"_s, "beta\thttp://b\n"));
    next();
    ASSERT_EQ(wiz->currentStep(), 2);
    const QString folder = programFile(u"stored"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString persons = programFile(u"person"_s);
    ASSERT_TRUE(QDir().mkpath(persons));
    const QString readOnly = persons + u"/kept.txt"_s;
    {
        // The inner block closes the file, and so flushes it, before its mode is changed.
        QFile f(readOnly);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the person's own list");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
    // The numbers are those of Linux: 2 (ENOENT) because the folder gone is never made, 28
    // (ENOSPC) from the writes that are made to fail, and 13 (EACCES) from the read-only mode.
    // Root is not held back by mode bits, so a plain attempt to open the file would not give 13
    // for every user.
    const struct
    {
        QString chosen;
        int refused; // the error of every write into the folder, 0 for none
        QString said;
    } cases[] = {
        {folder + u"/gone/list.txt"_s, 0, u"Error nr. 2  No such file or directory."_s},
        {folder + u"/list.txt"_s, ENOSPC, u"Error nr. 28  No space left on device."_s},
        {readOnly, 0, u"Error nr. 13  Permission denied."_s},
    };
    for (const auto &c : cases) {
        // The messages of the case before are dropped, so the comparison below also proves that
        // Abort leads to one message and no second attempt.
        ui->clear();
        ui->answerFiles({c.chosen});
        ui->answerMessage(MsgResult::Abort);
        {
            // The failure is set up only for the case that names an error, and it ends with this
            // block, before the checks run.
            std::optional<test::FailingWrites> refusing;
            if (c.refused != 0)
                refusing.emplace(folder, c.refused);
            click(*wiz, u"cmdStore"_s);
        }
        EXPECT_EQ(ui->messages(), QStringList{c.said + u"\r\nFile: "_s + c.chosen});
        EXPECT_EQ(ui->shown().last().title, u"Export document"_s);
    }
    // Neither a partly written list.txt nor the missing folder gone may remain after the failed
    // attempts.
    EXPECT_TRUE(QDir(folder).isEmpty());
    QFile kept(readOnly);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the person's own list"));
    // Hidden files are listed too, so a temporary file left beside the person's list would show up
    // here.
    EXPECT_EQ(QDir(persons).entryList(QDir::Files | QDir::Hidden), QStringList{u"kept.txt"_s});
}

namespace {

// A main window whose progress bar records each text it shows with whether the wizard took input then.
struct CheckMainWindow : test::RecordingMainWindow, IProgressBar
{
    // Window and progress bar are one object, so whatever the check reports through the main
    // window lands in the fields below.
    IProgressBar *mainProgressBar() override { return this; }
    void setProgressHolderVisible(bool visible) override { holderVisible = visible; }
    void setMin(qint32) override {}
    void setMax(qint32) override {}
    void setValue(qint32 v) override { value = v; }
    void setText(const QString &t) override
    {
        text = t;
        // An empty text means the bar is being put away and is not recorded, so texts.last() is
        // the last real label. The suffix makes a label differ from the expected one whenever the
        // wizard was enabled at that moment, so the plain comparisons in the test also prove that
        // input was blocked.
        if (!t.isEmpty())
            texts << t + (wizard && wizard->isEnabled() ? u" (input)"_s : u""_s);
    }
    double percent() const override { return 0; }

    // Set by the test and not owned; while it is null, texts are recorded without the suffix.
    QWidget *wizard = nullptr;
    bool holderVisible = false;
    qint32 value = 0;
    QString text;
    QStringList texts;
};

// Turns a cell's text colour into one letter so that a whole row can be compared as a string: a
// dot for no colour, R and B for the two expected ones, and a question mark for anything else,
// which makes an unexpected colour fail the test.
QString markOf(const QAbstractItemModel *model, int row, int column)
{
    const QVariant v = model->index(row, column).data(Qt::ForegroundRole);
    if (!v.isValid())
        return u"."_s;
    const QColor c = v.value<QBrush>().color();
    return c == QColor(255, 0, 0) ? u"R"_s : c == QColor(8, 27, 204) ? u"B"_s : u"?"_s;
}

} // namespace

TEST_F(ImportWizTest, CheckColoursWhatTheCatalogueHolds)
{
    const qint32 bach = addComposer(u"Bach"_s, u"Johann Sebastian"_s);
    const qint32 other = addComposer(u"Mozart"_s);
    addWork(bach, u"Mass in B minor"_s);
    // This work belongs to the other composer. The import is for Bach, so the Requiem in the file
    // must stay unmarked.
    addWork(other, u"Requiem"_s);
    insert(u"MainWorks"_s, {u"CpsID"_s, u"MainWorkName"_s}, {bach, u"Clavier-Übung"_s});
    insert(u"CpsGenres"_s, {u"CpsID"_s, u"CpsGenreName"_s}, {bach, u"Cantatas"_s});
    insert(u"Genres"_s, {u"GenreName"_s}, {u"Baroque"_s});
    CheckMainWindow main;
    main.wizard = wiz.get();
    setMainWindow(&main);
    // A guard, not an owner: its deleter only resets the global pointer. It is declared after
    // main, so it runs before main is destroyed, even when an ASSERT leaves the test early.
    const std::unique_ptr<IMainWindow, void (*)(IMainWindow *)> installed(
        &main, [](IMainWindow *) { setMainWindow(nullptr); });

    choose(1);
    select("LV1", {u"Main work"_s, u"Catalog genre"_s, u"Global genre"_s});
    click(*wiz, u"cmdListAdd"_s);
    // The first row repeats stored names in other letter cases, including an umlaut outside ASCII,
    // and must still match. The second holds an apostrophe, which would break a query that pasted
    // it in as text, and an empty field, which must match nothing.
    pickFile(source(u"works.txt"_s, "mass in b MINOR\tclavier-übung\tCantatas\tbaroque\r\n"
                                    "Requiem\tO'Brien\t\tRock\r\n"));
    picker.answers = {bach};
    next();
    ASSERT_EQ(wiz->currentStep(), 2);
    auto *grid = child<QTableView>(*wiz, u"LV"_s);
    // Row 1 is selected only to see, after the check, that the colouring did not disturb the
    // selection.
    grid->selectRow(1);
    EXPECT_TRUE(button(*wiz, u"cmdCheck"_s)->isEnabled());
    EXPECT_EQ(button(*wiz, u"cmdCheck"_s)->toolTip(),
              u"Check for similarities and differences between stored data and importing data"_s);
    click(*wiz, u"cmdCheck"_s);

    const QAbstractItemModel *model = grid->model();
    QStringList marks;
    for (int r = 0; r < 2; ++r) {
        QString m;
        for (int c = 0; c < 7; ++c)
            m += markOf(model, r, c);
        marks << m;
    }
    // In the first row the title (column 0) is red, and main work, catalog genre and global genre
    // (columns 4 to 6) are blue. Columns 1 to 3 were not mapped and stay plain, as does the whole
    // second row.
    EXPECT_EQ(marks, (QStringList{u"R...BBB"_s, u"......."_s}));
    snapshot(*wiz, u"frmImportWiz-checked.png"_s);
    // The colours are painted over the rows as they were: the selection stays.
    EXPECT_EQ(grid->selectionModel()->selectedRows().size(), 1);
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(1));
    // Four checks, each from its label to 100%, none of them taking input; then the bar is put away.
    EXPECT_TRUE(main.texts.contains(u"Checking works 100%"_s));
    EXPECT_TRUE(main.texts.contains(u"Checking main works 100%"_s));
    EXPECT_TRUE(main.texts.contains(u"Checking cat genres 100%"_s));
    EXPECT_EQ(main.texts.last(), u"Checking genres 100%"_s);
    EXPECT_FALSE(main.holderVisible);
    EXPECT_TRUE(main.text.isEmpty());
    EXPECT_EQ(main.value, 0);
    EXPECT_TRUE(wiz->isEnabled());
    EXPECT_TRUE(ui->messages().isEmpty());

    // A query that fails stops the check with a message; the cells it did not reach keep their colours.
    cn.exec(u"DROP TABLE CpsGenres"_s);
    // Forget the labels of the first run, which reached 100% in all four checks and would hide
    // that this run stops early.
    main.texts.clear();
    click(*wiz, u"cmdCheck"_s);
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages().first().startsWith(u"The check could not be completed.\r\nDatabase error #"_s));
    // Catalog genres come third, so with their table gone the fourth check, on genres, is never
    // finished.
    EXPECT_FALSE(main.texts.contains(u"Checking genres 100%"_s));
    // These two blues date from the first run: column 5 belongs to the check that failed and
    // column 6 to the one after it.
    EXPECT_EQ(markOf(model, 0, 5), u"B"_s);
    EXPECT_EQ(markOf(model, 0, 6), u"B"_s);
    // The way out through an error has to give back input and hide the bar just like the normal
    // end, or the wizard would stay locked.
    EXPECT_TRUE(wiz->isEnabled());
    EXPECT_FALSE(main.holderVisible);
}
