// The import of the grid: validation, the run, its log, its stop and the refresh of what shows the rows.
#include "importwizfixture.h"
#include "core/icardwindow.h"
#include "core/imainwindow.h"
#include "core/iprogressbar.h"
#include "core/iwindowregistry.h"
#include "import/textgrid.h"
#include "import/ui/frmimportedit.h"
#include "platform/desktop/idesktop.h"
#include "support/fakedesktop.h"
#include "support/modalscripts.h"
#include "support/windowinput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

using namespace vl;
using test::ImportWizTest;

namespace {

// Keeps the latest range, value and text of the bar, and the history of its texts, so a test can
// check after the run what was shown during it.
class RecordingBar : public IProgressBar
{
public:
    void setMin(qint32 v) override { min = v; }
    void setMax(qint32 v) override { max = v; }
    void setValue(qint32 v) override { value = v; }
    void setText(const QString &t) override
    {
        text = t;
        // An empty text clears the bar and stays out of the history, but it still reaches the
        // callback below.
        if (!t.isEmpty())
            texts << t;
        // The callback runs inside setText, so a test can act in the middle of a run, before the
        // code that set the text goes on.
        if (shown)
            shown(t);
    }
    // What the person watching the bar does when it shows a text.
    std::function<void(const QString &)> shown;
    // Equal ends give 0 instead of a division by zero; min 1, max 5 and value 3 give 50.
    double percent() const override { return max > min ? 100.0 * (value - min) / (max - min) : 0; }
    qint32 min = 0, max = 0, value = 0;
    QString text;
    QStringList texts;
};

// A main window that counts the refills of its list and lends its own bar to the run. A test sets
// kind to say what the list shows.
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
    // Held by value, so the pointer handed out by mainProgressBar() stays good when load() assigns
    // a fresh bar.
    RecordingBar bar;
};

// An open card that counts the reloads of its works.
class ComposerCard : public IFormWindow, public ICardWindow, public IWindowRegistry
{
public:
    // Composer 7 gets the tag 7#Cps.
    explicit ComposerCard(qint32 id) : m_tag(QString::number(id) + u"#Cps"_s) {}
    QString formName() const override { return u"frmItem"_s; }
    QString formTag() const override { return m_tag; }
    void bringToFront() override {}
    bool isMinimized() const override { return false; }
    void restoreNormal() override {}
    void setUpdatesSuspended(bool) override {}
    ICardWindow *cardWindow() override { return this; }
    void LoadCompositions() override { ++reloads; }
    // The card is its own registry and lists itself. The cast is needed because the method is
    // const while the list holds non-const pointers.
    QList<IFormWindow *> loadedWindows() const override { return {const_cast<ComposerCard *>(this)}; }
    int reloads = 0;

private:
    QString m_tag;
};

class ImportRunTest : public ImportWizTest
{
protected:
    // The base set-up comes first; the globals then point at this test's connection and main
    // window, so the effects of a run land where the test can count them.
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
        // Moves every field over, taking row 0 each time so that the table order is kept. The loop
        // ends because each click takes the selected row out of LV1; a click that left it there
        // would repeat for ever.
        while (lv("LV1")->count() > 0) {
            lv("LV1")->setCurrentRow(0);
            click(*wiz, u"cmdListAdd"_s);
        }
        pickFile(source(u"source.txt"_s, lines));
        // The answer has to be in place before next() moves the wizard on. Types that need no
        // composer leave it at 0.
        picker.answers = {composer};
        next();
        // A failed ASSERT leaves load() but not the test that called it, which goes on to its own
        // checks.
        ASSERT_EQ(wiz->currentStep(), 2);
        // The fresh bar has no callback either, so a test must set main.bar.shown after load(),
        // not before it.
        main.bar = RecordingBar(); // what loading showed is not the run's
    }
    // Sections count from 0, so section 4 starts at the first line after the heading, and the last
    // line break is kept. A log that is missing gives a text that no expected log equals.
    QString log() const
    {
        QFile f(programFile(u"Import.log"_s));
        if (!f.open(QIODevice::ReadOnly))
            return u"<no log>"_s;
        // The lines after the date, the hyphens and the two empty lines.
        return QString::fromUtf8(f.readAll()).section(u"\r\n"_s, 4);
    }
    // After every run the window takes input again and the bar is put away.
    void expectRestored()
    {
        EXPECT_TRUE(wiz->isEnabled());
        EXPECT_FALSE(main.holderVisible);
        EXPECT_EQ(main.bar.text, u""_s);
        EXPECT_EQ(main.bar.value, 0);
    }

    QTableView *grid() { return child<QTableView>(*wiz, u"LV"_s); }
    // Insert on every row through the bulk editor; an empty text applies nothing.
    void bulkInsert(const QString &text)
    {
        click(*wiz, u"cmdEdit"_s);
        // Read after the click on cmdEdit, since editor() can be null until the editor has been
        // opened.
        frmImportEdit *ed = wiz->gridStep()->editor();
        child<QTabWidget>(*ed, u"TS"_s)->setCurrentIndex(3);
        box(*ed, u"txtInsert"_s)->setText(text);
        click(*ed, u"cmdApply"_s);
    }

    ListMain main;
};

} // namespace

// Each case has a good row 0 and a fault further down. The run has to end in one message, point at
// the faulty place and leave both the tables and the log file untouched.
TEST_F(ImportRunTest, ValidationStopsAtTheFirstFaultMarksItAndWritesNothing)
{
    // Rows and columns count from 0. The long cell has 251 characters against a limit of 250, one
    // more than fits. The spars stand in the ninth field of their line, yet the mark is expected
    // on column 0 of the row.
    const struct
    {
        const char *name;
        int tipo;
        QByteArray lines;
        qint32 row, column;
        CellMark mark; // Plain: the row is selected instead
        QString message;
    } cases[] = {
        {"blank first cell", 5, "Lied\n  \nOpera\n", 1, 0, CellMark::Plain, u"Missed value!"_s},
        {"over-long cell", 4, "Decca\thttp://d\nNaxos\t" + QByteArray(251, 'u') + "\n", 1, 1, CellMark::Red,
         u"Field: Url\r\nToo match charachters in: \r\n"_s + QString(251, u'u')
             + u".\r\nMax length allowed: 250\r\n"_s},
        {"spars in lower case", 3, "A\t\t\t\t\t\t\t\tDDD\nB\t\t\t\t\t\t\t\tddd\n", 1, 0, CellMark::Red,
         u"Invalid spars"_s},
    };
    // The sum covers the table that each of the three types would write to: genres for 5, labels
    // for 4, recordings for 3.
    const auto rows = [this] { return count(u"Genres"_s) + count(u"Labels"_s) + count(u"Rec"_s); };
    const qint32 before = rows();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        load(c.tipo, c.lines);
        // Messages add up over the cases, so each case counts from where the one before it ended.
        const qsizetype shown = ui->messages().size();
        click(*wiz, u"cmdImport"_s);
        ASSERT_EQ(ui->messages().size(), shown + 1);
        EXPECT_EQ(ui->messages().last(), c.message);
        EXPECT_EQ(wiz->gridStep()->grid().mark(c.row, c.column), c.mark);
        if (c.mark == CellMark::Plain) {
            // With nothing selected, value(0) gives an invalid index whose row is -1, so the check
            // fails instead of reading past the end of the list.
            EXPECT_EQ(child<QTableView>(*wiz, u"LV"_s)->selectionModel()->selectedRows().value(0).row(), c.row);
        }
        EXPECT_FALSE(QFile::exists(programFile(u"Import.log"_s)));
        EXPECT_EQ(rows(), before);
        expectRestored();
        click(*wiz, u"cmdBack"_s);
    }
}

// A row that is already in the catalogue, compared without regard to case, is refused and logged
// while the rest of the run goes on. It still counts in the total: 1 of 2.
TEST_F(ImportRunTest, PerformersAreImportedLoggedAndTheMainListRefilled)
{
    addPerformer(u"Argerich"_s, u"Martha"_s);
    load(2, "Pollini\tMaurizio\t1942\t2024\nARGERICH\tmartha\t\t\n");
    click(*wiz, u"cmdImport"_s);
    EXPECT_EQ(ui->messages(), QStringList{u"Imported: 1 of 2 rows."_s});
    // A log line carries the name fields but not the years, and a refusal follows after a tab.
    EXPECT_EQ(
        log(),
        u"Pollini\tMaurizio\r\nARGERICH\tmartha\trefused: already in the catalogue\r\nImported: 1 of 2 rows.\r\n"_s);
    EXPECT_EQ(count(u"Pfr"_s), 2);
    EXPECT_EQ(main.refills, 1);
    EXPECT_EQ(main.bar.min, 1);
    EXPECT_EQ(main.bar.max, 2);
    // Checking and importing each show the row's share of all rows: row 1 of 2 is 50%, row 2 is
    // 100%.
    EXPECT_EQ(main.bar.texts, (QStringList{u"Checking length.... 50%"_s, u"Checking length.... 100%"_s,
                                           u"Progress 50%"_s, u"Progress 100%"_s}));
    expectRestored();

    // The list shows recordings: a performers run leaves it alone.
    main.kind = 3;
    // Removing a row makes Import available again. Both performers are in the catalogue by now, so
    // whichever row is left is refused, giving 0 of 1.
    child<QTableView>(*wiz, u"LV"_s)->selectRow(1);
    click(*wiz, u"cmdRem"_s);
    click(*wiz, u"cmdImport"_s);
    EXPECT_EQ(ui->messages().last(), u"Imported: 0 of 1 rows."_s);
    EXPECT_EQ(main.refills, 1);
}

namespace {

// The bytes the run has put so far into the log it writes: the file that replaces Import.log is open, unnamed
// or under a name of its own, in the program folder.
qint64 LogBytesOnDisk(const QString &folder)
{
    // Stays -1 when no open file matches, which a caller can tell from a log that is open but
    // still empty.
    qint64 most = -1;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    // Each entry is a link to what the descriptor has open. QDir::System is needed because links
    // to pipes and sockets are listed under it.
    for (const QString &fd : fds.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        const QString target = QFileInfo(fds.filePath(fd)).symLinkTarget();
        // Linux adds " (deleted)" to the link of an open file that has no name in its folder,
        // which is how an unnamed temporary file is recognised.
        if (target.startsWith(folder + QLatin1Char('/'))
            && (target.contains(QLatin1String("Import.log")) || target.endsWith(QLatin1String(" (deleted)"))))
            most = std::max(most, QFileInfo(fds.filePath(fd)).size());
    }
    return most;
}

} // namespace

// The log's lines were once kept in memory until the run's end: 629,146 performers took 160 MB more.
TEST_F(ImportRunTest, TheLogIsWrittenAsTheRunGoes)
{
    QByteArray lines;
    constexpr int Rows = 4000;
    for (int i = 0; i < Rows; ++i)
        lines += "A genre with a name of some length, number " + QByteArray::number(i) + "\n";
    load(5, lines);
    // If the text for half way is never shown, -1 remains and the size check at the end fails.
    qint64 halfWay = -1;
    main.bar.shown = [&](const QString &text) {
        if (text == u"Progress 50%"_s)
            halfWay = LogBytesOnDisk(programFolder());
    };
    click(*wiz, u"cmdImport"_s);
    EXPECT_EQ(ui->messages(), QStringList{QStringLiteral("Imported: %1 of %1 rows.").arg(Rows)});
    const QStringList logged = log().split(u"\r\n"_s);
    // The 4000 rows, the closing summary and the empty piece after the last line break make 4002.
    ASSERT_EQ(logged.size(), Rows + 2);
    EXPECT_EQ(logged.first(), u"A genre with a name of some length, number 0"_s);
    EXPECT_EQ(logged.at(Rows - 1), QStringLiteral("A genre with a name of some length, number %1").arg(Rows - 1));
    // Half of the rows' lines are some 90 KB; at most a buffer's worth may wait in memory.
    EXPECT_GT(halfWay, 60000) << "the log was held in memory until the end";
}

// Both rows name the same main work in different case, so two compositions share one MainWorks
// entry. The card is reloaded once for the run, not once for each row, and the log holds the
// summary without lines for the rows.
TEST_F(ImportRunTest, WorksReloadTheOpenCardOfTheirComposer)
{
    const qint32 bach = addComposer(u"Bach"_s);
    ComposerCard card(bach);
    setWindowRegistry(&card);
    load(1, "Aria\tBWV 988\t\t1741\tGoldberg\t\t\nVar. 1\tBWV 988\t\t\tgoldberg\t\t\n", bach);
    click(*wiz, u"cmdImport"_s);
    EXPECT_EQ(card.reloads, 1);
    EXPECT_EQ(count(u"Compositions"_s, u"CpsID = ?"_s, {bach}), 2);
    EXPECT_EQ(count(u"MainWorks"_s, u"CpsID = ?"_s, {bach}), 1);
    EXPECT_EQ(log(), u"Imported: 2 of 2 rows.\r\n"_s);
    EXPECT_EQ(main.refills, 0);
}

// The first row is good and brings a new label; the second holds 9e9, which is too large for its
// field. One transaction covers the run, so the label and the first recording go as well.
TEST_F(ImportRunTest, AFailedRunNamesTheRowAndImportsNothing)
{
    load(3, "First\t\tNew label\t\t\t\t1\t\t\t\t\t\nSecond\t\t\t\t\t\t9e9\t\t\t\t\t\n");
    // The main list shows recordings here, so a refill count of 0 comes from the failure and not
    // from a list of another kind.
    main.kind = 3;
    click(*wiz, u"cmdImport"_s);
    EXPECT_EQ(ui->messages(), QStringList{u"Error# 6; Overflow (row 2)\r\nNothing was imported."_s});
    EXPECT_EQ(log(), u"Error# 6; Overflow (row 2)\r\nNothing was imported.\r\n"_s);
    EXPECT_EQ(count(u"Rec"_s) + count(u"Labels"_s), 0);
    // The message counts rows from 1 and the grid from 0, so row 2 of the message is row 1 here.
    EXPECT_EQ(child<QTableView>(*wiz, u"LV"_s)->selectionModel()->selectedRows().value(0).row(), 1);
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
        if (text != u"Progress 50%"_s)
            return;
        // Notes each button as its name with + for enabled or - for disabled, read while the run
        // is under way.
        for (const char *name : {"cmdStop", "cmdBack", "cmdImport", "cmdClose"})
            enabled << QString::fromLatin1(name)
                           + (button(*wiz, QString::fromLatin1(name))->isEnabled() ? u"+"_s : u"-"_s);
        EXPECT_TRUE(wiz->gridStep()->isImporting());
        // Import is disabled during the run, so this click must not start a second run inside the
        // first.
        test::WindowInput::click(button(*wiz, u"cmdImport"_s));
        test::WindowInput::click(button(*wiz, u"cmdStop"_s));
    };
    click(*wiz, u"cmdImport"_s);
    EXPECT_EQ(enabled, (QStringList{u"cmdStop+"_s, u"cmdBack-"_s, u"cmdImport-"_s, u"cmdClose-"_s}));
    EXPECT_EQ(ui->messages(), QStringList{u"Nothing was imported."_s});
    EXPECT_EQ(count(u"Genres"_s), 0);
    EXPECT_FALSE(main.bar.texts.contains(u"Progress 100%"_s));
    // The percentage is rounded: row 198 of 400 is 49.5% and already shows as 50%, so the stop
    // takes effect after that row.
    EXPECT_EQ(log(), u"Stopped after row 198 of 400.\r\nNothing was imported.\r\n"_s);
    EXPECT_FALSE(button(*wiz, u"cmdStop"_s)->isVisible());
    EXPECT_FALSE(wiz->gridStep()->isImporting());
    EXPECT_TRUE(button(*wiz, u"cmdBack"_s)->isEnabled());
    expectRestored();

    // Esc stops as well; without a stop the next run imports every row.
    main.bar.shown = [&](const QString &text) {
        if (text == u"Progress 25%"_s)
            test::WindowInput::keyToWindow(wiz.get(), Qt::Key_Escape);
    };
    click(*wiz, u"cmdImport"_s);
    EXPECT_EQ(ui->messages().size(), 2);
    EXPECT_EQ(ui->messages().last(), u"Nothing was imported."_s);
    EXPECT_EQ(count(u"Genres"_s), 0);
    // Without this the callback would send Esc again at 25% and stop the third run too.
    main.bar.shown = {};
    click(*wiz, u"cmdImport"_s);
    // A stopped run leaves Import enabled, since its rows were not stored; the same grid now goes
    // in whole.
    EXPECT_EQ(count(u"Genres"_s), 400);
    EXPECT_EQ(ui->messages().size(), 3);
    EXPECT_EQ(ui->messages().last(), u"Imported: 400 of 400 rows."_s);
}

// A large import stopped the way a person does it: the click, Space or Enter on the focused Stop, or Esc,
// arrives through the window while the rows are being written, some time into the run.
class ImportStopTest : public ImportRunTest, public ::testing::WithParamInterface<int>
{};

TEST_P(ImportStopTest, InputThroughTheWindowStopsALargeRunAndNothingIsStored)
{
    QByteArray lines;
    constexpr int rows = 300000;
    // "Genre " with six digits and a line break is 13 bytes, so 14 for each row is enough without
    // growing the buffer.
    lines.reserve(rows * 14);
    for (int i = 0; i < rows; ++i)
        lines += "Genre " + QByteArray::number(i) + "\n";
    load(5, lines);
    ASSERT_EQ(wiz->gridStep()->grid().rowCount(), rows);
    QPushButton *stop = button(*wiz, u"cmdStop"_s);
    bool sent = false;
    main.bar.shown = [&](const QString &text) {
        // Sends the input once, and not for texts shown outside the run.
        if (sent || !wiz->gridStep()->isImporting() || text != u"Progress 2%"_s)
            return;
        sent = true;
        // Queued, so it comes in among the run's own events as a person's input does.
        QTimer::singleShot(0, wiz.get(), [&] {
            // The numbers follow the suite's name: 0 click, 1 Space, 2 Enter, 3 Esc.
            switch (GetParam()) {
            case 0:
                test::WindowInput::click(stop);
                break;
            case 1:
                test::WindowInput::key(stop, Qt::Key_Space);
                break;
            case 2:
                test::WindowInput::key(stop, Qt::Key_Return);
                break;
            default:
                test::WindowInput::keyToWindow(stop, Qt::Key_Escape);
                break;
            }
        });
    };
    click(*wiz, u"cmdImport"_s);
    // Without this check, a run that never showed the awaited text would leave the cause of the
    // later failures unclear.
    EXPECT_TRUE(sent);
    EXPECT_EQ(ui->messages(), QStringList{u"Nothing was imported."_s});
    EXPECT_EQ(count(u"Genres"_s), 0);
    // The row reached depends on when the queued input is handled, so just the beginning of the
    // line is compared.
    EXPECT_TRUE(log().startsWith(u"Stopped after row "_s)) << log().left(200).toStdString();
    EXPECT_FALSE(wiz->gridStep()->isImporting());
    EXPECT_TRUE(button(*wiz, u"cmdImport"_s)->isEnabled());
    expectRestored();
}

INSTANTIATE_TEST_SUITE_P(ClickSpaceEnterEsc, ImportStopTest, ::testing::Values(0, 1, 2, 3));

TEST_F(ImportRunTest, ImportWaitsForTheGridToChangeBeforeItRunsAgain)
{
    // What the person does after an import, and whether Import takes the rows again then.
    const struct
    {
        const char *name;
        std::function<void()> act;
        bool importOn;
    } cases[] = {
        {"nothing", [] {}, false},
        {"sort", [this] { emit grid()->horizontalHeader()->sectionClicked(0); }, false},
        {"check", [this] { click(*wiz, u"cmdCheck"_s); }, false},
        {"store",
         [this] {
             // The file answer is queued first, because the click on cmdStore asks for the file at
             // once.
             ui->answerFiles({programFile(u"stored.txt"_s)});
             click(*wiz, u"cmdStore"_s);
         },
         false},
        {"remove",
         [this] {
             grid()->selectRow(0);
             click(*wiz, u"cmdRem"_s);
         },
         true},
        {"bulk edit", [this] { bulkInsert(u"x"_s); }, true},
        {"bulk edit undone",
         [this] {
             bulkInsert(u"x"_s);
             // The edited rows are imported into an empty table, which disables Import again; the
             // undo that follows changes the grid and has to enable it.
             cn.exec(u"DELETE FROM Genres"_s);
             click(*wiz, u"cmdImport"_s);
             ASSERT_FALSE(button(*wiz, u"cmdImport"_s)->isEnabled());
             click(*wiz->gridStep()->editor(), u"cmdUndo"_s);
         },
         true},
        {"bulk edit that changes nothing", [this] { bulkInsert(u""_s); }, false},
        {"reload",
         [this] {
             click(*wiz, u"cmdEdit"_s);
             click(*wiz->gridStep()->editor(), u"cmdReload"_s);
         },
         true},
        {"back and next",
         [this] {
             click(*wiz, u"cmdBack"_s);
             next();
         },
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Without emptying the table, Lied and Opera from the case before would be refused and the
        // count of imported rows would be 0.
        cn.exec(u"DELETE FROM Genres"_s);
        load(5, "Lied\nOpera\n");
        click(*wiz, u"cmdImport"_s);
        ASSERT_EQ(count(u"Genres"_s), 2);
        EXPECT_EQ(ui->messages().last(), u"Imported: 2 of 2 rows."_s);
        EXPECT_FALSE(button(*wiz, u"cmdImport"_s)->isEnabled());
        c.act();
        EXPECT_EQ(button(*wiz, u"cmdImport"_s)->isEnabled(), c.importOn);
        // The editor is a window of its own and would stay open over the next case; it is null
        // where no case has opened it yet.
        if (wiz->gridStep()->editor())
            wiz->gridStep()->editor()->hide();
        click(*wiz, u"cmdBack"_s);
    }
    // A click on a disabled Import adds nothing.
    load(5, "Lied\n");
    click(*wiz, u"cmdImport"_s);
    // Genres still holds rows of the last case, so the count is compared with itself and not with
    // 1.
    const qint32 genres = count(u"Genres"_s);
    click(*wiz, u"cmdImport"_s);
    EXPECT_EQ(count(u"Genres"_s), genres);
    snapshot(*wiz, u"frmImportWiz-imported.png"_s);
}
