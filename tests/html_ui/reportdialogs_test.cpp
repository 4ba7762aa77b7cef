/*
 * Drives the two report dialogs the way a user would, through their named widgets, and compares
 * what they hand back. One fixture fills a column and row chooser from a generated list, the other
 * opens a document range chooser with a total and a current number. Both set the dialog's input
 * fields before showing it, act on it, then read its Ret and Row values after it has closed. A few
 * tests go the longer way through ListReport, where a script registered beforehand answers the
 * modal dialog and the written page is examined afterwards.
 */
#include "core/reports.h"
#include "html/clsreport.h"
#include "html/reportfixture.h"
#include "html/ui/frmreportchecks.h"
#include "html/ui/frmreportitem.h"
#include "html/ui/reportdialogs.h"
#include "support/modalscripts.h"
#include "support/widgetfinder.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace vl;
using namespace vl::test;

namespace {

// Holds the list and the dialog that reads it. The dialog gets a plain pointer, so the fixture
// keeps the ownership, and makeList must run before any of the helpers that look inside the
// dialog.
class ReportChecksDialog : public ReportTest, protected WidgetFinder
{
protected:
    // A list of columns x rows with cells "c<column>r<row>".
    void makeList(int columns, int rows)
    {
        // Headers count from 1 while the check boxes count from 0, so Check(0) belongs to "Column
        // 1".
        QStringList headers;
        for (int c = 1; c <= columns; ++c)
            headers << QStringLiteral("Column %1").arg(c);
        // Cells carry their own position, counted from 1, so that a wrong row or column shows in
        // the text. makeList(3, 10) starts with "c1r1" and ends with "c3r10"; zero rows give a
        // list with headers alone.
        QList<QStringList> data;
        for (int r = 1; r <= rows; ++r) {
            QStringList row;
            for (int c = 1; c <= columns; ++c)
                row << QStringLiteral("c%1r%2").arg(c).arg(r);
            data << row;
        }
        list = listModel(headers, data);
        dlg = std::make_unique<frmReportChecks>();
        // The list has to be in place before the dialog is shown, since the tests read the boxes
        // and the range as soon as makeList returns.
        dlg->objLv = list.get();
        dlg->show();
        // A widget gets the keyboard focus only inside the active window, so the hasFocus() checks
        // below depend on this.
        QApplication::setActiveWindow(dlg.get());
    }
    QCheckBox *check(int i) { return child<QCheckBox>(*dlg, QStringLiteral("Check(%1)").arg(i)); }
    void range(const QString &from, const QString &to)
    {
        // Typing replaces what a box held. Between the two calls the new From stands beside the
        // old To, so the hint is meaningful after the second one.
        type(*dlg, QStringLiteral("txtRange(0)"), from);
        type(*dlg, QStringLiteral("txtRange(1)"), to);
    }

    // Declared before the dialog and therefore destroyed after it, so the dialog's pointer to the
    // list stays good until the dialog is gone.
    std::unique_ptr<QStandardItemModel> list;
    std::unique_ptr<frmReportChecks> dlg;
};

// The defaults cover the whole list: each box ticked and the range 1 to 10 for ten rows.
TEST_F(ReportChecksDialog, OpensWithEveryColumnAndRowAndTheFirstColumnFixed)
{
    makeList(3, 10);
    EXPECT_EQ(dlg->windowTitle(), u" Report settings"_s);
    snapshot(*dlg, u"frmReportChecks.png"_s);
    EXPECT_EQ(box(*dlg, u"txtRange(0)"_s)->text(), u"1"_s);
    EXPECT_EQ(box(*dlg, u"txtRange(1)"_s)->text(), u"10"_s);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(check(i)->isChecked());
        EXPECT_EQ(check(i)->text(), QStringLiteral("Column %1").arg(i + 1));
    }
    // The first column cannot be unticked, so a report keeps at least one column.
    EXPECT_FALSE(check(0)->isEnabled());
    EXPECT_TRUE(check(1)->isEnabled());
    EXPECT_EQ(child<QLabel>(*dlg, u"LabelShape1"_s)->text(), u" Columns "_s);
    EXPECT_FALSE(button(*dlg, u"cmdArr(3)"_s)->isEnabled()) << "no settings dialog in this program yet";
}

TEST_F(ReportChecksDialog, OkHandsBackTheChosenColumnsAndRows)
{
    // Each case gives the boxes to untick and the range to type, then the expected results. The
    // columns are zero-based indexes into the list and the rows count from 1. The count is what
    // RetCount gives and differs from the number of rows: rows 1 to 10 give 9, the single row 4
    // gives 1.
    const struct
    {
        const char *name;
        QList<int> unchecked;
        const char *from;
        const char *to;
        QStringList headers;
        QList<int> columns;
        int rowFrom, rowTo;
        qint16 count;
    } cases[] = {
        {"all", {}, "1", "10", {u"Column 1"_s, u"Column 2"_s, u"Column 3"_s}, {0, 1, 2}, 1, 10, 9},
        {"second column left out", {1}, "1", "10", {u"Column 1"_s, u"Column 3"_s}, {0, 2}, 1, 10, 9},
        {"one row", {}, "4", "4", {u"Column 1"_s, u"Column 2"_s, u"Column 3"_s}, {0, 1, 2}, 4, 4, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new list and dialog for each case, so boxes unticked in one case do not carry over to
        // the next.
        makeList(3, 10);
        for (int i : c.unchecked)
            check(i)->setChecked(false);
        range(QString::fromLatin1(c.from), QString::fromLatin1(c.to));
        click(*dlg, u"cmdArr(0)"_s);
        EXPECT_FALSE(dlg->isVisible());
        // The results are read after the dialog has closed; it must keep them until its caller has
        // fetched them.
        EXPECT_TRUE(dlg->RetBool());
        EXPECT_EQ(dlg->RetHeaders(), c.headers);
        EXPECT_EQ(dlg->RetColumns(), c.columns);
        EXPECT_EQ(dlg->RowFrom(), c.rowFrom);
        EXPECT_EQ(dlg->RowTo(), c.rowTo);
        EXPECT_EQ(dlg->RetCount(), c.count);
        // The data is ordered by column first and then by row. It has three lists here even when
        // two columns were chosen, and the ASSERTs on the sizes keep the at() and first() calls
        // below within bounds.
        const QList<QStringList> data = dlg->RetData();
        ASSERT_EQ(data.size(), 3);
        ASSERT_EQ(data.at(0).size(), c.rowTo - c.rowFrom + 1);
        EXPECT_EQ(data.at(0).first(), QStringLiteral("c1r%1").arg(c.rowFrom));
        // The second list must hold the second chosen column, not the second column of the source.
        // With columns {0, 2} from row 1 it starts with "c3r1".
        EXPECT_EQ(data.at(1).first(), QStringLiteral("c%1r%2").arg(c.columns.at(1) + 1).arg(c.rowFrom));
        // Chosen columns move up to the front, so the list left over at the end holds empty text.
        if (c.columns.size() < 3) {
            EXPECT_EQ(data.at(2).first(), QString());
        }
    }
}

// Runs each kind of bad range through typing, OK and Cancel, and expects the hint label to do the
// work of a message box.
TEST_F(ReportChecksDialog, ABadRangeSaysWhatIsWrongAndKeepsTheDialogOpenWithoutAMessageBox)
{
    // From is judged before To, so two empty boxes are reported as a missing From. When both
    // numbers are valid but in the wrong order, as in 6 to 5, it is the To box that gets the
    // focus. 99999 does not fit into 16 bits and must still be refused as too large.
    const struct
    {
        const char *from;
        const char *to;
        const char *hint;
        const char *mend; // the box OK hands the focus to
    } cases[] = {{"0", "5", "From: a row from 1 to 10.", "txtRange(0)"},
                 {"6", "5", "From comes after To.", "txtRange(1)"},
                 {"1", "11", "To: a row from 1 to 10.", "txtRange(1)"},
                 {"", "5", "From: type a row number.", "txtRange(0)"},
                 {"1", "", "To: type a row number.", "txtRange(1)"},
                 {"1", "99999", "To: a row from 1 to 10.", "txtRange(1)"},
                 {"", "", "From: type a row number.", "txtRange(0)"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.from) + ".." + c.to);
        makeList(2, 10);
        EXPECT_EQ(child<QLabel>(*dlg, u"lblRangeHint"_s)->text(), u""_s);
        range(QString::fromLatin1(c.from), QString::fromLatin1(c.to));
        EXPECT_EQ(child<QLabel>(*dlg, u"lblRangeHint"_s)->text(), QString::fromLatin1(c.hint)) << "said while typing";
        // Puts the focus on Cancel first. The check after OK then proves that OK moved the focus
        // to the faulty box, and not that it was still there from the typing.
        button(*dlg, u"cmdArr(1)"_s)->setFocus();
        click(*dlg, u"cmdArr(0)"_s);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_FALSE(dlg->RetBool());
        EXPECT_TRUE(box(*dlg, QString::fromLatin1(c.mend))->hasFocus());
        // Cancel always closes.
        click(*dlg, u"cmdArr(1)"_s);
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_FALSE(dlg->RetBool());
    }
    // Checked once after the loop, which covers all the cases.
    EXPECT_TRUE(ui.shown().isEmpty());
}

// A wrong box must not hold on to the focus: with both wrong, each would pull it back from the
// other and neither could be corrected.
TEST_F(ReportChecksDialog, BadBoxesLetTheFocusGoSoThatEitherCanBeMended)
{
    makeList(2, 10);
    range(QStringLiteral("0"), QStringLiteral("99"));
    snapshot(*dlg, u"frmReportChecks-badrange.png"_s);
    // Both boxes wrong: leaving either leaves it, and nothing hands the focus back afterwards.
    box(*dlg, u"txtRange(0)"_s)->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(box(*dlg, u"txtRange(0)"_s)->hasFocus());
    box(*dlg, u"txtRange(1)"_s)->setFocus();
    // Several rounds of events give a focus change queued by the dialog the time to arrive before
    // the check.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(box(*dlg, u"txtRange(1)"_s)->hasFocus());
    // Check(1) is used because Check(0) is disabled and could not take the focus.
    check(1)->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(check(1)->hasFocus());
    // The To box mended first, with the From box still wrong.
    type(*dlg, u"txtRange(1)"_s, QStringLiteral("8"));
    // To is now within 1 to 10, so the hint names the remaining fault, the From box that still
    // holds 0.
    EXPECT_EQ(child<QLabel>(*dlg, u"lblRangeHint"_s)->text(), u"From: a row from 1 to 10."_s);
    type(*dlg, u"txtRange(0)"_s, QStringLiteral("3"));
    EXPECT_EQ(child<QLabel>(*dlg, u"lblRangeHint"_s)->text(), u""_s);
    click(*dlg, u"cmdArr(0)"_s);
    EXPECT_TRUE(dlg->RetBool());
    EXPECT_EQ(dlg->RowFrom(), 3);
    EXPECT_EQ(dlg->RowTo(), 8);
}

// The box's paste is what its context menu's Paste runs: the text goes in as it stands.
TEST_F(ReportChecksDialog, TheRangeBoxesTakeDigitsOnlyTypedAndTheMenusPasteAsItStands)
{
    makeList(2, 10);
    // The letter and the dash are dropped as they are typed. The 12 that remains is beyond the ten
    // rows, but the filter looks at characters and leaves the range to the hint.
    type(*dlg, u"txtRange(1)"_s, QStringLiteral("1a-2"));
    EXPECT_EQ(box(*dlg, u"txtRange(1)"_s)->text(), u"12"_s);
    QApplication::clipboard()->setText(QStringLiteral("x3 4"));
    // Selects the "1" the box opens with, so that the pasted text replaces it instead of joining
    // it.
    box(*dlg, u"txtRange(0)"_s)->selectAll();
    box(*dlg, u"txtRange(0)"_s)->paste();
    EXPECT_EQ(box(*dlg, u"txtRange(0)"_s)->text(), u"x3 4"_s);
}

// QDialog rejects itself on Escape by default, so the dialog has to hold that key back while still
// letting the close box through.
TEST_F(ReportChecksDialog, EscDoesNothingAndTheCloseBoxCancels)
{
    makeList(2, 3);
    // Also with a wrong range, which used to hold the focus.
    range(QStringLiteral("0"), QStringLiteral("9"));
    QTest::keyClick(box(*dlg, u"txtRange(1)"_s), Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
    dlg->close();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(dlg->RetBool());
    // A cancelled dialog reports no rows, though the boxes still hold numbers.
    EXPECT_EQ(dlg->RetCount(), 0);
}

// Without rows there is no valid range: To opens at 0 and the hint says why from the start, before
// anything is typed. OK then leaves the dialog open.
TEST_F(ReportChecksDialog, AListWithoutRowsCannotBeConfirmed)
{
    makeList(2, 0);
    EXPECT_EQ(box(*dlg, u"txtRange(1)"_s)->text(), u"0"_s);
    EXPECT_EQ(child<QLabel>(*dlg, u"lblRangeHint"_s)->text(), u"The list has no rows."_s);
    click(*dlg, u"cmdArr(0)"_s);
    EXPECT_TRUE(dlg->isVisible());
}

// Checks the layout past the 18 boxes that fit into three columns of six. With 25 columns the
// third column holds boxes 12 to 24, thirteen in all, and the pane grows taller than its viewport.
TEST_F(ReportChecksDialog, ManyColumnsScrollInsideTheirFrame)
{
    makeList(25, 2);
    auto *area = child<QScrollArea>(*dlg, u"ColumnsArea"_s);
    QWidget *pane = area->widget();
    EXPECT_GT(pane->height(), area->viewport()->height());
    snapshot(*dlg, u"frmReportChecks-25columns.png"_s);
    // The first 18 in three columns of six; the rest go on down the third column.
    EXPECT_EQ(check(6)->y(), check(0)->y());
    EXPECT_EQ(check(12)->y(), check(0)->y());
    EXPECT_EQ(check(18)->x(), check(12)->x());
    EXPECT_GT(check(24)->y(), check(17)->y());
    // The last box must end inside the pane, since the scroll area cannot scroll beyond it.
    EXPECT_LE(check(24)->geometry().bottom(), pane->height());
    area->ensureWidgetVisible(check(24));
    check(24)->setChecked(false);
    click(*dlg, u"cmdArr(0)"_s);
    // 25 columns less the one unticked in the overflow part, which shows that boxes beyond the
    // first 18 count too.
    EXPECT_EQ(dlg->RetHeaders().size(), 24);
}

TEST_F(ReportChecksDialog, TheProgramsListReportAsksThroughTheDialog)
{
    // Lets ListReport ask through the real dialogs, so that the whole way from the list to the
    // page is run.
    ReportDialogs real;
    setReportDialogs(&real);
    ModalScripts modals;
    // The script has to be registered before ListReport is called, because that call comes back
    // only after the dialog was answered. It unticks "Label" and starts at row 2, which leaves a
    // single cell.
    modals.on(QStringLiteral("frmReportChecks"), [](QDialog &d) {
        d.findChild<QCheckBox *>(QStringLiteral("Check(1)"))->setChecked(false);
        d.findChild<QLineEdit *>(QStringLiteral("txtRange(0)"))->setText(QStringLiteral("2"));
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdArr(0)")), Qt::LeftButton);
    });
    auto m = listModel(
        {QStringLiteral("Title"), QStringLiteral("Label")},
        {{QStringLiteral("Goldberg"), QStringLiteral("DG")}, {QStringLiteral("Mass"), QStringLiteral("EMI")}});
    ListReport(QStringLiteral("Recordings"), {QStringLiteral("All")}, *m);
    const QString html = QString::fromLatin1(page());
    // "Mass" is row 2 of the Title column. "Goldberg" falls out with row 1, and "EMI" with the
    // unticked Label column.
    EXPECT_TRUE(html.contains(QStringLiteral("Mass")));
    EXPECT_FALSE(html.contains(QStringLiteral("Goldberg")));
    EXPECT_FALSE(html.contains(QStringLiteral("EMI")));
    EXPECT_EQ(modals.shownCount(QStringLiteral("frmReportChecks")), 1);
    EXPECT_EQ(desktop.opened.size(), 1);
    EXPECT_TRUE(IsValidHtml401Strict(clsReport::reportPath()));
    SnapshotReport(QStringLiteral("report-list.png"));
}

// A list as long as the query window's recordings of a large catalogue; its cells are made when asked.
class LongList final : public QAbstractTableModel
{
public:
    // More than 32767, the largest value of a qint16, so a row number kept in 16 bits would show
    // up.
    static constexpr int Rows = 50000;
    // A table has no child items, so a valid parent has to give 0 here and in columnCount.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : Rows; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        // Indexes count from 0 and the texts from 1: row index 39999 in column 0 reads "r40000c1".
        return QStringLiteral("r%1c%2").arg(index.row() + 1).arg(index.column() + 1);
    }
    QVariant headerData(int section, Qt::Orientation, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(section == 0 ? QStringLiteral("Title") : QStringLiteral("Label"))
                                       : QVariant();
    }
};

// Takes the last 10001 rows of the long list, 40000 to 50000, and looks for both ends of that
// range on the page.
TEST_F(ReportChecksDialog, AListOfMoreThan32767RowsIsReportedToItsLastRow)
{
    ReportDialogs real;
    setReportDialogs(&real);
    ModalScripts modals(true);
    modals.on(QStringLiteral("frmReportChecks"), [](QDialog &d) {
        EXPECT_EQ(box(d, u"txtRange(1)"_s)->text(), QString::number(LongList::Rows));
        EXPECT_EQ(child<QLabel>(d, u"lblRangeHint"_s)->text(), u""_s);
        type(d, u"txtRange(0)"_s, QStringLiteral("40000"));
        // One row past the end is refused with the true row count in the hint, then the last row
        // itself is accepted.
        type(d, u"txtRange(1)"_s, QStringLiteral("50001"));
        EXPECT_EQ(child<QLabel>(d, u"lblRangeHint"_s)->text(), u"To: a row from 1 to 50000."_s);
        type(d, u"txtRange(1)"_s, QStringLiteral("50000"));
        click(d, u"cmdArr(0)"_s);
    });
    LongList longList;
    ListReport(QStringLiteral("Recordings"), {QStringLiteral("All")}, longList);
    EXPECT_EQ(modals.shownCount(QStringLiteral("frmReportChecks")), 1);
    const QByteArray html = page();
    EXPECT_TRUE(html.contains("r40000c1"));
    EXPECT_TRUE(html.contains("r50000c2"));
    // The row just before From must be absent, which shows that the range was kept at its lower
    // end.
    EXPECT_FALSE(html.contains("r39999c1"));
}

// The dialog as the program opens it (loaded before it is shown): every column's box can be scrolled into
// sight and shows its whole name.
TEST_F(ReportChecksDialog, EveryColumnCanBeReachedAndReadAsTheProgramOpensIt)
{
    // One case has many short names and the other has long ones. Their numbers of headers, 9 and
    // 7, also name the snapshots, so a further case needs a number of its own.
    const struct
    {
        const char *name;
        QStringList headers;
    } cases[] = {
        {"a card's works list",
         {u"Title"_s, u"Nbr"_s, u"Sub title"_s, u"Main work"_s, u"Year"_s, u"Catalog genre"_s, u"In Collection"_s,
          u"Description"_s, u"Notes"_s}},
        {"long names",
         {u"Title"_s, u"Recording title as the label prints it"_s, u"Main work"_s, u"Performers of the recording"_s,
          u"Year"_s, u"Catalog genre"_s, u"In Collection"_s}},
    };
    ReportDialogs real;
    setReportDialogs(&real);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so that the count of shown dialogs checked below starts from
        // zero.
        ModalScripts modals;
        // Capturing the case by reference works because the script runs inside the ListReport call
        // of the same round.
        modals.on(QStringLiteral("frmReportChecks"), [&c](QDialog &d) {
            auto *area = d.findChild<QScrollArea *>(QStringLiteral("ColumnsArea"));
            for (qsizetype i = 0; i < c.headers.size(); ++i) {
                auto *box = d.findChild<QCheckBox *>(QStringLiteral("Check(%1)").arg(i));
                // An ASSERT inside a lambda leaves the lambda alone, not the test around it.
                ASSERT_NE(box, nullptr);
                SCOPED_TRACE(box->text().toStdString());
                area->ensureWidgetVisible(box, 0, 0);
                // The box's rectangle in the coordinates of the viewport. After scrolling with no
                // margin it has to lie wholly in view, and the next check wants it inside the pane
                // as well.
                const QRect inView(box->mapTo(area->viewport(), QPoint(0, 0)), box->size());
                EXPECT_TRUE(area->viewport()->rect().contains(inView));
                EXPECT_TRUE(area->widget()->rect().contains(box->geometry()));
                // A box narrower than its size hint would cut off its name.
                EXPECT_GE(box->width(), box->sizeHint().width());
            }
            // Scrolls back to the first box, so that the snapshot does not depend on where the
            // loop stopped.
            area->ensureWidgetVisible(d.findChild<QCheckBox *>(QStringLiteral("Check(0)")));
            snapshot(d, QStringLiteral("frmReportChecks-%1.png").arg(c.headers.size()));
            QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdArr(0)")), Qt::LeftButton);
        });
        QStringList row;
        // The cells are the headers in lower case, so finding "notes" on the page proves that the
        // last column's cell was written and not merely its header "Notes".
        for (const QString &h : c.headers)
            row << h.toLower();
        auto m = listModel(c.headers, {row});
        ListReport(QStringLiteral("Works"), {QStringLiteral("All")}, *m);
        EXPECT_EQ(modals.shownCount(QStringLiteral("frmReportChecks")), 1);
        EXPECT_TRUE(QString::fromLatin1(page()).contains(row.last()));
    }
}

// Opens the document range dialog. Option 0 takes all documents, 1 the current one and 2 the range
// typed into the two boxes.
class ReportItemDialog : public ReportTest, protected WidgetFinder
{
protected:
    void open(qint16 tot, qint16 cur)
    {
        dlg = std::make_unique<frmReportItem>();
        // Total and current number are set before show(), as the tests read the option texts and
        // states straight after open().
        dlg->TotPages = tot;
        dlg->CurPage = cur;
        dlg->show();
        QApplication::setActiveWindow(dlg.get());
    }
    QRadioButton *opt(int i) { return child<QRadioButton>(*dlg, QStringLiteral("OptArr(%1)").arg(i)); }
    std::unique_ptr<frmReportItem> dlg;
};

TEST_F(ReportItemDialog, AllOrCurrentDocuments)
{
    open(4, 2);
    EXPECT_EQ(dlg->windowTitle(), u" Report range"_s);
    EXPECT_EQ(opt(0)->text(), u"All documents  (4)"_s);
    EXPECT_TRUE(opt(0)->isChecked());
    EXPECT_FALSE(box(*dlg, u"txtRange(0)"_s)->isEnabled());
    click(*dlg, u"cmdOk"_s);
    EXPECT_TRUE(dlg->RetBool());
    // The result is a first and last document, both included: all four give {1, 4}, the current
    // one alone gives {2, 2}.
    EXPECT_EQ(dlg->RetValues(), (std::array<qint16, 2>{1, 4}));

    open(4, 2);
    QTest::mouseClick(opt(1), Qt::LeftButton);
    click(*dlg, u"cmdOk"_s);
    EXPECT_EQ(dlg->RetValues(), (std::array<qint16, 2>{2, 2}));
}

// Unlike the row chooser, this dialog shows a bad range by disabling OK. Both ends must lie within
// 1 to 4 with From not after To, so 4 to 4 is allowed and 0 to 2 is not.
TEST_F(ReportItemDialog, ARangeEnablesOkOnlyWhenItFits)
{
    const struct
    {
        const char *from;
        const char *to;
        bool ok;
    } cases[] = {{"", "", false},   {"2", "", false},  {"2", "3", true}, {"3", "2", false},
                 {"0", "2", false}, {"1", "5", false}, {"4", "4", true}, {"1", "99999", false}};
    open(4, 2);
    QTest::mouseClick(opt(2), Qt::LeftButton);
    EXPECT_TRUE(box(*dlg, u"txtRange(0)"_s)->isEnabled());
    snapshot(*dlg, u"frmReportItem.png"_s);
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.from) + ".." + c.to);
        // The dialog is shared by the cases. After this line To still holds the value of the case
        // before, so OK is checked once both boxes are typed.
        type(*dlg, u"txtRange(0)"_s, QString::fromLatin1(c.from));
        type(*dlg, u"txtRange(1)"_s, QString::fromLatin1(c.to));
        EXPECT_EQ(button(*dlg, u"cmdOk"_s)->isEnabled(), c.ok);
    }
    type(*dlg, u"txtRange(0)"_s, QStringLiteral("2x"));
    type(*dlg, u"txtRange(1)"_s, QStringLiteral("3"));
    // The letter was dropped while typing, so the range is a valid 2 to 3.
    EXPECT_EQ(box(*dlg, u"txtRange(0)"_s)->text(), u"2"_s);
    click(*dlg, u"cmdOk"_s);
    EXPECT_EQ(dlg->RetValues(), (std::array<qint16, 2>{2, 3}));
}

// The "to:" label reaches into the To box; a click or a drop on the box's left part must still reach the box.
TEST_F(ReportItemDialog, EveryPartOfTheRangeBoxesIsTheirs)
{
    open(4, 2);
    QTest::mouseClick(opt(2), Qt::LeftButton);
    for (const QString &name : {u"txtRange(0)"_s, u"txtRange(1)"_s}) {
        QLineEdit *range = box(*dlg, name);
        const QRect r = range->geometry();
        // childAt() gives the topmost widget at a point, so a label lying over the box would be
        // returned instead. The points are one pixel inside either edge and the centre. The box's
        // geometry can be used as it is because the box sits directly in the dialog.
        for (const QPoint at :
             {QPoint(r.left() + 1, r.center().y()), r.center(), QPoint(r.right() - 1, r.center().y())})
            EXPECT_EQ(dlg->childAt(at), range) << name.toStdString() << " at " << at.x() << "," << at.y();
    }
}

// The range 3 to 1 blocks OK only while the range option is chosen. Choosing all documents
// disables the boxes but leaves their text for a later return.
TEST_F(ReportItemDialog, AnotherOptionEnablesOkAgainAndKeepsTheBoxes)
{
    open(4, 2);
    QTest::mouseClick(opt(2), Qt::LeftButton);
    type(*dlg, u"txtRange(0)"_s, QStringLiteral("3"));
    type(*dlg, u"txtRange(1)"_s, QStringLiteral("1"));
    EXPECT_FALSE(button(*dlg, u"cmdOk"_s)->isEnabled());
    QTest::mouseClick(opt(0), Qt::LeftButton);
    EXPECT_TRUE(button(*dlg, u"cmdOk"_s)->isEnabled());
    EXPECT_EQ(box(*dlg, u"txtRange(0)"_s)->text(), u"3"_s);
    EXPECT_FALSE(box(*dlg, u"txtRange(0)"_s)->isEnabled());
}

// With one document there is nothing to choose between. Closing leaves {0, 0}, which cannot be
// mistaken for a range because documents count from 1.
TEST_F(ReportItemDialog, OneDocumentAllowsOnlyAllAndEscOrCloseCancel)
{
    open(1, 1);
    EXPECT_FALSE(opt(1)->isEnabled());
    EXPECT_FALSE(opt(2)->isEnabled());
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
    dlg->close();
    EXPECT_FALSE(dlg->RetBool());
    EXPECT_EQ(dlg->RetValues(), (std::array<qint16, 2>{0, 0}));
}

} // namespace
