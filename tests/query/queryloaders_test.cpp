/*
 * Runs the query loaders against a small filled catalogue and compares their rows with expected
 * text. Two paths are covered: value lists, which offer the items to choose from and can be
 * narrowed by a search text, and criterion loaders, which take the chosen id and return result
 * rows together with header changes. Rows are flattened to strings so that a whole list, order
 * included, fits one comparison. Ids, icons, tags and colours are lost in that form and get checks
 * of their own. The last test drops tables and expects exceptions.
 */
#include "query/queryresults.h"
#include "query/queryvaluelists.h"
#include "query/querycatalogue.h"
#include "platform/database/dberror.h"
#include "support/freshcatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vl::test {
namespace {

// Joins the cells of each row with a bar, so empty cells remain visible: "Mozart|" is two cells,
// the second empty. A row that gains or loses a cell therefore fails the comparison even when the
// cell is blank.
QStringList texts(const ItemListBytes &rows)
{
    QStringList out;
    for (const QueryResultRow &r : rows)
        out << r.texts.join(QLatin1Char('|'));
    return out;
}

// GoogleTest builds a new fixture for each test and runs SetUp again, so the ids in db must be
// read inside a test body, after fill has run.
class QueryLoadersTest : public FreshCatalogueTest
{
protected:
    void SetUp() override
    {
        FreshCatalogueTest::SetUp();
        db.fill(programFile(QStringLiteral("media")));
    }
    // Goes through the criteria table as a caller would, so a key wired to the wrong loader shows
    // up here. An unknown key or an entry without a loader is recorded with ADD_FAILURE, because
    // the ASSERT macros cannot be used in a function that returns a value; the empty result then
    // lets the test go on. A DbError from the loader passes through to the caller.
    QueryResults run(const char *key, qint32 id, qint32 subId = 0)
    {
        const QueryCriterion *c = FindCriterion(QString::fromLatin1(key));
        if (!c || !c->load) {
            ADD_FAILURE() << "no loader for " << key;
            return {};
        }
        return c->load(cn, QueryValue{id, subId});
    }
    // Built together with the fixture and thus before SetUp; at that point it is only handed the
    // connection, and the data follows with fill.
    QueryCatalogue db{cn};
};

TEST_F(QueryLoadersTest, ValueListsListEveryItemOfTheirKindInNameOrder)
{
    struct Case
    {
        ValueList list;
        QStringList rows;
    };
    // Recording rows have seven cells, so "Empty Disc" is followed by six bars. That recording
    // turns up in all four lists of recordings that lack something, while "Brahms Sonatas" is in
    // none of them, which gives each filter a row to keep and a row to drop.
    const Case cases[] = {
        {ValueList::Composers,
         {u"Brahms Johannes|1833-1897"_s, u"Dvořák Antonín|1841-1904"_s, u"Mozart|"_s, u"O'Brien Pat|"_s}},
        {ValueList::Performers, {u"Argerich Martha|1941"_s, u"Kremer Gidon|1947 -"_s, u"Solo|"_s}},
        {ValueList::Recordings,
         {u"Brahms Sonatas|Decca|400 111|CD|Studio|Good|"_s, u"Dvořák & <Opera>|Erato <&>|||||"_s,
          u"Empty Disc||||||"_s, u"Mozart Live|Decca|400 222|CD|||"_s}},
        {ValueList::RecNoComposers, {u"Empty Disc||||||"_s}},
        {ValueList::RecNoPerformers, {u"Empty Disc||||||"_s, u"Mozart Live|Decca|400 222|CD|||"_s}},
        {ValueList::RecNoWorks, {u"Empty Disc||||||"_s}},
        {ValueList::RecNoTracks,
         {u"Dvořák & <Opera>|Erato <&>|||||"_s, u"Empty Disc||||||"_s, u"Mozart Live|Decca|400 222|CD|||"_s}},
        {ValueList::CustomItems, {u"Concert 1999|Live|Events"_s, u"Plain item||"_s}},
        {ValueList::Genres, {u"Chamber"_s, u"Opera"_s}},
        // A personage's composer keeps the blank before an empty first name.
        {ValueList::Personages,
         {u"Count|Figaro|Mozart "_s, u"Rusalka|Rusalka|Dvořák Antonín"_s, u"Susanna|Figaro|Mozart "_s}},
        {ValueList::Labels, {u"Decca"_s, u"Erato <&>"_s}},
        {ValueList::Sources, {u"Studio"_s}},
        {ValueList::CustomCategories, {u"Events"_s}},
        {ValueList::WorksWithPersonages, {u"Figaro|Mozart "_s, u"Rusalka|Dvořák Antonín"_s}},
    };
    for (const Case &c : cases) {
        // The search text is empty here, which must leave the list complete. The enum number in
        // the message tells which list failed.
        EXPECT_EQ(texts(LoadValueList(cn, c.list, {}, {})), c.rows) << int(c.list);
    }
}

TEST_F(QueryLoadersTest, RowsCarryIdIconAndCellTags)
{
    const ItemListBytes cps = ComposersInLv(cn, {});
    // Stops the test on a wrong count, since the rows are indexed directly below.
    ASSERT_EQ(cps.size(), 4);
    EXPECT_EQ(cps[0].id, db.brahms);
    EXPECT_EQ(cps[0].icon, QStringLiteral("c"));
    const ItemListBytes recs = RecordingsInLv(cn, {});
    EXPECT_EQ(recs[0].id, db.sonatas);
    EXPECT_EQ(recs[0].icon, QStringLiteral("Recordings"));
    // Cell 3 holds the support, which has an icon apart from that of the row. The second recording
    // has no support and so no icon there.
    EXPECT_EQ(recs[0].cell(3).icon, QStringLiteral("CD"));
    EXPECT_EQ(recs[1].cell(3).icon, QString());
    // Supports show their own icon.
    for (const QueryResultRow &s : SupportsInLv(cn, {})) {
        if (s.texts[0] == QLatin1String("CD")) {
            EXPECT_EQ(s.icon, QStringLiteral("CD"));
        }
    }
    // Sub-category pairs: category id on the row, sub-category id on the second cell; no pair for an empty category.
    const ItemListBytes cats = CategoriesInLv(cn, QStringLiteral("Cps"));
    QStringList pairs = texts(cats);
    // Sorted here so that the check does not depend on the order in which the loader returns the
    // pairs.
    pairs.sort();
    EXPECT_EQ(pairs, (QStringList{u"Period|Baroque"_s, u"Period|Romantic"_s}));
    for (const QueryResultRow &r : cats) {
        EXPECT_EQ(r.id, db.period);
        if (r.texts[1] == QLatin1String("Romantic")) {
            EXPECT_EQ(r.cell(1).tag.toInt(), db.romantic);
        }
    }
    // Only the four kind codes reach the template.
    EXPECT_TRUE(CategoriesInLv(cn, QStringLiteral("Cps; DROP TABLE Cps")).isEmpty());
    // A plausible table name is refused as well: a word outside the accepted codes gives an empty
    // list, not an error.
    EXPECT_TRUE(CategoriesInLv(cn, QStringLiteral("Genres")).isEmpty());
    // Keys: number 0 is no key; the search text plays no part.
    const ItemListBytes keys = KeysInLv({u""_s, u"C major"_s, u"C minor"_s});
    EXPECT_EQ(texts(keys), (QStringList{u"C major"_s, u"C minor"_s}));
    // The id is the position in the list passed in. With "", "C major", "C minor" at 0, 1 and 2,
    // the first is skipped, so row 1 is "C minor" with id 2.
    EXPECT_EQ(keys[1].id, 2);
    EXPECT_EQ(keys[1].icon, QStringLiteral("Clef"));
    // Media: a file that is there, one stored in another system's form that is not.
    const ItemListBytes media = MediaFilesInLv(cn, {});
    ASSERT_EQ(media.size(), 2);
    // Cells 0, 1 and 5 are joined without a separator. The method value returns an empty string
    // for a cell that does not exist, so a short row fails the comparison instead of reading out
    // of range.
    EXPECT_EQ(media[0].texts.value(0) + media[0].texts.value(1) + media[0].texts.value(5),
              QStringLiteral("Olda.mp3C:\\Music"));
    EXPECT_EQ(media[1].texts.value(1), QStringLiteral("theme.mp3"));
    EXPECT_EQ(media[0].icon, QStringLiteral("Dummy"));
    // A default QColor is invalid, so a valid one means that the loader marked the row. The
    // missing file gets both the mark and the Dummy icon, the present one neither.
    EXPECT_TRUE(media[0].color.isValid());
    EXPECT_EQ(media[1].icon, QStringLiteral("Media"));
    EXPECT_FALSE(media[1].color.isValid());
}

TEST_F(QueryLoadersTest, SearchTextIsOneBoundPatternWithItsWildcards)
{
    struct Case
    {
        QString search;
        QStringList names;
    };
    const QStringList all{u"Brahms Johannes"_s, u"Dvořák Antonín"_s, u"Mozart"_s, u"O'Brien Pat"_s};
    // Outer blanks are removed and the rest is put between two percent signs, so "  bra  "
    // searches for "%bra%". Percent and underscore keep their wildcard meaning: "m%t" finds
    // "Mozart" and "B_ahms" finds "Brahms Johannes". Quotes, brackets, backslashes and SQL words
    // match only themselves, and case is ignored for accented letters too. A text of 500
    // characters simply finds nothing.
    const Case cases[] = {
        {u"bra"_s, {u"Brahms Johannes"_s}},
        {u"  bra  "_s, {u"Brahms Johannes"_s}},
        {u"dvořák"_s, {u"Dvořák Antonín"_s}},
        {u"DVOŘÁK"_s, {u"Dvořák Antonín"_s}},
        {u"'"_s, {u"O'Brien Pat"_s}},
        {u"o'b"_s, {u"O'Brien Pat"_s}},
        {u"%"_s, all},
        {u"_"_s, all},
        {u"B_ahms"_s, {u"Brahms Johannes"_s}},
        {u"m%t"_s, {u"Mozart"_s}},
        {u"   "_s, all}, // blanks only: "%%", every name that is not empty
        {u"' OR '1'='1"_s, {}},
        {u"x' OR 1=1 --"_s, {}},
        {u"Brahms; DROP TABLE Cps"_s, {}},
        {u"[B]rahms"_s, {}},
        {u"\\"_s, {}},
        {u"--"_s, {}},
        {QString(500, QLatin1Char('x')), {}},
    };
    for (const Case &c : cases) {
        QStringList names;
        for (const QueryResultRow &r : ComposersInLv(cn, c.search))
            names << r.texts[0];
        EXPECT_EQ(names, c.names) << c.search.toStdString();
    }
    EXPECT_EQ(ComposersInLv(cn, {}).size(), 4) << "nothing was written";
    // The same pattern narrows every searchable list on its own column.
    EXPECT_EQ(texts(RecordingsInLv(cn, QStringLiteral("<opera>"))).size(), 1);
    // The search adds to the list's own condition: of the two recordings without performers,
    // "Empty Disc" and "Mozart Live", only the second contains "live".
    EXPECT_EQ(texts(RecNoPerformersInLv(cn, QStringLiteral("live"))),
              (QStringList{u"Mozart Live|Decca|400 222|CD|||"_s}));
    EXPECT_EQ(texts(LabelsInLv(cn, QStringLiteral("<&"))), (QStringList{u"Erato <&>"_s}));
    EXPECT_EQ(texts(PersonagesInLv(cn, QStringLiteral("sus"))), (QStringList{u"Susanna|Figaro|Mozart "_s}));
    EXPECT_EQ(texts(CustomItemsInLv(cn, QStringLiteral("plain"))), (QStringList{u"Plain item||"_s}));
    EXPECT_EQ(MediaFilesInLv(cn, QStringLiteral("theme")).size(), 1);
}

struct ResultCase
{
    const char *key;
    // Pointers to members name the id without its value; the loop reads it from the filled
    // catalogue with db.*c.id.
    qint32 QueryCatalogue::*id;
    // Null for criteria that need one id only; the loader then gets 0 as the second.
    qint32 QueryCatalogue::*subId;
    QStringList rows;
    QString icon;
};

TEST_F(QueryLoadersTest, EachCriterionListsTheItemsOfTheChosenValue)
{
    using Q = QueryCatalogue;
    // Rows of 13#C and 53#C must sort their first cell as a number, 2 before 10, where text order
    // would put "10" first. 23#C leaves out the chosen performer: Kremer yields Argerich and Solo,
    // Argerich yields Kremer. 41#C shows the sub-category beside the item, while 42#C, where it
    // was chosen, drops that cell. 52#C to 54#C put two blanks between last and first name, the
    // composer lists one, so the two forms are not interchangeable in these strings.
    const ResultCase cases[] = {
        {"11#C", &Q::period, &Q::romantic, {u"Brahms Johannes|1833-1897"_s, u"Dvořák Antonín|1841-1904"_s}, u"c"_s},
        {"12#C",
         &Q::kremer,
         nullptr,
         {u"Brahms Johannes|1833-1897|Quartet|Op. 10"_s, u"Brahms Johannes|1833-1897|Sonata|Op. 3"_s,
          u"Dvořák Antonín|1841-1904|Rusalka|"_s},
         u"c"_s},
        {"13#C",
         &Q::sonatas,
         nullptr,
         {u"2|Brahms Johannes|1833-1897|Sonata (Adagio)|Op. 3"_s, u"10|Brahms Johannes|1833-1897|Quartet|Op. 10"_s},
         u"c"_s},
        {"14#C",
         &Q::decca,
         nullptr,
         {u"Brahms Johannes|1833-1897|Brahms Sonatas|400 111|"_s, u"Mozart||Mozart Live|400 222|"_s},
         u"c"_s},
        {"22#C",
         &Q::brahms,
         nullptr,
         {u"Argerich Martha|Sonata|3|||Brahms Sonatas"_s, u"Kremer Gidon|Quartet|10|||Brahms Sonatas"_s,
          u"Kremer Gidon|Sonata|3|||Brahms Sonatas"_s},
         u"p"_s},
        // Past the recording that is gone and the performer row whose performer is gone.
        {"23#C", &Q::kremer, nullptr, {u"Argerich Martha|Brahms Sonatas"_s, u"Solo|Dvořák & <Opera>"_s}, u"p"_s},
        {"23#C", &Q::argerich, nullptr, {u"Kremer Gidon|Brahms Sonatas"_s}, u"p"_s},
        {"24#C",
         &Q::operaRec,
         nullptr,
         {u"Kremer Gidon|Dvořák Antonín|1841-1904|Rusalka|||"_s, u"Solo|Dvořák Antonín|1841-1904|Rusalka|||"_s},
         u"p"_s},
        // A recording without support or source stays, its cells empty.
        {"25#C", &Q::erato, nullptr, {u"Kremer Gidon|Dvořák & <Opera>|||||"_s, u"Solo|Dvořák & <Opera>|||||"_s}, u"p"_s},
        {"26#C",
         &Q::nymph,
         nullptr,
         {u"Kremer Gidon|Dvořák & <Opera>|Erato <&>|"_s, u"Solo|Dvořák & <Opera>|Erato <&>|"_s},
         u"p"_s},
        {"32#C",
         &Q::decca,
         nullptr,
         {u"Brahms Sonatas|Decca|400 111|CD|Studio|Good|"_s, u"Mozart Live|Decca|400 222|CD|||"_s},
         u"Recordings"_s},
        {"33#C",
         &Q::brahms,
         nullptr,
         {u"Brahms Sonatas|Decca|400 111|CD|Studio|Good|"_s, u"Mozart Live|Decca|400 222|CD|||"_s},
         u"Recordings"_s},
        {"33#C", &Q::obrien, nullptr, {}, u"Recordings"_s},
        {"34#C",
         &Q::kremer,
         nullptr,
         {u"Brahms Sonatas|Decca|400 111|CD|Studio|Good|"_s, u"Dvořák & <Opera>|Erato <&>|||||"_s},
         u"Recordings"_s},
        {"36#C", &Q::studio, nullptr, {u"Brahms Sonatas|Decca|400 111|CD|Studio|Good|"_s}, u"Recordings"_s},
        {"41#C", &Q::events, nullptr, {u"Concert 1999|Live"_s}, u"User"_s},
        {"42#C", &Q::events, &Q::liveSub, {u"Concert 1999"_s}, u"User"_s},
        {"51#C", &Q::brahms, nullptr, {u"Quartet|10|||||"_s, u"Sonata|3|||||*"_s}, u"Comp"_s},
        {"52#C",
         &Q::kremer,
         nullptr,
         {u"Brahms  Johannes|1833-1897|Quartet|Op. 10|||"_s, u"Brahms  Johannes|1833-1897|Sonata|Op. 3|||"_s,
          u"Dvořák  Antonín|1841-1904|Rusalka||||"_s},
         u"Comp"_s},
        {"53#C",
         &Q::sonatas,
         nullptr,
         {u"2|Brahms  Johannes|1833-1897|Sonata (Adagio)|Op. 3|||"_s,
          u"10|Brahms  Johannes|1833-1897|Quartet|Op. 10|||"_s},
         u"Comp"_s},
        {"54#C",
         &Q::opera,
         nullptr,
         {u"Dvořák  Antonín|1841-1904|Rusalka||||"_s, u"Mozart||Figaro|K 492|||"_s},
         u"Comp"_s},
        {"71#C", &Q::brahms, nullptr, {u"Chamber|Quartet|10||||"_s, u"Chamber|Sonata|3||||*"_s}, u"Genre"_s},
        {"91#C", &Q::kremer, nullptr, {u"Rusalka|Rusalka|Dvořák Antonín|Dvořák & <Opera>"_s}, u"Pers"_s},
        {"92#C", &Q::figaro, nullptr, {u"Count"_s, u"Susanna"_s}, u"Pers"_s},
        {"83#C", &Q::sonatas, nullptr, {}, u""_s},
    };
    for (const ResultCase &c : cases) {
        // Testing a member pointer is false only when it is null, so this picks the second id or
        // 0.
        const QueryResults r = run(c.key, db.*c.id, c.subId ? db.*c.subId : 0);
        EXPECT_EQ(texts(r.rows), c.rows) << c.key;
        for (const QueryResultRow &row : r.rows)
            EXPECT_EQ(row.icon, c.icon) << c.key;
    }
}

TEST_F(QueryLoadersTest, RowsOpenTheRightCard)
{
    // The relations of one custom item mix kinds, with name and years run together in a single
    // cell that ends in a blank.
    const QueryResults rel = run("43#C", db.concert);
    // The relation whose performer is gone is left out; the rest keep their order.
    EXPECT_EQ(texts(rel.rows), (QStringList{u"Brahms Johannes 1833-1897 "_s, u"Kremer Gidon 1947 - "_s,
                                            u"Brahms Sonatas "_s, u"Plain item "_s}));
    QStringList icons;
    QList<qint32> ids;
    for (const QueryResultRow &r : rel.rows) {
        icons << r.icon;
        ids << r.id;
    }
    // The rows come from different kinds of item, so an id is only meaningful together with the
    // icon that tells the kind.
    EXPECT_EQ(icons, (QStringList{u"c"_s, u"p"_s, u"Recordings"_s, u"User"_s}));
    EXPECT_EQ(ids, (QList<qint32>{db.brahms, db.kremer, db.sonatas, db.plain}));
    // The id belongs to the item the list is about, not to every item named in the row: 71#C gives
    // the genre although the row also names a work, and 91#C gives the personage. With value(0) an
    // empty list yields a default row and a failed comparison, not an access out of range.
    EXPECT_EQ(run("12#C", db.kremer).rows.value(0).id, db.brahms);
    EXPECT_EQ(run("22#C", db.brahms).rows.value(0).id, db.argerich);
    EXPECT_EQ(run("51#C", db.brahms).rows.value(1).id, db.sonata);
    EXPECT_EQ(run("71#C", db.brahms).rows.value(0).id, db.chamber);
    EXPECT_EQ(run("91#C", db.kremer).rows.value(0).id, db.nymph);
}

TEST_F(QueryLoadersTest, HeadersFollowTheComposersAcronym)
{
    struct Case
    {
        const char *key;
        qint32 id;
        // Pairs of column index and new header text. An empty list means that no header is
        // replaced.
        QList<QPair<int, QString>> headers;
        // Index of the column that holds numbers, or -1 if there is none.
        int numeric;
    };
    // The index follows the opus cell: 1 in 51#C, where a row starts with the title, but 2 in
    // 71#C, where the genre comes first. For a composer without works 51#C still sends "Opus",
    // whereas 55#C sends nothing. The numeric column is 0 for a recording with rows and -1 for the
    // empty one.
    const Case cases[] = {
        {"51#C", db.brahms, {{1, u"Op."_s}}, -1},
        {"51#C", db.mozart, {{1, u"K"_s}}, -1},
        {"51#C", db.obrien, {{1, u"Opus"_s}}, -1}, // no works
        {"71#C", db.brahms, {{2, u"Op."_s}}, -1},
        {"71#C", db.dvorak, {{2, u"Opus"_s}}, -1}, // no acronym
        {"22#C", db.brahms, {{2, u"Op."_s}}, -1},
        {"22#C", db.mozart, {{2, u"Opus"_s}}, -1},
        {"22#C", 4242, {{2, u"Opus"_s}}, -1}, // a composer that is gone
        {"55#C", db.brahms, {{1, u"Op."_s}}, -1},
        {"55#C", db.obrien, {}, -1}, // keeps the header of the node
        {"13#C", db.sonatas, {}, 0},
        {"53#C", db.sonatas, {}, 0},
        {"53#C", db.emptyRec, {}, -1},
    };
    for (const Case &c : cases) {
        const QueryResults r = run(c.key, c.id);
        EXPECT_EQ(r.headerTexts, c.headers) << c.key << " " << c.id;
        EXPECT_EQ(r.numericColumn, c.numeric) << c.key << " " << c.id;
    }
}

TEST_F(QueryLoadersTest, WorksOnRecordingsNameTheirPerformers)
{
    const QueryResults r = run("55#C", db.brahms);
    ASSERT_EQ(r.rows.size(), 2);
    // Only the first six cells are compared as a block; source and performers are checked by
    // index, 13 and 14.
    EXPECT_EQ(r.rows[0].texts.mid(0, 6),
              (QStringList{u"Quartet"_s, u"10"_s, u"Brahms Sonatas"_s, u"CD"_s, u"Decca"_s, u"400 111"_s}));
    EXPECT_EQ(r.rows[0].texts.value(14), QStringLiteral("Kremer"));
    // Two performers share one row instead of doubling the work. Only last names are used, joined
    // by a slash with one blank before it and two after.
    EXPECT_EQ(r.rows[1].texts.value(14), QStringLiteral("Argerich /  Kremer"));
    EXPECT_EQ(r.rows[1].cell(3).icon, QStringLiteral("CD"));
    EXPECT_EQ(r.rows[1].texts.value(13), QStringLiteral("Studio"));
    // A recording without performers, support, label or source is listed with those cells empty.
    const QueryResults mozart = run("55#C", db.mozart);
    ASSERT_EQ(mozart.rows.size(), 1);
    EXPECT_EQ(mozart.rows[0].texts.value(14), QString());
}

TEST_F(QueryLoadersTest, WorksByKeyAndTracksUseTheSharedRows)
{
    // The second argument is the number of the key, not the id of a table row.
    const QueryResults byKey = run("56#C", 1);
    // These rows differ from those of the other work lists: the opus stands in the title cell
    // after two blanks, and the composer is written "Last, First (years)". "Mozart", with neither
    // first name nor years, gets no comma and no brackets.
    EXPECT_EQ(texts(byKey.rows),
              (QStringList{u"Rusalka||||Dvořák, Antonín (1841-1904)"_s, u"Figaro  K 492||||Mozart"_s}));
    EXPECT_EQ(texts(run("56#C", 2).rows), (QStringList{u"Sonata  Op. 3||||Brahms, Johannes (1833-1897)"_s}));
    const QueryResults tracks = run("101#C", db.sonatas);
    // A disc heading is a row of its own, with number and duration empty, ahead of the tracks of
    // that disc.
    EXPECT_EQ(texts(tracks.rows), (QStringList{u"|DISC 1|"_s, u"1|Allegro|05:10"_s, u"2|Adagio|07:00"_s}));
    const QueryResults media = run("81#C", db.brahms);
    ASSERT_EQ(media.rows.size(), 2);
    EXPECT_EQ(media.rows[0].icon, QStringLiteral("Dummy"));
    EXPECT_EQ(media.rows[1].icon, QStringLiteral("Media"));
}

TEST_F(QueryLoadersTest, AnUnreadableCatalogueIsAFailureNotAnEmptyList)
{
    // With the table gone, both the value list and the criteria that read personages must throw;
    // an empty list would look like a catalogue without personages.
    cn.exec(QStringLiteral("DROP TABLE Personages"));
    EXPECT_THROW(PersonagesInLv(cn, {}), DbError);
    EXPECT_THROW(run("92#C", db.figaro), DbError);
    EXPECT_THROW(run("91#C", db.kremer), DbError);
    // Dropped separately because 43#C depends on the relations.
    cn.exec(QStringLiteral("DROP TABLE Relations"));
    EXPECT_THROW(run("43#C", db.concert), DbError);
}

} // namespace
} // namespace vl::test
