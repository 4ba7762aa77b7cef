/*
 * Drives the work list window and its genre dialog through their widgets, against a local web
 * server. The fixture writes the server's address to the configuration file, registers a recording
 * main window and serves one composer search page. A typical test serves work pages, then calls
 * open(), search() and fetch() in that order, since each needs what the one before it left in the
 * window. It then compares the tree, the messages, the progress texts and the log of requested
 * targets. Modal dialogs are answered by scripts registered before the action that opens them.
 */
#include "core/configfile.h"
#include "core/globals.h"
#include "core/imainwindow.h"
#include "online/adapters/clsallmusic.h"
#include "online/adapters/ui/frmallmusic.h"
#include "online/adapters/ui/frmallmusicreplace.h"
#include "online_adapters/worklistsite.h"
#include "platform/values/twips.h"
#include "support/modalscripts.h"
#include "support/programfoldertest.h"
#include "support/recordingwindowfactory.h"
#include "support/scriptedinteractive.h"
#include "support/windowinput.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vl {
namespace {

using test::composerRow;
using test::guidePage;
using test::pagingRow;
using test::workRow;

// The main window's progress bar as the window drives it.
class Progress : public IProgressBar
{
public:
    void setMin(qint32) override {}
    void setMax(qint32 v) override { max = v; }
    void setValue(qint32 v) override { value = v; }
    void setText(const QString &t) override { texts << t; }
    // The raw value is handed back, with no scaling by max.
    double percent() const override { return value; }
    qint32 value = 0;
    qint32 max = 0;
    // Keeps each text in order, so a test can still find one that was shown only briefly.
    QStringList texts;
};

// Records the progress bar and whether its holder is shown; the other members give fixed answers
// or do nothing.
class MainWindow : public IMainWindow
{
public:
    qint16 listKind() const override { return 1; }
    bool isItemListVisible() const override { return false; }
    void PopolaLV2(qint32) override {}
    IProgressBar *mainProgressBar() override { return &bar; }
    void setProgressHolderVisible(bool v) override { holderShown = v; }
    void setStatusText(const QString &) override {}
    QSize clientAreaSize() const override { return {800, 600}; }
    Progress bar;
    bool holderShown = false;
};

// Answers the item picker.
class PickerFactory : public test::RecordingWindowFactory
{
public:
    ChooseItemResult chooseItem(const ChooseItemArgs &args) override
    {
        // Logs the request as kind and id, such as "Cps:0", for the tests to compare.
        asked << args.Tipo + u':' + QString::number(args.Id);
        // Answers are used up in order. With none left a default result goes back, which the tests
        // use as a cancelled picker.
        return answers.isEmpty() ? ChooseItemResult{} : answers.takeFirst();
    }
    QStringList asked;
    QList<ChooseItemResult> answers;
};

// The first composer's link. Work pages are asked for as this link plus page number and suffix, so
// page 4 is "/cg/amg.dll?p=amg&sql=11:1~4~T2BB".
const QByteArray kBachLink = "/cg/amg.dll?p=amg&sql=11:1";

class WorklistWindow : public test::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        // ConfigFile has to be set before WriteIni, which is given it as the file to write.
        ConfigFile = programFile(QStringLiteral("vrc.cfg"));
        WriteIni(QStringLiteral("Misc"), QStringLiteral("AllmusicHost"), server.host(), ConfigFile);
        setMainWindow(&main);
        // The answer to a search for "Bach": two classical composers with a jazz entry between
        // them, which the window has to leave out.
        server.addPage(
            "/cg/amg.dll?p=amg&sql=1:Bach~C",
            guidePage(
                composerRow(u"Johann Sebastian Bach"_s, QString::fromUtf8(kBachLink), u"Classical"_s, u"1685 - 1750"_s)
                + composerRow(u"Bach Trio"_s, u"/j"_s, u"Jazz"_s, u""_s)
                + composerRow(u"Carl Philipp Emanuel Bach"_s, u"/cg/amg.dll?p=amg&sql=11:3"_s, u"Classical"_s, u""_s)));
    }
    void TearDown() override
    {
        // The main window is a member of this fixture, so the global pointer to it is cleared
        // before the fixture is destroyed.
        setMainWindow(nullptr);
        ProgramFolderTest::TearDown();
    }

    // Serves pages 1 to the given count with three works each, firstRows going ahead of those on
    // page 1. Page 2 holds "Cantata 2.0" to "Cantata 2.2", all dated 1702. A second call
    // overwrites the pages of the same number, including one a test has replaced.
    void serveWorks(int pages, const QList<QByteArray> &firstRows = {})
    {
        for (int p = 1; p <= pages; ++p) {
            QByteArray rows;
            if (p == 1)
                for (const QByteArray &r : firstRows)
                    rows += r;
            for (int i = 0; i < 3; ++i)
                rows += workRow(QString::number(1700 + p), QStringLiteral("Cantata %1.%2").arg(p).arg(i), u"Cantatas"_s,
                                u"Vocal"_s);
            // A single page gets no paging row.
            server.addPage(kBachLink + "~" + QByteArray::number(p) + "~T2BB",
                           guidePage(rows, pages > 1 ? pagingRow(pages) : QByteArray()));
        }
    }

    // Finds a widget of the current window by object name, so open() must have run. Pointers got
    // this way die with their window when open() is called again.
    template <typename T>
    T *child(const QString &name)
    {
        T *c = window->findChild<T *>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    QTreeWidget *lv() { return child<QTreeWidget>(QStringLiteral("LV")); }

    void open()
    {
        // Assigning the new window destroys the one from an earlier open(), so one test can start
        // afresh several times.
        window = std::make_unique<frmAllmusic>();
        window->site().setPageTimeout(5000);
        window->show();
    }
    // Turns the event loop until the window is idle, for at most 15 seconds. The site answers from
    // this same loop, so a plain sleep would let no reply through. A failed ASSERT leaves this
    // helper, not the test that called it.
    void waitIdle()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->busy(); }, 15000));
    }
    // Works through the widgets as a user would. click() does nothing on a disabled button, so a
    // text the window refuses sends no request.
    void search(const QString &name)
    {
        child<QLineEdit>(QStringLiteral("txtSearch"))->setText(name);
        child<QPushButton>(QStringLiteral("cmdSearch"))->click();
        waitIdle();
    }
    // Needs a search that has offered a composer; otherwise the button is disabled and the click
    // has no effect.
    void fetch()
    {
        child<QPushButton>(QStringLiteral("cmdGet"))->click();
        waitIdle();
    }
    // Reads one column from top to bottom as shown, so sorting and deleting both change the
    // result. The columns are title, year, catalogue genre and global genre.
    QStringList column(int c)
    {
        QStringList out;
        for (int i = 0; i < lv()->topLevelItemCount(); ++i)
            out << lv()->topLevelItem(i)->text(c);
        return out;
    }
    // Row numbers are positions in the list as it stands now, and at least one must be given
    // because the first becomes the current item.
    void selectRows(const QList<int> &rows)
    {
        lv()->clearSelection();
        for (int r : rows)
            lv()->topLevelItem(r)->setSelected(true);
        // NoUpdate moves the current item without touching the selection just made; a plain
        // setCurrentItem could reduce several selected rows to one.
        lv()->setCurrentItem(lv()->topLevelItem(rows.first()), 0, QItemSelectionModel::NoUpdate);
    }

    // Members are destroyed in reverse order, so the window goes first, while the scripted
    // answers, the site and the main window still exist.
    MainWindow main;
    test::WorklistSite server;
    test::ScriptedInteractive ui;
    std::unique_ptr<frmAllmusic> window;
};

TEST_F(WorklistWindow, SearchNeedsThreeLettersAndAHost)
{
    open();
    auto *txt = child<QLineEdit>(QStringLiteral("txtSearch"));
    auto *cmd = child<QPushButton>(QStringLiteral("cmdSearch"));
    // Blanks at the ends do not count: "  Ba  " has six characters but two letters, so the button
    // stays disabled.
    const struct
    {
        const char *text;
        bool enabled;
    } cases[] = {{"", false}, {"Ba", false}, {"  Ba  ", false}, {"Bac", true}, {" Bach ", true}};
    for (const auto &c : cases) {
        txt->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(cmd->isEnabled(), c.enabled) << c.text;
    }
    // Return must not get round the disabled button, nor close the window.
    txt->setText(QStringLiteral("Ba"));
    QTest::keyClick(txt, Qt::Key_Return);
    EXPECT_TRUE(server.requests.isEmpty());
    EXPECT_TRUE(window->isVisible());

    // With an empty host four letters are not enough either, and the button has to carry a tool
    // tip.
    WriteIni(QStringLiteral("Misc"), QStringLiteral("AllmusicHost"), QString(), ConfigFile);
    open();
    child<QLineEdit>(QStringLiteral("txtSearch"))->setText(QStringLiteral("Bach"));
    EXPECT_FALSE(child<QPushButton>(QStringLiteral("cmdSearch"))->isEnabled());
    EXPECT_FALSE(child<QPushButton>(QStringLiteral("cmdSearch"))->toolTip().isEmpty());
}

TEST_F(WorklistWindow, EnterSearchesAndOnlyClassicalComposersAreOffered)
{
    open();
    auto *txt = child<QLineEdit>(QStringLiteral("txtSearch"));
    // The site knows the target for "Bach" without blanks, so finding composers also proves that
    // the text was trimmed.
    txt->setText(QStringLiteral("  Bach "));
    QTest::keyClick(txt, Qt::Key_Return);
    waitIdle();
    auto *cbo = child<QComboBox>(QStringLiteral("cbo"));
    // Three rows were served and the jazz one is dropped. An entry is the name, two blanks and the
    // dates.
    ASSERT_EQ(cbo->count(), 2);
    EXPECT_EQ(cbo->itemText(0), QStringLiteral("Johann Sebastian Bach  1685 - 1750"));
    EXPECT_EQ(cbo->currentIndex(), 0);
    EXPECT_TRUE(child<QPushButton>(QStringLiteral("cmdGet"))->isEnabled());
    // The bar keeps its texts in order, so the first and last show how the search began and ended
    // there.
    EXPECT_EQ(main.bar.texts.first(), QStringLiteral("Queriyng...ESC to abort"));
    EXPECT_EQ(main.bar.texts.last(), QStringLiteral("Progress 50%"));
    EXPECT_FALSE(main.holderShown);
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(WorklistWindow, ASearchWithoutAnswerSaysWhyAndOffersNothing)
{
    open();
    // No page was added for this name, so the site replies 404, and the one message shown must
    // carry that number.
    search(QStringLiteral("Nobody"));
    EXPECT_EQ(child<QComboBox>(QStringLiteral("cbo"))->count(), 0);
    EXPECT_FALSE(child<QPushButton>(QStringLiteral("cmdGet"))->isEnabled());
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages().first().contains(QStringLiteral("404")));
}

TEST_F(WorklistWindow, FetchFillsTheListSkippingHeadingRows)
{
    // The first row has a title but no year or genres and counts as a heading. The second has all
    // four fields and must be kept, although its title starts with a small letter.
    serveWorks(10, {workRow(u""_s, u"Works for organ"_s, u""_s, u""_s),
                    workRow(u"1708"_s, u"work in lower case"_s, u"Organ"_s, u"Keyboard"_s)});
    open();
    search(QStringLiteral("Bach"));
    fetch();
    // Ten pages of three works plus the lower-case one make 31. The heading is missing from the
    // list but not from storedWorks(), which therefore holds 32.
    EXPECT_EQ(lv()->topLevelItemCount(), 31);
    EXPECT_EQ(lv()->headerItem()->text(0), QStringLiteral("Title (31)"));
    EXPECT_EQ(column(0).first(), QStringLiteral("work in lower case"));
    // Works on page p are dated 1700 + p, so 1710 at the end shows that page 10 was added last.
    EXPECT_EQ(column(1).last(), QStringLiteral("1710"));
    EXPECT_TRUE(child<QPushButton>(QStringLiteral("cmdSave"))->isEnabled());
    EXPECT_TRUE(child<QPushButton>(QStringLiteral("cmdDelete"))->isEnabled());
    EXPECT_EQ(window->storedWorks().size(), 32);
    EXPECT_EQ(lv()->toolTip(), QStringLiteral("Double-click to quick replace a genre name"));
    EXPECT_FALSE(main.holderShown);
}

TEST_F(WorklistWindow, APageNestedPastReasonCannotBeRead)
{
    // One hundred thousand open div elements, one inside the other, which the reader has to refuse
    // with a message.
    const QByteArray deep = "<html><body>" + QByteArray("<div>").repeated(100000) + "x";
    // Rows read before the refused page stay: with page 3 refused, pages 1 and 2 leave 2 x 3 = 6
    // rows; with page 1 refused there are none.
    const struct
    {
        const char *what;
        int deepPage; // of three
        int rowsKept;
    } cases[] = {{"the first page", 1, 0}, {"the third page", 3, 6}};
    for (const auto &c : cases) {
        // Restores the page replaced in the previous round; otherwise page 1 would still be
        // refused in the second case and no rows would be kept.
        serveWorks(3);
        server.addPage(kBachLink + "~" + QByteArray::number(c.deepPage) + "~T2BB", deep);
        ui.clear();
        open();
        search(QStringLiteral("Bach"));
        fetch();
        EXPECT_EQ(lv()->topLevelItemCount(), c.rowsKept) << c.what;
        EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Allmusic: the page cannot be read.")}) << c.what;
        EXPECT_TRUE(child<QPushButton>(QStringLiteral("cmdGet"))->isEnabled()) << c.what;
    }
    // The composer search reads its page the same way.
    server.addPage("/cg/amg.dll?p=amg&sql=1:Bach~C", deep);
    // Drops the message left by the last round, since the whole list of messages is compared
    // below.
    ui.clear();
    open();
    search(QStringLiteral("Bach"));
    EXPECT_EQ(child<QComboBox>(QStringLiteral("cbo"))->count(), 0);
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Allmusic: the page cannot be read.")});
}

TEST_F(WorklistWindow, EscDuringPageFourKeepsPagesOneToThreeAndTheWindowOpen)
{
    serveWorks(10);
    server.hang(kBachLink + "~4~T2BB");
    open();
    search(QStringLiteral("Bach"));
    // fetch() would not do here, because it waits for the window to become idle while page 4 is
    // left hanging.
    vl::test::WindowInput::click(child<QPushButton>(QStringLiteral("cmdGet")));
    // Once page 4 has been asked for, the fetch is known to be under way and waiting, so Esc
    // strikes at a fixed point.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.contains(kBachLink + "~4~T2BB"); }, 10000));
    // Three of the ten pages are in at this point, which is the 30% awaited below.
    EXPECT_TRUE(window->busy());
    EXPECT_TRUE(main.holderShown);
    EXPECT_FALSE(child<QWidget>(QStringLiteral("picBtn"))->isEnabled());
    // The timer shows the fetch's progress.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return main.bar.texts.contains(QStringLiteral("Progress 30%. ESC to abort")); }, 3000));
    vl::test::WindowInput::keyToWindow(window.get(), Qt::Key_Escape);
    waitIdle();
    EXPECT_TRUE(window->isVisible());
    // Pages 1 to 3 with three works each. Neither the hanging page nor page 5 adds a row, and page
    // 5 must not even be requested.
    EXPECT_EQ(lv()->topLevelItemCount(), 9);
    EXPECT_EQ(lv()->headerItem()->text(0), QStringLiteral("Title (9)"));
    EXPECT_TRUE(child<QPushButton>(QStringLiteral("cmdSave"))->isEnabled());
    EXPECT_FALSE(server.requests.contains(kBachLink + "~5~T2BB"));
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(WorklistWindow, ClosingDuringAFetchEndsIt)
{
    serveWorks(3);
    // Page 2 is never answered, so the fetch is still running when the window is closed.
    server.hang(kBachLink + "~2~T2BB");
    open();
    search(QStringLiteral("Bach"));
    vl::test::WindowInput::click(child<QPushButton>(QStringLiteral("cmdGet")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.contains(kBachLink + "~2~T2BB"); }, 10000));
    vl::test::WindowInput::closeBox(window.get());
    // Destroys the window without waiting for it to become idle. The progress holder and the busy
    // cursor lie outside the window, so they have to be restored even on this path.
    window.reset();
    EXPECT_FALSE(main.holderShown);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(WorklistWindow, DeleteAndReloadBringTheRowsBack)
{
    serveWorks(1);
    open();
    search(QStringLiteral("Bach"));
    fetch();
    // Deletes the first and third of three rows; "Cantata 1.1" moves up and is row 0 for the next
    // step.
    selectRows({0, 2});
    child<QPushButton>(QStringLiteral("cmdDelete"))->click();
    EXPECT_EQ(column(0), QStringList({u"Cantata 1.1"_s}));
    selectRows({0});
    // The Delete key does the same as the button. With the list empty, saving and deleting are
    // both switched off.
    QTest::keyClick(lv(), Qt::Key_Delete);
    EXPECT_EQ(lv()->topLevelItemCount(), 0);
    EXPECT_FALSE(child<QPushButton>(QStringLiteral("cmdSave"))->isEnabled());
    EXPECT_FALSE(child<QPushButton>(QStringLiteral("cmdDelete"))->isEnabled());
    // Reload has to work from an empty list and bring the rows back in the order in which they
    // were fetched.
    child<QPushButton>(QStringLiteral("cmdReload"))->click();
    EXPECT_EQ(column(0), QStringList({u"Cantata 1.0"_s, u"Cantata 1.1"_s, u"Cantata 1.2"_s}));
    // Reload twice shows the rows once.
    child<QPushButton>(QStringLiteral("cmdReload"))->click();
    EXPECT_EQ(lv()->topLevelItemCount(), 3);
    EXPECT_TRUE(child<QPushButton>(QStringLiteral("cmdSave"))->isEnabled());
}

TEST_F(WorklistWindow, SortingReversesOnEveryClick)
{
    serveWorks(1, {workRow(u"1750"_s, u"Art of Fugue"_s, u"Keyboard"_s, u"Keyboard"_s)});
    open();
    search(QStringLiteral("Bach"));
    fetch();
    QHeaderView *header = lv()->header();
    // Clicks five pixels inside the left edge of the year column. The first click sorts downwards,
    // so 1750 stands before 1701.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 5, 5));
    EXPECT_EQ(column(1).first(), QStringLiteral("1750"));
    // The direction flips with each click, even on another column: this second click sorts the
    // titles upwards, putting "Art of Fugue" before the cantatas.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 5, 5));
    EXPECT_EQ(column(0).first(), QStringLiteral("Art of Fugue"));
}

TEST_F(WorklistWindow, ReplacingAGenreChangesEveryRowWithExactlyThatText)
{
    // The three global genres differ in case or length, so that just the exact text "Vocal" may
    // match. The three cantatas that follow on the page have it too.
    serveWorks(1, {workRow(u"1"_s, u"A"_s, u""_s, u"vocal"_s), workRow(u"2"_s, u"B"_s, u""_s, u"Vocal music"_s),
                   workRow(u"3"_s, u"C"_s, u"Motets"_s, u"Vocal"_s)});
    open();
    search(QStringLiteral("Bach"));
    fetch();
    test::ModalScripts scripts;
    // The script must be in place before the double click, because the dialog runs modally and the
    // test cannot act until it has closed.
    scripts.on(QStringLiteral("frmAllmusicReplace"), [](QDialog &d) {
        d.findChild<QRadioButton *>(QStringLiteral("Opt(1)"))->click();
        // The blanks around the new genre are there to be trimmed; the column must read "Sacred
        // vocal".
        d.findChild<QLineEdit *>(QStringLiteral("txtReplace"))->setText(QStringLiteral("  Sacred vocal "));
        d.findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
    });
    selectRows({2}); // global genre "Vocal"
    // The signal is emitted directly instead of through mouse events. The column is compared right
    // after it, so the replacement must be finished when emit returns.
    emit lv()->itemDoubleClicked(lv()->topLevelItem(2), 0);
    // Row 2 and the three cantatas change. "vocal" and "Vocal music" stay, as the match is
    // case-sensitive and covers the whole text.
    EXPECT_EQ(column(3), QStringList({u"vocal"_s, u"Vocal music"_s, u"Sacred vocal"_s, u"Sacred vocal"_s,
                                      u"Sacred vocal"_s, u"Sacred vocal"_s}));

    // An empty catalogue genre is a text like any other.
    scripts.on(QStringLiteral("frmAllmusicReplace"), [](QDialog &d) {
        // No option is clicked, so the dialog's default applies, which is the catalogue genre.
        d.findChild<QLineEdit *>(QStringLiteral("txtReplace"))->setText(QStringLiteral("Misc"));
        d.findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
    });
    selectRows({0});
    emit lv()->itemDoubleClicked(lv()->topLevelItem(0), 0);
    // Rows 0 and 1 both had an empty catalogue genre, so both become "Misc", although only row 0
    // was selected.
    EXPECT_EQ(column(2), QStringList({u"Misc"_s, u"Misc"_s, u"Motets"_s, u"Cantatas"_s, u"Cantatas"_s, u"Cantatas"_s}));

    // Cancel changes nothing; the stored list was never touched.
    scripts.on(QStringLiteral("frmAllmusicReplace"), [](QDialog &d) {
        d.findChild<QLineEdit *>(QStringLiteral("txtReplace"))->setText(QStringLiteral("X"));
        d.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
    });
    emit lv()->itemDoubleClicked(lv()->topLevelItem(0), 0);
    EXPECT_EQ(column(2).first(), QStringLiteral("Misc"));
    // The shown row says "Misc" while the stored one is still empty: replacements act on the list,
    // not on the fetched works.
    EXPECT_EQ(window->storedWorks().first().CatalogGenre, QString());
}

TEST_F(WorklistWindow, ExistingComposerFillsTheBoxAndPassesItsIdToTheGenrePicker)
{
    PickerFactory picker;
    // One answer only: the next time the picker is asked it finds none and acts as cancelled.
    picker.answers = {ChooseItemResult{42, QStringLiteral("Bach"), QStringLiteral("Johann Sebastian")}};
    serveWorks(1);
    open();
    auto *check = child<QCheckBox>(QStringLiteral("CheckExisting"));
    auto *txt = child<QLineEdit>(QStringLiteral("txtSearch"));
    check->click();
    // Surname and first names are joined with a blank, and the box is locked while the check is
    // on.
    EXPECT_EQ(txt->text(), QStringLiteral("Bach Johann Sebastian"));
    EXPECT_TRUE(txt->isReadOnly());
    // The composer picker is asked for kind "Cps" with id 0.
    EXPECT_EQ(picker.asked, QStringList({u"Cps:0"_s}));

    // Cancel in the picker: empty and read-only until unchecked.
    check->click();
    EXPECT_TRUE(txt->text().isEmpty());
    EXPECT_FALSE(txt->isReadOnly());
    check->click();
    EXPECT_TRUE(txt->text().isEmpty());
    EXPECT_TRUE(txt->isReadOnly());
    // Unchecks the box again, so that the next click checks it and asks the picker anew.
    check->click();

    picker.answers = {ChooseItemResult{42, QStringLiteral("Bach"), QStringLiteral("J. S.")}};
    check->click();
    search(txt->text());
    // "Bach J. S." has no page: nothing found, but the id stays for the genre picker.
    server.addPage(
        "/cg/amg.dll?p=amg&sql=1:Bach%20J.%20S.~C",
        guidePage(composerRow(u"Johann Sebastian Bach"_s, QString::fromUtf8(kBachLink), u"Classical"_s, u""_s)));
    ui.clear();
    search(txt->text());
    fetch();
    // This answer is for the genre picker, opened from inside the dialog by the script below.
    picker.answers = {ChooseItemResult{7, QStringLiteral("Sacred cantatas"), {}}};
    test::ModalScripts scripts;
    scripts.on(QStringLiteral("frmAllmusicReplace"), [](QDialog &d) {
        d.findChild<QPushButton *>(QStringLiteral("cmdGenre"))->click();
        EXPECT_EQ(d.findChild<QLineEdit *>(QStringLiteral("txtReplace"))->text(), QStringLiteral("Sacred cantatas"));
        d.findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
    });
    selectRows({0});
    emit lv()->itemDoubleClicked(lv()->topLevelItem(0), 0);
    // The id 42 chosen for the composer has come through the window and the dialog to the picker,
    // where it selects that composer's catalogue genres.
    EXPECT_EQ(picker.asked.last(), QStringLiteral("CpsGenre:42"));
    EXPECT_EQ(column(2), QStringList({u"Sacred cantatas"_s, u"Sacred cantatas"_s, u"Sacred cantatas"_s}));
}

TEST_F(WorklistWindow, SaveWritesTheShownRowsInTheirOrderInEitherForm)
{
    serveWorks(1);
    open();
    search(QStringLiteral("Bach"));
    fetch();
    QTest::mouseClick(lv()->header()->viewport(), Qt::LeftButton, {},
                      QPoint(lv()->header()->sectionViewportPosition(0) + 5, 5)); // descending
    // After one click the titles run 1.2, 1.1, 1.0. Deleting the middle row leaves 1.2 and 1.0,
    // the order the file must keep.
    selectRows({1});
    child<QPushButton>(QStringLiteral("cmdDelete"))->click();
    const QList<WorklistRow> expected{{u"Cantata 1.2"_s, u"1701"_s, u"Cantatas"_s, u"Vocal"_s},
                                      {u"Cantata 1.0"_s, u"1701"_s, u"Cantatas"_s, u"Vocal"_s}};

    // Both forms go through the same steps and must read back as the same rows; only the file
    // extension differs.
    for (const bool asText : {false, true}) {
        SCOPED_TRACE(asText ? "text" : "recordset");
        child<QCheckBox>(QStringLiteral("CheckSave"))->setChecked(asText);
        ui.clear();
        // Saving asks twice, first for the folder and then with the closing message, so both
        // answers are prepared before the click.
        ui.answerFolder(programFolder());
        ui.answerMessage(MsgResult::Ok);
        child<QPushButton>(QStringLiteral("cmdSave"))->click();
        // The name comes from the composer entry. Each blank becomes an underscore, so the two
        // blanks before the dates give two.
        const QString name = asText ? QStringLiteral("Johann_Sebastian_Bach__1685_-_1750.txt")
                                    : QStringLiteral("Johann_Sebastian_Bach__1685_-_1750.amwl");
        ASSERT_EQ(ui.shown().size(), 2);
        EXPECT_EQ(ui.shown().first().kind, QStringLiteral("folder"));
        EXPECT_EQ(ui.shown().first().text,
                  QStringLiteral("Saving: ") + name + QStringLiteral("\r\nPlease select the destination folder"));
        EXPECT_EQ(ui.messages().first(), QStringLiteral("The following file: \r\n") + name
                                             + QStringLiteral("\r\nhas been created successfully."));
        EXPECT_EQ(ui.shown().last().icon, MsgIcon::Information);
        // A file that cannot be read counts as an empty list, so the comparison fails instead of
        // the test stopping on a missing value.
        EXPECT_EQ(WorklistFile::read(QDir(programFolder()).filePath(name)).value_or(QList<WorklistRow>{}), expected);
    }

    // Cancel in the folder browser writes nothing.
    ui.clear();
    // An empty optional stands for Cancel in the folder browser.
    ui.answerFolder(std::nullopt);
    // The loop ended with the text form, whose check is still set. Its file has to go first, or
    // the check below would find the old one.
    QFile::remove(QDir(programFolder()).filePath(QStringLiteral("Johann_Sebastian_Bach__1685_-_1750.txt")));
    child<QPushButton>(QStringLiteral("cmdSave"))->click();
    EXPECT_EQ(ui.messages().size(), 0);
    EXPECT_FALSE(
        QFile::exists(QDir(programFolder()).filePath(QStringLiteral("Johann_Sebastian_Bach__1685_-_1750.txt"))));
}

TEST_F(WorklistWindow, AFailedSaveSaysWhyAndNeverSucceeds)
{
    serveWorks(1);
    open();
    search(QStringLiteral("Bach"));
    fetch();
    ui.clear();
    // Nothing creates this subfolder, so the file cannot be opened for writing there.
    ui.answerFolder(programFolder() + QStringLiteral("/gone/"));
    ui.answerMessage(MsgResult::Ok);
    child<QPushButton>(QStringLiteral("cmdSave"))->click();
    // Exactly one message may appear: the error with the critical icon, and no report of success
    // after it.
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages().first().startsWith(QStringLiteral("Error: ")));
    EXPECT_FALSE(ui.messages().first().contains(QStringLiteral("successfully")));
    EXPECT_EQ(ui.shown().last().icon, MsgIcon::Critical);
}

// Pictures of the window holding a few hundred works and of the genre dialog, saved into a folder of the test's own:
// the build folder may not be the tester's to write.
TEST_F(WorklistWindow, PicturesForALook)
{
    for (int p = 1; p <= 10; ++p) {
        QByteArray rows;
        // Thirty works on each of ten pages give 300. The BWV numbers p * 30 + i run from 30 to
        // 329 without repeating, and the remainders of i mix the years and genres.
        for (int i = 0; i < 30; ++i)
            rows += workRow(QString::number(1700 + p * 3 + i % 3),
                            QStringLiteral("Cantata \"Herz und Mund\" BWV %1").arg(p * 30 + i),
                            i % 4 ? QStringLiteral("Sacred cantatas") : QStringLiteral("Secular cantatas"),
                            i % 5 ? QStringLiteral("Vocal") : QStringLiteral("Choral"));
        server.addPage(kBachLink + "~" + QByteArray::number(p) + "~T2BB", guidePage(rows, pagingRow(10)));
    }
    open();
    window->resize(twipsToPx(9600), twipsToPx(7200));
    search(QStringLiteral("Bach"));
    fetch();
    ASSERT_EQ(lv()->topLevelItemCount(), 300);
    selectRows({2, 3, 4});
    // The folder is deleted together with this object, so the pictures last no longer than the
    // test.
    const QTemporaryDir shots;
    ASSERT_TRUE(shots.isValid());
    const QString dir = shots.path();
    // Lets pending layout and paint events run, so that the picture shows the window in its final
    // state.
    QApplication::processEvents();
    EXPECT_TRUE(window->grab().save(dir + QStringLiteral("/frmAllmusic.png")));

    test::ModalScripts scripts;
    scripts.on(QStringLiteral("frmAllmusicReplace"), [&](QDialog &d) {
        d.findChild<QLineEdit *>(QStringLiteral("txtReplace"))->setText(QStringLiteral("Church cantatas"));
        QApplication::processEvents();
        EXPECT_TRUE(d.grab().save(dir + QStringLiteral("/frmAllmusicReplace.png")));
        d.findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
    });
    emit lv()->itemDoubleClicked(lv()->topLevelItem(2), 0);
    // The checks on the dialog sit in the script, so this count proves that the script ran at all.
    EXPECT_EQ(scripts.shownCount(QStringLiteral("frmAllmusicReplace")), 1);
}

TEST(WorklistFileName, WebTextBecomesASafeFileName)
{
    // Slashes, backslashes and control characters are dropped, then leading dots:
    // "../../etc/passwd" becomes "....etcpasswd" and then "etcpasswd". Quotes and accented letters
    // stay, and an empty entry gets the name "Worklist".
    const struct
    {
        const char *entry;
        const char *amwl;
    } cases[] = {
        {"Johann Sebastian Bach  1685 - 1750", "Johann_Sebastian_Bach__1685_-_1750.amwl"},
        {"../../etc/passwd", "etcpasswd.amwl"},
        {"AC\\DC", "ACDC.amwl"},
        {"Tab\there\x01", "Tabhere.amwl"},
        {"...hidden", "hidden.amwl"},
        {"", "Worklist.amwl"},
        {"Dvořák \"Antonín\"", "Dvořák_\"Antonín\".amwl"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(frmAllmusic::WorklistFileName(QString::fromUtf8(c.entry), false), QString::fromUtf8(c.amwl))
            << c.entry;
    EXPECT_EQ(frmAllmusic::WorklistFileName(QStringLiteral("Bach"), true), QStringLiteral("Bach.txt"));
    // The limit of 100 characters covers the name before the extension, so the full name has 105.
    EXPECT_EQ(frmAllmusic::WorklistFileName(QString(300, u'x'), false), QString(100, u'x') + QStringLiteral(".amwl"));
}

// Runs the genre dialog by itself, without the work list window or the site.
class ReplaceDialog : public test::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        dialog.setCatalogGenre(QStringLiteral("Cantatas"));
        dialog.setGlobalGenre(QStringLiteral("Vocal"));
        // Carries the composer's id in. After OK it holds the number of the chosen option instead,
        // 0 for the catalogue genre and 1 for the global one; after Cancel it is unchanged.
        dialog.Id = 42;
    }
    template <typename T>
    T *child(const QString &name)
    {
        return dialog.findChild<T *>(name);
    }

    frmAllmusicReplace dialog;
};

TEST_F(ReplaceDialog, OptionsShowTheirGenreAndLimitAndEmptyTheReplacement)
{
    test::ModalScripts scripts;
    // The script runs inside runModal(), so its checks see the open dialog, and those after the
    // call see the result.
    scripts.on(QStringLiteral("frmAllmusicReplace"), [this](QDialog &) {
        auto *txtGenre = child<QLineEdit>(QStringLiteral("txtGenre"));
        auto *txt = child<QLineEdit>(QStringLiteral("txtReplace"));
        auto *label = child<QLabel>(QStringLiteral("Label2"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral(" Replace genre"));
        EXPECT_TRUE(child<QRadioButton>(QStringLiteral("Opt(0)"))->isChecked());
        EXPECT_EQ(txtGenre->text(), QStringLiteral("Cantatas"));
        EXPECT_EQ(label->text(), QStringLiteral("With:   (100 chars max)"));
        EXPECT_EQ(txt->maxLength(), 100);
        // Some text is typed before each change of option, to show that the change empties it. The
        // length limit moves from 100 to 50 and back.
        txt->setText(QStringLiteral("abc"));
        child<QRadioButton>(QStringLiteral("Opt(1)"))->click();
        EXPECT_TRUE(txt->text().isEmpty());
        EXPECT_EQ(txtGenre->text(), QStringLiteral("Vocal"));
        EXPECT_EQ(label->text(), QStringLiteral("With:   (50 chars max)"));
        EXPECT_EQ(txt->maxLength(), 50);
        txt->setText(QStringLiteral("x"));
        child<QRadioButton>(QStringLiteral("Opt(0)"))->click();
        EXPECT_TRUE(txt->text().isEmpty());
        EXPECT_EQ(txt->maxLength(), 100);
        // Blanks alone are trimmed to nothing, yet OK is accepted: RetBool is true with an empty
        // RetString.
        txt->setText(QStringLiteral("   "));
        child<QPushButton>(QStringLiteral("cmdOk"))->click();
    });
    dialog.runModal();
    EXPECT_TRUE(dialog.RetBool);
    EXPECT_EQ(dialog.Id, 0);
    EXPECT_EQ(dialog.RetString, QString());
}

TEST_F(ReplaceDialog, CancelKeepsTheComposerIdAndReturnsFalse)
{
    test::ModalScripts scripts;
    scripts.on(QStringLiteral("frmAllmusicReplace"), [this](QDialog &) {
        // Option 1 is picked before cancelling, so an Id of 42 afterwards shows that the choice
        // was not written back.
        child<QRadioButton>(QStringLiteral("Opt(1)"))->click();
        child<QLineEdit>(QStringLiteral("txtReplace"))->setText(QStringLiteral("x"));
        child<QPushButton>(QStringLiteral("cmdCancel"))->click();
    });
    dialog.runModal();
    EXPECT_FALSE(dialog.RetBool);
    EXPECT_EQ(dialog.Id, 42);
}

TEST_F(ReplaceDialog, ThePickerListsGlobalOrTheComposersCatalogueGenres)
{
    PickerFactory picker;
    // The first answer has more than the 50 characters allowed for a typed global genre and must
    // still come back whole. The second is a cancelled picker.
    picker.answers = {
        ChooseItemResult{
            3, QStringLiteral("A picked genre whose name is longer than fifty characters, kept whole"), {}},
        ChooseItemResult{}};
    test::ModalScripts scripts;
    scripts.on(QStringLiteral("frmAllmusicReplace"), [this](QDialog &) {
        child<QRadioButton>(QStringLiteral("Opt(1)"))->click();
        child<QPushButton>(QStringLiteral("cmdGenre"))->click();
        child<QPushButton>(QStringLiteral("cmdGenre"))->click(); // cancelled: the text stays
        child<QPushButton>(QStringLiteral("cmdOk"))->click();
    });
    dialog.runModal();
    // With the global option the kind is "Genre", and the composer's id is passed along both
    // times; the first pick has not altered it.
    EXPECT_EQ(picker.asked, QStringList({u"Genre:42"_s, u"Genre:42"_s}));
    EXPECT_EQ(dialog.Id, 1);
    EXPECT_EQ(dialog.RetString,
              QStringLiteral("A picked genre whose name is longer than fifty characters, kept whole"));
}

} // namespace
} // namespace vl
