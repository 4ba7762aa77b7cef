/*
 * Writes whole report pages and compares them byte for byte with stored results. Each golden page
 * has a name, which selects the input in GoldenPages::make, the golden file and the test's own
 * name. Answers to questions have to be queued in the fixture's fakes before the report is
 * started, because it asks while it runs. One long list is checked by a hash instead of a golden
 * file.
 */
#include "core/globals.h"
#include "core/listrow.h"
#include "core/reports.h"
#include "html/cardreport.h"
#include "html/clsreport.h"
#include "html/reportfixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>

using namespace vl;
using namespace vl::test;

namespace {

// The recording contents lists as the card fills them: specifications (15 caption/value rows, the support's
// icon as the third row's tag, the heart on the twelfth), artists, works, tracks.
struct RecordingLists
{
    // The specifications have a fixed 15 rows that are filled by position, while the other lists
    // start empty and grow by appendRow. The models own their items, and the lists must outlive
    // the CardReport call that is given their addresses.
    QStandardItemModel specs{15, 2};
    QStandardItemModel artists{0, 1};
    QStandardItemModel works{0, 4};
    QStandardItemModel tracks{0, 3};

    // The two arguments vary the specifications: reference puts the heart on row 11, counted from
    // 0, and units may be empty to give a caption without a value.
    RecordingLists(bool reference, const QString &units)
    {
        const char *captions[] = {
            "LABEL:",     "PROD. #:", "SUPPORT:", "BARCODE:",   "LOCAT. #:", "SOURCE:", "UNITS:",   "SPARS:",
            "REL. DATE:", "PRICE:",   "RATING:",  "REFERENCE:", "NOTES:",    "ADDED:",  "MODIFIED:"};
        const QStringList values = {QStringLiteral("Archiv & Co"),
                                    QStringLiteral("474 220-2"),
                                    QStringLiteral("CD"),
                                    QStringLiteral("028947422025"),
                                    QStringLiteral("A-12"),
                                    QStringLiteral("Shop"),
                                    units,
                                    QStringLiteral("DDD"),
                                    QStringLiteral("2001"),
                                    QStringLiteral("12,50"),
                                    QStringLiteral("Excellent"),
                                    QString(),
                                    QStringLiteral("Notes <with> markup"),
                                    QStringLiteral("1.1.2020"),
                                    QStringLiteral("2.1.2020")};
        // The loop runs over both arrays by the same index, so a new caption needs a value at the
        // same place and a larger row count here and in specs.
        for (int r = 0; r < 15; ++r) {
            specs.setItem(r, 0, new QStandardItem(QString::fromLatin1(captions[r])));
            specs.setItem(r, 1, new QStandardItem(values.at(r)));
        }
        // The tag sits on the caption cell in column 0, whereas the heart below sits on the value
        // cell in column 1.
        specs.item(2, 0)->setData(QStringLiteral("CD"), LvTagRole);
        if (reference)
            specs.item(11, 1)->setData(QStringLiteral("heart"), LvIconKeyRole);
        const auto artist = [this](const QString &name, const char *icon) {
            auto *i = new QStandardItem(name);
            i->setData(QString::fromLatin1(icon), LvIconKeyRole);
            artists.appendRow(i);
        };
        artist(QStringLiteral("Bach, Johann Sebastian"), "c");
        artist(QStringLiteral("Gould, Glenn"), "p");
        artist(QString::fromUtf16(u"Dvo\u0159\u00e1k, Anton\u00edn"), "c");
        works.appendRow({new QStandardItem(QStringLiteral("1")), new QStandardItem(QStringLiteral("Bach")),
                         new QStandardItem(QStringLiteral("Goldberg Variations   BWV 988")),
                         new QStandardItem(QStringLiteral("Gould, Glenn"))});
        // The empty last cell covers a work without an artist, next to the row above that has one.
        works.appendRow({new QStandardItem(QStringLiteral("12")), new QStandardItem(QStringLiteral("Bach")),
                         new QStandardItem(QStringLiteral("Aria")), new QStandardItem(QString())});
        // A disc heading is a track row with text in the middle column alone; the track after it
        // has a number and a length.
        tracks.appendRow(
            {new QStandardItem(QString()), new QStandardItem(QStringLiteral("DISC 1")), new QStandardItem(QString())});
        tracks.appendRow({new QStandardItem(QStringLiteral("1")), new QStandardItem(QStringLiteral("Aria")),
                          new QStandardItem(QStringLiteral("3:05"))});
    }
};

// The file name is the bare id, such as 4, with no extension. A failed assertion leaves this
// helper but not its caller, which goes on to write its report.
void writeDocument(const QString &folder, qint32 id, const QByteArray &rtf)
{
    QFile f(QDir(folder).filePath(QString::number(id)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(rtf);
}

QImage picture()
{
    QImage img(40, 30, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so filling it is what makes the picture the same on each
    // run.
    img.fill(Qt::darkCyan);
    return img;
}

// ReportTest is already a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class GoldenPages : public ReportTest, public ::testing::WithParamInterface<const char *>
{
protected:
    void make(const QString &name);
};

// Builds the input for one named page and runs the report. Settings are changed before the call,
// on top of those from SetUp, which are set afresh for each test. A name that matches no branch
// writes nothing. The assertions on CardReport leave only this function, so the test body still
// goes on to compare the page.
void GoldenPages::make(const QString &name)
{
    if (name == QLatin1String("list") || name == QLatin1String("list_nosignature")) {
        if (name == QLatin1String("list_nosignature"))
            ReportSettings.Signature = 0;
        auto m =
            listModel({QStringLiteral("Name"), QStringLiteral("Dates"), QStringLiteral("Works")},
                      {{QStringLiteral("Bach, Johann Sebastian"), QStringLiteral("1685-1750"), QStringLiteral("12")},
                       {QStringLiteral("Brahms, Johannes"), QStringLiteral("1833-1897"), QStringLiteral("4")}});
        ListReport(QStringLiteral("Composers"), {QStringLiteral("Category: Baroque"), QStringLiteral("2 items")}, *m);
    } else if (name == QLatin1String("list_hostile")) {
        // The font and image values try to close their CSS rule and the style element. The colour
        // 0x7FFFFFFF has its top bit clear, so it is no system index, and its low three bytes are
        // white. The cells add markup, banned controls, characters past Latin-1 and 300 letters
        // without a place to break.
        ReportSettings.TextFontType = QStringLiteral("Arial;} </style><script>");
        ReportSettings.BackgroundImage = QStringLiteral("back.gif'); } </STYLE><p>");
        ReportSettings.HeaderFontSize = 0;
        ReportSettings.BackgroundColor = qint32(0x7FFFFFFF);
        MiscSettings.MakerSite.clear();
        auto m =
            listModel({QStringLiteral("<b>Name</b>"), QStringLiteral("Text & \"more\"")},
                      {{QString::fromUtf16(u"Dvo\u0159\u00e1k <i>&amp;</i>\x01\u0085"), QString(300, QLatin1Char('x'))},
                       {QString::fromUtf16(u"\u65e5\u672c \u266b"), QStringLiteral("</td></tr></table>")}});
        ListReport(QStringLiteral("<b>Bach & Sons</b>"), {QStringLiteral("Sub\x02title <hr>")}, *m);
    } else if (name == QLatin1String("list_empty")) {
        // One header and no rows: the page has to stay valid when the table has no data.
        auto m = listModel({QStringLiteral("Title")}, {});
        ListReport(QStringLiteral("Recordings"), {QStringLiteral("None")}, *m);
    } else if (name == QLatin1String("card_docs")) {
        DataFolders.Documents = programFile(QStringLiteral("docs"));
        QDir().mkpath(DataFolders.Documents);
        // Document 4 is RTF and document 9 is plain text, both with characters that HTML must
        // escape. No file is written for document 7, so the page also covers an entry whose text
        // cannot be read.
        writeDocument(DataFolders.Documents, 4,
                      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 First line\\par <second> & line\\par third\\par}");
        writeDocument(DataFolders.Documents, 9, "plain text & more");
        CardReportInput in;
        in.Status = QStringLiteral("Docs");
        in.title = QStringLiteral("Bach Johann Sebastian (1685-1750)");
        in.subTitle = QString();
        in.classLine = QStringLiteral("Composers: Baroque");
        in.docs = {{4, QStringLiteral("Life <1>"), 1},
                   {7, QStringLiteral("Missing file"), 2},
                   {9, QStringLiteral("Notes"), 5}};
        in.currentDoc = 2;
        in.documentsFolder = DataFolders.Documents;
        // Without this queued answer the range question would count as cancelled, and CardReport
        // is expected to succeed here.
        dialogs.ranges.push_back(ReportRangeResult{true, {1, 3}});
        ASSERT_TRUE(CardReport(in));
    } else if (name == QLatin1String("card_contents") || name == QLatin1String("card_contents_nopicture")) {
        const bool withPicture = name == QLatin1String("card_contents");
        // Both variants hand over the same pictures. They differ in the answer to the message, Yes
        // or No, and in the lists: the variant without a picture also has no heart and an empty
        // units value.
        RecordingLists lists(withPicture, withPicture ? QStringLiteral("2") : QString());
        CardReportInput in;
        in.Status = QStringLiteral("RecContents");
        in.title = QStringLiteral("Goldberg Variations");
        in.subTitle = QStringLiteral("Gould, Glenn");
        in.classLine = QStringLiteral("Recordings: Piano");
        in.picture = picture();
        in.pictureTitle = QStringLiteral("Front \"cover\"");
        in.labelLogo = picture();
        in.labelId = 17;
        // The order is fixed: specifications, artists, works, tracks.
        in.recLists = {&lists.specs, &lists.artists, &lists.works, &lists.tracks};
        ui.answerMessage(withPicture ? MsgResult::Yes : MsgResult::No);
        ASSERT_TRUE(CardReport(in));
    } else if (name == QLatin1String("card_list")) {
        auto m = listModel({QStringLiteral("Title"), QStringLiteral("Cat.")},
                           {{QStringLiteral("Mass in B minor"), QStringLiteral("BWV 232")}});
        CardReportInput in;
        in.Status = QStringLiteral("Comp");
        in.title = QStringLiteral("Bach Johann Sebastian");
        in.classLine = QStringLiteral("Composers: Baroque");
        // The input holds a plain pointer, so m has to stay alive until CardReport returns.
        in.panelList = m.get();
        ASSERT_TRUE(CardReport(in));
    }
}

TEST_P(GoldenPages, AreWrittenByteForByteAndValid)
{
    const QString name = QString::fromLatin1(GetParam());
    make(name);
    expectGoldenPage(name);
    // One report must open exactly one thing on the desktop, and no message may appear that the
    // test did not prepare an answer for.
    EXPECT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(ui.unexpected(), 0);
}

// The last argument uses the page name as the test name, so a new entry must be unique and made of
// letters, digits and underscores. It also needs a branch in make and a golden file.
INSTANTIATE_TEST_SUITE_P(Pages, GoldenPages,
                         ::testing::Values("list", "list_nosignature", "list_hostile", "list_empty", "card_docs",
                                           "card_contents", "card_contents_nopicture", "card_list"),
                         [](const auto &testInfo) { return std::string(testInfo.param); });

// A list far past the writer's 64 KB runs, its cells mixing what the page escapes, drops and numbers
// (characters past Latin-1, pairs of surrogates and lone ones at a cell's ends, banned controls): the page's
// bytes are those the writer gave before it wrote the table straight into the page.
TEST_F(ReportTest, ALongListPageKeepsItsBytes)
{
    // The order matters: a cell combines entries that lie five apart, such as 0 with 5 and 1 with
    // 6. The lone high surrogate at 5 and the lone low one at 6 therefore never meet in a cell,
    // where they would form a valid pair.
    const QString parts[] = {QStringLiteral("Symphony No. "),
                             QStringLiteral("<b>&amp;\"q\"</b> "),
                             QString::fromUtf16(u"Dvo\u0159\u00e1k \u00c9tude "),
                             QString::fromUtf16(u"\U0001D11E clef "),
                             QString::fromUtf16(u"\u65e5\u672c\u266b"),
                             QString(QChar(0xD834)),
                             QString(QChar(0xDD1E)),
                             QStringLiteral("\x01\t\r\n\x7f"),
                             QString::fromUtf16(u"\u0085\u00a0\ufffe\ufdd0 "),
                             QString(700, QLatin1Char('x'))};
    const int partCount = int(std::size(parts));
    QList<QStringList> rows;
    for (int r = 0; r < 12000; ++r) {
        QStringList row;
        for (int c = 0; c < 4; ++c) {
            QString cell;
            // A cell gets one to three parts. Row 1, column 1 gets three, because (1 + 1) % 3 is
            // 2, with indexes 10, 15 and 20 modulo 10: part 0, the lone surrogate 5, then part 0
            // again. Over 12000 rows and 4 columns this comes to 96000 parts.
            for (int k = 0; k <= (r + c) % 3; ++k)
                cell += parts[(r * 7 + c * 3 + k * 5) % partCount];
            row << cell;
        }
        rows << row;
    }
    auto m = listModel(
        {QStringLiteral("Title"), QString::fromUtf16(u"L\u00e4bel"), QStringLiteral("<No.>"), QStringLiteral("Notes")},
        rows);
    ListReport(QStringLiteral("Recordings"), {QStringLiteral("All recordings")}, *m);
    const QByteArray bytes = page();
    // Requires more than 4 MiB, so that the hash below stands for a page that really is long.
    EXPECT_GT(bytes.size(), 4 << 20);
    // The hash covers the complete page, so a change to the texts, the row count or the report
    // settings in SetUp can alter it. A mismatch does not tell where the bytes differ; the smaller
    // golden pages are the place to look first.
    EXPECT_EQ(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString(),
              "dcd1115f95e9d062cbe788ce14a295210ee7d3eab090e19cb15dd1b2924658e7");
}

} // namespace
