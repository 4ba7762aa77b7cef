/*
 * A recording found online is written to a test catalogue in three ways: as a new recording, as an
 * update of a stored one, and through the command that first asks the user which of the two it
 * shall be. A test fills a WebImportData, calls one of these and reads back the tables, the images
 * folder and the remembered id. The writers also change the data they are given: ids of created
 * rows are put into it on success, while a failure must leave it as it was. Snapshots taken before
 * and after a call show that a refused, cancelled or failed import leaves nothing behind.
 */
#include "core/configfile.h"
#include "core/globals.h"
#include "online/search/webimport.h"
#include "platform/database/recordset.h"
#include "support/itemtestdata.h"
#include "support/qtprinters.h"
#include "support/recordingwindowfactory.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace vl::test {
namespace {

// The summary is compared as one whole text, so its line ends are spelt out and do not depend on
// the platform.
const QString CRLF = QStringLiteral("\r\n");

// The choice dialog answered from the test; cards opened are recorded by the base.
class ImportWindows : public RecordingWindowFactory
{
public:
    // Recording the title also shows whether the dialog was reached at all: an empty offeredTitles
    // means that the command gave up earlier. The answer stays in force until a test sets another.
    ImportRecWebResult importRecWeb(bool, const QString &title) override
    {
        offeredTitles << title;
        return answer;
    }
    // The fields are, in order: confirmed, the recording to update, the title, and 0 for a new
    // recording or 1 for an update. A default value therefore acts as Cancel.
    ImportRecWebResult answer;
    QStringList offeredTitles;
};

// Gives the import tests one composer, one performer and a support that are already in the
// catalogue, so that matched entries can be told from those the import has to create.
class WebImportTest : public ItemTest
{
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        writeReferenceLists();
        // ConfigFile is a global. Pointing it at the test's program folder makes the command write
        // its last id to the same file that lastId() reads.
        ConfigFile = programFile(QStringLiteral("vrc.cfg"));
        // The path of the images folder is copied here, so places still names it after a test has
        // removed the folder itself.
        places = WebImportPlaces{folders().images, programFile(QStringLiteral("vlrcps.dll"))};
        brahms = addComposer(QStringLiteral("Brahms"), QStringLiteral("Johannes"));
        argerich = addPerformer(QStringLiteral("Argerich"), QStringLiteral("Martha"));
        cd = cn.scalar(QStringLiteral("SELECT SupportID FROM Supports WHERE SupportType = 'CD'")).toInt();
        // 40 x 30 differs from the 10 x 10 picture used later as a replacement, so the size of a
        // stored file tells which of the two it holds.
        cover = QImage(40, 30, QImage::Format_RGB32);
        cover.fill(QColor(10, 120, 200));
    }

    // A found recording as the lists hold it after "Keep": a matched support, an unmatched label, a
    // composer of the catalogue (listed twice), one of the reference list, a new one, a matched and a new
    // performer, two discs with their header rows, and a cover.
    WebImportData found() const
    {
        WebImportData d;
        d.title = QStringLiteral("Piano works");
        d.support = QStringLiteral("CD");
        d.supportId = cd;
        // The outer blanks must not reach the catalogue: the label is expected there as
        // 'Hänssler'.
        d.label = QStringLiteral("  Hänssler  ");
        d.prodNbr = QStringLiteral("HC 123");
        d.units = QStringLiteral("2 discs");
        d.price = QStringLiteral("19.99");
        d.relDate = QStringLiteral("2001");
        d.barcode = QStringLiteral("4010276012345");
        d.image = QStringLiteral("Yes");
        d.cover = cover;
        // An entry holds last name, first name, role (c or p), id and the reference list flag.
        // With the flag set the id counts in the reference list, so Bach's 1 is no CpsID and must
        // not be linked as it stands. The quote, percent sign, underscore and asterisk in the
        // third entry have to be stored as plain characters.
        d.artists = {{QStringLiteral("Brahms"), QStringLiteral("Johannes"), QStringLiteral("c"), brahms, false},
                     {QStringLiteral("Bach"), QStringLiteral("Johann Sebastian"), QStringLiteral("c"), 1, true},
                     {QStringLiteral("O'Neill"), QStringLiteral("Ann %_*"), QStringLiteral("c"), 0, false},
                     {QStringLiteral("Brahms"), QStringLiteral("J."), QStringLiteral("c"), brahms, false},
                     {QStringLiteral("Argerich"), QStringLiteral("Martha"), QStringLiteral("p"), argerich, false},
                     {QStringLiteral("Kissin"), QStringLiteral("Evgeny"), QStringLiteral("p"), 0, false}};
        // The rows with disc 0 are headings and must not become tracks. The "2." of the second
        // track is to be stored as number 2.
        d.tracks = {{QString(), QStringLiteral("DISC 1"), QString(), 0},
                    {QStringLiteral("1"), QStringLiteral("Intermezzo"), QStringLiteral("4:10"), 1},
                    {QStringLiteral("2."), QStringLiteral("Ballade"), QStringLiteral("8:02"), 1},
                    {QString(), QStringLiteral("DISC 2"), QString(), 0},
                    {QStringLiteral("1"), QStringLiteral("Partita"), QStringLiteral("20:00"), 2}};
        return d;
    }

    // Rows of every table an import writes, and the files of the images folder.
    QStringList state()
    {
        // Only row counts and file names are compared, so a changed value inside an existing row
        // does not show here. Tests of updates read the columns as well.
        QStringList out;
        for (const char *t : {"Rec", "Supports", "Labels", "Cps", "Pfr", "CpsOnRec", "PfrOnRec", "Images", "Tracks"})
            out << QStringLiteral("%1=%2").arg(QLatin1String(t)).arg(count(QLatin1String(t)));
        out << QDir(folders().images).entryList(QDir::Files);
        return out;
    }
    // Returns the first column of each row as text, in the order the query gives; a test that
    // relies on the order needs its own ORDER BY.
    QStringList column(const QString &sql, const QVariantList &params = {})
    {
        QStringList out;
        Recordset rs = cn.query(sql, params);
        while (rs.next())
            out << rs.text(0);
        return out;
    }
    // Empty as long as no import has stored an id, which is how a test sees that the command did
    // not get that far.
    QString lastId() { return ReadIni(QStringLiteral("LastValues"), QStringLiteral("WebImportLastId"), ConfigFile); }

    WebImportPlaces places;
    qint32 brahms = 0, argerich = 0, cd = 0;
    QImage cover;
};

TEST_F(WebImportTest, ANewRecordingTakesEveryListWithItsLinksCoverAndTracks)
{
    // Not const, because the writer puts the ids of the rows it creates back into the lists.
    WebImportData d = found();
    const WebImportOutcome o = WriteNewRecording(cn, places, d, QStringLiteral("Piano works, vol. 1"));
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_TRUE(o.coverNote.isEmpty());

    Recordset rec = cn.query(QStringLiteral("SELECT RecTitle, LabelID, SupportID, ProdNbr, Barcode, UnitsNbr, RelDate, "
                                            "Price, AddDate FROM Rec WHERE RecID = ?"),
                             {o.recId});
    ASSERT_TRUE(rec.next());
    // The title passed to the call wins over d.title, which is just "Piano works".
    EXPECT_EQ(rec.text(0), QStringLiteral("Piano works, vol. 1"));
    const qint32 label = cn.scalar(QStringLiteral("SELECT LabelID FROM Labels WHERE LabelName = 'Hänssler'")).toInt();
    EXPECT_NE(label, 0);
    EXPECT_EQ(rec.integer(1), label);
    EXPECT_EQ(rec.integer(2), cd);
    EXPECT_EQ(rec.text(3), QStringLiteral("HC 123"));
    EXPECT_EQ(rec.text(4), QStringLiteral("4010276012345"));
    // The leading number of "2 discs" is what gets stored.
    EXPECT_EQ(rec.integer(5), 2);
    EXPECT_EQ(rec.text(6), QStringLiteral("2001"));
    EXPECT_EQ(rec.text(7), QStringLiteral("19.99"));
    // The found data has no such date; the writer supplies it, so the test can ask for no more
    // than its presence.
    EXPECT_FALSE(rec.text(8).isEmpty());

    // The reference-list composer comes with the list's data; the new ones with their names only.
    EXPECT_EQ(
        column(QStringLiteral("SELECT CpsLname || '|' || CpsFname || '|' || IFNULL(CpsB, '') || '|' || "
                              "IFNULL(CpsD, '') || '|' || IFNULL(CpsY, '') || '|' || IFNULL(CatAcr, '') || '|' || "
                              "IFNULL(VRC, '') FROM Cps WHERE CpsID <> ? ORDER BY CpsID"),
               {brahms}),
        (QStringList{QStringLiteral("Bach|Johann Sebastian|1685|1750|1685-1750|BWV|1"),
                     QStringLiteral("O'Neill|Ann %_*|||||")}));
    EXPECT_EQ(column(QStringLiteral("SELECT PfrLname FROM Pfr ORDER BY PfrID")),
              (QStringList{QStringLiteral("Argerich"), QStringLiteral("Kissin")}));
    // Brahms, listed twice, is linked once.
    EXPECT_EQ(count(QStringLiteral("CpsOnRec"), QStringLiteral("RecID = ?"), {o.recId}), 3);
    EXPECT_EQ(count(QStringLiteral("PfrOnRec"), QStringLiteral("RecID = ?"), {o.recId}), 2);
    // Five rows come in and three tracks go out, since the two headings are skipped. The numbers
    // start again at 1 on the second disc, so disc and number together tell the tracks apart.
    EXPECT_EQ(column(QStringLiteral("SELECT Disc || '/' || TrackNbr || ' ' || TrackName || ' ' || TrackLen FROM Tracks "
                                    "WHERE RecID = ? ORDER BY Disc, TrackNbr"),
                     {o.recId}),
              (QStringList{QStringLiteral("1/1 Intermezzo 4:10"), QStringLiteral("1/2 Ballade 8:02"),
                           QStringLiteral("2/1 Partita 20:00")}));

    Recordset img = cn.query(QStringLiteral("SELECT ImageID, ImageTitle, RelatedCat, OrderNbr FROM Images "
                                            "WHERE RelatedID = ?"),
                             {o.recId});
    ASSERT_TRUE(img.next());
    // The picture takes the confirmed title too, not the one that was found.
    EXPECT_EQ(img.text(1), QStringLiteral("Piano works, vol. 1"));
    EXPECT_EQ(img.text(2), QStringLiteral("Rec"));
    EXPECT_EQ(img.integer(3), 1);
    // The file name is derived from ImageID, so the row has to exist before the file can get its
    // final name.
    QFile bmp(imageFile(img.integer(0)));
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    // A Windows bitmap begins with these two letters, whatever kind of picture was found.
    EXPECT_EQ(bmp.read(2), QByteArray("BM"));
    EXPECT_EQ(QDir(folders().images).entryList(QDir::Files).size(), 1); // no temporary file left

    // The ids reach the lists: a second import links what the first one created.
    EXPECT_EQ(d.labelId, label);
    for (const WebImportArtist &a : d.artists) {
        EXPECT_NE(a.id, 0) << a.lastName.toStdString();
        // The flag has to be cleared together with the new id. Left set, the id of a row in Cps
        // would be taken for one of the reference list at the next import.
        EXPECT_FALSE(a.fromReferenceList);
    }
    const QStringList before = state();
    const WebImportOutcome again = WriteNewRecording(cn, places, d, QStringLiteral("Piano works, vol. 2"));
    ASSERT_TRUE(again.ok);
    const QStringList after = state();
    // The equals sign keeps "Cps=" from also picking the count of CpsOnRec. The other tables are
    // left out because a second recording rightly adds its own links, picture and tracks.
    for (const char *same : {"Supports=", "Labels=", "Cps=", "Pfr="})
        EXPECT_EQ(after.filter(QString::fromLatin1(same)), before.filter(QString::fromLatin1(same))) << same;
}

// A found cover is a picture entering the catalogue like any other: one of a few kilobytes may declare
// 11000 x 11000 pixels, a 363 MB bitmap once stored.
TEST_F(WebImportTest, ACoverOfTooManyPixelsIsLeftOutAndNamed)
{
    WebImportData d = found();
    // One bit per pixel keeps the test picture at about 15 MB in memory, yet its 121 million
    // pixels are over the limit. The check therefore has to go by pixels, not by the bytes the
    // picture takes up now.
    d.cover = QImage(11000, 11000, QImage::Format_Mono);
    const WebImportOutcome o = WriteNewRecording(cn, places, d, QStringLiteral("Piano works, vol. 2"));
    // A refused cover is no failure: the recording is stored and the reason comes back in
    // coverNote, not in error.
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    EXPECT_EQ(o.coverNote, QStringLiteral("The cover was not imported: The picture is 11000 \u00d7 11000 pixels, "
                                          "more than the 50 megapixels a picture may have."));
    // Neither a row nor a file may remain; a row without its file would be a picture that cannot
    // be shown.
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT COUNT(*) FROM Images")).toInt(), 0);
    EXPECT_TRUE(QDir(places.imagesFolder).isEmpty());
}

TEST_F(WebImportTest, UnitsAndOverlongTextsAreStoredWithinTheirColumns)
{
    // Reading stops at the first character that is no digit, so "2.5" gives 2, and leading blanks
    // are skipped. Whatever gives no number, or one below 1, is stored as 1.
    const struct
    {
        const char *units;
        qint64 stored;
    } cases[] = {{"", 1}, {"0", 1}, {"abc", 1}, {"2 discs", 2}, {" 3", 3}, {"2.5", 2}, {"-4", 1}};
    for (const auto &c : cases) {
        WebImportData d;
        d.units = QString::fromLatin1(c.units);
        const WebImportOutcome o = WriteNewRecording(cn, places, d, QStringLiteral("Units"));
        ASSERT_TRUE(o.ok);
        EXPECT_EQ(cn.scalar(QStringLiteral("SELECT UnitsNbr FROM Rec WHERE RecID = ?"), {o.recId}).toLongLong(),
                  c.stored)
            << c.units;
    }
    WebImportData d;
    // 300 characters are more than the columns checked below accept, so every one of these texts
    // has to be cut for the import to succeed.
    const QString longText(300, QLatin1Char('x'));
    d.label = longText;
    d.prodNbr = longText;
    d.artists = {{longText, longText, QStringLiteral("p"), 0, false}};
    d.tracks = {{QStringLiteral("1"), longText, longText, 1}};
    const WebImportOutcome o = WriteNewRecording(cn, places, d, QString(250, QLatin1Char('t')));
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    // 250 characters go in and 200 are kept.
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT length(RecTitle) FROM Rec WHERE RecID = ?"), {o.recId}).toLongLong(),
              200);
    // For the other columns the test just asks that something was cut; their exact widths are not
    // fixed here.
    for (const char *sql :
         {"SELECT length(ProdNbr) FROM Rec WHERE RecID = ?", "SELECT length(TrackName) FROM Tracks WHERE RecID = ?"})
        EXPECT_LT(cn.scalar(QString::fromLatin1(sql), {o.recId}).toLongLong(), 300) << sql;
    EXPECT_LT(cn.scalar(QStringLiteral("SELECT MAX(length(LabelName)) FROM Labels")).toLongLong(), 300);
    EXPECT_LT(cn.scalar(QStringLiteral("SELECT MAX(length(PfrLname)) FROM Pfr")).toLongLong(), 300);
}

// Each round makes the first insert into one table fail, so that over all rounds the import breaks
// off at different stages. Whatever was written before that point has to be undone: rows, the
// picture file and the ids in the lists.
TEST_F(WebImportTest, AFailureAtAnyWriteLeavesCatalogueImagesAndListsAsTheyWere)
{
    for (const char *table : {"Supports", "Labels", "Rec", "Images", "Cps", "Pfr", "CpsOnRec", "PfrOnRec", "Tracks"}) {
        SCOPED_TRACE(table);
        WebImportData d = found();
        // Without this the support would count as matched, nothing would be inserted into
        // Supports, and the round for that table would not fail.
        d.supportId = 0; // a support to create as well
        d.support = QStringLiteral("SACD");
        // ABORT undoes the failing statement alone and keeps the earlier ones of the same
        // transaction. An unchanged catalogue therefore shows that the writer itself rolled back.
        cn.exec(QStringLiteral("CREATE TRIGGER failing BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                    .arg(QLatin1String(table)));
        const QStringList before = state();
        const WebImportOutcome o = WriteNewRecording(cn, places, d, QStringLiteral("Piano works"));
        EXPECT_FALSE(o.ok);
        EXPECT_FALSE(o.error.isEmpty());
        // The comparison covers the images folder too: the database rollback does not remove a
        // file, so the writer has to do that on its own.
        EXPECT_EQ(state(), before);
        // An id kept here would name a row that the rollback has removed, and a second try would
        // link to it.
        EXPECT_EQ(d.labelId, 0);
        EXPECT_EQ(d.supportId, 0);
        EXPECT_EQ(d.artists.at(2).id, 0);
        // Bach must still point into the reference list, or a second try would take his 1 for a
        // row of Cps.
        EXPECT_TRUE(d.artists.at(1).fromReferenceList);
        // The name is used again in the next round, and CREATE TRIGGER fails while the old one
        // exists.
        cn.exec(QStringLiteral("DROP TRIGGER failing"));
    }
    // A cover with nowhere to go stops the import before anything is written.
    QDir(folders().images).removeRecursively();
    WebImportData d = found();
    // Taken after the folder is gone, so the missing files do not count as a change made by the
    // import.
    const QStringList before = state();
    const WebImportOutcome o = WriteNewRecording(cn, places, d, QStringLiteral("Piano works"));
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(o.error.contains(QStringLiteral("images folder"))) << o.error.toStdString();
    EXPECT_EQ(state(), before);
}

// Adds a stored recording for the update to work on, with values that the import may replace and
// others that it has to leave alone.
class WebUpdateTest : public WebImportTest
{
protected:
    void SetUp() override
    {
        WebImportTest::SetUp();
        rec = addRecording(QStringLiteral("Old title"), 0, cd);
        // Notes has no counterpart in the found data, so 'kept' must survive each update.
        cn.exec(QStringLiteral("UPDATE Rec SET ProdNbr = 'P 1', UnitsNbr = 3, Notes = 'kept' WHERE RecID = ?"), {rec});
        cn.exec(QStringLiteral("INSERT INTO CpsOnRec (RecID, CpsID) VALUES (?, ?)"), {rec, brahms});
        // Three discs are stored while the update test brings tracks for one. Replacing disc by
        // disc would leave the tracks of discs 2 and 3 behind.
        for (int disc : {1, 2, 3})
            cn.exec(QStringLiteral(
                        "INSERT INTO Tracks (RecID, Disc, TrackNbr, TrackName, TrackLen) VALUES (?, ?, 1, 'old', '')"),
                    {rec, disc});
    }
    qint32 rec = 0;
};

// A value is listed as an old and a new line when one was found and it differs from the stored
// one. The whole text is compared, blank lines included, so a change of wording or spacing in the
// summary has to be made here as well.
TEST_F(WebUpdateTest, TheSummaryListsWhatChangesAsTheExampleReads)
{
    WebImportData d;
    d.prodNbr = QStringLiteral("P 2");
    d.price = QStringLiteral("9.99"); // the recording has no price: not listed
    d.artists = {{QStringLiteral("Schumann"), QStringLiteral("Clara"), QStringLiteral("c"), 0, false}};
    d.tracks = {{QStringLiteral("1"), QStringLiteral("Romance"), QString(), 1}};
    // The three flags choose the sections for specifications, artists and tracks, in that order.
    // Artists are shown first name first, the reverse of how the data holds them.
    const QString summary = BuildUpdateSummary(cn, rec, d, QStringLiteral("New title"), true, true, true);
    EXPECT_EQ(summary,
              QStringLiteral("UDTATE RECORDING: ") + CRLF + CRLF + CRLF + CRLF
                  + QStringLiteral("The following modifications will be made:") + CRLF + CRLF
                  + QStringLiteral("SPECIFICATIONS:") + CRLF + QStringLiteral("Old Title: Old title") + CRLF
                  + QStringLiteral("New Title: New title") + CRLF + QStringLiteral("Old Prod #: P 1") + CRLF
                  + QStringLiteral("New Prod #: P 2") + CRLF + CRLF + QStringLiteral("ARTISTS:") + CRLF
                  + QStringLiteral("The following artists will be added to the existing ones (unless duplicates):")
                  + CRLF + QStringLiteral("Clara Schumann") + CRLF + QStringLiteral("TRACKS:") + CRLF
                  + QStringLiteral("CAUTION: ALL the old tracks will be replaced.") + CRLF + CRLF
                  + QStringLiteral("Confirm?") + CRLF);

    const qint32 dg = cn.scalar(QStringLiteral("SELECT SupportID FROM Supports WHERE SupportType = 'DAT'")).toInt();
    d = WebImportData{};
    d.support = QStringLiteral("DAT");
    d.supportId = dg;
    d.units = QStringLiteral("2");
    d.image = QStringLiteral("Yes");
    d.cover = cover;
    // The title equals the stored one, so its two lines are missing. Units go from 3 to 2 and the
    // support from CD to DAT. The cover and the "Yes" in image add no line.
    EXPECT_EQ(BuildUpdateSummary(cn, rec, d, QStringLiteral("Old title"), true, false, false),
              QStringLiteral("UDTATE RECORDING: ") + CRLF + CRLF + CRLF + CRLF
                  + QStringLiteral("The following modifications will be made:") + CRLF + CRLF
                  + QStringLiteral("SPECIFICATIONS:") + CRLF + CRLF + QStringLiteral("Old Units: 3") + CRLF
                  + QStringLiteral("New Units: 2") + CRLF + QStringLiteral("Old Support: CD") + CRLF
                  + QStringLiteral("New Support : DAT") + CRLF + CRLF + CRLF + QStringLiteral("Confirm?") + CRLF);
    // With no section chosen even the heading is left out and just the question remains.
    EXPECT_EQ(BuildUpdateSummary(cn, rec, WebImportData{}, QString(), false, false, false),
              CRLF + QStringLiteral("Confirm?") + CRLF);
}

// Covers the three ways an update treats stored data: single values are overwritten when a new one
// is given, artists are added to those already linked, and tracks are replaced as a whole.
TEST_F(WebUpdateTest, AnUpdateWritesGivenValuesAddsArtistsOnceAndReplacesAllTracks)
{
    WebImportData d;
    d.prodNbr = QStringLiteral("P 2");
    // Brahms is linked already and must not be linked again. The two Kissin entries differ in the
    // first name, so they count as two performers and both are created.
    d.artists = {{QStringLiteral("Brahms"), QStringLiteral("Johannes"), QStringLiteral("c"), brahms, false},
                 {QStringLiteral("Kissin"), QStringLiteral("Evgeny"), QStringLiteral("p"), 0, false},
                 {QStringLiteral("Kissin"), QStringLiteral("E."), QStringLiteral("p"), 0, false}};
    // The track keeps the number 4 it was given, although it is the only one; tracks are not
    // renumbered.
    d.tracks = {{QString(), QStringLiteral("DISC 1"), QString(), 0},
                {QStringLiteral("4"), QStringLiteral("New"), QString(), 1}};
    d.cover = cover;
    const WebImportOutcome o = WriteRecordingUpdate(cn, places, rec, d, QStringLiteral("New title"));
    ASSERT_TRUE(o.ok) << o.error.toStdString();
    Recordset r = cn.query(QStringLiteral("SELECT RecTitle, ProdNbr, UnitsNbr, Notes, SupportID, ModDate FROM Rec "
                                          "WHERE RecID = ?"),
                           {rec});
    ASSERT_TRUE(r.next());
    EXPECT_EQ(r.text(0), QStringLiteral("New title"));
    EXPECT_EQ(r.text(1), QStringLiteral("P 2"));
    EXPECT_EQ(r.integer(2), 3); // no units given: kept
    EXPECT_EQ(r.text(3), QStringLiteral("kept"));
    EXPECT_EQ(r.integer(4), cd);
    // Set by the writer, as the found data has no such date.
    EXPECT_FALSE(r.text(5).isEmpty());
    EXPECT_EQ(count(QStringLiteral("CpsOnRec"), QStringLiteral("RecID = ?"), {rec}), 1);
    EXPECT_EQ(count(QStringLiteral("PfrOnRec"), QStringLiteral("RecID = ?"), {rec}), 2); // two new performers
    EXPECT_EQ(
        column(QStringLiteral("SELECT Disc || '/' || TrackNbr || ' ' || TrackName FROM Tracks WHERE RecID = ?"), {rec}),
        QStringList{QStringLiteral("1/4 New")});
    // The first picture of a recording without one is the cover, titled like the recording.
    EXPECT_EQ(column(QStringLiteral("SELECT ImageTitle FROM Images WHERE RelatedID = ? AND RelatedCat = 'Rec'"), {rec}),
              QStringList{QStringLiteral("New title")});

    // A second update replaces that picture's file and keeps its row.
    const qint64 image =
        cn.scalar(QStringLiteral("SELECT ImageID FROM Images WHERE RelatedID = ?"), {rec}).toLongLong();
    QImage red(10, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    WebImportData again;
    again.cover = red;
    // Carries nothing but a picture, so this also checks that empty lists and an empty title are
    // accepted.
    ASSERT_TRUE(WriteRecordingUpdate(cn, places, rec, again, QString()).ok);
    EXPECT_EQ(count(QStringLiteral("Images"), QStringLiteral("RelatedID = ?"), {rec}), 1);
    // The id was read before the second update. The new size under the same id shows that the file
    // was exchanged and not added beside the old one.
    EXPECT_EQ(QImage(imageFile(image)).size(), QSize(10, 10));
    EXPECT_EQ(column(QStringLiteral("SELECT RecTitle FROM Rec WHERE RecID = ?"), {rec}),
              QStringList{QStringLiteral("New title")}); // an empty title keeps the stored one
}

TEST_F(WebUpdateTest, AnUpdateWritesOnlyItsColumnsAndKeepsNulls)
{
    // None of these columns is filled from the found data, so an update has to leave them exactly
    // as they are.
    const QString others = QStringLiteral("RecSubTitle, Rating, Notes, LocationCode, Spars, RefRec, SourceID, AddDate");
    // NULL is written out as a word because text() alone could not tell it from an empty string.
    // The number of values is the number of commas plus one, so the list must be plain column
    // names; a function call with a comma in it would break the count.
    const auto row = [&](const QString &columns) {
        Recordset rs =
            cn.query(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM Rec WHERE RecID = ?"), {rec});
        QStringList out;
        EXPECT_TRUE(rs.next());
        for (int i = 0; i < int(columns.count(QLatin1Char(',')) + 1); ++i)
            out << (rs.isNull(i) ? QStringLiteral("NULL") : rs.text(i));
        return out;
    };
    const QString given = QStringLiteral("ProdNbr, Barcode, Price, RelDate, UnitsNbr, LabelID, SupportID");
    // SupportID is not cleared, which gives the checks below one given column that holds a value
    // next to those that are NULL.
    cn.exec(QStringLiteral("UPDATE Rec SET RecSubTitle = NULL, Rating = NULL, Notes = NULL, LocationCode = NULL, "
                           "Spars = NULL, RefRec = NULL, ProdNbr = NULL, Barcode = NULL, Price = NULL, RelDate = NULL, "
                           "UnitsNbr = NULL, LabelID = NULL WHERE RecID = ?"),
            {rec});
    const QStringList before = row(others);
    // Nothing but a title: the empty values of the lists leave NULL columns NULL.
    WebImportData d;
    ASSERT_TRUE(WriteRecordingUpdate(cn, places, rec, d, QStringLiteral("New title")).ok);
    EXPECT_EQ(row(others), before);
    // UnitsNbr stays NULL here, although a new recording without units gets 1. No value found
    // means no write.
    EXPECT_EQ(row(given), (QStringList{QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("NULL"),
                                       QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("NULL"),
                                       QString::number(cd)}));

    // Given values land; a stored count of 0 becomes 1 when none is given.
    cn.exec(QStringLiteral("UPDATE Rec SET UnitsNbr = 0 WHERE RecID = ?"), {rec});
    d.prodNbr = QStringLiteral("P 9");
    d.barcode = QStringLiteral("123");
    d.price = QStringLiteral("5");
    d.relDate = QStringLiteral("1999");
    ASSERT_TRUE(WriteRecordingUpdate(cn, places, rec, d, QString()).ok);
    EXPECT_EQ(row(others), before);
    // The stored 0 has become 1, while the NULL of the first update was kept: a count that is
    // there is raised to at least 1, a missing one is not invented. LabelID is still NULL because
    // no label was found.
    EXPECT_EQ(row(given),
              (QStringList{QStringLiteral("P 9"), QStringLiteral("123"), QStringLiteral("5"), QStringLiteral("1999"),
                           QStringLiteral("1"), QStringLiteral("NULL"), QString::number(cd)}));
    EXPECT_EQ(row(QStringLiteral("RecTitle")), QStringList{QStringLiteral("New title")});
}

// The stored 0 has to appear as 0 in the summary. An update would raise it to 1, but a summary is
// read before the user has agreed, so it must neither write that value nor show it as the old one.
TEST_F(WebUpdateTest, TheSummaryWritesNothing)
{
    cn.exec(QStringLiteral("UPDATE Rec SET UnitsNbr = 0 WHERE RecID = ?"), {rec});
    WebImportData d;
    d.units = QStringLiteral("2");
    EXPECT_TRUE(BuildUpdateSummary(cn, rec, d, QString(), true, false, false).contains(QStringLiteral("Old Units: 0")));
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT UnitsNbr FROM Rec WHERE RecID = ?"), {rec}).toInt(), 0);
}

// First the insert of the tracks fails inside an update, then the recording itself is missing.
// Both must leave the catalogue, the pictures and the lists alone.
TEST_F(WebUpdateTest, AnUpdateOfAGoneRecordingOrOneThatFailsWritesNothing)
{
    WebImportData d = found();
    cn.exec(
        QStringLiteral("CREATE TRIGGER failing BEFORE INSERT ON Tracks BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    QStringList before = state();
    // state() counts rows and would miss an overwritten title, so the values of the recording are
    // compared too. All three columns are filled; a NULL among them would make the joined text
    // NULL and the comparison worthless.
    const QStringList stored = column(QStringLiteral("SELECT RecTitle || ProdNbr || UnitsNbr FROM Rec"));
    WebImportOutcome o = WriteRecordingUpdate(cn, places, rec, d, QStringLiteral("New"));
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(state(), before);
    EXPECT_EQ(column(QStringLiteral("SELECT RecTitle || ProdNbr || UnitsNbr FROM Rec")), stored);
    EXPECT_EQ(d.artists.at(2).id, 0);

    // No recording has this id. The trigger is still in place, but the error text shows that the
    // writer stopped for the missing recording and not at the tracks.
    o = WriteRecordingUpdate(cn, places, rec + 100, d, QStringLiteral("New"));
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.error, QStringLiteral("The recording is no longer in the catalogue."));
    EXPECT_EQ(state(), before);
}

// Goes through the command from start to end: nothing to import, dialog cancelled, saved as new,
// summary cancelled, failed. The steps build on each other, as the last id written by one is what
// the next must change or keep.
TEST_F(WebImportTest, TheImportCommandAsksAndRemembersTheRecording)
{
    ImportWindows windows;
    WebImportData empty;
    EXPECT_FALSE(WebImportCommand(cn, places, empty).done);
    EXPECT_EQ(ui->messages(), QStringList{QStringLiteral("Nothing to import!")});
    // The refusal comes before the dialog, so no title was offered.
    EXPECT_TRUE(windows.offeredTitles.isEmpty());

    // Cancel in the dialog, and an update with no recording chosen, write nothing.
    WebImportData d = found();
    const QStringList before = state();
    // The second answer is confirmed and asks for an update, but its recording id is 0. It has to
    // be treated like Cancel, without storing an id.
    for (const ImportRecWebResult &answer :
         {ImportRecWebResult{}, ImportRecWebResult{true, 0, QStringLiteral("T"), 1}}) {
        windows.answer = answer;
        EXPECT_FALSE(WebImportCommand(cn, places, d).done);
        EXPECT_EQ(state(), before);
        EXPECT_EQ(lastId(), QString());
    }
    EXPECT_EQ(windows.offeredTitles.first(), QStringLiteral("Piano works"));

    // Save as new: the question comes after the commit, then the card opens.
    ui->clear();
    // The confirmed title differs from the one found, which lets the check below tell which of
    // them was saved.
    windows.answer = ImportRecWebResult{true, 0, QStringLiteral("Confirmed title"), 0};
    // No refuses just the new search. The recording is committed by then, so done must still be
    // true.
    ui->answerMessage(MsgResult::No);
    const WebImportResult r = WebImportCommand(cn, places, d);
    ASSERT_TRUE(r.done);
    EXPECT_FALSE(r.newSearch);
    EXPECT_EQ(ui->messages(), QStringList{QStringLiteral("The recording has been saved successfully.\r\n"
                                                         "Clear all results and start a new search?")});
    EXPECT_EQ(windows.opened, QStringList{QStringLiteral("%1#Rec").arg(r.recId)});
    EXPECT_EQ(lastId(), QString::number(r.recId));
    EXPECT_EQ(column(QStringLiteral("SELECT RecTitle FROM Rec WHERE RecID = ?"), {r.recId}),
              QStringList{QStringLiteral("Confirmed title")});

    // An update whose summary is cancelled writes nothing but the recording's id.
    const qint32 other = addRecording(QStringLiteral("Other"));
    ui->clear();
    windows.answer = ImportRecWebResult{true, other, QStringLiteral("Other"), 1};
    ui->answerMessage(MsgResult::Cancel);
    const QStringList now = state();
    EXPECT_FALSE(WebImportCommand(cn, places, d).done);
    EXPECT_EQ(state(), now);
    // The id is stored as soon as the recording has been chosen, before the summary is shown, so
    // Cancel there does not take it back.
    EXPECT_EQ(lastId(), QString::number(other));
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages().first().startsWith(QStringLiteral("UDTATE RECORDING: ")));

    // A failed import says so, asks nothing more and leaves the last id.
    ui->clear();
    cn.exec(QStringLiteral("CREATE TRIGGER failing BEFORE INSERT ON Rec BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    windows.answer = ImportRecWebResult{true, 0, QStringLiteral("Again"), 0};
    const WebImportResult failed = WebImportCommand(cn, places, d);
    // A failure is told apart from a cancelled import, which also ends without done.
    EXPECT_TRUE(failed.failed);
    // A single message means that the question about a new search was not asked after the failure.
    ASSERT_EQ(ui->messages().size(), 1);
    EXPECT_TRUE(ui->messages().first().startsWith(
        QStringLiteral("The recording could not be imported; the catalogue is unchanged.")));
    EXPECT_EQ(lastId(), QString::number(other));
}

} // namespace
} // namespace vl::test
