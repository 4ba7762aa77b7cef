/*
 * Checks how a list key such as 3#Pfr becomes the address of a web or shop search, and how audio
 * discs are noticed and matched to recordings. SearchWords reads the name from the catalogue and
 * returns it percent-encoded, and the address functions put these words into a query. On the disc
 * side ReadAudioDiscIds gives the ids now in the drives, RadarMemory compares such a list with the
 * one before, and RecordingOfDisc looks an id up in the catalogue.
 */
#include "mainwin/cdradar.h"
#include "mainwin/websearch.h"
#include "support/fakecdrom.h"
#include "support/freshcatalogue.h"
#include "support/qtprinters.h"

#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

class WebSearchTest : public test::FreshCatalogueTest
{
protected:
    void SetUp() override
    {
        FreshCatalogueTest::SetUp();
        // The & and # would split the query or start a fragment if they reached the address
        // unencoded, and Ravel covers a missing first name.
        cn.exec(QStringLiteral("INSERT INTO Cps (CpsID, CpsLname, CpsFname) VALUES (1, 'Smith & Sons', 'Jo#n'), "
                               "(2, 'Ravel', NULL)"));
        cn.exec(QStringLiteral("INSERT INTO Pfr (PfrID, PfrLname, PfrFname) VALUES (3, 'Gould', 'Glenn')"));
        cn.exec(QStringLiteral("INSERT INTO Rec (RecID, RecTitle) VALUES (4, 'Goldberg: Aria? 100%')"));
        cn.exec(QStringLiteral("INSERT INTO UserDef (UserDefID, UserDefTitle) VALUES (5, 'Bayreuth 1951')"));
    }
};

TEST_F(WebSearchTest, WordsOfEachKindStayInsideTheQuery)
{
    // The last four rows must give empty words: an unsupported kind, an id without a row, a key
    // without an id, and a kind in the wrong case.
    const struct
    {
        const char *key;
        const char *words; // as the search site reads them back
    } rows[] = {
        {"1#Cps", "Smith & Sons+Jo#n"},
        {"2#Cps", "Ravel+"},
        {"3#Pfr", "Gould+Glenn"},
        {"4#Rec", "Goldberg: Aria? 100%"},
        {"5#UserDef", "Bayreuth 1951"},
        {"1#Work", ""},
        {"9#Cps", ""},
        {"Cps", ""},
        {"1#cps", ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.key);
        const QString words = SearchWords(cn, QString::fromLatin1(row.key));
        // One query parameter whatever the name holds; "+" (not encoded) joins last and first name.
        const QUrl web(WebSearchAddress(words, false));
        ASSERT_TRUE(web.isValid());
        EXPECT_EQ(web.path(), QStringLiteral("/search"));
        const QUrlQuery q(web);
        // Empty words count too: the parameter stays in the address with an empty value.
        EXPECT_EQ(q.queryItems().size(), 1);
        EXPECT_TRUE(web.fragment().isEmpty());
        // Percent decoding leaves + alone, so the joining + is visible here, even after Ravel,
        // where no first name follows.
        EXPECT_EQ(QUrl::fromPercentEncoding(words.toUtf8()), QString::fromUtf8(row.words));
    }
    const QString gould = SearchWords(cn, QStringLiteral("3#Pfr"));
    EXPECT_EQ(WebSearchAddress(gould, false), QStringLiteral("https://www.google.com/search?q=Gould+Glenn"));
    EXPECT_EQ(WebSearchAddress(gould, true), QStringLiteral("https://www.google.com/images?q=Gould+Glenn"));
    const QUrl shop(ShopSearchAddress(SearchWords(cn, QStringLiteral("1#Cps"))));
    EXPECT_EQ(shop.path(), QStringLiteral("/exec/obidos/external-search"));
    const QUrlQuery sq(shop);
    EXPECT_EQ(sq.queryItemValue(QStringLiteral("tag")), QStringLiteral("Ardentwell-20"));
    EXPECT_EQ(sq.queryItemValue(QStringLiteral("mode")), QStringLiteral("classical-music"));
    EXPECT_EQ(sq.queryItems().size(), 3);
}

TEST(RadarMemory, ReportsEachDiscOnceWhileItStays)
{
    // An empty optional means there is no drive, which keeps the memory. An empty list means
    // drives without discs, which clears it.
    const std::optional<QStringList> noDrive;
    const struct
    {
        const char *what;
        std::optional<QStringList> found;
        bool forget;
        QStringList fresh;
        QStringList known;
    } steps[] = {
        {"no drive at the start", noDrive, false, {}, {}},
        {"two discs at once", QStringList{u"a"_s, u"b"_s}, false, {u"a"_s, u"b"_s}, {u"a"_s, u"b"_s}},
        {"both stay", QStringList{u"a"_s, u"b"_s}, false, {}, {u"a"_s, u"b"_s}},
        {"no drive keeps the memory", noDrive, false, {}, {u"a"_s, u"b"_s}},
        {"one taken out, one new", QStringList{u"c"_s, u"b"_s}, false, {u"c"_s}, {u"c"_s, u"b"_s}},
        {"empty drives", QStringList{}, false, {}, {}},
        {"put back", QStringList{u"b"_s}, false, {u"b"_s}, {u"b"_s}},
        {"switched off and on", QStringList{u"b"_s}, true, {u"b"_s}, {u"b"_s}},
    };
    // One memory runs through the steps, so their order matters: the known list of one row is what
    // the next row is compared with.
    RadarMemory memory;
    for (const auto &s : steps) {
        SCOPED_TRACE(s.what);
        // Disc b is already known from the row before, so it counts as new again just because of
        // this call.
        if (s.forget)
            memory.forgetAtNextPoll();
        EXPECT_EQ(memory.newDiscs(s.found), s.fresh);
        EXPECT_EQ(memory.known(), s.known);
    }
}

class RadarDiscsTest : public test::FreshCatalogueTest
{};

TEST_F(RadarDiscsTest, ReadsOnlyAudioDiscsAndFindsTheFirstRecording)
{
    test::FakeCdRom drives;
    EXPECT_FALSE(ReadAudioDiscIds().has_value());
    drives.discs.insert(QStringLiteral("/dev/sr0"), test::FakeCdRom::toc({150, 20000}, 40000));
    drives.discs.insert(QStringLiteral("/dev/sr2"), test::FakeCdRom::toc({150, 25000}, 45000));
    // The second drive is listed but has no disc contents. The third has contents, so its absence
    // from the result shows that the drive list rules it out before any read.
    drives.driveList = {{QStringLiteral("/dev/sr0"), QString(), QStringLiteral("Audio CD")},
                        {QStringLiteral("/dev/sr1"), QString(), QStringLiteral("Audio CD")},
                        {QStringLiteral("/dev/sr2"), QStringLiteral("/media/x"), QStringLiteral("PHOTOS")}};
    const QString id = GetDiscIdOfDrive(QStringLiteral("/dev/sr0"));
    ASSERT_EQ(id.size(), 8);
    // GetDiscIdOfDrive has already asked the first drive, so the record is emptied to hold just
    // what ReadAudioDiscIds asks.
    drives.asked.clear();
    // The empty drive gives no id; the data disc is not read.
    EXPECT_EQ(ReadAudioDiscIds(), QStringList{id});
    EXPECT_EQ(drives.asked, (QStringList{u"/dev/sr0"_s, u"/dev/sr1"_s}));

    EXPECT_EQ(RecordingOfDisc(cn, id), 0);
    // Recording 8 is inserted before 3, so the expected 8 means the first row stored and not the
    // lowest recording id.
    cn.exec(QStringLiteral("INSERT INTO DiscIds (RecID, DiscNbr, DiscId) VALUES (8, 1, ?), (3, 1, ?)"), {id, id});
    EXPECT_EQ(RecordingOfDisc(cn, id), 8);
    // The id is compared as plain text. Read as part of the SQL, its OR 1=1 would match the rows
    // above and return a recording.
    EXPECT_EQ(RecordingOfDisc(cn, QStringLiteral("' OR 1=1 --")), 0);
}

} // namespace
