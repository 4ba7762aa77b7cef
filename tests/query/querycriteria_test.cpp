#include "query/querycriteria.h"

#include <QSet>
#include <gtest/gtest.h>

namespace vl::test {
namespace {

TEST(QueryCriteriaTest, TreeHoldsTheTenRootsAndFortyFiveCriteriaInOrder)
{
    const QStringList expected{"1#R",  "10#C", "11#C", "12#C", "13#C", "14#C", "2#R",   "20#C",  "21#C", "22#C",
                               "23#C", "24#C", "25#C", "26#C", "3#R",  "30#C", "37a#C", "37b#C", "38#C", "39#C",
                               "31#C", "32#C", "33#C", "34#C", "35#C", "36#C", "4#R",   "40#C",  "41#C", "42#C",
                               "43#C", "5#R",  "51#C", "55#C", "52#C", "53#C", "54#C",  "56#C",  "10#R", "101#C",
                               "6#R",  "60#C", "7#R",  "70#C", "71#C", "8#R",  "80#C",  "81#C",  "82#C", "83#C",
                               "84#C", "9#R",  "90#C", "91#C", "92#C"};
    QStringList keys;
    int direct = 0, value = 0, roots = 0;
    for (const QueryCriterion &c : QueryCriteria()) {
        keys << c.key;
        roots += c.shape == CriterionShape::Root;
        direct += c.shape == CriterionShape::Direct;
        value += c.shape == CriterionShape::Value;
        // Every criterion has the columns of its first list and a report; value criteria a loader too.
        if (c.shape != CriterionShape::Root) {
            EXPECT_FALSE(c.listHeaders.isEmpty()) << c.key.toStdString();
            EXPECT_FALSE(c.reportTitle.isEmpty()) << c.key.toStdString();
            EXPECT_FALSE(c.subTitles.isEmpty()) << c.key.toStdString();
            EXPECT_NE(c.list, ValueList::None) << c.key.toStdString();
        }
        EXPECT_EQ(c.shape == CriterionShape::Value, c.load != nullptr) << c.key.toStdString();
        EXPECT_EQ(c.shape == CriterionShape::Value, !c.resultHeaders.isEmpty()) << c.key.toStdString();
    }
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(roots, 10);
    EXPECT_EQ(direct, 12);
    EXPECT_EQ(value, 33);
}

TEST(QueryCriteriaTest, KeysMatchWholeAndCaseSensitive)
{
    ASSERT_NE(FindCriterion(QStringLiteral("37a#C")), nullptr);
    EXPECT_EQ(FindCriterion(QStringLiteral("37a#C"))->text, QStringLiteral("Without composers"));
    for (const char *key : {"37A#C", "37#C", "37a", "", "37a#C ", "1#r"})
        EXPECT_EQ(FindCriterion(QString::fromLatin1(key)), nullptr) << key;
}

struct CaptionCase
{
    const char *key;
    QString t, s1, s2;
    QString title;
    QStringList lines;
};

TEST(QueryCriteriaTest, ReportTitlesAndLinesFollowTheChosenRow)
{
    const CaptionCase cases[] = {
        {"92#C", "Figaro", "Mozart ", "", "Personages by work", {"Work: Figaro (Mozart )"}},
        {"92#C", "Figaro", "", "", "Personages by work", {"Work: Figaro ()"}},
        {"43#C",
         "Concert",
         "Live",
         "Events",
         "Custom item relationships",
         {"Category: Events", "Sub-category: Live", "Custom item: Concert"}},
        {"26#C",
         "Susanna",
         "Figaro",
         "Mozart",
         "Performers on personages",
         {"Personage: Susanna", "Work: Figaro", "Composer: Mozart"}},
        {"11#C", "Period", "Romantic", "", "Composers by classification", {"Category: Period", "Sub-category: Romantic"}},
        {"56#C", "C major", "", "", "Works by key", {"Key: C major"}},
        {"32#C", "", "", "", "Recordings by label", {"Label: "}},
        {"37b#C", "", "", "", "Recordings without performers", {"Recordings"}},
        // A text that looks like a placeholder stays as it is.
        {"12#C", "{S1}", "x", "", "Performances", {"Performer: {S1}"}},
    };
    for (const CaptionCase &c : cases) {
        const QueryCriterion *crit = FindCriterion(QString::fromLatin1(c.key));
        ASSERT_NE(crit, nullptr) << c.key;
        EXPECT_EQ(crit->reportTitle, c.title) << c.key;
        EXPECT_EQ(CriterionSubTitles(*crit, c.t, c.s1, c.s2), c.lines) << c.key;
    }
}

} // namespace
} // namespace vl::test
