/*
 * Checks the sheet that describes one work, from the database to the exported text. LoadWorkValues
 * gathers the values, BuildSheet writes them with the description file into a text document, and
 * AppendRecordings adds the list of recordings for the export. Many tests fill the values by hand
 * and so look at the layout alone. The expected texts are exact down to blanks and empty lines.
 */
#include "support/itemtestdata.h"

#include "platform/database/connection.h"
#include "platform/richtext/displayparagraphs.h"
#include "platform/richtext/richtext.h"
#include "platform/richtext/rtfwriter.h"
#include "works/workdata.h"
#include "works/worksheet.h"

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

class WorkSheetTest : public test::ItemTest
{
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        cps = addComposer(u"Verdi"_s, u"Giuseppe"_s, u"1813-1901"_s);
        work = addWork(cps, u"Aida"_s);
    }
    // Builds into a new document on each call and returns its plain text, in which the paragraphs
    // are separated by a line feed.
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
    // The composer's catalogue acronym goes before the work's number, so the title line ends in
    // "WV 12".
    cn.exec(u"UPDATE Cps SET CatAcr = 'WV' WHERE CpsID = ?"_s, {cps});
    const qint32 genre = insert(u"Genres"_s, {u"GenreName"_s}, {u"Opera"_s});
    const qint32 mw = insert(u"MainWorks"_s, {u"MainWorkName"_s, u"CpsID"_s}, {u"Operas"_s, cps});
    // Key ids count from 1 in the list of names: KeyID 2 picks the second name, "C minor".
    cn.exec(
        u"UPDATE Compositions SET CompNbr = '12', GenreID = ?, MainWorkID = ?, KeyID = 2, Pers = 1 WHERE CompID = ?"_s,
        {genre, mw, work});
    for (const char *name : {"Aida", "Radames", "Amneris"})
        insert(u"Personages"_s, {u"PersonageName"_s, u"CompID"_s}, {QString::fromUtf8(name), work});
    const WorkSheetValues v = WorkSheet::LoadWorkValues(cn, work, {u"C major"_s, u"C minor"_s});
    EXPECT_TRUE(v.found);
    EXPECT_EQ(v.cpsId, cps);
    EXPECT_EQ(v.composer, u"Verdi, Giuseppe (1813-1901)"_s);
    EXPECT_EQ(v.keyName, u"C minor"_s);
    EXPECT_EQ(v.genre, u"Opera"_s);
    EXPECT_EQ(v.mainWork, u"Operas"_s);
    // The names appear in the order they were entered; sorted by name, Amneris would come before
    // Radames.
    EXPECT_EQ(v.personages, u"Aida / Radames / Amneris"_s);
    EXPECT_TRUE(sheet(v).startsWith(u"Title:   Aida  WV 12\n\nComposer:   Verdi, Giuseppe (1813-1901)\n\n"_s));

    // A key outside the names and personages without the flag show nothing.
    cn.exec(u"UPDATE Compositions SET KeyID = 9, Pers = 0 WHERE CompID = ?"_s, {work});
    const WorkSheetValues w = WorkSheet::LoadWorkValues(cn, work, {u"C major"_s, u"C minor"_s});
    EXPECT_TRUE(w.keyName.isEmpty());
    EXPECT_TRUE(w.personages.isEmpty());
    // A work that does not exist is reported by the flag, not by an exception.
    EXPECT_FALSE(WorkSheet::LoadWorkValues(cn, 9999, {}).found);
}

TEST_F(WorkSheetTest, SheetShowsEveryLabelAndOnlyTheLinesThatApply)
{
    WorkSheetValues v;
    v.title = u"Aida"_s;
    v.number = u"12"_s;
    v.composer = u"Verdi, Giuseppe"_s;
    // Without an acronym the number follows the word "Opus". Empty values keep their label, but
    // there is no line for personages as the work has none.
    EXPECT_EQ(sheet(v), u"Title:   Aida  Opus 12\n\nComposer:   Verdi, Giuseppe\n\nSubtitle:   \nYear:   \nKey:   \n"
                        "Mainwork:   \nCatalog genre:   \nGlobal genre:   \nIn collection:   False\n\n\n"_s);
    // Without a number "Opus" goes as well, and the title line ends after the title.
    v.number.clear();
    // The flag alone brings in the personages line, even when the list of names is empty.
    v.hasPersonages = true;
    v.inCollection = true;
    const QString s = sheet(v);
    EXPECT_TRUE(s.startsWith(u"Title:   Aida\n\n"_s));
    EXPECT_TRUE(s.contains(u"Global genre:   \n\nPersonages:   \n\n\nIn collection:   True"_s));
}

TEST_F(WorkSheetTest, ComposerIsBoldDarkBlueValuesRegular)
{
    WorkSheetValues v;
    v.title = u"Aida"_s;
    v.composer = u"Verdi"_s;
    QTextDocument doc;
    WorkSheet::BuildSheet(doc, v, folders().documents);
    // Blocks count from 0: the title is block 0, the empty line block 1 and the composer block 2.
    const QTextBlock composer = doc.findBlockByNumber(2);
    // Without this flag the test would pass when no fragment holds the name, as the checks inside
    // the loop would never run.
    bool sawName = false;
    for (auto it = composer.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.text() == u"Verdi"_s) {
            sawName = true;
            EXPECT_EQ(f.charFormat().foreground().color(), QColor(0, 0, 192));
            EXPECT_EQ(f.charFormat().fontWeight(), QFont::Bold);
        }
    }
    EXPECT_TRUE(sawName);
    const QTextFragment title = doc.firstBlock().begin().fragment();
    EXPECT_EQ(title.text(), u"Title:   "_s);
    EXPECT_EQ(title.charFormat().fontWeight(), QFont::Bold);
    // The second fragment of the title line is the value after the label; it has to go back to
    // normal weight.
    EXPECT_EQ((++doc.firstBlock().begin()).fragment().charFormat().fontWeight(), QFont::Normal);
}

TEST_F(WorkSheetTest, DescriptionFollowsTheSheetAndAMissingOneEndsIt)
{
    WorkSheetValues v;
    v.title = u"Aida"_s;
    v.descr = 7;
    // No file exists for card 7 yet, so the sheet stops at the heading.
    EXPECT_TRUE(sheet(v).endsWith(u"In collection:   False\n\n\nDESCRIPTION:"_s));
    QFile f(WorkData::DescriptionFile(folders().documents, 7));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Celeste {\\b Aida}\\par}");
    f.close();
    EXPECT_TRUE(sheet(v).endsWith(u"DESCRIPTION:\nCeleste Aida\n"_s));
    // A damaged file shows what can be read.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Cut off inside the bold group, with neither brace closed; the text up to that point still
    // has to appear.
    f.write("{\\rtf1\\ansi Celeste {\\b Ai");
    f.close();
    EXPECT_TRUE(sheet(v).contains(u"DESCRIPTION:\nCeleste Ai"_s));
}

// A description of long paragraphs, as text or RTF, goes into the exported sheet with its paragraphs whole.
TEST_F(WorkSheetTest, ALongDescriptionParagraphIsExportedWhole)
{
    QByteArray notes;
    // Each round adds five digits and a blank, from "00000 " to "01499 ", which makes one
    // paragraph of 9000 characters. As the numbers differ, a lost or repeated piece would show in
    // the comparison.
    for (int i = 0; i < 1500; ++i)
        notes += QByteArray::number(100000 + i).right(5) + ' ';
    // The plain text read back below separates paragraphs with CR LF, so the expected text does
    // too.
    const QString expected = QString::fromLatin1(notes) + u"\r\nCeleste Aida"_s;
    WorkSheetValues v;
    v.title = u"Aida"_s;
    v.descr = 7;
    const QByteArray asText = notes + "\r\nCeleste Aida";
    const QByteArray asRtf = "{\\rtf1\\ansi " + notes + "\\par Celeste Aida\\par}";
    for (const QByteArray &file : {asText, asRtf}) {
        QFile f(WorkData::DescriptionFile(folders().documents, 7));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file);
        f.close();
        QTextDocument doc;
        WorkSheet::BuildSheet(doc, v, folders().documents);
        // The window only shows the sheet: the long paragraph shows in parts, laid out a screen at a time.
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            EXPECT_LE(b.length() - 1, DisplayParagraphs::PartLength) << file.left(10).toStdString();
        // With recordings added, the description stands in the middle of the export, so its end is
        // checked as well.
        WorkSheet::AppendRecordings(doc, {u"One"_s});
        QTextDocument exported;
        // Writing the document as RTF and reading it back is the way of an export. The parts made
        // for display must come out joined again as one paragraph.
        RichText::load(RtfWriter::write(doc), exported);
        const QString text = RichText::plainText(exported);
        EXPECT_TRUE(text.contains(u"DESCRIPTION:\r\n"_s + expected + u"\r\n"_s)) << file.left(10).toStdString();
        EXPECT_TRUE(text.endsWith(u"ON RECORDINGS:\r\n\r\nOne\r\n"_s)) << file.left(10).toStdString();
    }
}

TEST_F(WorkSheetTest, ExportBlockListsTheRecordings)
{
    WorkSheetValues v;
    v.title = u"Aida"_s;
    QTextDocument doc;
    WorkSheet::BuildSheet(doc, v, folders().documents);
    WorkSheet::AppendRecordings(doc, {u"One"_s, u"Two"_s});
    EXPECT_TRUE(doc.toPlainText().endsWith(u"False\n\n\n\n\n\nON RECORDINGS:\n\nOne\nTwo\n"_s));
    // With no recordings nothing is added, not even the heading.
    QTextDocument empty;
    WorkSheet::AppendRecordings(empty, {});
    EXPECT_TRUE(empty.isEmpty());
}

TEST(ExportPathTest, AddsRtfUnlessTheNameEndsExactlySo)
{
    // The ending is compared with its case, so "notes.RTF" gets a second ending and becomes
    // "notes.RTF.rtf".
    const QList<QPair<QString, QString>> cases{{u"/t/notes"_s, u"/t/notes.rtf"_s},
                                               {u"/t/notes.rtf"_s, u"/t/notes.rtf"_s},
                                               {u"/t/notes.RTF"_s, u"/t/notes.RTF.rtf"_s}};
    for (const auto &[in, out] : cases)
        EXPECT_EQ(WorkSheet::ExportPath(in), out);
}

TEST_F(WorkSheetTest, RecordingsListTitlesPerformersLabelAndNumberOncePerRecording)
{
    const qint32 label = insert(u"Labels"_s, {u"LabelName"_s}, {u"Decca"_s});
    const qint32 support = insert(u"Supports"_s, {u"SupportType"_s, u"IconName"_s}, {u"Disc"_s, u"CD"_s});
    const qint32 r1 = insert(u"Rec"_s, {u"RecTitle"_s, u"LabelID"_s, u"SupportID"_s, u"ProdNbr"_s},
                             {u"B rec"_s, label, support, u"417"_s});
    const qint32 r2 = addRecording(u"A rec"_s);
    addWorkOnRec(work, r1, cps);
    addWorkOnRec(work, r1, cps); // the work twice on one recording
    addWorkOnRec(work, r2, cps);
    const qint32 karajan = addPerformer(u"Karajan"_s), tebaldi = addPerformer(u"Tebaldi"_s),
                 bergonzi = addPerformer(u"Bergonzi"_s);
    // Tebaldi and Bergonzi share position 1 and Karajan has 2. The position decides first and the
    // name breaks the tie, which gives Bergonzi, Tebaldi, Karajan.
    insert(u"PfrOnRec"_s, {u"RecID"_s, u"PfrID"_s, u"Pos"_s}, {r1, tebaldi, 1});
    insert(u"PfrOnRec"_s, {u"RecID"_s, u"PfrID"_s, u"Pos"_s}, {r1, karajan, 2});
    insert(u"PfrOnRec"_s, {u"RecID"_s, u"PfrID"_s, u"Pos"_s}, {r1, bergonzi, 1});
    const QList<WorkRecording> recs = WorkSheet::LoadRecordings(cn, work);
    // Three rows link the work to two recordings; the doubled link to the first must not list it
    // twice.
    ASSERT_EQ(recs.size(), 2);
    // Sorted by title: "A rec" comes first although it was added second.
    EXPECT_EQ(recs[0].recId, r2);
    // Missing parts leave their separators: empty brackets for the performers, then two blanks
    // each before the empty label and the empty number.
    EXPECT_EQ(recs[0].text, u"A rec  ()    "_s);
    EXPECT_TRUE(recs[0].icon.isEmpty());
    EXPECT_EQ(recs[1].text, u"B rec  (Bergonzi / Tebaldi / Karajan)  Decca  417"_s);
    EXPECT_EQ(recs[1].icon, u"CD"_s);
}

} // namespace
