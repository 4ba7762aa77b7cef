/*
 * Compares the ways of matching and ordering text with one another and with fixed answers. LIKE is
 * run on strings and on UTF-8 bytes and must give the same result for each case. For sorting,
 * compare is the yardstick: the keys from sortKey and appendAsciiKey, compared as bytes, must put
 * each pair of sample texts in the same order and agree on which are equal.
 */
#include "platform/values/textcollation.h"

#include "support/qtprinters.h"

#include <gtest/gtest.h>

#include <cstring>

using vl::TextCollation;

// One LIKE check; pattern and text are UTF-8, with a backslash as the escape character.
struct LikeCase
{
    const char *pattern;
    const char *text;
    bool match;
};

// googletest finds this by the argument's type, so it has to stay in the same namespace as
// LikeCase.
void PrintTo(const LikeCase &c, std::ostream *os)
{
    *os << c.pattern << " ~ " << c.text;
}

class LikeTest : public ::testing::TestWithParam<LikeCase>
{};

// Both readings, the texts' and SQLite's bytes (which compare plain ASCII as bytes), answer alike.
TEST_P(LikeTest, MatchesAsSqlLikeIgnoringCase)
{
    const LikeCase c = GetParam();
    EXPECT_EQ(TextCollation::like(QString::fromUtf8(c.pattern), QString::fromUtf8(c.text), QLatin1Char('\\')), c.match)
        << c.pattern << " vs " << c.text;
    // The lengths count bytes, not characters: "é" is two bytes, yet "_" must match it and "__"
    // must not.
    EXPECT_EQ(TextCollation::likeUtf8(c.pattern, qsizetype(strlen(c.pattern)), c.text, qsizetype(strlen(c.text)), '\\'),
              c.match)
        << c.pattern << " vs " << c.text << " as bytes";
}

// Some cases guard special spots. U+212A, the Kelvin sign, folds to k. "@" and "`" differ by 0x20
// just as "A" and "a" do, but are no letters and must stay apart. Brackets are plain characters,
// and "\x7f" is split from "c" because c is a hex digit.
INSTANTIATE_TEST_SUITE_P(Cases, LikeTest,
                         ::testing::Values(LikeCase{"a%", "ABC", true}, LikeCase{"_b_", "aBc", true},
                                           LikeCase{"%ŘÁK", "Dvořák", true}, LikeCase{"%saëns%", "SAINT-SAËNS", true},
                                           LikeCase{"a", "ab", false}, LikeCase{"", "", true}, LikeCase{"%", "", true},
                                           LikeCase{"a%b%c", "aXbYc", true}, LikeCase{"a%b%c", "aXcYb", false},
                                           LikeCase{"50\\%", "50%", true}, LikeCase{"50\\%", "500", false},
                                           LikeCase{"\\_x", "ax", false}, LikeCase{"%%%a", "bbba", true},
                                           LikeCase{"_", "é", true}, LikeCase{"__", "é", false},
                                           LikeCase{"%ATA%", "Sonata 3", true}, LikeCase{"%ata%", "SONATE", false},
                                           LikeCase{"[a]%", "[A] b", true}, LikeCase{"%k%", "3 \u212A", true},
                                           LikeCase{"%\u212A", "kelvin k", true}, LikeCase{"%é%", "cafe", false},
                                           LikeCase{"a_c",
                                                    "a\x7f"
                                                    "c",
                                                    true},
                                           LikeCase{"@", "@", true}, LikeCase{"`", "@", false}));

TEST(TextCollationTest, FoldsCaseOfEveryLetterAndKeepsAccentsApart)
{
    EXPECT_EQ(TextCollation::compare(QStringLiteral("dvořák"), QStringLiteral("DVOŘÁK")), 0);
    EXPECT_EQ(TextCollation::compare(QStringLiteral("élise"), QStringLiteral("ÉLISE")), 0);
    // Case is ignored but accents are not: these two differ by the accent alone and must not be
    // equal.
    EXPECT_NE(TextCollation::compare(QStringLiteral("Elise"), QStringLiteral("Élise")), 0);
    // Accented names sort beside their plain form, not after "Z".
    EXPECT_LT(TextCollation::compare(QStringLiteral("Élise"), QStringLiteral("Eliza")), 0);
    EXPECT_LT(TextCollation::compare(QStringLiteral("Saint-Saëns"), QStringLiteral("Schubert")), 0);
}

TEST(TextCollationTest, SortKeysOrderAsCompareDoes)
{
    const char *texts[] = {"bach", "Bach",        "Dvořák",   "DVORAK", "Albéniz", "albeniz", "Élise", "Eliza",
                           "",     "Saint-Saëns", "Schubert", "12 min", "9 min",   "a b",     "ab",    "Zelenka"};
    // Takes all 256 ordered pairs of the 16 texts, each with itself too, so both directions and
    // equality are covered.
    for (const char *a : texts) {
        for (const char *b : texts) {
            const QString x = QString::fromUtf8(a), y = QString::fromUtf8(b);
            const int byCompare = TextCollation::compare(x, y);
            const int byKey = TextCollation::sortKey(x).compare(TextCollation::sortKey(y));
            // Only the sign counts, since the two results may differ in size. Agreement on "less"
            // and on "equal" settles "greater" as well.
            EXPECT_EQ(byCompare < 0, byKey < 0) << a << " / " << b;
            EXPECT_EQ(byCompare == 0, byKey == 0) << a << " / " << b;
        }
    }
}

// Plain ASCII texts sorted by their bytes' keys come out as the collation sorts them; every character of the
// range takes part, punctuation, digits, controls and blanks among them.
TEST(TextCollationTest, AsciiKeysOrderAsCompareDoes)
{
    // The control character is written in octal because "\x01b" would take the b as a hex digit.
    QList<QByteArray> texts{"", "a", "A", "ab", "a b", "a-b", "a_b", "ab ", "Ab", "b", "10", "9", "a\tb", "a\001b"};
    for (int c = 0; c < 128; ++c) {
        // Each character stands once alone and once between two letters, NUL included.
        texts << QByteArray(1, char(c)) << QByteArray("x") + char(c) + "y";
    }
    // A fixed seed gives the same 300 texts on each run, so a failure can be repeated.
    quint32 seed = 12345;
    for (int i = 0; i < 300; ++i) {
        QByteArray t;
        // The top four bits give a length from 0 to 15; each further step picks one of the 14
        // characters in the literal.
        for (int n = int((seed = seed * 1103515245u + 12345u) >> 28); n > 0; --n)
            t += " -.,'09AZaz()&"[((seed = seed * 1103515245u + 12345u) >> 16) % 14];
        texts << t;
    }
    for (const QByteArray &a : texts) {
        QByteArray ka;
        ASSERT_TRUE(TextCollation::appendAsciiKey(a, ka));
        for (const QByteArray &b : texts) {
            QByteArray kb;
            ASSERT_TRUE(TextCollation::appendAsciiKey(b, kb));
            const int byCompare = TextCollation::compare(QString::fromLatin1(a), QString::fromLatin1(b));
            const int byKey = ka.compare(kb);
            // Printed as hex because the texts hold control characters.
            EXPECT_EQ(byCompare < 0, byKey < 0) << a.toHex().constData() << " / " << b.toHex().constData();
            EXPECT_EQ(byCompare == 0, byKey == 0) << a.toHex().constData() << " / " << b.toHex().constData();
        }
    }
    QByteArray none;
    // A text outside ASCII is turned down and the output stays empty, with no half-built key left
    // in it.
    EXPECT_FALSE(TextCollation::appendAsciiKey("Dvořák", none));
    EXPECT_TRUE(none.isEmpty());
}
