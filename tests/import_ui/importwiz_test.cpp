/*
 * Drives the import wizard from its first step up to the filled grid. A typical test chooses a
 * data type, moves fields from LV1 (available) to LV2 (mapped), picks a file and calls next(),
 * which waits for the load to end. Success shows as step 2 with the rows in the grid step's
 * TextGrid; a refused or failed load stays at step 0 with a message. Answers for file dialogs,
 * message boxes and the item picker are queued before the click that needs them.
 */
#include "importwizfixture.h"
#include "import/textgrid.h"
#include "import/textsourcereader.h"
#include "platform/recordsets/persistedrecordset.h"
#include "platform/desktop/idesktop.h"
#include "support/fakedesktop.h"
#include "support/modalscripts.h"
#include "support/fifoinplace.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <new>

using namespace Qt::StringLiterals;

using namespace vl;
using test::ImportWizTest;

namespace {

// The program's reader, whose allocations all fail from the load's first progress report on.
class FailingReader final : public TextSourceReader
{
public:
    // Hands everything on to the real reader except the progress callback, which it swaps for one
    // that throws. The exception therefore rises through a load that has already begun, not before
    // any work is done.
    ImportLoad read(const QString &sourcePath, const QString &copyPath, const QString &schemaPath,
                    const QString &copyName, int width, const std::atomic<bool> *cancel,
                    const ImportProgress &) const override
    {
        return TextSourceReader::read(sourcePath, copyPath, schemaPath, copyName, width, cancel,
                                      [](int) { throw std::bad_alloc(); });
    }
};

} // namespace

TEST_F(ImportWizTest, DataTypesAndMappingButtons)
{
    EXPECT_EQ(wiz->windowTitle(), u" Import data from file"_s);
    EXPECT_FALSE(button(*wiz, u"cmdNext"_s)->isEnabled());
    EXPECT_FALSE(button(*wiz, u"cmdBack"_s)->isVisible());
    EXPECT_FALSE(button(*wiz, u"cmdFile"_s)->isEnabled());

    choose(5);
    EXPECT_EQ(items("LV2"), QStringList{u"Genre Name"_s});
    EXPECT_TRUE(items("LV1").isEmpty());
    // Neither button has anything to do here: LV1 is empty, and the one field in LV2 is required
    // and cannot be taken out.
    click(*wiz, u"cmdListAdd"_s);
    click(*wiz, u"cmdListRem"_s);
    EXPECT_EQ(items("LV2"), QStringList{u"Genre Name"_s});
    // The delimiter choice is open only while more than one field is mapped, since a single column
    // needs no cutting. It opens below with three fields and closes again when one is left.
    EXPECT_FALSE(child<QRadioButton>(*wiz, u"OptDelimiter(1)"_s)->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(*wiz, u"CheckAllmusic"_s)->isVisible());

    choose(1);
    EXPECT_TRUE(child<QCheckBox>(*wiz, u"CheckAllmusic"_s)->isVisible());
    EXPECT_EQ(items("LV1"), (QStringList{u"Opus#"_s, u"Work SubTitle"_s, u"Year"_s, u"Main work"_s, u"Catalog genre"_s,
                                         u"Global genre"_s}));
    // The fields are added one at a time, against their order in LV1, to show that LV2 keeps the
    // order of adding: Year comes before Opus#.
    select("LV1", {u"Year"_s});
    click(*wiz, u"cmdListAdd"_s);
    select("LV1", {u"Opus#"_s});
    click(*wiz, u"cmdListAdd"_s);
    EXPECT_EQ(items("LV2"), (QStringList{u"Work Title"_s, u"Year"_s, u"Opus#"_s}));
    EXPECT_TRUE(child<QRadioButton>(*wiz, u"OptDelimiter(1)"_s)->isEnabled());

    // Up on the first and Down on the last change nothing; the required field moves like any other.
    select("LV2", {u"Work Title"_s});
    click(*wiz, u"cmdUpDown(0)"_s);
    EXPECT_EQ(items("LV2").first(), u"Work Title"_s);
    // Work Title is still selected after the Up click that changed nothing, so Down moves it past
    // Year.
    click(*wiz, u"cmdUpDown(1)"_s);
    EXPECT_EQ(items("LV2"), (QStringList{u"Year"_s, u"Work Title"_s, u"Opus#"_s}));
    select("LV2", {u"Opus#"_s});
    click(*wiz, u"cmdUpDown(1)"_s);
    EXPECT_EQ(items("LV2").last(), u"Opus#"_s);

    // "<" with the required field among the selection keeps it; the others go to the end of LV1.
    select("LV2", {u"Year"_s, u"Work Title"_s, u"Opus#"_s});
    click(*wiz, u"cmdListRem"_s);
    EXPECT_EQ(items("LV2"), QStringList{u"Work Title"_s});
    // LV1 held six fields and two were moved out, so the four that stayed take places 0 to 3 and
    // the returned ones start at 4, in the order they had in LV2.
    EXPECT_EQ(items("LV1").mid(4), (QStringList{u"Year"_s, u"Opus#"_s}));
    EXPECT_FALSE(child<QRadioButton>(*wiz, u"OptDelimiter(0)"_s)->isEnabled());
}

TEST_F(ImportWizTest, NextWithDelimiterRulesComposerChoiceAndBack)
{
    choose(1);
    select("LV1", {u"Year"_s});
    click(*wiz, u"cmdListAdd"_s);
    pickFile(source(u"works.txt"_s, "Requiem;1890\r\n\"Dumky\" Trio;1891\r\n"));
    EXPECT_TRUE(button(*wiz, u"cmdNext"_s)->isEnabled());
    // Custom delimiter: empty or a double quote keeps Next disabled; Tab empties the box.
    QTest::mouseClick(child<QRadioButton>(*wiz, u"OptDelimiter(1)"_s), Qt::LeftButton);
    EXPECT_FALSE(button(*wiz, u"cmdNext"_s)->isEnabled());
    // A double quote may not be the delimiter, but it may stand in the data: the second row of the
    // file begins with one and must reach the grid with its quotes.
    box(*wiz, u"txtDelimiter"_s)->setText(u"\""_s);
    EXPECT_FALSE(button(*wiz, u"cmdNext"_s)->isEnabled());
    box(*wiz, u"txtDelimiter"_s)->setText(u";"_s);
    EXPECT_TRUE(button(*wiz, u"cmdNext"_s)->isEnabled());

    // The picker cancelled: the wizard stays, nothing is written.
    next();
    // No answer is queued for the picker at this point, so it returns 0, which the wizard takes as
    // cancelled.
    EXPECT_EQ(wiz->currentStep(), 0);
    EXPECT_TRUE(readWork(u"Schema.ini"_s).isEmpty());

    picker.answers = {42};
    next();
    ASSERT_EQ(wiz->currentStep(), 2);
    EXPECT_EQ(wiz->composerId(), 42);
    EXPECT_TRUE(readWork(u"Schema.ini"_s).contains(u"Format=Delimited(;)\r\n"_s));
    // Each column is named after the grid column it fills. Year is the second field in the file
    // but has index 3 in the full field list (title 0, opus 1, subtitle 2, year 3), so its values
    // land in grid column 3.
    EXPECT_TRUE(readWork(u"Schema.ini"_s).contains(u"Col1=0 Text\r\nCol2=3 Text\r\n"_s));
    const TextGrid &g = wiz->gridStep()->grid();
    ASSERT_EQ(g.rowCount(), 2);
    // The grid has a column for every field of the type, mapped or not: the required title plus
    // the six that LV1 offers.
    EXPECT_EQ(g.columnCount(), 7);
    EXPECT_EQ(g.cell(1, 0), u"\"Dumky\" Trio"_s);
    EXPECT_EQ(g.cell(1, 3), u"1891"_s);
    EXPECT_EQ(child<QTableView>(*wiz, u"LV"_s)->model()->headerData(6, Qt::Horizontal).toString(), u"Global genre"_s);
    EXPECT_TRUE(button(*wiz, u"cmdBack"_s)->isVisible());
    EXPECT_FALSE(button(*wiz, u"cmdNext"_s)->isEnabled());

    click(*wiz, u"cmdBack"_s);
    EXPECT_EQ(wiz->currentStep(), 0);
    // The file, the mapping and the delimiter survive the way back, so Next can be pressed again
    // at once.
    EXPECT_TRUE(button(*wiz, u"cmdNext"_s)->isEnabled());
    // The picker opens on the composer chosen last.
    picker.answers = {42};
    next();
    EXPECT_EQ(picker.asked.last(), 42);
}

TEST_F(ImportWizTest, ADelimiterOutsideAsciiCutsTheRows)
{
    choose(1);
    select("LV1", {u"Year"_s});
    click(*wiz, u"cmdListAdd"_s);
    // The section sign takes two bytes in UTF-8 but is one character as a delimiter. The literals
    // are broken after it because a hex escape would otherwise swallow the digits of the year.
    pickFile(source(u"works.txt"_s, "Rusalka\xC2\xA7"
                                    "1900\r\nDumky\xC2\xA7"
                                    "1891\r\n"));
    QTest::mouseClick(child<QRadioButton>(*wiz, u"OptDelimiter(1)"_s), Qt::LeftButton);
    box(*wiz, u"txtDelimiter"_s)->setText(QStringLiteral("\u00A7"));
    picker.answers = {42};
    next();
    ASSERT_EQ(wiz->currentStep(), 2);
    const TextGrid &g = wiz->gridStep()->grid();
    ASSERT_EQ(g.rowCount(), 2);
    EXPECT_EQ(g.cell(0, 0), u"Rusalka"_s);
    EXPECT_EQ(g.cell(1, 3), u"1891"_s);
}

TEST_F(ImportWizTest, ASourceThatCannotBeReadStaysInTheFirstStep)
{
    choose(5);
    const QString path = source(u"gone.txt"_s, "x");
    pickFile(path);
    // The file is removed only after it was picked, so the pick succeeds and the failure comes
    // from the load itself.
    QFile::remove(path);
    ui->answerMessage(MsgResult::Ok);
    next();
    EXPECT_EQ(wiz->currentStep(), 0);
    ASSERT_FALSE(ui->messages().isEmpty());
    EXPECT_TRUE(ui->messages().last().endsWith(u"\nUnable to import the file."_s));
}

// A FIFO chosen as the source once blocked the load for ever.
TEST_F(ImportWizTest, ASourceThatIsNoRegularFileIsRefusedByName)
{
    choose(5);
    const QString path = source(u"pipe.txt"_s, "x");
    pickFile(path);
    // The FIFO takes the regular file's place after the pick, so the kind of file has to be
    // checked when the load starts. Opening a FIFO for reading waits for a writer, and there is
    // none in this test.
    test::FifoInPlace fifo(path);
    ASSERT_TRUE(fifo.made());
    ui->answerMessage(MsgResult::Ok);
    next();
    EXPECT_FALSE(fifo.unblocked()) << "the load waited on the FIFO";
    EXPECT_EQ(wiz->currentStep(), 0);
    ASSERT_FALSE(ui->messages().isEmpty());
    EXPECT_EQ(ui->messages().last(), path + u" is not a regular file and is not read.\nUnable to import the file."_s);
}

TEST_F(ImportWizTest, WorkListPresetAndSource)
{
    choose(1);
    auto *box = child<QCheckBox>(*wiz, u"CheckAllmusic"_s);
    // Ticking the box replaces the mapping with four fixed fields, the same names and order as in
    // the recordset built below. The other fields go back to LV1.
    box->click();
    EXPECT_EQ(items("LV2"), (QStringList{u"Work Title"_s, u"Year"_s, u"Catalog genre"_s, u"Global genre"_s}));
    EXPECT_EQ(items("LV1"), (QStringList{u"Opus#"_s, u"Work SubTitle"_s, u"Main work"_s}));
    EXPECT_FALSE(child<QRadioButton>(*wiz, u"OptDelimiter(1)"_s)->isEnabled());
    // The mapping buttons do nothing in work-list mode.
    select("LV1", {u"Opus#"_s});
    click(*wiz, u"cmdListAdd"_s);
    EXPECT_EQ(items("LV2").size(), 4);

    PersistedRecordset rs;
    for (const char *f : {"Work Title", "Year", "Catalog genre", "Global genre"})
        rs.appendField(QLatin1String(f), FieldType::VarWChar, 250);
    // The null stands for Catalog genre. Sacred is the fourth value here but belongs to Global
    // genre, so it is expected in grid column 6.
    rs.addRow({u"Stabat Mater"_s, u"1877"_s, {}, u"Sacred"_s});
    rs.save(programFile(u"list.amwl"_s));
    pickFile(programFile(u"list.amwl"_s));
    EXPECT_EQ(ui->fileRequests().last().filter, u"Velloran allmusic file (*.amwl)|*.amwl"_s);
    picker.answers = {3};
    next();
    ASSERT_EQ(wiz->currentStep(), 2);
    EXPECT_EQ(wiz->gridStep()->grid().cell(0, 0), u"Stabat Mater"_s);
    EXPECT_EQ(wiz->gridStep()->grid().cell(0, 6), u"Sacred"_s);

    // A damaged work list stops in the first step with the reader's reason.
    click(*wiz, u"cmdBack"_s);
    pickFile(source(u"bad.amwl"_s, "junk"));
    picker.answers = {3};
    ui->answerMessage(MsgResult::Ok);
    next();
    EXPECT_EQ(wiz->currentStep(), 0);

    // Another data type unticks the box, so works come back with a text mapping.
    choose(2);
    choose(1);
    EXPECT_FALSE(box->isChecked());
    // The check box and the mode of the source step have to change together, otherwise a text file
    // would be read as a work list.
    EXPECT_FALSE(wiz->sourceStep()->worklistMode());
}

TEST_F(ImportWizTest, LargeFileLoadsAndLooksFinished)
{
    QByteArray bytes;
    // Each line has twelve fields parted by tabs, one for the required field and eleven for those
    // selected below. The last one, Note, therefore ends up in column 11, and row 99999 is the
    // last line.
    for (int i = 0; i < 100000; ++i)
        bytes += QByteArray("Recording ") + QByteArray::number(i) + "\tSubtitle\tLabel " + QByteArray::number(i % 2000)
               + "\t" + QByteArray::number(100000 + i) + "\t2001\t0123456789012\t1\tCD\tDDD\tShop\t12.50\tNote\n";
    choose(3);
    select("LV1", {u"Recording SubTitle"_s, u"Label"_s, u"Prod#"_s, u"Release Date"_s, u"Barcode"_s, u"Units"_s,
                   u"Support"_s, u"Spars"_s, u"Source"_s, u"Price"_s, u"Notes"_s});
    click(*wiz, u"cmdListAdd"_s);
    snapshot(*wiz, u"frmImportWiz-step0.png"_s);
    pickFile(source(u"recordings.txt"_s, bytes));
    next();
    ASSERT_EQ(wiz->currentStep(), 2);
    EXPECT_EQ(wiz->gridStep()->grid().rowCount(), 100000);
    EXPECT_EQ(wiz->gridStep()->grid().cell(99999, 11), u"Note"_s);
    child<QTableView>(*wiz, u"LV"_s)->selectRow(2);
    snapshot(*wiz, u"frmImportWiz-step2.png"_s);
}

TEST_F(ImportWizTest, BreakUpToolHandsItsSavedFileBack)
{
    choose(5);
    EXPECT_FALSE(button(*wiz, u"cmdBreakUp"_s)->isEnabled());
    const QString first = source(u"genres.txt"_s, "Opera; Lied;;Symphony ;");
    pickFile(first);
    ASSERT_TRUE(button(*wiz, u"cmdBreakUp"_s)->isEnabled());
    // A script has to be registered before cmdBreakUp is clicked, because the click opens the
    // modal dialog and the script is what operates it while it is open.
    test::ModalScripts modals;
    // Cancelled save: the source stays.
    modals.on(u"frmBreakUp"_s, [&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), u" "_s + first);
        EXPECT_FALSE(button(d, u"cmdBreak"_s)->isEnabled());
        // With no separator typed, Return must do as little as the disabled button: the result box
        // stays empty.
        QTest::keyClick(box(d, u"txtChar"_s), Qt::Key_Return);
        EXPECT_TRUE(child<QPlainTextEdit>(d, u"TextB"_s)->toPlainText().isEmpty());
        type(d, u"txtChar"_s, u";"_s);
        QTest::keyClick(box(d, u"txtChar"_s), Qt::Key_Return);
        // The text box gives its lines with a bare LF, while the file saved from it further down
        // has CR LF.
        EXPECT_EQ(child<QPlainTextEdit>(d, u"TextB"_s)->toPlainText(), u"Opera\nLied\nSymphony\n"_s);
        ui->cancelFileDialog();
        click(d, u"cmdSave"_s);
    });
    click(*wiz, u"cmdBreakUp"_s);
    EXPECT_EQ(box(*wiz, u"txtFile"_s)->text(), first);

    // A file that cannot be written: the system's number and reason, and Abort keeps the source.
    modals.on(u"frmBreakUp"_s, [&](QDialog &d) {
        type(d, u"txtChar"_s, u";"_s);
        click(d, u"cmdBreak"_s);
        // The folder gone is never created, so opening the file fails with ENOENT, which is error
        // 2.
        ui->answerFiles({programFile(u"gone/broken.txt"_s)});
        ui->answerMessage(MsgResult::Abort);
        click(d, u"cmdSave"_s);
        d.close();
    });
    click(*wiz, u"cmdBreakUp"_s);
    EXPECT_EQ(ui->messages(), QStringList{u"Error nr. 2\r\nDescription: No such file or directory.\r\nFile: "_s
                                          + programFile(u"gone/broken.txt"_s)});
    EXPECT_EQ(box(*wiz, u"txtFile"_s)->text(), first);

    modals.on(u"frmBreakUp"_s, [&](QDialog &d) {
        type(d, u"txtChar"_s, u";"_s);
        click(d, u"cmdBreak"_s);
        ui->answerFiles({programFile(u"broken.TXT"_s)});
        click(d, u"cmdSave"_s);
        // Saving does not close the dialog; the wizard takes over the saved path once the dialog
        // has ended.
        EXPECT_TRUE(d.isVisible());
    });
    click(*wiz, u"cmdBreakUp"_s);
    // The extension is compared with its letter case, so .TXT does not count as .txt and a second
    // one is appended.
    const QString saved = programFile(u"broken.TXT.txt"_s);
    EXPECT_EQ(box(*wiz, u"txtFile"_s)->text(), saved);
    EXPECT_EQ(wiz->sourceStep()->sourcePath(), saved);
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Opera\r\nLied\r\nSymphony\r\n"));
    snapshot(*wiz, u"frmImportWiz-breakup-source.png"_s);
    next();
    ASSERT_EQ(wiz->currentStep(), 2);
    // The picked file was a single line; three rows show that the load read the broken-up file
    // instead.
    EXPECT_EQ(wiz->gridStep()->grid().rowCount(), 3);
}

TEST_F(ImportWizTest, AnAllocationThatFailsDuringTheLoadEndsTheLoadWithAMessage)
{
    choose(5);
    const QString path = source(u"genres.txt"_s, "Opera\nLied\n");
    pickFile(path);
    // The reader is replaced after the file was picked and just before the load, so everything up
    // to the load runs as usual.
    wiz->setSourceReader(std::make_shared<FailingReader>());
    next();
    EXPECT_EQ(ui->messages(), QStringList{u"There is not enough memory to read the file: "_s + path
                                          + u"\nUnable to import the file."_s});
    EXPECT_EQ(wiz->currentStep(), 0);
    // A load that breaks off must leave no rows behind, and Next must be enabled again, or the
    // second attempt below could not start.
    EXPECT_EQ(wiz->gridStep()->grid().rowCount(), 0);
    EXPECT_TRUE(button(*wiz, u"cmdNext"_s)->isEnabled());

    // The same source loads once memory is there again.
    wiz->setSourceReader(std::make_shared<TextSourceReader>());
    next();
    ASSERT_EQ(wiz->currentStep(), 2);
    EXPECT_EQ(wiz->gridStep()->grid().rowCount(), 2);
}
