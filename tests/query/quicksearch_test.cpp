/*
 * Tests the quick search, which takes a kind number and a text and returns the matching items of
 * that kind. The fixture stores names full of quotes, wildcards and other special characters, a
 * composer with a last name only, and recordings whose label or support cannot be found. The tests
 * then check which names a pattern finds, what else a row carries, and that a database error is
 * thrown and not turned into an empty result.
 */
#include "platform/database/dberror.h"
#include "query/quicksearch.h"
#include "support/itemtestdata.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vl::test {
namespace {

class QuickSearchTest : public ItemTest
{
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        addComposer(QStringLiteral("Dvořák"), QStringLiteral("Antonín"), QStringLiteral("1841-1904"));
        addComposer(QStringLiteral("D'Anglebert"), QStringLiteral("Jean-Henri"));
        // Inserted directly so that only the last name is given. The composer must still be found,
        // and shows as "Satie " with the blank that separates the absent first name.
        insert(QStringLiteral("Cps"), {QStringLiteral("CpsLname")}, {QStringLiteral("Satie")});
        addComposer(QStringLiteral("Bach"), QStringLiteral("Johann Sebastian"));
        addComposer(QStringLiteral("100% [live]"), QStringLiteral("a\\b; --x"));
        addPerformer(QStringLiteral("Argerich"), QStringLiteral("Martha"));
        addPerformer(QStringLiteral("Quartetto \"Italiano\""));
        const qint32 label =
            insert(QStringLiteral("Labels"), {QStringLiteral("LabelName")}, {QStringLiteral("Harmonia")});
        addRecording(QStringLiteral("Preludes"), label, 1);
        // Zero stands for no label and no support, in contrast to the ids of the next recording,
        // which point to nothing.
        addRecording(QStringLiteral("Prelude and fugue"), 0, 0);
        addRecording(QStringLiteral("Sonatas"), 999, 999); // label and support gone
        addCustom(QStringLiteral("Concert programme"));
    }

    // Kind 0 searches composers, 1 performers, 2 recordings and 3 custom items. Column 0 is the
    // name or title.
    QStringList found(int kind, const QString &text, int column = 0)
    {
        QStringList out;
        for (const ItemListRow &r : QuickSearch(cn, kind, text))
            out << r.text(column);
        return out;
    }
};

TEST_F(QuickSearchTest, TheTextMatchesNamesAndTitlesAsAPattern)
{
    // The pattern may match anywhere in the name, so "ach" finds "Bach". "Harmonia" exists as a
    // label, but a search among custom items must not find it.
    const struct
    {
        int kind;
        const char *text;
        QStringList rows;
    } cases[] = {
        {0, "bac", {u"Bach Johann Sebastian"_s}},
        {0, "  ach  ", {u"Bach Johann Sebastian"_s}}, // outer blanks do not count
        {0, "JOHANN", {u"Bach Johann Sebastian"_s}},  // the first name, any case
        {0, "dvořák", {u"Dvořák Antonín"_s}},         // accents, any case
        {0, "d'a", {u"D'Anglebert Jean-Henri"_s}},    // a quote is a quote
        {0,
         "%%%",
         {u"100% [live] a\\b; --x"_s, u"Bach Johann Sebastian"_s, u"D'Anglebert Jean-Henri"_s, u"Dvořák Antonín"_s,
          u"Satie "_s}},             // the user's "%" still matches anything
        {0, "S_tie", {u"Satie "_s}}, // and "_" one character
        {0, "[li", {u"100% [live] a\\b; --x"_s}},
        {0, "a\\b", {u"100% [live] a\\b; --x"_s}},
        {0, "; --", {u"100% [live] a\\b; --x"_s}},
        {0, "' OR 1=1 --", {}},
        {1, "\"ital", {u"Quartetto \"Italiano\" "_s}},
        {2, "prel", {u"Prelude and fugue"_s, u"Preludes"_s}},
        {3, "programme", {u"Concert programme"_s}},
        {3, "Harmonia", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // The accented cases are UTF-8 bytes; reading them as Latin-1 would garble "dvořák" and
        // find nothing.
        EXPECT_EQ(found(c.kind, QString::fromUtf8(c.text)), c.rows);
    }
}

TEST_F(QuickSearchTest, RowsCarryIdYearsLabelAndSupportIcon)
{
    const QList<ItemListRow> cps = QuickSearch(cn, 0, QStringLiteral("dvo"));
    ASSERT_EQ(cps.size(), 1);
    // The id is read back from the table, so the check does not rely on the order of the inserts.
    EXPECT_EQ(cps[0].id, cn.scalar(QStringLiteral("SELECT CpsID FROM Cps WHERE CpsLname = 'Dvořák'")).toInt());
    EXPECT_EQ(cps[0].text(1), QStringLiteral("1841-1904"));
    EXPECT_EQ(cps[0].icon, QStringLiteral("c"));

    const struct
    {
        const char *title, *label, *icon;
    } recs[] = {{"Preludes", "Harmonia", "CD"}, {"Prelude and fugue", "", ""}, {"Sonatas", "", ""}};
    for (const auto &r : recs) {
        const QList<ItemListRow> rows = QuickSearch(cn, 2, QString::fromLatin1(r.title));
        ASSERT_FALSE(rows.isEmpty()) << r.title;
        const ItemListRow &row = rows.back(); // "Prelude" finds both preludes; the exact title sorts last
        EXPECT_EQ(row.text(0), QString::fromLatin1(r.title));
        // A label id without a label must leave the cell empty and keep the recording in the list;
        // an inner join would lose "Sonatas".
        EXPECT_EQ(row.text(1), QString::fromLatin1(r.label));
        EXPECT_EQ(row.icon, QString::fromLatin1(r.icon));
    }
    EXPECT_EQ(QuickSearch(cn, 3, QStringLiteral("Concert")).value(0).icon, QStringLiteral("User"));
}

TEST_F(QuickSearchTest, AFailingQueryThrowsInsteadOfFindingNothing)
{
    cn.exec(QStringLiteral("DROP TABLE UserDef"));
    EXPECT_THROW(QuickSearch(cn, 3, QStringLiteral("Concert")), DbError);
    // An unknown kind gives an empty list without an exception, even though the table of kind 3 is
    // gone.
    EXPECT_TRUE(QuickSearch(cn, 7, QStringLiteral("Concert")).isEmpty());
}

} // namespace
} // namespace vl::test
