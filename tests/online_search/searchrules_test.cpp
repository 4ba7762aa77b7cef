/*
 * Tables of input and expected result pin down the small rules of the online search: barcodes,
 * remembered site marks, the splitting of names, progress figures and display texts. The functions
 * are called with plain values, so no catalogue and no fixture is needed. The one thing shared is
 * the default locale, which the cover text test sets for the whole process.
 */
#include "online/search/searchrules.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

// Weights run 1, 3, 1, 3 from the left, and the last digit must bring the sum to a multiple of 10.
// The first twelve digits of 4006381333931 sum to 89, so its check digit is 1. For 12345678 the
// first seven give 52, hence 8; EAN-8 weights would give 60 and ask for 0.
TEST(BarcodeCheckDigit, TableOfCodes)
{
    const struct
    {
        const char *code;
        bool valid;
    } cases[] = {
        {"4006381333931", true},  {"4006381333932", false}, // EAN-13, last digit changed
        {"5901234123457", true},  {"036000291452", true},   // UPC-A is tested with a leading 0
        {"036000291453", false},  {"4000000000020", true},  // weighted sum a multiple of 10: check digit 0
        {"4000000000021", false}, {"", false},              // empty: no check character
        {"400638133393x", false}, {"4", false},             // last character no digit; too short
        {"12345678", true},       {"12345670", false},      // 8 digits weighted as EAN-13, not EAN-8
        {"40063813339-1", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsValidBarcode(QString::fromLatin1(c.code)), c.valid) << c.code;
}

// Length and plain digits decide, not the check digit: 1234567890123 is ready although its check
// digit would have to be 8. The entries with a sign, a point or an exponent are 12 or 13
// characters long, so a test of length alone would let them through.
TEST(BarcodeCheckDigit, SearchNeedsTwelveOrThirteenDigits)
{
    const struct
    {
        const char *text;
        bool ready;
    } cases[] = {{"12345678901", false},   {"123456789012", true},    {"1234567890123", true},
                 {"12345678901a", false},  {"+12345678901", false},   {"1234567890.1", false},
                 {"1.2345678E+11", false}, {"12345678901234", false}, {"", false}};
    for (const auto &c : cases)
        EXPECT_EQ(BarcodeReady(QString::fromLatin1(c.text)), c.ready) << c.text;
}

// Marks are assigned to the twelve rows by position. A number other than 0 checks its row, so 2
// and -1 count as checked. A missing or unreadable entry leaves its row alone, and a thirteenth
// entry is dropped.
TEST(SiteChecks, StoredMarksSetTheirRows)
{
    const struct
    {
        const char *stored;
        QList<int> expected; // 1 checked, 0 unchecked, -1 left alone
    } cases[] = {
        {"1,1", {1, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
        {"", QList<int>(12, -1)},
        {"1,x,1", {1, -1, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
        {"0,2,-1,0,0,0,0,0,0,0,0,1,1", {0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
    };
    for (const auto &c : cases) {
        const auto marks = ParseSiteChecks(QString::fromLatin1(c.stored));
        ASSERT_EQ(marks.size(), 12);
        for (int k = 0; k < 12; ++k) {
            const int got = marks[k] ? int(*marks[k]) : -1;
            EXPECT_EQ(got, c.expected[k]) << c.stored << " entry " << k;
        }
    }
    QList<bool> all(12, false);
    all[1] = all[11] = true;
    EXPECT_EQ(FormatSiteChecks(all), QStringLiteral("0,1,0,0,0,0,0,0,0,0,0,1"));
}

TEST(SearchSettings, OnlyTwoMeansBarcode)
{
    EXPECT_EQ(SearchTypeFromSetting(QStringLiteral("2")), 2);
    for (const char *s : {"", "0", "1", "7", "x", "-2"})
        EXPECT_EQ(SearchTypeFromSetting(QString::fromLatin1(s)), 1) << s;
}

TEST(SplitArtistName, WordsByBlanks)
{
    const struct
    {
        const char *name;
        bool swap;
        const char *last, *first;
    } cases[] = {
        {"W1 W2 W3", false, "W1", "W2 W3"},
        {"W1 W2 W3", true, "W3", "W1 W2"},
        {"W1 W2", false, "W1", "W2"},
        {"W1 W2", true, "W2", "W1"},
        {"W1 W2  W3", false, "W1", "W2  W3"}, // two blanks stay inside the first name
        {"  Karajan Herbert von ", false, "Karajan", "Herbert von"},
    };
    for (const auto &c : cases) {
        const auto split = SplitArtistName(QString::fromLatin1(c.name), c.swap);
        // Must stop here on failure, since reading split without a value is undefined.
        ASSERT_TRUE(split) << c.name;
        EXPECT_EQ(split->last, QString::fromLatin1(c.last)) << c.name;
        EXPECT_EQ(split->first, QString::fromLatin1(c.first)) << c.name;
    }
    // One word, or none, is left as it is.
    EXPECT_FALSE(SplitArtistName(QStringLiteral("Callas"), false));
    EXPECT_FALSE(SplitArtistName(QStringLiteral("  "), true));
}

// The role of an unchecked artist does not matter, but with nobody checked the answer is no.
TEST(KeepArtistsRule, EveryCheckedArtistNeedsARole)
{
    using R = QList<ArtistMark>;
    EXPECT_FALSE(KeepArtistsEnabled(R{}));
    EXPECT_FALSE(KeepArtistsEnabled(R{{false, u"c"_s}, {false, u"p"_s}}));
    EXPECT_TRUE(KeepArtistsEnabled(R{{true, u"c"_s}, {false, u""_s}}));
    EXPECT_FALSE(KeepArtistsEnabled(R{{true, u"c"_s}, {true, u""_s}}));
    EXPECT_TRUE(KeepArtistsEnabled(R{{true, u"c"_s}, {true, u"p"_s}}));
}

TEST(ProgressRules, PercentAndForcedFinish)
{
    EXPECT_EQ(FinishedPercent(2, 3), 67);
    EXPECT_EQ(FinishedPercent(1, 8), 12); // 12.5 to the even neighbour
    EXPECT_EQ(FinishedPercent(3, 8), 38); // 37.5
    // A total of 0 gives 0 instead of a division by zero.
    EXPECT_EQ(FinishedPercent(0, 0), 0);
    const QDateTime stop = QDateTime::fromString(QStringLiteral("2026-01-01T10:00:59.900"), Qt::ISODateWithMs);
    // After 1050 ms the clock's second has changed once, after 1100 ms twice. A plain test for
    // more than 1000 ms would already be true here.
    EXPECT_FALSE(ForcedFinishDue(stop, stop.addMSecs(1050))); // 10:01:00.950
    EXPECT_TRUE(ForcedFinishDue(stop, stop.addMSecs(1100)));  // 10:01:01.000
    EXPECT_EQ(PreviewTrackTime(QStringLiteral("1:04:05")), QStringLiteral("1.04.05"));
}

TEST(CoverTip, SizeThenPixels)
{
    // The separators in the expected text come from this locale. 2400 / 1024 is 2.34375, shown as
    // 2.34.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(CoverInfoText(2400, 300, 300),
              QStringLiteral("File size: 2.34KB (2,400 bytes); 300 x 300 pixel. Double-Click to preview"));
}

TEST(DataRows, NineCaptionsInOrder)
{
    EXPECT_EQ(DataRowCaptions(), QStringList({u"Title:"_s, u"Support:"_s, u"Label:"_s, u"Prod #:"_s, u"Units:"_s,
                                              u"Price:"_s, u"Release Date:"_s, u"Barcode:"_s, u"Image:"_s}));
}

} // namespace
