/*
 * Loads the list behind the item picker for each kind of item and checks its caption, icon,
 * headers and rows. The fixture fills the database with a few people, recordings, labels and
 * genres, and LoadItemPickerList reads them back through the same connection. The kind is chosen
 * by a text such as "Cps" or "Rec"; an id matters for the genres of one composer. The known flag
 * separates a kind that merely has no rows from one that does not exist.
 */
#include "core/startupdata.h"
#include "query/itempicker.h"
#include "support/itemtestdata.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace vl::test {
namespace {

class ItemPickerTest : public ItemTest
{
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        // The blanks are deliberate input: the picker trims the last name but keeps the one before
        // the first name.
        bach = addComposer(QStringLiteral("  Bach "), QStringLiteral(" Johann Sebastian"));
        // No first name is given, so that column is NULL.
        vivaldi = insert(QStringLiteral("Cps"), {QStringLiteral("CpsLname")}, {QStringLiteral("Vivaldi")});
        addPerformer(QStringLiteral("Argerich"), QStringLiteral("Martha"));
        label = insert(QStringLiteral("Labels"), {QStringLiteral("LabelName")}, {QStringLiteral("Harmonia")});
        addRecording(QStringLiteral("Preludes"), label, 1);
        // Label id 0 means no label, so the list shows this title without a name in brackets.
        addRecording(QStringLiteral("Concertos"), 0, 0);
        genre = insert(QStringLiteral("Genres"), {QStringLiteral("GenreName")}, {QStringLiteral("Zarzuela")});
        // Two genres belong to Bach and one to Vivaldi, which shows whether the list is limited to
        // the composer asked for. Only the first entry spells out std::pair; the others take their
        // type from it.
        for (const auto &[cps, name] : {std::pair{bach, "Cantatas"}, {bach, "Partitas"}, {vivaldi, "Sonatas"}})
            insert(QStringLiteral("CpsGenres"), {QStringLiteral("CpsID"), QStringLiteral("CpsGenreName")},
                   {cps, QString::fromLatin1(name)});
    }

    // Gathers one column of all rows, in the order of the list.
    static QStringList texts(const ItemPickerList &l, int column)
    {
        QStringList out;
        for (const ItemListRow &r : l.rows)
            out << r.text(column);
        return out;
    }

    qint32 bach = 0, vivaldi = 0, label = 0, genre = 0;
};

// The id is 0 except for CpsGenre. Composer 999 has no genres: the rows are empty but the header
// stays.
TEST_F(ItemPickerTest, EachKindHasItsCaptionIconHeadersAndRows)
{
    const struct
    {
        const char *tipo;
        qint32 id;
        const char *caption, *icon;
        QStringList headers;
        QStringList firstColumn;
    } cases[] = {
        {"Cps", 0, " Select the composer", "c", {u"Last name"_s, u"First name"_s}, {u"Bach"_s, u"Vivaldi"_s}},
        {"Pfr", 0, " Select the performer", "p", {u"Last name"_s, u"First name"_s}, {u"Argerich"_s}},
        {"Rec",
         0,
         " Select the recording",
         "Recordings",
         {u"Recordings: 2"_s},
         {u"Concertos"_s, u"Preludes    (Harmonia)"_s}},
        {"Label", 0, " Select the label", "Label", {u"Labels: 1"_s}, {u"Harmonia"_s}},
        {"Genre", 0, " Select the genre", "Genre", {u"Genres: 1"_s}, {u"Zarzuela"_s}},
        {"CpsGenre", bach, " Select the Composer genre", "Catalog", {u"Genre name"_s}, {u"Cantatas"_s, u"Partitas"_s}},
        {"CpsGenre", 999, " Select the Composer genre", "Catalog", {u"Genre name"_s}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tipo);
        const ItemPickerList l = LoadItemPickerList(cn, QString::fromLatin1(c.tipo), c.id, false);
        // Stops here for an unknown kind, since the checks below would then say little.
        ASSERT_TRUE(l.known);
        EXPECT_EQ(l.caption, QString::fromLatin1(c.caption));
        EXPECT_EQ(l.icon, QString::fromLatin1(c.icon));
        EXPECT_EQ(l.headers, c.headers);
        QStringList first = texts(l, 0);
        // Sorted because this test is about which rows there are, not about their order.
        first.sort();
        EXPECT_EQ(first, c.firstColumn);
    }
}

TEST_F(ItemPickerTest, PeopleKeepTheirFirstNameAndTheirIds)
{
    const ItemPickerList l = LoadItemPickerList(cn, QStringLiteral("Cps"), 0, false);
    ASSERT_EQ(l.rows.size(), 2);
    // Here the order does count: Bach must come before Vivaldi.
    EXPECT_EQ(l.rows[0].id, bach);
    EXPECT_EQ(l.rows[0].texts, (QStringList{QStringLiteral("Bach"), QStringLiteral(" Johann Sebastian")}));
    EXPECT_EQ(l.rows[0].icon, QStringLiteral("c"));
    EXPECT_EQ(l.rows[1].texts, (QStringList{QStringLiteral("Vivaldi"), QString()})); // a NULL first name
}

TEST_F(ItemPickerTest, RecordingsWithoutLabelOnRequestAndSupportsMarkTheDefaultOnes)
{
    // The last argument leaves the label out: "Preludes    (Harmonia)" becomes "Preludes".
    const ItemPickerList recs = LoadItemPickerList(cn, QStringLiteral("Rec"), 0, true);
    QStringList titles = texts(recs, 0);
    titles.sort();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Concertos"), QStringLiteral("Preludes")}));

    // A support type added by the user, to set against the default ones.
    const qint32 own = insert(QStringLiteral("Supports"), {QStringLiteral("SupportType")}, {QStringLiteral("Reel")});
    // These lists are global, so their contents are kept and put back at the end for the tests
    // that follow.
    const QList<qint32> defaults = DefIconSupportIds;
    const QStringList defaultIcons = DefIconNames;
    LoadDefaultSupportIcons(cn);
    ASSERT_FALSE(DefIconSupportIds.isEmpty());
    const ItemPickerList supports = LoadItemPickerList(cn, QStringLiteral("Support"), 0, false);
    EXPECT_EQ(supports.headers, QStringList{QStringLiteral("Supports: %1").arg(count(QStringLiteral("Supports")))});
    // Compares two truth values, so it fails both for a default row that is not red and for
    // another row that is.
    for (const ItemListRow &r : supports.rows)
        EXPECT_EQ(r.color == QColor(255, 0, 0), DefIconSupportIds.contains(r.id)) << r.text(0);
    EXPECT_FALSE(DefIconSupportIds.contains(own));
    DefIconSupportIds = defaults;
    DefIconNames = defaultIcons;
}

TEST_F(ItemPickerTest, AKindWithoutRowsHasABlankHeaderAndAnUnknownKindNothing)
{
    cn.exec(QStringLiteral("DELETE FROM Labels"));
    const ItemPickerList labels = LoadItemPickerList(cn, QStringLiteral("Label"), 0, false);
    // With no rows the header is blank, not "Labels: 0".
    EXPECT_EQ(labels.headers, QStringList{QString()});
    EXPECT_TRUE(labels.rows.isEmpty());
    // "cps" in small letters is unknown too: the kind is matched with its case.
    for (const char *tipo : {"", "cps", "UserDef", "Source"})
        EXPECT_FALSE(LoadItemPickerList(cn, QString::fromLatin1(tipo), 0, false).known) << tipo;
}

// Dropping the table makes the query fail. The kind is still known, so a failed query looks like a
// list without rows.
TEST_F(ItemPickerTest, AFailingQueryGivesAnEmptyList)
{
    cn.exec(QStringLiteral("DROP TABLE CpsGenres"));
    const ItemPickerList l = LoadItemPickerList(cn, QStringLiteral("CpsGenre"), bach, false);
    EXPECT_TRUE(l.known);
    EXPECT_TRUE(l.rows.isEmpty());
}

} // namespace
} // namespace vl::test
