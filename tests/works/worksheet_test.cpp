#include "support/itemtestdata.h"

#include "platform/connection.h"
#include "platform/richtext.h"
#include "works/workdata.h"
#include "works/worksheet.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>

using namespace vl;

namespace {

class WorkSheetTest : public test::ItemTest
{
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        cps = addComposer("Verdi", "Giuseppe", "1813-1901");
        work = addWork(cps, "Aida");
    }
    QString sheet(const WorkSheetValues &v)
    {
        QTextDocument doc;
        WorkSheet::BuildSheet(doc, v, folders().documents);
        return doc.toPlainText();
    }

    qint32 cps = 0, work = 0;
};

TEST_F(WorkSheetTest, ValuesComeFromTheWorkItsComposerAndItsLists)
{
    cn.exec("UPDATE Cps SET CatAcr = 'WV' WHERE CpsID = ?", {cps});
    const qint32 genre = insert("Genres", {"GenreName"}, {"Opera"});
    const qint32 mw = insert("MainWorks", {"MainWorkName", "CpsID"}, {"Operas", cps});
    cn.exec("UPDATE Compositions SET CompNbr = '12', GenreID = ?, MainWorkID = ?, KeyID = 2, Pers = 1 WHERE CompID = ?",
            {genre, mw, work});
    for (const char *name : {"Aida", "Radames", "Amneris"})
        insert("Personages", {"PersonageName", "CompID"}, {name, work});
    const WorkSheetValues v = WorkSheet::LoadWorkValues(cn, work, {"C major", "C minor"});
    EXPECT_TRUE(v.found);
    EXPECT_EQ(v.cpsId, cps);
    EXPECT_EQ(v.composer, "Verdi, Giuseppe (1813-1901)");
    EXPECT_EQ(v.keyName, "C minor");
    EXPECT_EQ(v.genre, "Opera");
    EXPECT_EQ(v.mainWork, "Operas");
    EXPECT_EQ(v.personages, "Aida / Radames / Amneris");
    EXPECT_TRUE(sheet(v).startsWith("Title:   Aida  WV 12\n\nComposer:   Verdi, Giuseppe (1813-1901)\n\n"));

    // A key outside the names and personages without the flag show nothing.
    cn.exec("UPDATE Compositions SET KeyID = 9, Pers = 0 WHERE CompID = ?", {work});
    const WorkSheetValues w = WorkSheet::LoadWorkValues(cn, work, {"C major", "C minor"});
    EXPECT_TRUE(w.keyName.isEmpty());
    EXPECT_TRUE(w.personages.isEmpty());
    EXPECT_FALSE(WorkSheet::LoadWorkValues(cn, 9999, {}).found);
}

TEST_F(WorkSheetTest, SheetShowsEveryLabelAndOnlyTheLinesThatApply)
{
    WorkSheetValues v;
    v.title = "Aida";
    v.number = "12";
    v.composer = "Verdi, Giuseppe";
    EXPECT_EQ(sheet(v), "Title:   Aida  Opus 12\n\nComposer:   Verdi, Giuseppe\n\nSubtitle:   \nYear:   \nKey:   \n"
                        "Mainwork:   \nCatalog genre:   \nGlobal genre:   \nIn collection:   False\n\n\n");
    v.number.clear();
    v.hasPersonages = true;
    v.inCollection = true;
    const QString s = sheet(v);
    EXPECT_TRUE(s.startsWith("Title:   Aida\n\n"));
    EXPECT_TRUE(s.contains("Global genre:   \n\nPersonages:   \n\n\nIn collection:   True"));
}

TEST_F(WorkSheetTest, ComposerIsBoldDarkBlueValuesRegular)
{
    WorkSheetValues v;
    v.title = "Aida";
    v.composer = "Verdi";
    QTextDocument doc;
    WorkSheet::BuildSheet(doc, v, folders().documents);
    const QTextBlock composer = doc.findBlockByNumber(2);
    bool sawName = false;
    for (auto it = composer.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.text() == "Verdi") {
            sawName = true;
            EXPECT_EQ(f.charFormat().foreground().color(), QColor(0, 0, 192));
            EXPECT_EQ(f.charFormat().fontWeight(), QFont::Bold);
        }
    }
    EXPECT_TRUE(sawName);
    const QTextFragment title = doc.firstBlock().begin().fragment();
    EXPECT_EQ(title.text(), "Title:   ");
    EXPECT_EQ(title.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ((++doc.firstBlock().begin()).fragment().charFormat().fontWeight(), QFont::Normal);
}

TEST_F(WorkSheetTest, DescriptionFollowsTheSheetAndAMissingOneEndsIt)
{
    WorkSheetValues v;
    v.title = "Aida";
    v.descr = 7;
    EXPECT_TRUE(sheet(v).endsWith("In collection:   False\n\n\nDESCRIPTION:"));
    QFile f(WorkData::DescriptionFile(folders().documents, 7));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Celeste {\\b Aida}\\par}");
    f.close();
    EXPECT_TRUE(sheet(v).endsWith("DESCRIPTION:\nCeleste Aida\n"));
    // A damaged file shows what can be read.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1\\ansi Celeste {\\b Ai");
    f.close();
    EXPECT_TRUE(sheet(v).contains("DESCRIPTION:\nCeleste Ai"));
}

TEST_F(WorkSheetTest, ExportBlockListsTheRecordings)
{
    WorkSheetValues v;
    v.title = "Aida";
    QTextDocument doc;
    WorkSheet::BuildSheet(doc, v, folders().documents);
    WorkSheet::AppendRecordings(doc, {"One", "Two"});
    EXPECT_TRUE(doc.toPlainText().endsWith("False\n\n\n\n\n\nON RECORDINGS:\n\nOne\nTwo\n"));
    QTextDocument empty;
    WorkSheet::AppendRecordings(empty, {});
    EXPECT_TRUE(empty.isEmpty());
}

TEST(ExportPathTest, AddsRtfUnlessTheNameEndsExactlySo)
{
    const QList<QPair<QString, QString>> cases{
        {"/t/notes", "/t/notes.rtf"}, {"/t/notes.rtf", "/t/notes.rtf"}, {"/t/notes.RTF", "/t/notes.RTF.rtf"}};
    for (const auto &[in, out] : cases)
        EXPECT_EQ(WorkSheet::ExportPath(in), out);
}

TEST_F(WorkSheetTest, RecordingsListTitlesPerformersLabelAndNumberOncePerRecording)
{
    const qint32 label = insert("Labels", {"LabelName"}, {"Decca"});
    const qint32 support = insert("Supports", {"SupportType", "IconName"}, {"Disc", "CD"});
    const qint32 r1 = insert("Rec", {"RecTitle", "LabelID", "SupportID", "ProdNbr"}, {"B rec", label, support, "417"});
    const qint32 r2 = addRecording("A rec");
    addWorkOnRec(work, r1, cps);
    addWorkOnRec(work, r1, cps); // the work twice on one recording
    addWorkOnRec(work, r2, cps);
    const qint32 karajan = addPerformer("Karajan"), tebaldi = addPerformer("Tebaldi"),
                 bergonzi = addPerformer("Bergonzi");
    insert("PfrOnRec", {"RecID", "PfrID", "Pos"}, {r1, tebaldi, 1});
    insert("PfrOnRec", {"RecID", "PfrID", "Pos"}, {r1, karajan, 2});
    insert("PfrOnRec", {"RecID", "PfrID", "Pos"}, {r1, bergonzi, 1});
    const QList<WorkRecording> recs = WorkSheet::LoadRecordings(cn, work);
    ASSERT_EQ(recs.size(), 2);
    EXPECT_EQ(recs[0].recId, r2);
    EXPECT_EQ(recs[0].text, "A rec  ()    ");
    EXPECT_TRUE(recs[0].icon.isEmpty());
    EXPECT_EQ(recs[1].text, "B rec  (Bergonzi / Tebaldi / Karajan)  Decca  417");
    EXPECT_EQ(recs[1].icon, "CD");
}

} // namespace
