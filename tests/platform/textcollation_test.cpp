#include "platform/textcollation.h"

#include "support/qtprinters.h"

#include <gtest/gtest.h>

using vl::TextCollation;

struct LikeCase
{
    const char *pattern;
    const char *text;
    bool match;
};

void PrintTo(const LikeCase &c, std::ostream *os)
{
    *os << c.pattern << " ~ " << c.text;
}

class LikeTest : public ::testing::TestWithParam<LikeCase>
{
};

TEST_P(LikeTest, MatchesAsSqlLikeIgnoringCase)
{
    const LikeCase c = GetParam();
    EXPECT_EQ(TextCollation::like(QString::fromUtf8(c.pattern), QString::fromUtf8(c.text), QLatin1Char('\\')),
              c.match)
        << c.pattern << " vs " << c.text;
}

INSTANTIATE_TEST_SUITE_P(Cases, LikeTest,
                         ::testing::Values(LikeCase{"a%", "ABC", true}, LikeCase{"_b_", "aBc", true},
                                           LikeCase{"%ŘÁK", "Dvořák", true}, LikeCase{"%saëns%", "SAINT-SAËNS", true},
                                           LikeCase{"a", "ab", false}, LikeCase{"", "", true},
                                           LikeCase{"%", "", true}, LikeCase{"a%b%c", "aXbYc", true},
                                           LikeCase{"a%b%c", "aXcYb", false}, LikeCase{"50\\%", "50%", true},
                                           LikeCase{"50\\%", "500", false}, LikeCase{"\\_x", "ax", false},
                                           LikeCase{"%%%a", "bbba", true}, LikeCase{"_", "é", true},
                                           LikeCase{"__", "é", false}));

TEST(TextCollationTest, FoldsCaseOfEveryLetterAndKeepsAccentsApart)
{
    EXPECT_EQ(TextCollation::compare(QStringLiteral("dvořák"), QStringLiteral("DVOŘÁK")), 0);
    EXPECT_EQ(TextCollation::compare(QStringLiteral("élise"), QStringLiteral("ÉLISE")), 0);
    EXPECT_NE(TextCollation::compare(QStringLiteral("Elise"), QStringLiteral("Élise")), 0);
    // Accented names sort beside their plain form, not after "Z".
    EXPECT_LT(TextCollation::compare(QStringLiteral("Élise"), QStringLiteral("Eliza")), 0);
    EXPECT_LT(TextCollation::compare(QStringLiteral("Saint-Saëns"), QStringLiteral("Schubert")), 0);
}

TEST(TextCollationTest, SortKeysOrderAsCompareDoes)
{
    const char *texts[] = {"bach", "Bach", "Dvořák", "DVORAK", "Albéniz", "albeniz", "Élise", "Eliza", "",
                           "Saint-Saëns", "Schubert", "12 min", "9 min", "a b", "ab", "Zelenka"};
    for (const char *a : texts) {
        for (const char *b : texts) {
            const QString x = QString::fromUtf8(a), y = QString::fromUtf8(b);
            const int byCompare = TextCollation::compare(x, y);
            const int byKey = TextCollation::sortKey(x).compare(TextCollation::sortKey(y));
            EXPECT_EQ(byCompare < 0, byKey < 0) << a << " / " << b;
            EXPECT_EQ(byCompare == 0, byKey == 0) << a << " / " << b;
        }
    }
}
