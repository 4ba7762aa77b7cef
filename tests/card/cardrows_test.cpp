/*
 * Pins down what the card lists show: the texts, tags, icons and order of the rows built from the
 * database. The CardRowsTest cases fill tables through the fixture's helpers, pass the shared
 * connection cn and an id to a row builder, and compare the result with flat strings in which "|"
 * parts the cells. The CardTexts cases need no database and run tables of inputs through the
 * functions that format names, works and logos. Several tests also check that two routes to the
 * same text agree, so a change in one has to be matched in the other.
 */
#include "cardfixture.h"

#include "card/recordingcontents.h"
#include "card/recordingrows.h"
#include "card/relationrows.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace vl;
using namespace vl::test;

namespace {

// The empty subclass gives these tests their own suite name. GoogleTest wants one fixture class
// per suite, which is why the TEST cases without a database go under CardTexts instead.
class CardRowsTest : public CardTest
{};

TEST_F(CardRowsTest, RecordingsOfAComposerAndOfAPerformer)
{
    const qint32 cps = addComposer(QStringLiteral("Bach"));
    const qint32 label = addLabel(QStringLiteral("Archiv"));
    const qint32 source = addSource(QStringLiteral("Shop"));
    // Support 1 is expected back as "CD", both as text and as icon. The notes hold markup and an
    // ampersand to show that they reach the row unchanged, neither escaped nor stripped.
    const qint32 full = insert(QStringLiteral("Rec"),
                               {QStringLiteral("RecTitle"), QStringLiteral("LabelID"), QStringLiteral("SupportID"),
                                QStringLiteral("SourceID"), QStringLiteral("ProdNbr"), QStringLiteral("Rating"),
                                QStringLiteral("Notes")},
                               {QStringLiteral("B Suites"), label, 1, source, QStringLiteral("413 629-2"),
                                QStringLiteral("Very good"), QStringLiteral("<i>live</i> & more")});
    // The titles begin with A, B and C, but B is inserted first, so the expected order shows
    // sorting by title rather than by insertion.
    const qint32 bare = addRecording(QStringLiteral("A Partitas"));
    const qint32 twice = addRecording(QStringLiteral("C Twice"));
    // Linked to no composer and no performer, so it must stay out of both lists.
    addRecording(QStringLiteral("Not his"));
    const qint32 zed = addPerformer(QStringLiteral("Zacharias"));
    const qint32 amy = addPerformer(QStringLiteral("Amy"));
    const qint32 mo = addPerformer(QStringLiteral("Mo"));
    // The links are made in the order Zacharias, Mo, Amy, while the expected line reads Amy, Mo,
    // Zacharias: the order of linking must not show through.
    pfrOnRec(full, zed, 2);
    pfrOnRec(full, mo, 1);
    pfrOnRec(full, amy, 1);
    pfrOnRec(twice, zed, 1);
    // The recording "C Twice" is linked to the composer two times on purpose. Each link yields a
    // row, so the list has four rows for three recordings.
    for (qint32 rec : {full, bare, twice, twice})
        cpsOnRec(rec, cps);

    const QList<ItemListRow> rows = CpsRecInLv(cn, cps);
    // The cells are title, performers, label, product number, support, source, rating and notes. A
    // recording given just a title still fills all eight, with "N/A" for the rating and empty text
    // elsewhere.
    EXPECT_EQ(
        rowTexts(rows),
        (QStringList{
            QStringLiteral("A Partitas||||||N/A|"),
            QStringLiteral("B Suites|Amy /  Mo /  Zacharias|Archiv|413 629-2|CD|Shop|Very good|<i>live</i> & more"),
            QStringLiteral("C Twice|Zacharias|||||N/A|"), QStringLiteral("C Twice|Zacharias|||||N/A|")}));
    EXPECT_EQ(rowTags(rows), (QStringList{QString::number(bare), QString::number(full), QString::number(twice),
                                          QString::number(twice)}));
    // The icon takes the name of the support, so a recording without one gets an empty icon.
    EXPECT_EQ(rowIcons(rows), (QStringList{QString(), QStringLiteral("CD"), QString(), QString()}));
    // The grouped performers lines are the ones read a recording at a time.
    for (const ItemListRow &row : rows)
        EXPECT_EQ(row.texts.at(1), RecPerformersNames(cn, row.id));

    // "C Twice" appears once here because the performer has a single link to it, against two for
    // the composer.
    EXPECT_EQ(rowTexts(PfrRecInLv(cn, zed)),
              (QStringList{QStringLiteral(
                               "B Suites|Amy /  Mo /  Zacharias|Archiv|413 629-2|CD|Shop|Very good|<i>live</i> & more"),
                           QStringLiteral("C Twice|Zacharias|||||N/A|")}));
    // RecordingRows picks the query by kind. For a performer it must match the direct call, and
    // for kinds that own no recordings list it gives no rows, even though the id passed with Rec
    // does exist.
    EXPECT_EQ(rowTexts(RecordingRows(cn, zed, CardKind::Pfr)), rowTexts(PfrRecInLv(cn, zed)));
    EXPECT_TRUE(RecordingRows(cn, full, CardKind::Rec).isEmpty());
    EXPECT_TRUE(RecordingRows(cn, cps, CardKind::UserDef).isEmpty());
    EXPECT_TRUE(CpsRecInLv(cn, 999).isEmpty());
    EXPECT_EQ(RecordingsHeader(0), QStringLiteral("Title (0)"));
    // The count is the number of rows, so the recording linked twice is counted twice.
    EXPECT_EQ(RecordingsHeader(rows.size()), QStringLiteral("Title (4)"));
}

TEST(CardTexts, PerformersLines)
{
    struct Case
    {
        QStringList names;
        const char *line;
    };
    // The expected lines fit one rule: names set three spaces apart, the ends trimmed, then each
    // pair of spaces turned into " / ". For "Kremer" and "Argerich" the third space is left over,
    // hence two spaces after the slash. An empty name between A and B leaves six spaces and so
    // three slashes, and a double space inside one name is split as well.
    const QList<Case> cases{
        {{}, ""},
        {{u"Kremer"_s}, "Kremer"},
        {{u"Kremer"_s, u"Argerich"_s}, "Kremer /  Argerich"},
        {{u"A"_s, u""_s, u"B"_s}, "A /  /  / B"},
        {{u"Van  Dam"_s}, "Van / Dam"},
        {{u" Pad "_s, u"X"_s}, "Pad /  / X"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PerformersLine(c.names), QString::fromLatin1(c.line)) << c.names.join(u',').toStdString();

    // The performers of a work follow a different rule from the line above: one space on each side
    // of the slash. Three spaces inside "Odd   name" become a single " / ", where the other rule
    // would leave an extra space after it.
    const QList<Case> work{
        {{}, ""},
        {{u"Kremer, Gidon"_s}, "Kremer, Gidon"},
        {{u"Kremer, Gidon"_s, u"Argerich, Martha"_s, u"Maisky"_s}, "Kremer, Gidon / Argerich, Martha / Maisky"},
        {{u"Odd   name"_s}, "Odd / name"},
    };
    for (const Case &c : work)
        EXPECT_EQ(CompOnRecPfrLine(c.names), QString::fromLatin1(c.line)) << c.names.join(u',').toStdString();
}

TEST_F(CardRowsTest, ComposerDisplayNames)
{
    const qint32 full =
        addComposer(QStringLiteral("Bach"), QStringLiteral("Carl Philipp"), QStringLiteral("1714-1788"));
    const qint32 bare = addComposer(QStringLiteral("Perotin"));
    // Sets the last name and leaves the other columns out, to check that missing first names and
    // years add no stray spaces.
    const qint32 nulls = insert(QStringLiteral("Cps"), {QStringLiteral("CpsLname")}, {QStringLiteral("Leonin")});
    struct Case
    {
        qint32 id;
        bool years;
        const char *name;
    };
    // The years follow the name after three spaces and can be switched off by the flag. An id with
    // no composer, 999, gives an empty string rather than an error.
    const QList<Case> cases{{full, true, "Carl Philipp Bach   1714-1788"},
                            {full, false, "Carl Philipp Bach"},
                            {bare, true, "Perotin"},
                            {nulls, true, "Leonin"},
                            {999, true, ""}};
    for (const Case &c : cases)
        EXPECT_EQ(CpsDisplayName(cn, c.id, c.years), QString::fromLatin1(c.name)) << c.id;
}

TEST_F(CardRowsTest, RecordingSpecifications)
{
    // The ADDED and MODIFIED rows are expected in the German short form, such as 05.03.24, so the
    // default locale is fixed here instead of depending on the machine that runs the test.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const qint32 label = addLabel(QStringLiteral("Archiv"));
    const qint32 source = addSource(QStringLiteral("Gift"));
    // Fills every column that feeds a specification row. Price and release date are plain text and
    // must come back as stored, "12,50" included.
    const qint32 rec = insert(
        QStringLiteral("Rec"),
        {QStringLiteral("RecTitle"), QStringLiteral("LabelID"), QStringLiteral("SupportID"), QStringLiteral("SourceID"),
         QStringLiteral("ProdNbr"), QStringLiteral("Rating"), QStringLiteral("Notes"), QStringLiteral("Barcode"),
         QStringLiteral("LocationCode"), QStringLiteral("UnitsNbr"), QStringLiteral("Spars"), QStringLiteral("RelDate"),
         QStringLiteral("Price"), QStringLiteral("RefRec"), QStringLiteral("AddDate"), QStringLiteral("ModDate")},
        {QStringLiteral("T"), label, 6, source, QStringLiteral("P1"), QStringLiteral("Good"), QStringLiteral("N"),
         QStringLiteral("0028"), QStringLiteral("S3"), 2, QStringLiteral("DDD"), QStringLiteral("1999"),
         QStringLiteral("12,50"), 1, QStringLiteral("2024-03-05 00:00:00"), QStringLiteral("2024-03-06 14:30:15")});
    const RecSpecs specs = RecSpecsInLv(cn, rec);
    EXPECT_TRUE(specs.found);
    EXPECT_EQ(specs.labelId, label);
    // Each row is a caption and a value, in a fixed order. REFERENCE has no text even for a
    // reference recording, since its mark is an icon. ADDED shows the date alone, while MODIFIED
    // shows the time too.
    EXPECT_EQ(rowTexts(specs.rows),
              (QStringList{u"LABEL:|Archiv"_s, u"PROD. #:|P1"_s, u"SUPPORT:|Vinyl"_s, u"BARCODE:|0028"_s,
                           u"LOCAT. #:|S3"_s, u"SOURCE:|Gift"_s, u"UNITS:|2"_s, u"SPARS:|DDD"_s, u"REL. DATE:|1999"_s,
                           u"PRICE:|12,50"_s, u"RATING:|Good"_s, u"REFERENCE:|"_s, u"NOTES:|N"_s, u"ADDED:|05.03.24"_s,
                           u"MODIFIED:|06.03.24 14:30:15"_s}));
    // Tags and icons: the support row and the reference row only.
    QStringList marks;
    // Packs the row's tag and the value cell's icon into one string, so "Vinyl/Vinyl" means both
    // are set and "/heart" means an icon without a tag.
    for (const ItemListRow &r : specs.rows)
        marks << r.tag + QLatin1Char('/') + r.cell(1).icon;
    EXPECT_EQ(marks, (QStringList{u"/"_s, u"/"_s, u"Vinyl/Vinyl"_s, u"/"_s, u"/"_s, u"/"_s, u"/"_s, u"/"_s, u"/"_s,
                                  u"/"_s, u"/"_s, u"/heart"_s, u"/"_s, u"/"_s, u"/"_s}));

    // No label, support, source, units or dates, not a reference recording.
    const qint32 bare = insert(QStringLiteral("Rec"),
                               {QStringLiteral("RecTitle"), QStringLiteral("UnitsNbr"), QStringLiteral("LabelID")},
                               {QStringLiteral("B"), QVariant(), QVariant()});
    const RecSpecs empty = RecSpecsInLv(cn, bare);
    // A recording with nothing filled in still counts as found, which sets it apart from an id
    // that does not exist. Its null label reads as id 0.
    EXPECT_TRUE(empty.found);
    EXPECT_EQ(empty.labelId, 0);
    // Missing values do not drop rows: all fifteen captions stay, with empty text except for SPARS
    // and RATING, which read "N/A".
    EXPECT_EQ(rowTexts(empty.rows),
              (QStringList{u"LABEL:|"_s, u"PROD. #:|"_s, u"SUPPORT:|"_s, u"BARCODE:|"_s, u"LOCAT. #:|"_s, u"SOURCE:|"_s,
                           u"UNITS:|"_s, u"SPARS:|N/A"_s, u"REL. DATE:|"_s, u"PRICE:|"_s, u"RATING:|N/A"_s,
                           u"REFERENCE:|"_s, u"NOTES:|"_s, u"ADDED:|"_s, u"MODIFIED:|"_s}));
    for (const ItemListRow &r : empty.rows)
        EXPECT_TRUE(r.cell(1).icon.isEmpty()) << r.texts.first().toStdString();

    // With an unknown id, found is false and there are no rows at all, not even captions.
    const RecSpecs missing = RecSpecsInLv(cn, 999);
    EXPECT_FALSE(missing.found);
    EXPECT_TRUE(missing.rows.isEmpty());
}

TEST_F(CardRowsTest, ArtistsComposersFirst)
{
    const qint32 rec = addRecording(QStringLiteral("T"));
    const qint32 pfrB = addPerformer(QStringLiteral("Bream"), QStringLiteral("Julian"));
    const qint32 pfrA = addPerformer(QStringLiteral("Abreu"));
    const qint32 pfrZ = addPerformer(QStringLiteral("Zu"), QStringLiteral("Z"));
    // The performers are linked as Zu, Bream, Abreu and were created as Bream, Abreu, Zu. The
    // expected Abreu, Bream, Zu follows neither order.
    pfrOnRec(rec, pfrZ, 2);
    pfrOnRec(rec, pfrB, 1);
    pfrOnRec(rec, pfrA, 1);
    const qint32 cps = addComposer(QStringLiteral("Bach"), QStringLiteral("J. S."), QStringLiteral("1685-1750"));
    const qint32 anon = insert(QStringLiteral("Cps"), {QStringLiteral("CpsLname")}, {QStringLiteral("Anonymous")});
    cpsOnRec(rec, cps);
    cpsOnRec(rec, anon);

    const QList<ItemListRow> rows = RecArtistsInLv(cn, rec);
    // Bach stays ahead of Anonymous, so composers are not sorted by name. The comma and the
    // brackets appear only when there is a first name or years to go with them.
    EXPECT_EQ(rowTexts(rows),
              (QStringList{u"Bach, J. S. (1685-1750)"_s, u"Anonymous"_s, u"Abreu"_s, u"Bream, Julian"_s, u"Zu, Z"_s}));
    // The tag joins id and kind, because a composer and a performer may share the same number.
    EXPECT_EQ(rowTags(rows), (QStringList{QString::number(cps) + u"#Cps"_s, QString::number(anon) + u"#Cps"_s,
                                          QString::number(pfrA) + u"#Pfr"_s, QString::number(pfrB) + u"#Pfr"_s,
                                          QString::number(pfrZ) + u"#Pfr"_s}));
    EXPECT_EQ(rowIcons(rows), (QStringList{u"c"_s, u"c"_s, u"p"_s, u"p"_s, u"p"_s}));
    // Despite its name, CountArtists answers yes or no: true when the list holds both composers
    // and performers, false for the performers alone or the composers alone.
    EXPECT_TRUE(CountArtists(rows));
    EXPECT_FALSE(CountArtists(rows.mid(2)));
    EXPECT_FALSE(CountArtists(rows.mid(0, 2)));
    EXPECT_TRUE(RecArtistsInLv(cn, 999).isEmpty());
}

TEST_F(CardRowsTest, WorksOnARecording)
{
    const qint32 rec = addRecording(QStringLiteral("T"));
    const qint32 bach = insert(
        QStringLiteral("Cps"),
        {QStringLiteral("CpsLname"), QStringLiteral("CpsFname"), QStringLiteral("CpsY"), QStringLiteral("CatAcr")},
        {QStringLiteral("Bach"), QStringLiteral("J. S."), QStringLiteral("1685"), QStringLiteral("BWV")});
    // This composer's row exists and owns the work "Lost", which matters for the entry that must
    // not be listed further down.
    const qint32 plain = addComposer(QStringLiteral("Gone"));
    const qint32 noAcr = addComposer(QStringLiteral("Beethoven"));
    const auto work = [&](qint32 cps, const char *title, const QVariant &nbr) {
        return insert(QStringLiteral("Compositions"),
                      {QStringLiteral("CpsID"), QStringLiteral("CompTitle"), QStringLiteral("CompNbr")},
                      {cps, QString::fromLatin1(title), nbr});
    };
    // Puts a work on the recording. The entry carries its own composer id beside the work's, and
    // its position and extract name may be null.
    const auto onRec = [&](qint32 comp, qint32 cps, const QVariant &pos, const QVariant &extrait) {
        return insert(QStringLiteral("CompOnRec"),
                      {QStringLiteral("CompID"), QStringLiteral("RecID"), QStringLiteral("CpsID"),
                       QStringLiteral("Pos"), QStringLiteral("ExtraitName")},
                      {comp, rec, cps, pos, extrait});
    };
    const qint32 suite = work(bach, "Suite", QStringLiteral("1007"));
    const qint32 sonata = work(noAcr, "Sonata", QStringLiteral("13"));
    const qint32 song = work(bach, "Song", QVariant());
    const qint32 lost = work(plain, "Lost", QVariant());
    const qint32 r1 = onRec(suite, bach, 1, QVariant());
    const qint32 r2 = onRec(sonata, noAcr, 2, QStringLiteral("Adagio"));
    const qint32 r3 = onRec(song, bach, 3, QStringLiteral("Aria"));
    // Lists the same work a second time with no position. It must form a row of its own, come
    // before position 1 and show an empty position cell.
    const qint32 r4 = onRec(song, bach, QVariant(), QVariant());
    // The work itself belongs to a composer who exists, so it is the composer id stored in this
    // entry, 9999, that keeps it off the list.
    onRec(lost, 9999, 5, QVariant()); // its composer row is gone: not listed

    const qint32 kremer = addPerformer(QStringLiteral("Kremer"), QStringLiteral("Gidon"));
    const qint32 maisky = addPerformer(QStringLiteral("Maisky"));
    const qint32 away = addPerformer(QStringLiteral("Away"));
    // The recording puts Maisky before Kremer, while the work gets them in the opposite order
    // below. The expected "Maisky / Kremer, Gidon" takes the recording's order and leaves out
    // Away, who plays on the work but is not linked to the recording.
    pfrOnRec(rec, maisky, 1);
    pfrOnRec(rec, kremer, 2);
    for (qint32 pfr : {kremer, away, maisky}) // the work's own order is not the recording's
        insert(QStringLiteral("CompOnRecPfr"), {QStringLiteral("CompOnRecID"), QStringLiteral("PfrID")}, {r1, pfr});
    insert(QStringLiteral("CompOnRecPfr"), {QStringLiteral("CompOnRecID"), QStringLiteral("PfrID")}, {r2, kremer});

    const QList<ItemListRow> rows = RecContentsInLv(cn, rec);
    // Beethoven was added without a catalogue acronym and his work reads "Opus 13", while Bach's
    // uses BWV. A work without a number shows neither the acronym nor a number.
    EXPECT_EQ(rowTexts(rows), (QStringList{u"|Bach, J. S. (1685)|Song    |"_s,
                                           u"1|Bach, J. S. (1685)|Suite   BWV 1007 |Maisky / Kremer, Gidon"_s,
                                           u"2|Beethoven|Sonata   Opus 13  (Adagio)|Kremer, Gidon"_s,
                                           u"3|Bach, J. S. (1685)|Song     (Aria)|"_s}));
    EXPECT_EQ(rowTags(rows),
              (QStringList{QString::number(r4), QString::number(r1), QString::number(r2), QString::number(r3)}));
    // The row's tag is the id of the entry on the recording, while the composer and work cells
    // carry the ids of their own records, so one row leads to three different records.
    EXPECT_EQ(rows.at(1).cell(1).tag, QString::number(bach));
    EXPECT_EQ(rows.at(1).cell(2).tag, QString::number(suite));
    EXPECT_EQ(rows.at(2).cell(2).tag, QString::number(sonata));
    for (const ItemListRow &row : rows)
        EXPECT_EQ(row.texts.at(3), CompOnRecPfrNames(cn, row.id, rec));
    EXPECT_TRUE(RecContentsInLv(cn, 999).isEmpty());
}

TEST(CardTexts, WorkTexts)
{
    struct Case
    {
        const char *title, *nbr, *acr, *extrait, *text;
    };
    // The text is the title, three spaces, the catalogue part, one space, then the extract after
    // another space in brackets. Without a number the acronym is dropped but the spaces stay, so
    // "Song" ends in four spaces and "Aria" follows after five. A number is trimmed, and an empty
    // acronym puts no word in front of it.
    const QList<Case> cases{
        {"Suite", "1007", "BWV", "", "Suite   BWV 1007 "},
        {"Suite", "1007", "BWV", "Prelude", "Suite   BWV 1007  (Prelude)"},
        {"Song", "", "BWV", "", "Song    "},
        {"Song", "", "BWV", "Aria", "Song     (Aria)"},
        {"Odd", " 3 ", "", "", "Odd   3 "},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RecWorkText(QString::fromLatin1(c.title), QString::fromLatin1(c.nbr), QString::fromLatin1(c.acr),
                              QString::fromLatin1(c.extrait)),
                  QString::fromLatin1(c.text));
}

TEST_F(CardRowsTest, TracksByDisc)
{
    const qint32 rec = addRecording(QStringLiteral("T"));
    const auto track = [&](int disc, int nbr, const char *name, const char *len) {
        insert(QStringLiteral("Tracks"),
               {QStringLiteral("RecID"), QStringLiteral("Disc"), QStringLiteral("TrackNbr"),
                QStringLiteral("TrackName"), QStringLiteral("TrackLen")},
               {rec, disc, nbr, QString::fromLatin1(name), QString::fromLatin1(len)});
    };
    // Tracks go in out of order, and disc 1 has tracks 9 and 10 because sorting them as text would
    // put 10 first.
    track(2, 2, "Gigue", "3:01");
    track(1, 10, "Ten", "1:00");
    track(2, 1, "Prelude", "2:10");
    track(1, 9, "Nine", "0:59");
    for (bool icons : {false, true}) {
        const QList<ItemListRow> rows = RecTracksInLv(cn, rec, icons);
        // Each disc opens with a heading row whose number and length cells are empty, followed by
        // its tracks in numeric order. The icons flag must change neither texts nor order.
        EXPECT_EQ(rowTexts(rows), (QStringList{u"|DISC 1|"_s, u"9|Nine|0:59"_s, u"10|Ten|1:00"_s, u"|DISC 2|"_s,
                                               u"1|Prelude|2:10"_s, u"2|Gigue|3:01"_s}));
        const QString t = icons ? QStringLiteral("Track") : QString();
        EXPECT_EQ(rowIcons(rows), (QStringList{u""_s, t, t, u""_s, t, t}));
        // The id of a track row is its disc number, not its track number: track 9 has id 1 and the
        // first track of disc 2 has id 2.
        EXPECT_EQ(rows.at(1).id, 1);
        EXPECT_EQ(rows.at(4).id, 2);
        EXPECT_TRUE(rows.at(0).cell(1).bold);
        EXPECT_EQ(rows.at(3).cell(1).color, QColor(0, 0, 255));
        EXPECT_FALSE(rows.at(1).cell(1).bold);
    }
    EXPECT_TRUE(RecTracksInLv(cn, 999, false).isEmpty());
}

TEST(CardTexts, LabelLogoFitsTheSquare)
{
    struct Case
    {
        double w, h, left, top, width, height;
    };
    // The results fit a square of side 1400 whose corner is at 200, 200, so logos are centred on
    // 900, 900. A 2600 by 1300 logo shrinks to 1400 by 700 with its top at 900 - 350 = 550. One
    // 1350 wide is enlarged to 1400, yet one 1300 wide keeps its size and starts at 900 - 650 =
    // 250. The proportions are kept throughout.
    const QList<Case> cases{
        {2600, 1300, 200, 550, 1400, 700},           {1000, 2800, 650, 200, 500, 1400},
        {1350, 1000, 200, 381.4815, 1400, 1037.037}, {1300, 1000, 250, 400, 1300, 1000},
        {1000, 1000, 400, 400, 1000, 1000},          {5000, 6000, 316.6667, 200, 1166.6667, 1400},
    };
    for (const Case &c : cases) {
        const LogoRect r = FitLabelLogo(c.w, c.h);
        // The expected values are rounded to four decimals, so an exact comparison would fail on
        // results such as 1400 / 1.35.
        EXPECT_NEAR(r.left, c.left, 0.001) << c.w << "x" << c.h;
        EXPECT_NEAR(r.top, c.top, 0.001) << c.w << "x" << c.h;
        EXPECT_NEAR(r.width, c.width, 0.001) << c.w << "x" << c.h;
        EXPECT_NEAR(r.height, c.height, 0.001) << c.w << "x" << c.h;
    }
    // The file is named after the label id, with no extension. Id 0, which the specifications give
    // for a recording without a label, yields an empty path.
    EXPECT_EQ(LabelLogoFile(QStringLiteral("/data/Labels"), 12), QStringLiteral("/data/Labels/12"));
    EXPECT_EQ(LabelLogoFile(QStringLiteral("/data/Labels"), 0), QString());
}

TEST_F(CardRowsTest, RelationsOfACustomItemSkipItemsThatAreGone)
{
    const qint32 usr = addCustom(QStringLiteral("Favourites"));
    const qint32 cps = addComposer(QStringLiteral("Bach"), QStringLiteral("Johann"));
    const qint32 gone = addComposer(QStringLiteral("Gone"));
    const qint32 pfr = addPerformer(QStringLiteral("Argerich"), QStringLiteral("Martha"));
    const qint32 rec = addRecording(QStringLiteral(" Goldberg "));
    // A null title is not the same as a missing recording: the row stays in the list with empty
    // text.
    const qint32 untitled = insert(QStringLiteral("Rec"), {QStringLiteral("RecTitle")}, {QVariant()});
    const qint32 years = addComposer(QStringLiteral("Handel"), QStringLiteral("G. F."), QStringLiteral("1685"));
    relate(usr, cps, QStringLiteral("Cps"));
    relate(usr, gone, QStringLiteral("Cps"));
    relate(usr, pfr, QStringLiteral("Pfr"));
    // No recording has this id, so the relation points at nothing from the start, whereas the one
    // to "Gone" loses its target later.
    relate(usr, 999, QStringLiteral("Rec"));
    relate(usr, rec, QStringLiteral("Rec"));
    relate(usr, untitled, QStringLiteral("Rec"));
    relate(usr, years, QStringLiteral("Cps"));
    relate(usr + 1, pfr, QStringLiteral("Pfr")); // another custom item's
    // Removes just the composer's row after it was related, leaving a relation whose target cannot
    // be found.
    cn.exec(QStringLiteral("DELETE FROM Cps WHERE CpsID = ?"), {gone});

    const QList<ItemListRow> rows = RelationRows(cn, usr, CardKind::UserDef);
    // Rows keep the order in which the relations were made, with kinds mixed rather than grouped.
    // The padded title is trimmed, and composers are shown with their years where they have any.
    EXPECT_EQ(rowTexts(rows),
              (QStringList{u"Johann Bach"_s, u"Martha Argerich"_s, u"Goldberg"_s, u""_s, u"G. F. Handel   1685"_s}));
    EXPECT_EQ(rowTags(rows), (QStringList{QString::number(cps) + u"#Cps"_s, QString::number(pfr) + u"#Pfr"_s,
                                          QString::number(rec) + u"#Rec"_s, QString::number(untitled) + u"#Rec"_s,
                                          QString::number(years) + u"#Cps"_s}));
    EXPECT_EQ(rowIcons(rows), (QStringList{u"c"_s, u"p"_s, u"Recordings"_s, u"Recordings"_s, u"c"_s}));
    EXPECT_EQ(RelationsHeader(rows.size()), QStringLiteral("Related to (5)"));
    EXPECT_EQ(RelationsHeader(0), QStringLiteral("Related to (0)"));
    EXPECT_TRUE(RelationRows(cn, 999, CardKind::UserDef).isEmpty());
}

TEST_F(CardRowsTest, CustomItemsRelatedToAnItem)
{
    const qint32 pfr = addPerformer(QStringLiteral("Argerich"));
    const qint32 rec = addRecording(QStringLiteral("R")); // the performer's id: kinds are kept apart
    const qint32 plain = addCustom(QStringLiteral("Plain"));
    const qint32 two = addCustom(QStringLiteral("Two & more"));
    const qint32 gone = addCustom(QStringLiteral("Gone"));
    // Two classifications on one custom item must not double its row. Just one is shown, "First /
    // Alpha", though it was added second.
    classify(QStringLiteral("UserDef"), two, QStringLiteral("Zeta"), QStringLiteral("Last"));
    classify(QStringLiteral("UserDef"), two, QStringLiteral("Alpha"), QStringLiteral("First"));
    relate(two, pfr, QStringLiteral("Pfr"));
    relate(gone, pfr, QStringLiteral("Pfr"));
    relate(plain, pfr, QStringLiteral("Pfr"));
    relate(plain, rec, QStringLiteral("Rec"));
    cn.exec(QStringLiteral("DELETE FROM UserDef WHERE UserDefID = ?"), {gone});

    const QList<ItemListRow> rows = RelationRows(cn, pfr, CardKind::Pfr);
    // The order is that of the relations, not of names or ids, either of which would put "Plain"
    // first. An item without a classification keeps the empty brackets "( / )".
    EXPECT_EQ(rowTexts(rows), (QStringList{u"Two & more   (First / Alpha)"_s, u"Plain   ( / )"_s}));
    EXPECT_EQ(rowTags(rows),
              (QStringList{QString::number(two) + u"#UserDef"_s, QString::number(plain) + u"#UserDef"_s}));
    EXPECT_EQ(rowIcons(rows), (QStringList{u"User"_s, u"User"_s}));
    // The number is the same as the performer's, so if the kind were ignored "Two & more" would
    // turn up here as well.
    EXPECT_EQ(rowTexts(RelationRows(cn, rec, CardKind::Rec)), (QStringList{u"Plain   ( / )"_s}));
    EXPECT_TRUE(RelationRows(cn, pfr, CardKind::Cps).isEmpty());
}

} // namespace
