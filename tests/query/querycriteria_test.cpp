/*
 * Pins the fixed table of query criteria and the functions that read it. The first test walks the
 * whole table and checks the key order, the number of entries of each shape and the fields each
 * shape must fill. The next looks entries up by key, and the last puts the texts of a chosen row
 * into an entry's caption lines. A lookup that finds nothing gives null, so the pointer is checked
 * before it is used.
 */
#include "query/querycriteria.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vl::test {
namespace {

TEST(QueryCriteriaTest, TreeHoldsTheTenRootsAndFortyFiveCriteriaInOrder)
{
    // The order is that of the table and not numeric: 37a#C to 39#C come before 31#C, 55#C sits
    // between 51#C and 52#C, and 10#R with 101#C stands between groups 5 and 6.
    const QStringList expected{
        u"1#R"_s,  u"10#C"_s, u"11#C"_s, u"12#C"_s, u"13#C"_s, u"14#C"_s, u"2#R"_s,   u"20#C"_s,  u"21#C"_s, u"22#C"_s,
        u"23#C"_s, u"24#C"_s, u"25#C"_s, u"26#C"_s, u"3#R"_s,  u"30#C"_s, u"37a#C"_s, u"37b#C"_s, u"38#C"_s, u"39#C"_s,
        u"31#C"_s, u"32#C"_s, u"33#C"_s, u"34#C"_s, u"35#C"_s, u"36#C"_s, u"4#R"_s,   u"40#C"_s,  u"41#C"_s, u"42#C"_s,
        u"43#C"_s, u"5#R"_s,  u"51#C"_s, u"55#C"_s, u"52#C"_s, u"53#C"_s, u"54#C"_s,  u"56#C"_s,  u"10#R"_s, u"101#C"_s,
        u"6#R"_s,  u"60#C"_s, u"7#R"_s,  u"70#C"_s, u"71#C"_s, u"8#R"_s,  u"80#C"_s,  u"81#C"_s,  u"82#C"_s, u"83#C"_s,
        u"84#C"_s, u"9#R"_s,  u"90#C"_s, u"91#C"_s, u"92#C"_s};
    QStringList keys;
    int direct = 0, value = 0, roots = 0;
    for (const QueryCriterion &c : QueryCriteria()) {
        keys << c.key;
        // Each comparison adds 0 or 1. The totals 10, 12 and 33 make 55, the length of the
        // expected list, so no entry can have a shape outside these three.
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
        // Comparing two booleans checks both directions: a value criterion without a loader fails,
        // and so does a root or direct one that has a loader.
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
    // Lines need not follow the argument order: 43#C gets Concert, Live, Events and prints Events
    // first. The fixed text around an empty value stays, as in "Figaro ()".
    const CaptionCase cases[] = {
        {"92#C", u"Figaro"_s, u"Mozart "_s, u""_s, u"Personages by work"_s, {u"Work: Figaro (Mozart )"_s}},
        {"92#C", u"Figaro"_s, u""_s, u""_s, u"Personages by work"_s, {u"Work: Figaro ()"_s}},
        {"43#C",
         u"Concert"_s,
         u"Live"_s,
         u"Events"_s,
         u"Custom item relationships"_s,
         {u"Category: Events"_s, u"Sub-category: Live"_s, u"Custom item: Concert"_s}},
        {"26#C",
         u"Susanna"_s,
         u"Figaro"_s,
         u"Mozart"_s,
         u"Performers on personages"_s,
         {u"Personage: Susanna"_s, u"Work: Figaro"_s, u"Composer: Mozart"_s}},
        {"11#C",
         u"Period"_s,
         u"Romantic"_s,
         u""_s,
         u"Composers by classification"_s,
         {u"Category: Period"_s, u"Sub-category: Romantic"_s}},
        {"56#C", u"C major"_s, u""_s, u""_s, u"Works by key"_s, {u"Key: C major"_s}},
        {"32#C", u""_s, u""_s, u""_s, u"Recordings by label"_s, {u"Label: "_s}},
        {"37b#C", u""_s, u""_s, u""_s, u"Recordings without performers"_s, {u"Recordings"_s}},
        // A text that looks like a placeholder stays as it is.
        {"12#C", u"{S1}"_s, u"x"_s, u""_s, u"Performances"_s, {u"Performer: {S1}"_s}},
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
