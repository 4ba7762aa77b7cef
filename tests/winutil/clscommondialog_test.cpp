/*
 * Drives the common dialog class without a user. A test queues an answer in the scripted
 * interface, calls a Show method, then checks both the request that went out and the properties
 * that came back. The answer has to be queued before the Show call, because a dialog with nothing
 * queued counts as cancelled. Later tests cover the static helpers for splitting results, counting
 * delimiters and converting filters and colours. One of them opens a real Qt file dialog and
 * closes it from a timer. The help engine and the current printer live outside the fixture, so the
 * tests that set them also reset them.
 */
#include "winutil/clscommondialog.h"
#include "winutil/dialogerror.h"
#include "winutil/olecolor.h"

#include "platform/ui/qtinteractive.h"
#include "support/qtprinters.h"
#include "support/scriptedinteractive.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace vl;
using vl::test::ScriptedInteractive;

namespace {

// GoogleTest builds a new fixture object for each test, so properties set on dlg and answers
// queued in ui do not carry over to the next one.
class CommonDialogTest : public ::testing::Test
{
protected:
    // Nothing passes ui to dlg; the dialog finds the scripted interface by itself. Declaring ui
    // first means it exists before dlg is built and outlives it.
    ScriptedInteractive ui;
    clsCommonDialog dlg;
};

TEST_F(CommonDialogTest, OpenPassesTitleFilterFolderAndReadsTheChoiceBack)
{
    dlg.setDialogTitle(QStringLiteral("Open catalogue"));
    dlg.Filter = QStringLiteral("Text file (*.txt)|*.txt|All files|*.*");
    // Filter entries count from 1, so 2 is "All files".
    dlg.FilterIndex = 2;
    dlg.InitDir = QStringLiteral("/music");
    // The answer ends on entry 1 although entry 2 was requested. The two differ so that the
    // FilterIndex check below can only pass if the user's choice was read back.
    ui.answerFiles({QStringLiteral("/music/list.txt")}, 1);
    ASSERT_TRUE(dlg.ShowOpen());
    ASSERT_EQ(ui.fileRequests().size(), 1);
    const FileDialogRequest &r = ui.fileRequests().front();
    EXPECT_EQ(r.mode, FileDialogRequest::Mode::Open);
    EXPECT_EQ(r.title, QStringLiteral("Open catalogue"));
    EXPECT_EQ(r.filter, QStringLiteral("Text file (*.txt)|*.txt|All files|*.*"));
    EXPECT_EQ(r.filterIndex, 2);
    EXPECT_EQ(r.initialDir, QStringLiteral("/music"));
    EXPECT_EQ(dlg.Filename, QStringLiteral("/music/list.txt"));
    EXPECT_EQ(dlg.FileTitle(), QStringLiteral("list.txt"));
    EXPECT_EQ(dlg.FilterIndex, 1);
    EXPECT_EQ(dlg.ExtendedError(), 0);
}

// A cancelled open empties Filename, while a cancelled save leaves it alone, as the next test
// shows. ExtendedError stays 0, which tells a cancel from a real failure such as a buffer that is
// too small.
TEST_F(CommonDialogTest, CancelledOpenWithoutCancelErrorReturnsFalse)
{
    dlg.Filename = QStringLiteral("old.txt");
    ui.cancelFileDialog();
    EXPECT_FALSE(dlg.ShowOpen());
    EXPECT_EQ(dlg.Filename, QString());
    EXPECT_EQ(dlg.ExtendedError(), 0);
}

TEST_F(CommonDialogTest, CancelledSaveTakesNothingBack)
{
    dlg.Filename = QStringLiteral("suggested.jpg");
    ui.cancelFileDialog();
    EXPECT_FALSE(dlg.ShowSave());
    EXPECT_EQ(dlg.Filename, QStringLiteral("suggested.jpg"));
}

TEST_F(CommonDialogTest, SaveStartsWithTheSuggestedNameAndAsksBeforeReplacing)
{
    // The suggested name has to reach the request unchanged, both when it is empty and when it
    // contains a blank.
    for (const QString &name : {QString(), QStringLiteral("Cover 12.jpg")}) {
        dlg.Filename = name;
        ui.answerFiles({QStringLiteral("/tmp/out.jpg")});
        ASSERT_TRUE(dlg.ShowSave());
        // Requests pile up in ui over both passes of the loop, so the newest one is at the back.
        const FileDialogRequest &r = ui.fileRequests().back();
        EXPECT_EQ(r.mode, FileDialogRequest::Mode::Save);
        EXPECT_EQ(r.fileName, name);
        EXPECT_TRUE(r.confirmOverwrite);
        EXPECT_EQ(dlg.Filename, QStringLiteral("/tmp/out.jpg"));
    }
}

// Pairs a Show method with the error source it must report. Wrapping the call in a function lets
// one test body serve dialogs whose methods have different names.
struct CancelCase
{
    const char *source;
    std::function<bool(clsCommonDialog &)> show;
};

class CancelErrorTest : public ::testing::TestWithParam<CancelCase>
{};

TEST_P(CancelErrorTest, RaisesError32755WithTheDialogAsSource)
{
    ScriptedInteractive ui; // answers nothing: every dialog is cancelled
    clsCommonDialog dlg;
    dlg.CancelError = true;
    try {
        GetParam().show(dlg);
        // FAIL returns from the test at once, so the check on the quiet dialog below runs only
        // after the error was caught.
        FAIL() << "no error raised";
    } catch (const DialogError &e) {
        EXPECT_EQ(e.number(), 32755);
        EXPECT_EQ(e.source(), QLatin1String(GetParam().source));
        EXPECT_EQ(e.description(), QStringLiteral("Cancel."));
    }
    // With CancelError left at its default, the same cancel is only a false return and no
    // exception comes out.
    clsCommonDialog quiet;
    EXPECT_FALSE(GetParam().show(quiet));
}

// The source text differs per dialog, even between open and save, so callers can tell from the
// error which one was cancelled.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, CancelErrorTest,
    ::testing::Values(CancelCase{"ColorDialog", [](clsCommonDialog &d) { return d.ShowColor(); }},
                      CancelCase{"FontDialog", [](clsCommonDialog &d) { return d.ShowFont(); }},
                      CancelCase{"HelpDialog", [](clsCommonDialog &d) { return d.ShowHelp(); }},
                      CancelCase{"FileOpenDialog", [](clsCommonDialog &d) { return d.ShowOpen(); }},
                      CancelCase{"FileSaveDialog", [](clsCommonDialog &d) { return d.ShowSave(); }},
                      CancelCase{"PrintDialog", [](clsCommonDialog &d) { return d.ShowPrinter(); }}));

TEST_F(CommonDialogTest, MultipleSelectionGivesTheFolder)
{
    // This flag is what turns the request into the OpenMultiple mode. With two files chosen,
    // Filename holds their common folder and not the first file.
    dlg.Flags = clsCommonDialog::OFN_ALLOWMULTISELECT;
    ui.answerFiles({QStringLiteral("/m/a.wav"), QStringLiteral("/m/b.wav")});
    ASSERT_TRUE(dlg.ShowOpen());
    EXPECT_EQ(ui.fileRequests().front().mode, FileDialogRequest::Mode::OpenMultiple);
    EXPECT_EQ(dlg.Filename, QStringLiteral("/m"));
}

TEST_F(CommonDialogTest, ANameLongerThanTheBufferFails)
{
    // The buffer size includes the terminator, so 10 leaves room for 9 characters: the
    // 13-character suggestion goes out as "012345678". The 21-character answer does not fit
    // either, so the call fails, sets the error code and empties Filename.
    dlg.MaxFileSize = 10;
    dlg.Filename = QStringLiteral("0123456789abc");
    ui.answerFiles({QStringLiteral("/a/very/long/name.txt")});
    EXPECT_FALSE(dlg.ShowOpen());
    EXPECT_EQ(ui.fileRequests().front().fileName, QStringLiteral("012345678"));
    EXPECT_EQ(dlg.ExtendedError(), clsCommonDialog::FNERR_BUFFERTOOSMALL);
    EXPECT_EQ(dlg.Filename, QString());
}

TEST_F(CommonDialogTest, ColourDialogOffersTheSameGreyRampEveryTime)
{
    dlg.Flags = clsCommonDialog::CC_RGBINIT;
    // The lowest byte is red, so 0x0000FF reaches the dialog as QColor(255, 0, 0).
    dlg.Color = 0x0000FF; // red as an RGB value
    ui.answerColor(QColor(0, 128, 255));
    ASSERT_TRUE(dlg.ShowColor());
    // Red 0, green 0x80 and blue 0xFF are packed with blue on top, which gives 0xFF8000.
    EXPECT_EQ(dlg.Color, 0xFF8000);
    // An empty answer is a cancel; the colour chosen before must survive it.
    ui.answerColor(std::nullopt);
    EXPECT_FALSE(dlg.ShowColor());
    EXPECT_EQ(dlg.Color, 0xFF8000);

    ASSERT_EQ(ui.colorRequests().size(), 2);
    EXPECT_EQ(ui.colorRequests().at(0).initial, QColor(255, 0, 0));
    // The sixteen custom colours step down by 0x10 from white: 0xFF, 0xEF and so on to 0xFF - 15 *
    // 0x10 = 0x0F. The loop covers both requests, so the ramp must be the same after an accepted
    // dialog and on the second call.
    for (const ColorRequest &r : ui.colorRequests()) {
        ASSERT_EQ(r.customColors.size(), 16);
        EXPECT_EQ(r.customColors.front(), QColor(255, 255, 255));
        EXPECT_EQ(r.customColors.at(1), QColor(0xEF, 0xEF, 0xEF));
        EXPECT_EQ(r.customColors.back(), QColor(0x0F, 0x0F, 0x0F));
    }
}

TEST_F(CommonDialogTest, FontDialogGivesFaceSizeAndAttributes)
{
    // Bold goes out as true, but the chosen font is not bold, so it must come back false. This
    // shows that attributes are cleared as well as set.
    dlg.FontBold = true;
    dlg.FontSize = 12;
    QFont chosen(QStringLiteral("DejaVu Serif"));
    // FontSize gives whole points here: 10.5 comes back as 10.
    chosen.setPointSizeF(10.5);
    chosen.setItalic(true);
    chosen.setUnderline(true);
    ui.answerFont(chosen);
    ASSERT_TRUE(dlg.ShowFont());
    EXPECT_TRUE(ui.fontRequests().front().bold());
    EXPECT_EQ(ui.fontRequests().front().pointSize(), 12);
    EXPECT_EQ(dlg.FontName, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(dlg.FontSize, 10);
    EXPECT_FALSE(dlg.FontBold);
    EXPECT_TRUE(dlg.FontItalic);
    EXPECT_TRUE(dlg.FontUnderline);
    EXPECT_FALSE(dlg.FontStrikethru);
}

// The steps build on each other, so their order matters. The setter called last wins and the other
// values move to fit it: setToPage(9) lifts Max to 9, setMax(5) pulls both pages down to 5,
// setMin(7) pushes Max and both pages up to 7, and setToPage(3) takes Min and FromPage down to 3.
TEST_F(CommonDialogTest, PageRangeSettersKeepTheRangeInOrder)
{
    dlg.setFromPage(8);
    dlg.setToPage(9);
    EXPECT_EQ(dlg.Max(), 9);
    dlg.setMax(5);
    EXPECT_EQ(dlg.FromPage(), 5);
    EXPECT_EQ(dlg.ToPage(), 5);
    dlg.setMin(7);
    EXPECT_EQ(dlg.Max(), 7);
    EXPECT_EQ(dlg.FromPage(), 7);
    EXPECT_EQ(dlg.ToPage(), 7);
    dlg.setToPage(3);
    EXPECT_EQ(dlg.Min(), 3);
    EXPECT_EQ(dlg.FromPage(), 3);
    dlg.setMin(0);
    EXPECT_EQ(dlg.Min(), 0);
    // A negative minimum leaves Min at 0.
    dlg.setMin(-4);
    EXPECT_EQ(dlg.Min(), 0);
    dlg.setCopies(0);
    EXPECT_EQ(dlg.Copies(), 0);
    dlg.setCopies(3);
    EXPECT_EQ(dlg.Copies(), 3);
    // With this flag set Copies reads 1, although 3 was stored just before.
    dlg.Flags = clsCommonDialog::PD_USEDEVMODECOPIESANDCOLLATE;
    EXPECT_EQ(dlg.Copies(), 1);
}

TEST_F(CommonDialogTest, PrintDialogMakesTheChosenPrinterCurrent)
{
    // The current printer is shared state outside the fixture. It starts as "Office" so that the
    // change to "Studio" can be seen.
    currentPrinter() = CurrentPrinter{QStringLiteral("Office"), 1, false, 0};
    dlg.setMax(20);
    dlg.setFromPage(2);
    dlg.setToPage(4);
    dlg.setCopies(2);
    // Pages, copies and printer in the answer differ from those sent, so a value that was not read
    // back would show up.
    PrintResult answer;
    answer.accepted = true;
    answer.printerName = QStringLiteral("Studio");
    answer.fromPage = 3;
    answer.toPage = 6;
    answer.copies = 4;
    answer.landscape = true;
    answer.duplex = 1;
    // A page range chosen in the dialog must turn on PD_PAGENUMS in Flags.
    answer.printRange = true;
    ui.answerPrint(answer);
    ASSERT_TRUE(dlg.ShowPrinter());
    const PrintRequest &r = ui.printRequests().front();
    EXPECT_EQ(r.printerName, QStringLiteral("Office"));
    EXPECT_EQ(r.fromPage, 2);
    EXPECT_EQ(r.toPage, 4);
    EXPECT_EQ(r.maxPage, 20);
    EXPECT_EQ(r.copies, 2);
    EXPECT_EQ(dlg.FromPage(), 3);
    EXPECT_EQ(dlg.ToPage(), 6);
    EXPECT_EQ(dlg.Copies(), 4);
    EXPECT_TRUE(dlg.Flags & clsCommonDialog::PD_PAGENUMS);
    EXPECT_EQ(currentPrinter().name, QStringLiteral("Studio"));
    EXPECT_EQ(currentPrinter().copies, 4);
    EXPECT_TRUE(currentPrinter().landscape);
    EXPECT_EQ(currentPrinter().duplex, 1);
    // Puts the shared printer back to its default so that later tests do not find "Studio".
    currentPrinter() = CurrentPrinter{};
}

TEST_F(CommonDialogTest, HelpGoesToTheInstalledHelpService)
{
    QString file;
    qint32 command = 0;
    // The engine is set on the class and not on dlg, so it would outlast this test.
    clsCommonDialog::setHelpEngine([&](const QString &f, qint32 c) {
        file = f;
        command = c;
        return true;
    });
    dlg.HelpFile = QStringLiteral("/prog/help/index.html");
    dlg.setHelpCommand(3);
    EXPECT_TRUE(dlg.ShowHelp());
    EXPECT_EQ(file, QStringLiteral("/prog/help/index.html"));
    EXPECT_EQ(command, 3);
    // The lambda refers to file and command, which end with this test, so it must be removed
    // before they do. The HelpDialog case of CancelErrorTest also expects ShowHelp to fail.
    clsCommonDialog::setHelpEngine({});
}

// A raw dialog result, with its parts divided by NUL characters, and the list it must split into:
// the folder first, then the names.
struct SplitCase
{
    QString result;
    QStringList parts;
};

class GetAllFilesTest : public ::testing::TestWithParam<SplitCase>
{};

TEST_P(GetAllFilesTest, SplitsFolderAndNames)
{
    EXPECT_EQ(clsCommonDialog::GetAllFiles(GetParam().result), GetParam().parts);
}

const QChar N(u'\0');
// A single path is cut at its last slash, and a file in the root keeps "/" as its folder. With
// several parts the first one is already the folder. Two NULs in a row give an empty name that
// stays in the list, and a result without the closing NUL splits just the same.
INSTANTIATE_TEST_SUITE_P(
    Results, GetAllFilesTest,
    ::testing::Values(
        SplitCase{QStringLiteral("/a.txt") + N, {QStringLiteral("/"), QStringLiteral("a.txt")}},
        SplitCase{QStringLiteral("/Music/x.mp3") + N, {QStringLiteral("/Music"), QStringLiteral("x.mp3")}},
        SplitCase{QStringLiteral("/home/u/Music/x.mp3") + N,
                  {QStringLiteral("/home/u/Music"), QStringLiteral("x.mp3")}},
        SplitCase{QStringLiteral("/Music") + N + QStringLiteral("a.wav") + N + QStringLiteral("b.wav") + N,
                  {QStringLiteral("/Music"), QStringLiteral("a.wav"), QStringLiteral("b.wav")}},
        SplitCase{QStringLiteral("/M") + N + QStringLiteral("a") + N + N + QStringLiteral("b") + N,
                  {QStringLiteral("/M"), QStringLiteral("a"), QString(), QStringLiteral("b")}},
        SplitCase{QStringLiteral("/Music/x.mp3"), {QStringLiteral("/Music"), QStringLiteral("x.mp3")}}));

// Qt takes the patterns from the last brackets of a name filter, so they are appended even if the
// label already shows them. That is why "(*.txt)" appears twice here; the next test checks that
// the user sees it once. Semicolons between patterns become blanks.
TEST(CommonDialogHelpers, FiltersReachTheFileDialogAsPairs)
{
    EXPECT_EQ(QtInteractive::qtFilters(QStringLiteral("Text file (*.txt)|*.txt")),
              QStringList{QStringLiteral("Text file (*.txt) (*.txt)")});
    // Every file, with or without a dot; several patterns of one entry.
    EXPECT_EQ(QtInteractive::qtFilters(QStringLiteral("All files|*.*|Pictures|*.jpg;*.png")),
              (QStringList{QStringLiteral("All files (*)"), QStringLiteral("Pictures (*.jpg *.png)")}));
}

TEST(CommonDialogHelpers, TheFileDialogShowsEachEntrysTextOnce)
{
    QTemporaryDir dir;
    QtInteractive ui(QStringLiteral("Velloran"));
    FileDialogRequest r;
    // Save mode accepts a name that does not exist yet, and the temporary folder is empty.
    r.mode = FileDialogRequest::Mode::Save;
    r.initialDir = dir.path();
    r.fileName = dir.filePath(QStringLiteral("cover.jpg"));
    r.filter = QStringLiteral("Images (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif|All files|*.*");
    r.filterIndex = 2;
    QStringList shown;
    // fileDialog blocks until the dialog closes, so the inspection has to be scheduled beforehand;
    // it then runs inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        // The combo box is found by the object name Qt's own widget dialog gives it. If it is not
        // found, shown stays empty and the comparison below fails.
        if (auto *types = dlg->findChild<QComboBox *>(QStringLiteral("fileTypeCombo")))
            for (int i = 0; i < types->count(); ++i)
                shown << types->itemText(i);
        // accept is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's version still runs.
        static_cast<QDialog *>(dlg)->accept(); // as the Save button does
    });
    const FileDialogResult result = ui.fileDialog(r);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Images (*.bmp;*.jpg;*.gif)"), QStringLiteral("All files")}));
    ASSERT_TRUE(result.accepted);
    EXPECT_EQ(result.filterIndex, 2); // the entry chosen is still known by its place
}

// Neighbouring delimiters count separately: "a|b||c" holds three.
TEST(CommonDialogHelpers, CountsDelimiters)
{
    EXPECT_EQ(clsCommonDialog::countDelimiters(QStringLiteral("a|b||c"), u'|'), 3);
    EXPECT_EQ(clsCommonDialog::countDelimiters(QString(), u'|'), 0);
}

// A set high bit marks a system colour; the test asks only that one is found, not which. The value
// -1 stands for no colour and gives an empty result. Plain values keep red in the lowest byte, so
// 0x00FF8040 is red 0x40, green 0x80, blue 0xFF.
TEST(OleColour, RgbValuesAndSystemColours)
{
    EXPECT_EQ(colorFromRgbValue(0x00FF8040), QColor(0x40, 0x80, 0xFF));
    EXPECT_EQ(rgbValueFromColor(QColor(0x40, 0x80, 0xFF)), 0xFF8040);
    EXPECT_FALSE(oleColor(-1).has_value());
    EXPECT_TRUE(oleColor(qint64(0x80000005)).has_value());
    EXPECT_EQ(oleColor(0x0000FF), QColor(255, 0, 0));
}

} // namespace
