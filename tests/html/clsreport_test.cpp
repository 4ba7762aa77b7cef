/*
 * Makes whole reports, of a list with ListReport() and of a card with CardReport(), and checks the
 * page, the pictures saved with it and what the user is asked or told. Answers are set up before
 * the call: dialogs.checks for columns and rows, dialogs.ranges for document numbers,
 * ui.answerMessage() for a question. Afterwards ui, desktop and dialogs.rangeAsked tell what
 * happened. The page lies at clsReport::reportPath(), its pictures in report_file in the work
 * folder. One test calls the steps of clsReport by hand, to change the list between them.
 */
#include "core/globals.h"
#include "core/reports.h"
#include "html/cardreport.h"
#include "html/clsreport.h"
#include "html/reportfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSortFilterProxyModel>

using namespace Qt::StringLiterals;

using namespace vl;
using namespace vl::test;

namespace {

class ReportBuilder : public ReportTest
{
protected:
    // Latin-1 turns each byte into one character, so no byte of the page is lost or merged before
    // the searches.
    QString text() const { return QString::fromLatin1(page()); }
    static int count(const QString &haystack, const QString &needle) { return int(haystack.count(needle)); }
    // The data rows of a list page: the rows of the table after the list's heading, less its header row.
    int dataRows() const
    {
        const QString html = text();
        // The last table that follows a rule and an empty line is the list itself; tables before
        // it are passed over. Three row tags, one of them the header's, give 2, and a table that
        // isn't found gives -1, which no expected row count can match.
        const qsizetype start = html.lastIndexOf(QStringLiteral("<hr>\r\n\r\n<table"));
        const qsizetype end = html.indexOf(QStringLiteral("</table>"), start);
        return start < 0 || end < 0 ? -1 : count(html.mid(start, end - start), QStringLiteral("<tr>")) - 1;
    }
    // Replaces what the file held. The folder has to exist already, since opening a file doesn't
    // create it, and the ASSERT leaves only this function, not the test.
    void writeFile(const QString &path, const QByteArray &bytes = "x")
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(ReportBuilder, AListReportKeepsTheDisplayOrderTheChosenColumnsAndRows)
{
    auto m = listModel({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
                       {{QStringLiteral("a1"), QStringLiteral("b1"), QStringLiteral("c1")},
                        {QStringLiteral("a2"), QStringLiteral("b2"), QStringLiteral("c2")},
                        {QStringLiteral("a3"), QStringLiteral("b3"), QStringLiteral("c3")},
                        {QStringLiteral("a4"), QStringLiteral("b4"), QStringLiteral("c4")}});
    QSortFilterProxyModel shown;
    shown.setSourceModel(m.get());
    // The proxy now shows a4, a3, a2, a1, while the source model keeps its own order. A report
    // that read the source rows would print a2 before a3.
    shown.sort(0, Qt::DescendingOrder);
    ReportChecksResult choice;
    choice.RetBool = true;
    // Columns are counted from 0 and rows from 1, both in the order shown: columns 0 and 2 are A
    // and C, rows 2 to 3 are a3 and a2.
    choice.columns = {0, 2};
    choice.RetHeaders = {QStringLiteral("A"), QStringLiteral("C")};
    choice.RowFrom = 2;
    choice.RowTo = 3;
    dialogs.checks.push_back(choice);
    ListReport(QStringLiteral("Letters"), {QStringLiteral("All")}, shown);
    const QString html = text();
    EXPECT_EQ(dataRows(), 2);
    EXPECT_LT(html.indexOf(QStringLiteral("a3")), html.indexOf(QStringLiteral("a2")));
    EXPECT_TRUE(html.contains(QStringLiteral("c3")));
    EXPECT_FALSE(html.contains(QStringLiteral("b3")));
    EXPECT_FALSE(html.contains(QStringLiteral("a4")));
    EXPECT_FALSE(html.contains(QStringLiteral("a1")));
    EXPECT_TRUE(html.contains(QStringLiteral("<b>C</b>")));
    EXPECT_TRUE(IsValidHtml401Strict(clsReport::reportPath()));
}

TEST_F(ReportBuilder, ACancelledListReportLeavesNoPageAndOpensNothing)
{
    // An older page and picture are put in place first, because a cancelled report has to remove
    // them too; otherwise the old page could be taken for the new one.
    writeFile(clsReport::reportPath(), "an older report");
    QDir().mkpath(workFile(QStringLiteral("report_file")));
    writeFile(workFile(QStringLiteral("report_file/old.gif")));
    auto m = listModel({QStringLiteral("A")}, {{QStringLiteral("a")}});
    // The untouched result stands for a cancelled dialog, unlike the one above with RetBool set to
    // true.
    dialogs.checks.push_back(ReportChecksResult{});
    ListReport(QStringLiteral("List"), {}, *m);
    EXPECT_FALSE(QFileInfo::exists(clsReport::reportPath()));
    EXPECT_FALSE(QFileInfo::exists(workFile(QStringLiteral("report_file/old.gif"))));
    EXPECT_TRUE(desktop.opened.isEmpty());
}

TEST_F(ReportBuilder, EdgeListsGiveValidPages)
{
    const struct
    {
        const char *name;
        int columns;
        int rows;
        int cellLength;
    } cases[] = {{"one row", 2, 1, 5},
                 {"no rows", 3, 0, 5},
                 {"19 columns", 19, 3, 5},
                 {"300-character cells", 2, 2, 300},
                 {"no columns", 0, 2, 5}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList headers;
        for (int i = 0; i < c.columns; ++i)
            headers << QStringLiteral("H%1").arg(i);
        QList<QStringList> rows;
        for (int r = 0; r < c.rows; ++r) {
            // Each row has its own letter, a for the first and b for the second, so the search for
            // a run of cellLength letters a can only match the first row. With 300 it fails if a
            // cell was shortened.
            QStringList row;
            for (int i = 0; i < c.columns; ++i)
                row << QString(c.cellLength, QLatin1Char('a' + r));
            rows << row;
        }
        auto m = listModel(headers, rows);
        // Without columns there are no cells to make rows from, so the two rows are set by hand.
        if (c.columns == 0)
            m->setRowCount(c.rows);
        // No choice is queued in dialogs.checks, and the row count below expects the whole list.
        ListReport(QStringLiteral("Edge"), {QStringLiteral("case")}, *m);
        ASSERT_FALSE(page().isEmpty());
        EXPECT_EQ(dataRows(), c.rows);
        if (c.columns > 0 && c.rows > 0) {
            EXPECT_TRUE(text().contains(QString(c.cellLength, QLatin1Char('a')))) << "cells are not cut";
        }
        EXPECT_TRUE(IsValidHtml401Strict(clsReport::reportPath()));
    }
}

TEST_F(ReportBuilder, TwoSubtitleLinesStandInOneHeadingOnTwoSourceLines)
{
    auto m = listModel({QStringLiteral("A")}, {{QStringLiteral("a")}});
    ListReport(QStringLiteral("List"), {QStringLiteral("  First"), QStringLiteral("Second  ")}, *m);
    // Blanks before the first line are dropped and those after the last are kept. The lines are
    // parted by CR LF alone, so they stand apart in the source but not in the browser.
    EXPECT_TRUE(text().contains(QStringLiteral("<b>First\r\nSecond  \r\n</b>")));
}

TEST_F(ReportBuilder, TheSignatureDecidesTheFooterAndItsPictures)
{
    auto m = listModel({QStringLiteral("A")}, {{QStringLiteral("a")}});
    ReportSettings.Signature = 0;
    ListReport(QStringLiteral("List"), {}, *m);
    // Without a signature the page ends straight after the table, and no logo is written to the
    // folder.
    EXPECT_TRUE(page().endsWith("</table>\r\n\r\n</body>\r\n</html>\r\n"));
    EXPECT_FALSE(QFileInfo::exists(workFile(QStringLiteral("report_file/Logo.gif"))));

    ReportSettings.Signature = 1;
    // The address has an ampersand on purpose: it has to be escaped in the link, or the page would
    // not be valid.
    MiscSettings.MakerSite = QStringLiteral("https://velloran.example/?a=1&b=2");
    ListReport(QStringLiteral("List"), {}, *m);
    EXPECT_TRUE(QFileInfo(workFile(QStringLiteral("report_file/Logo.gif"))).size() > 0);
    EXPECT_TRUE(QFileInfo(workFile(QStringLiteral("report_file/valid-html401.gif"))).size() > 0);
    EXPECT_TRUE(text().contains(QStringLiteral("<a href=\"https://velloran.example/?a=1&amp;b=2\">")));
    EXPECT_TRUE(IsValidHtml401Strict(clsReport::reportPath()));

    // No address known: the logo without a link.
    MiscSettings.MakerSite.clear();
    ListReport(QStringLiteral("List"), {}, *m);
    // One link is still on the page, so only the one around the logo is gone. The logo's tag is
    // then followed by a line break, not by a closing anchor.
    EXPECT_EQ(count(text(), QStringLiteral("<a href")), 1);
    EXPECT_TRUE(text().contains(QStringLiteral("width=\"70\">\r\n")));
    EXPECT_TRUE(IsValidHtml401Strict(clsReport::reportPath()));
}

TEST_F(ReportBuilder, OnlyOneReportIsMadeAtATime)
{
    // While this object lives it holds the only place for a report, so a second one made in the
    // same scope is not ready.
    clsReport first;
    ASSERT_TRUE(first.isReady());
    // Written only once the first report exists, so that it stands for a file of the report in
    // progress. Making the second must not clear it away.
    writeFile(workFile(QStringLiteral("report_file/Card.bmp")));
    ASSERT_TRUE(QFileInfo::exists(workFile(QStringLiteral("report_file/Card.bmp"))));
    clsReport second;
    EXPECT_FALSE(second.isReady());
    EXPECT_TRUE(QFileInfo::exists(workFile(QStringLiteral("report_file/Card.bmp"))));
    // A report that isn't ready refuses without a message; the user hears nothing of the second
    // try.
    EXPECT_FALSE(second.MakeReport());
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(ReportBuilder, LinksInTheWorkFolderAreNeverFollowed)
{
    const QString outside = programFile(QStringLiteral("outside"));
    QDir().mkpath(outside);
    writeFile(outside + QStringLiteral("/keep.txt"));
    // The picture folder is now a link to a folder with a file in it. Clearing the folder through
    // the link would delete keep.txt, so the link itself has to go and its target stay as it is.
    ASSERT_TRUE(QFile::link(outside, workFile(QStringLiteral("report_file"))));
    auto m = listModel({QStringLiteral("A")}, {{QStringLiteral("a")}});
    ListReport(QStringLiteral("List"), {}, *m);
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/keep.txt")));
    EXPECT_FALSE(QFileInfo(workFile(QStringLiteral("report_file"))).isSymLink());
    EXPECT_FALSE(page().isEmpty());

    // A work folder that is itself a link: a clear message and no page.
    const QString real = programFile(QStringLiteral("realwork"));
    QDir().mkpath(real);
    // From here on the work folder is the link, so reportPath() no longer says where a page would
    // land; the target folder is looked at instead.
    WorkFolder = programFile(QStringLiteral("linkedwork"));
    ASSERT_TRUE(QFile::link(real, WorkFolder));
    ListReport(QStringLiteral("List"), {}, *m);
    EXPECT_FALSE(QFileInfo::exists(real + QStringLiteral("/report.htm")));
    // Exactly one message in the whole test, so the first report above went through without any.
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_TRUE(ui.messages().first().startsWith(QStringLiteral("Unable to write the report in ")));
}

TEST_F(ReportBuilder, APageThatCannotBeWrittenIsReportedAndNotOpened)
{
    auto m = listModel({QStringLiteral("A")}, {{QStringLiteral("a")}});
    ASSERT_TRUE(QDir().mkpath(clsReport::reportPath())); // a folder in the page's place
    ListReport(QStringLiteral("List"), {}, *m);
    // The whole list is compared: one message and no other, in the exact wording the program
    // shows.
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("An error has been occurred!")});
    EXPECT_TRUE(desktop.opened.isEmpty());
}

// The rows are read as the page is written: a list gone by then gives no page rather than one without its table.
TEST_F(ReportBuilder, AListGoneBeforeThePageIsWrittenGivesNoPage)
{
    auto m = listModel({QStringLiteral("A")}, {{QStringLiteral("a")}});
    // The steps are called by hand in the order they need, header, list, body, footer,
    // MakeReport(), because the model has to be deleted between LvToReport() and MakeReportBody().
    // LvToReport() still succeeds, as the list is there at that point; the failure shows only in
    // MakeReport().
    clsReport report;
    ASSERT_TRUE(report.isReady());
    report.MakeReportHeader();
    ASSERT_TRUE(report.LvToReport(*m));
    m.reset();
    report.MakeReportBody();
    report.MakeReportFooter();
    EXPECT_FALSE(report.MakeReport());
    EXPECT_FALSE(QFileInfo::exists(clsReport::reportPath()));
    EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("An error has been occurred!")});
    EXPECT_TRUE(desktop.opened.isEmpty());
}

TEST_F(ReportBuilder, ACardPictureIsSavedUnderItsCleanTitleOrLeftOut)
{
    // Dots, slashes, backslashes, colons, question marks and stars are taken out of the title.
    // "Bach: Mass" becomes "Bach Mass", "../../etc/x" becomes "etcx" and so stays inside
    // report_file, and the third title has nothing left.
    const struct
    {
        const char *title;
        MsgResult answer;
        const char *file; // nullptr: no picture on the page
    } cases[] = {{"Bach: Mass", MsgResult::Yes, "Bach Mass"},
                 {"Bach: Mass", MsgResult::No, nullptr},
                 {"./\\?*", MsgResult::Yes, nullptr}, // no file name left: the page without picture
                 {"../../etc/x", MsgResult::Yes, "etcx"}};
    auto m = listModel({QStringLiteral("A")}, {{QStringLiteral("a")}});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        // Drops the question of the case before, so that the comparison with a list of one message
        // holds in each round.
        ui.clear();
        ui.answerMessage(c.answer);
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(Qt::red);
        CardReportInput in;
        in.Status = QStringLiteral("Web");
        in.title = QString::fromLatin1(c.title);
        in.picture = img;
        in.panelList = m.get();
        ASSERT_TRUE(CardReport(in));
        // The question comes in each case, even for the title that can't give a file name; that is
        // found out only after a Yes.
        EXPECT_EQ(ui.messages(), QStringList{QStringLiteral("Do you want to include the image?")});
        const QString html = text();
        EXPECT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE")));
        if (c.file) {
            // The file is named by the title alone, with no extension, and the page refers to it
            // by the same name.
            EXPECT_TRUE(QFileInfo(workFile(QStringLiteral("report_file/") + QString::fromLatin1(c.file))).isFile());
            EXPECT_TRUE(html.contains(u"src=\"report_file/"_s + QString::fromLatin1(c.file) + u"\""_s));
        } else {
            // The width of 200 marks the card's picture. Without it the title's cell takes the
            // full width of the page.
            EXPECT_FALSE(html.contains(QStringLiteral("width=\"200\"")));
            EXPECT_TRUE(html.contains(QStringLiteral("<td style=\"width: 100%; font-size: 14pt;\">")));
        }
        EXPECT_TRUE(IsValidHtml401Strict(clsReport::reportPath()));
    }
}

TEST_F(ReportBuilder, DocumentsAreCountedByTheirPositionOnTheCard)
{
    DataFolders.Documents = programFile(QStringLiteral("docs"));
    QDir().mkpath(DataFolders.Documents);
    // OrderNbr with gaps: positions 1, 2, 3 are the rows 1, 4, 9.
    const QList<CardDocument> docs = {
        {11, QStringLiteral("One"), 1}, {12, QStringLiteral("Two"), 4}, {13, QStringLiteral("Three"), 9}};
    // A document's text is in a file named by its ID, here 11, 12 and 13. Each text holds the
    // title, so the page shows which documents were printed.
    for (const CardDocument &d : docs)
        writeFile(DataFolders.Documents + QStringLiteral("/") + QString::number(d.ID), "Text of " + d.Title.toLatin1());
    const struct
    {
        const char *name;
        // First and last position, counted from 1 with both included. With three documents, 2 to 9
        // prints 2 and 3 and passes over 4 to 9 without an error.
        std::array<qint16, 2> range;
        QStringList printed;
    } cases[] = {{"current document 2", {2, 2}, {QStringLiteral("Two")}},
                 {"2 to 3", {2, 3}, {QStringLiteral("Two"), QStringLiteral("Three")}},
                 {"numbers past the last are skipped", {2, 9}, {QStringLiteral("Two"), QStringLiteral("Three")}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.ranges.push_back(ReportRangeResult{true, c.range});
        CardReportInput in;
        in.Status = QStringLiteral("Docs");
        in.title = QStringLiteral("Card");
        in.docs = docs;
        in.currentDoc = 2;
        in.documentsFolder = DataFolders.Documents;
        ASSERT_TRUE(CardReport(in));
        QStringList printed;
        for (const CardDocument &d : docs)
            if (text().contains(QStringLiteral("Text of ") + d.Title))
                printed << d.Title;
        EXPECT_EQ(printed, c.printed);
        EXPECT_TRUE(IsValidHtml401Strict(clsReport::reportPath()));
    }
    // The dialog is given the number of documents, 3, and the current one, 2. The count is 3 and
    // not the highest OrderNbr, 9.
    EXPECT_EQ(dialogs.rangeAsked.last(), std::pair(qint16(3), qint16(2)));

    // One document: no question, it prints; the range dialog cancelled: no page.
    CardReportInput one;
    one.Status = QStringLiteral("Docs");
    one.docs = {docs.first()};
    one.documentsFolder = DataFolders.Documents;
    // Remembered before the call, so that an unchanged size shows that no range was asked for.
    const int asked = int(dialogs.rangeAsked.size());
    ASSERT_TRUE(CardReport(one));
    EXPECT_EQ(dialogs.rangeAsked.size(), asked);
    EXPECT_TRUE(text().contains(QStringLiteral("Text of One")));
    CardReportInput all = one;
    all.docs = docs;
    // No range is queued for this call, which counts as a cancelled dialog. The page of the single
    // document, made just before, has to be gone afterwards.
    EXPECT_FALSE(CardReport(all));
    EXPECT_FALSE(QFileInfo::exists(clsReport::reportPath()));
}

TEST_F(ReportBuilder, DamagedAndMissingDocumentsStillGiveAValidPage)
{
    DataFolders.Documents = programFile(QStringLiteral("docs"));
    QDir().mkpath(DataFolders.Documents);
    // Both groups are left open and the text breaks off inside a hexadecimal escape, before its
    // digits.
    writeFile(DataFolders.Documents + QStringLiteral("/1"), "{\\rtf1\\ansi {\\b cut off \\'e9\\u8364? \\'");
    // The length has to be given because the data starts with a zero byte, where a plain C string
    // would end. 18 is the 3 control bytes, the 14 characters after them and the closing zero. The
    // angle brackets would break the page if they were not escaped or left out.
    writeFile(DataFolders.Documents + QStringLiteral("/2"), QByteArray("\x00\x01\x02 binary <junk>", 18));
    dialogs.ranges.push_back(ReportRangeResult{true, {1, 3}});
    CardReportInput in;
    in.Status = QStringLiteral("Docs");
    // Only 1 and 2 have a file. The third is in the range but leaves no trace on the page, not
    // even its title, and the report still succeeds.
    in.docs = {{1, QStringLiteral("Damaged"), 1}, {2, QStringLiteral("Binary"), 2}, {3, QStringLiteral("Missing"), 3}};
    in.documentsFolder = DataFolders.Documents;
    ASSERT_TRUE(CardReport(in));
    EXPECT_TRUE(text().contains(QStringLiteral("Damaged")));
    EXPECT_FALSE(text().contains(QStringLiteral("Missing")));
    EXPECT_TRUE(IsValidHtml401Strict(clsReport::reportPath()));

    // No document file at all: the heading alone.
    dialogs.ranges.push_back(ReportRangeResult{true, {3, 3}});
    ASSERT_TRUE(CardReport(in));
    EXPECT_TRUE(text().contains(QStringLiteral("<b>DOCUMENTS</b>")));
    EXPECT_TRUE(IsValidHtml401Strict(clsReport::reportPath()));
}

TEST_F(ReportBuilder, TheLabelLogoIsSavedUnderTheLabelsId)
{
    // An empty model is enough here: the test is about the logo, and the lists only have to be
    // readable.
    QStandardItemModel specs(13, 2);
    QImage logo(10, 10, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    CardReportInput in;
    in.Status = QStringLiteral("RecContents");
    in.title = QStringLiteral("Rec");
    in.labelLogo = logo;
    in.labelId = 42;
    // Only the first of the four lists is given; the report has to manage with null for the
    // others.
    in.recLists = {&specs, nullptr, nullptr, nullptr};
    ASSERT_TRUE(CardReport(in));
    // The name is the label's id followed by "Lab", so 42 gives "42Lab", again without an
    // extension. The page has to use the same name.
    EXPECT_TRUE(QFileInfo(workFile(QStringLiteral("report_file/42Lab"))).isFile());
    EXPECT_TRUE(text().contains(QStringLiteral("src=\"report_file/42Lab\" width=\"70\"")));
    EXPECT_TRUE(IsValidHtml401Strict(clsReport::reportPath()));
}

TEST_F(ReportBuilder, APanelTheReportDoesNotKnowWritesNothing)
{
    CardReportInput in;
    // Status chooses the panel to print, as "Web", "Docs" and "RecContents" do above. With a value
    // it doesn't know, CardReport() returns false and neither writes a page nor opens one.
    in.Status = QStringLiteral("Other");
    EXPECT_FALSE(CardReport(in));
    EXPECT_TRUE(page().isEmpty());
    EXPECT_TRUE(desktop.opened.isEmpty());
}

} // namespace
