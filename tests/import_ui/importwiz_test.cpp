#include "importwizfixture.h"
#include "import/textgrid.h"
#include "platform/persistedrecordset.h"
#include "platform/idesktop.h"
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

using namespace vl;
using test::ImportWizTest;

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
    EXPECT_EQ(items("LV1"),
              (QStringList{"Opus#", "Work SubTitle", "Year", "Main work", "Catalog genre", "Global genre"}));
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
    pickFile(source("works.txt", "Rusalka\xC2\xA7"
                                 "1900\r\nDumky\xC2\xA7"
                                 "1891\r\n"));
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

// A FIFO chosen as the source once blocked the load for ever.
TEST_F(ImportWizTest, ASourceThatIsNoRegularFileIsRefusedByName)
{
    choose(5);
    const QString path = source("pipe.txt", "x");
    pickFile(path);
    test::FifoInPlace fifo(path);
    ASSERT_TRUE(fifo.made());
    ui->answerMessage(MsgResult::Ok);
    next();
    EXPECT_FALSE(fifo.unblocked()) << "the load waited on the FIFO";
    EXPECT_EQ(wiz->CurrentStep, 0);
    ASSERT_FALSE(ui->messages().isEmpty());
    EXPECT_EQ(ui->messages().last(), path + " is not a regular file and is not read.\nUnable to import the file.");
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
