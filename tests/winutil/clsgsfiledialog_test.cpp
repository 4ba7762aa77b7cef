/*
 * Checks a file dialog class that reports failure through an error object instead of an exception.
 * Each test starts from the same flags, queues an answer in ui, calls ShowOpen or ShowSave, then
 * reads DlgError and the results. How a result is read depends on the count: several files fill
 * FileList with bare names next to FilePath, while one file is found in Filename. A further
 * ShowOpen replaces what the previous one left.
 */
#include "winutil/clsgsfiledialog.h"

#include "support/qtprinters.h"
#include "support/scriptedinteractive.h"

#include <gtest/gtest.h>

using namespace vl;
using vl::test::ScriptedInteractive;

namespace {

class GSFileDialogTest : public ::testing::Test
{
protected:
    // Multiple selection is switched on here, so the tests that choose a single file also run with
    // it allowed.
    void SetUp() override
    {
        // As the media import sets it up.
        dlg.setFlag_Explorer(true);
        dlg.setFlag_NoChangeDir(true);
        dlg.setFlag_ReadOnly(true);
        dlg.setFlag_AllowMultiselect(true);
        dlg.setFlag_FileMustExist(true);
        dlg.setFlag_HideReadOnly(false);
        dlg.DialogTitle = QStringLiteral("Select the files");
        dlg.Filter = QStringLiteral("All files|*.*");
    }
    ScriptedInteractive ui;
    clsGSFileDialog dlg;
};

TEST_F(GSFileDialogTest, SeveralFilesGiveFolderAndNames)
{
    ui.answerFiles({QStringLiteral("/music/a.flac"), QStringLiteral("/music/b.flac"), QStringLiteral("/music/c.flac")});
    dlg.ShowOpen();
    EXPECT_EQ(dlg.DlgError().Number, 0);
    EXPECT_TRUE(dlg.MultiSelect());
    EXPECT_EQ(dlg.FileTitle, QString());
    EXPECT_EQ(dlg.FilePath(), QStringLiteral("/music"));
    EXPECT_EQ(dlg.FileList(),
              (QStringList{QStringLiteral("a.flac"), QStringLiteral("b.flac"), QStringLiteral("c.flac")}));
    const FileDialogRequest &r = ui.fileRequests().front();
    EXPECT_EQ(r.mode, FileDialogRequest::Mode::OpenMultiple);
    EXPECT_EQ(r.title, QStringLiteral("Select the files"));
    EXPECT_EQ(r.filter, QStringLiteral("All files|*.*"));
    // One bit for each flag that SetUp turned on, in the order of its calls, together 0x81209.
    // Passing false for HideReadOnly adds nothing, and showing the dialog leaves the flags as they
    // were.
    EXPECT_EQ(dlg.flags(), 0x80000 | 0x8 | 0x1 | 0x200 | 0x1000);
}

// FileList stays empty for a single file even though several were allowed, so a caller must look
// at MultiSelect before choosing where to read.
TEST_F(GSFileDialogTest, OneFileGivesItsPathAndFolder)
{
    ui.answerFiles({QStringLiteral("/music/live/a.flac")});
    dlg.ShowOpen();
    EXPECT_FALSE(dlg.MultiSelect());
    EXPECT_TRUE(dlg.FileList().isEmpty());
    EXPECT_EQ(dlg.Filename(), QStringLiteral("/music/live/a.flac"));
    EXPECT_EQ(dlg.FileTitle, QStringLiteral("a.flac"));
    EXPECT_EQ(dlg.FilePath(), QStringLiteral("/music/live"));
}

// The folder of "/x.txt" is empty and not "/", so joining folder, slash and name gives the path
// back without a double slash.
TEST_F(GSFileDialogTest, AFileInTheRootFolderHasAnEmptyFolder)
{
    ui.answerFiles({QStringLiteral("/x.txt")});
    dlg.ShowOpen();
    EXPECT_EQ(dlg.FilePath(), QString());
    EXPECT_EQ(dlg.Filename(), QStringLiteral("/x.txt"));
}

TEST_F(GSFileDialogTest, CancelIsReportedNotRaised)
{
    // A successful choice comes first, so that the cancel has a list and a MultiSelect state to
    // clear.
    ui.answerFiles({QStringLiteral("/m/a"), QStringLiteral("/m/b")});
    dlg.ShowOpen();
    ASSERT_EQ(dlg.FileList().size(), 2);
    ui.cancelFileDialog();
    dlg.ShowOpen();
    EXPECT_EQ(dlg.DlgError().Number, 32755);
    EXPECT_EQ(dlg.DlgError().Number, dlg.CancelError());
    EXPECT_EQ(dlg.DlgError().Source, QStringLiteral("clsGSFileDialg.ShowFileDialog"));
    EXPECT_TRUE(dlg.FileList().isEmpty());
    EXPECT_FALSE(dlg.MultiSelect());
}

TEST_F(GSFileDialogTest, TooManyFilesForTheBuffer)
{
    QStringList files;
    // The names alone come to over 200 * 200 = 40000 characters, more than the buffer takes. The
    // selection is then dropped as a whole and not cut short.
    const QString longName = QString(200, u'n');
    for (int i = 0; i < 200; ++i)
        files << QStringLiteral("/m/%1%2").arg(longName).arg(i);
    ui.answerFiles(files);
    dlg.ShowOpen();
    EXPECT_EQ(dlg.DlgError().Number, 12291);
    EXPECT_EQ(dlg.DlgError().Description, QStringLiteral("Puffer zu klein.\r\nWählen Sie weniger Dateien aus."));
    EXPECT_TRUE(dlg.FileList().isEmpty());
}

TEST_F(GSFileDialogTest, InitialNameIsCutTo260Characters)
{
    // The setter itself cuts the name, before any dialog is shown.
    dlg.setFilename(QString(300, u'a'));
    EXPECT_EQ(dlg.Filename().size(), 260);
    ui.cancelFileDialog();
    dlg.ShowOpen();
    EXPECT_EQ(ui.fileRequests().front().fileName.size(), 260);
}

TEST_F(GSFileDialogTest, FlagsAreIndependent)
{
    // A fresh object, because dlg already has flags from SetUp. Clearing one flag must leave the
    // others, so only the bits for long names and the network button remain at the end.
    clsGSFileDialog d;
    d.setFlag_NoLongNames(true);
    EXPECT_TRUE(d.Flag_NoLongNames());
    EXPECT_FALSE(d.Flag_LongNames());
    d.setFlag_LongNames(true);
    d.setFlag_NoLongNames(false);
    EXPECT_TRUE(d.Flag_LongNames());
    EXPECT_FALSE(d.Flag_NoLongNames());
    d.setFlag_NoNoetworkButton(true);
    EXPECT_TRUE(d.Flag_NoNetWorkButton());
    EXPECT_EQ(d.flags(), 0x200000 | 0x20000);
}

// No flag in SetUp asks for the overwrite question; ShowSave requests it by itself.
TEST_F(GSFileDialogTest, SaveAsksBeforeReplacing)
{
    ui.answerFiles({QStringLiteral("/m/out.txt")});
    dlg.ShowSave();
    EXPECT_EQ(ui.fileRequests().front().mode, FileDialogRequest::Mode::Save);
    EXPECT_TRUE(ui.fileRequests().front().confirmOverwrite);
    EXPECT_EQ(dlg.Filename(), QStringLiteral("/m/out.txt"));
}

TEST(DlgError, ClearAndRaise)
{
    clsDlgError e;
    e.Number = 5;
    e.Description = QStringLiteral("x");
    e.LastDllError = 2;
    e.Clear();
    EXPECT_EQ(e.Number, 0);
    EXPECT_EQ(e.Description, QString());
    EXPECT_EQ(e.LastDllError, 0);
    // Raise does two things: it stores number and source in the object, then throws. The fields
    // can still be read after the exception is caught.
    EXPECT_THROW(e.Raise(7, QStringLiteral("src"), QStringLiteral("text")), std::runtime_error);
    EXPECT_EQ(e.Number, 7);
    EXPECT_EQ(e.Source, QStringLiteral("src"));
}

} // namespace
