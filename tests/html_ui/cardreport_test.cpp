/*
 * Opens cards on a test database, runs the MakeReport command on them and searches the HTML page
 * it writes. The fixture points the work and document folders into the program's test folder and
 * installs a recording desktop and the report dialogs before a test opens its card. A test then
 * fills the tables, opens a card and checks which panel it shows, because the panel decides what
 * is printed. Dialog answers are registered before the command runs, since the dialog opens and
 * closes within it.
 */
#include "cardwindowtest.h"

#include "core/globals.h"
#include "html/clsreport.h"
#include "html/reportfixture.h"
#include "html/ui/cardreportpart.h"
#include "html/ui/reportdialogs.h"
#include "support/fakedesktop.h"
#include "support/fifoinplace.h"

#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace vl;
using namespace vl::test;

namespace {

class CardReportTest : public CardWindowTest
{
protected:
    void SetUp() override
    {
        CardWindowTest::SetUp();
        WorkFolder = programFile(QStringLiteral("work"));
        QDir().mkpath(WorkFolder);
        // These settings are global, so they are given fixed values here and the page does not
        // depend on what ran before.
        ReportSettings.TextFontSize = 10;
        ReportSettings.HeaderFontSize = 14;
        ReportSettings.Signature = 1;
        ReportSettings.BackgroundColor = 16766975;
        DataFolders.Documents = programFile(QStringLiteral("docs"));
        QDir().mkpath(DataFolders.Documents);
        setDesktop(&desktop);
        setReportDialogs(&dialogs);
        addCardPartFactory(makeCardReportPart);
    }
    void TearDown() override
    {
        // The base is torn down while the desktop, dialogs and work folder are still set; the
        // globals are cleared only afterwards.
        CardWindowTest::TearDown();
        // The dialogs and the desktop are members of this fixture and die with it, so a pointer
        // left in the globals would dangle in the next test.
        setReportDialogs(nullptr);
        setDesktop(nullptr);
        WorkFolder.clear();
    }
    QString report() const
    {
        // A missing page gives an empty string, which the cancelled report below relies on. The
        // file is read without text translation, so line ends reach the checks as they were
        // written.
        QFile f(clsReport::reportPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    void makeReport(frmItem &card)
    {
        // Each page made through this helper is also checked as HTML 4.01 Strict. It does not suit
        // a cancelled report, which leaves no page to check.
        EXPECT_TRUE(card.runCardCommand(CardCommandCall{CardCommand::MakeReport}));
        EXPECT_TRUE(IsValidHtml401Strict(clsReport::reportPath()));
    }

    RecordingDesktop desktop;
    ReportDialogs dialogs;
};

TEST_F(CardReportTest, ARecordingPrintsItsContents)
{
    // The name holds a path step and an ampersand, which mean something in a file path and in
    // HTML; the page must still be valid with it.
    const qint32 label =
        insert(QStringLiteral("Labels"), {QStringLiteral("LabelName")}, {QStringLiteral("../DG & Co")});
    const qint32 bach = addComposer(QStringLiteral("Bach"), QStringLiteral("Johann Sebastian"));
    const qint32 gould = addPerformer(QStringLiteral("Gould"), QStringLiteral("Glenn"));
    // The angle brackets must come out escaped: the title check below expects &lt;Variations&gt;,
    // and a raw <Variations> would read as a tag.
    const qint32 rec = addRecording(QStringLiteral("Goldberg <Variations>"), label, 1);
    insert(QStringLiteral("CpsOnRec"), {QStringLiteral("RecID"), QStringLiteral("CpsID")}, {rec, bach});
    insert(QStringLiteral("PfrOnRec"), {QStringLiteral("RecID"), QStringLiteral("PfrID"), QStringLiteral("Pos")},
           {rec, gould, 1});
    const qint32 onRec = addWorkOnRec(addWork(bach, QStringLiteral("Goldberg Variations")), rec, bach);
    cn.exec(QStringLiteral("UPDATE CompOnRec SET Pos = 1 WHERE CompOnRecID = ?"), {onRec});
    // Track number 1 is printed with two digits, which is why the page is searched for "01."
    // further down.
    insert(QStringLiteral("Tracks"),
           {QStringLiteral("RecID"), QStringLiteral("Disc"), QStringLiteral("TrackNbr"), QStringLiteral("TrackName"),
            QStringLiteral("TrackLen")},
           {rec, 1, 1, QStringLiteral("Aria"), QStringLiteral("3:05")});
    cn.exec(QStringLiteral("UPDATE Rec SET LastState = 3 WHERE RecID = ?"), {rec});
    frmItem *card = open(rec, QStringLiteral("Rec"));
    ASSERT_TRUE(card);
    card->runCardCommand(CardCommandCall{CardCommand::SetStatus, false, qint16(CardPanel::RecContents)});
    // Stops here if the panel did not change, since the checks below would then be made on another
    // panel's report.
    ASSERT_EQ(card->Status(), u"RecContents"_s);
    makeReport(*card);
    const QString html = report();
    EXPECT_TRUE(html.contains(QStringLiteral("<title>Goldberg &lt;Variations&gt;</title>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<B>Support:</B> CD")));
    EXPECT_TRUE(html.contains(QStringLiteral("Bach, Johann Sebastian")));
    EXPECT_TRUE(html.contains(QStringLiteral("Gould, Glenn")));
    EXPECT_TRUE(html.contains(QStringLiteral("<b>01.</b>")));
    EXPECT_TRUE(html.contains(QStringLiteral("Aria")));
    // The size of a missing file is 0, so this one check covers both a picture that was not copied
    // and an empty one.
    EXPECT_TRUE(QFileInfo(WorkFolder + QStringLiteral("/report_file/CD.gif")).size() > 0);
    SnapshotReport(QStringLiteral("report-recording.png"));
    // The finished page is handed to the desktop once.
    EXPECT_EQ(desktop.opened.size(), 1);
}

TEST_F(CardReportTest, AListPanelPrintsItsListAfterTheColumnsAndRowsDialog)
{
    const qint32 bach = addComposer(QStringLiteral("Bach"));
    for (const char *title : {"Goldberg Variations", "Mass in B minor"})
        insert(QStringLiteral("CpsOnRec"), {QStringLiteral("RecID"), QStringLiteral("CpsID")},
               {addRecording(QString::fromLatin1(title)), bach});
    frmItem *card = open(bach, QStringLiteral("Cps"));
    ASSERT_TRUE(card);
    card->runCardCommand(CardCommandCall{CardCommand::LoadRecordings});
    ASSERT_EQ(card->Status(), u"Rec"_s);
    // The dialog is modal and blocks inside the command, so its answer has to be in place
    // beforehand. cmdArr(0) accepts it and cmdArr(1), used below, cancels it.
    modals->on(QStringLiteral("frmReportChecks"), [](QDialog &d) {
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdArr(0)")), Qt::LeftButton);
    });
    makeReport(*card);
    const QString html = report();
    EXPECT_TRUE(html.contains(QStringLiteral("<b>On recordings\r\n</b>")));
    EXPECT_TRUE(html.contains(QStringLiteral("Goldberg Variations")));
    EXPECT_TRUE(html.contains(QStringLiteral("Mass in B minor")));

    // Cancelled: no page.
    modals->on(QStringLiteral("frmReportChecks"), [](QDialog &d) {
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdArr(1)")), Qt::LeftButton);
    });
    // The command is called directly because there is no page to validate. It still returns true:
    // a cancelled dialog counts as a command carried out.
    EXPECT_TRUE(card->runCardCommand(CardCommandCall{CardCommand::MakeReport}));
    // The page of the first report must be gone too, or the user could take it for the result of
    // this one.
    EXPECT_TRUE(report().isEmpty());
    // The count is still 1 from the first report, so the cancelled one opened nothing.
    EXPECT_EQ(desktop.opened.size(), 1);
}

TEST_F(CardReportTest, TheCurrentDocumentIsTheOneAtItsPositionOnTheCard)
{
    const qint32 bach = addComposer(QStringLiteral("Bach"));
    // OrderNbr with gaps: the card shows them as documents 1, 2 and 3.
    const struct
    {
        const char *title;
        int order;
    } docs[] = {{"Life", 1}, {"Works", 5}, {"Letters", 9}};
    for (const auto &d : docs) {
        // The document's text lies in a file named by the id of its row, so the row is inserted
        // first.
        const qint32 id = insert(QStringLiteral("Cards"),
                                 {QStringLiteral("CardTitle"), QStringLiteral("RelatedID"),
                                  QStringLiteral("RelatedCat"), QStringLiteral("OrderNbr")},
                                 {QString::fromLatin1(d.title), bach, QStringLiteral("Cps"), d.order});
        QFile f(DataFolders.Documents + QStringLiteral("/") + QString::number(id));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("{\\rtf1\\ansi Text of ") + d.title + "\\par}");
    }
    // The card's documents part (not linked here) tells the position it shows as a number.
    struct SecondDocumentShown final : ICardPart
    {
        // Position 2 means the second document in order, "Works", whose OrderNbr is 5. A search
        // for OrderNbr 2 would find nothing.
        void addToState(CardState &state) const override { state.docPosition = 2; }
    };
    addCardPartFactory([](ICardContext &) { return std::make_unique<SecondDocumentShown>(); });
    frmItem *card = open(bach, QStringLiteral("Cps"));
    ASSERT_TRUE(card);
    ASSERT_EQ(card->Status(), u"Docs"_s);
    modals->on(QStringLiteral("frmReportItem"), [](QDialog &d) {
        EXPECT_EQ(d.findChild<QRadioButton *>(QStringLiteral("OptArr(0)"))->text(), u"All documents  (3)"_s);
        // OptArr(1) chooses the current document alone; OptArr(0) above stands for all three.
        QTest::mouseClick(d.findChild<QRadioButton *>(QStringLiteral("OptArr(1)")), Qt::LeftButton);
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdOk")), Qt::LeftButton);
    });
    makeReport(*card);
    const QString html = report();
    EXPECT_TRUE(html.contains(QStringLiteral("Text of Works")));
    // Both neighbours are checked, so a position counted one too low (Life) or one too high
    // (Letters) shows up.
    EXPECT_FALSE(html.contains(QStringLiteral("Text of Life")));
    EXPECT_FALSE(html.contains(QStringLiteral("Text of Letters")));
}

// A FIFO among the documents once blocked the report, and the program, for ever: FileExists is true for it.
TEST_F(CardReportTest, ADocumentThatIsNoRegularFileIsNamedAndTheOthersPrint)
{
    const qint32 bach = addComposer(QStringLiteral("Bach"));
    QStringList files;
    for (const char *title : {"Life", "Works", "Letters"}) {
        // The list grows by one path in each round, so its size plus one gives the order numbers
        // 1, 2 and 3.
        const qint32 id = insert(QStringLiteral("Cards"),
                                 {QStringLiteral("CardTitle"), QStringLiteral("RelatedID"),
                                  QStringLiteral("RelatedCat"), QStringLiteral("OrderNbr")},
                                 {QString::fromLatin1(title), bach, QStringLiteral("Cps"), int(files.size()) + 1});
        files << DataFolders.Documents + QStringLiteral("/") + QString::number(id);
        QFile f(files.last());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("{\\rtf1\\ansi Text of ") + title + "\\par}");
    }
    // The FIFO takes the place of the middle document, "Works", so the report has to get past it
    // to print "Letters".
    FifoInPlace fifo(files.at(1));
    ASSERT_TRUE(fifo.made());
    frmItem *card = open(bach, QStringLiteral("Cps"));
    ASSERT_TRUE(card);
    ASSERT_EQ(card->Status(), u"Docs"_s);
    modals->on(QStringLiteral("frmReportItem"), [](QDialog &d) {
        QTest::mouseClick(d.findChild<QRadioButton *>(QStringLiteral("OptArr(0)")), Qt::LeftButton);
        QTest::mouseClick(d.findChild<QPushButton *>(QStringLiteral("cmdOk")), Qt::LeftButton);
    });
    makeReport(*card);
    // Had the report opened the FIFO and waited, the helper would have had to release it; the test
    // then fails here instead of hanging.
    EXPECT_FALSE(fifo.unblocked()) << "the report waited on the FIFO";
    const QString html = report();
    EXPECT_TRUE(html.contains(QStringLiteral("Text of Life")));
    EXPECT_TRUE(html.contains(QStringLiteral("Text of Letters")));
    // The message must give the full path, so that the user can find the file that was left out.
    EXPECT_TRUE(ui->messages().contains(QStringLiteral("%1 is not a regular file and is not read.").arg(files.at(1))))
        << ui->messages().join(u"; "_s).toStdString();
}

} // namespace
