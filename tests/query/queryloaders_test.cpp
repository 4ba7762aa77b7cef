#include "query/queryresults.h"
#include "query/queryvaluelists.h"
#include "query/querycatalogue.h"
#include "platform/dberror.h"
#include "support/freshcatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vl::test {
namespace {

QStringList texts(const ItemListBytes &rows)
{
    QStringList out;
    for (const QueryResultRow &r : rows)
        out << r.texts.join(QLatin1Char('|'));
    return out;
}

class QueryLoadersTest : public FreshCatalogueTest
{
protected:
    void SetUp() override
    {
        FreshCatalogueTest::SetUp();
        db.fill(programFile(QStringLiteral("media")));
    }
    QueryResults run(const char *key, qint32 id, qint32 subId = 0)
    {
        const QueryCriterion *c = FindCriterion(QString::fromLatin1(key));
        if (!c || !c->load) {
            ADD_FAILURE() << "no loader for " << key;
            return {};
        }
        return c->load(cn, QueryValue{id, subId});
    }
    QueryCatalogue db{cn};
};

TEST_F(QueryLoadersTest, ValueListsListEveryItemOfTheirKindInNameOrder)
{
    struct Case
    {
        ValueList list;
        QStringList rows;
    };
    const Case cases[] = {
        {ValueList::Composers, {"Brahms Johannes|1833-1897", "Dvořák Antonín|1841-1904", "Mozart|", "O'Brien Pat|"}},
        {ValueList::Performers, {"Argerich Martha|1941", "Kremer Gidon|1947 -", "Solo|"}},
        {ValueList::Recordings,
         {"Brahms Sonatas|Decca|400 111|CD|Studio|Good|", "Dvořák & <Opera>|Erato <&>|||||", "Empty Disc||||||",
          "Mozart Live|Decca|400 222|CD|||"}},
        {ValueList::RecNoComposers, {"Empty Disc||||||"}},
        {ValueList::RecNoPerformers, {"Empty Disc||||||", "Mozart Live|Decca|400 222|CD|||"}},
        {ValueList::RecNoWorks, {"Empty Disc||||||"}},
        {ValueList::RecNoTracks,
         {"Dvořák & <Opera>|Erato <&>|||||", "Empty Disc||||||", "Mozart Live|Decca|400 222|CD|||"}},
        {ValueList::CustomItems, {"Concert 1999|Live|Events", "Plain item||"}},
        {ValueList::Genres, {"Chamber", "Opera"}},
        // A personage's composer keeps the blank before an empty first name.
        {ValueList::Personages, {"Count|Figaro|Mozart ", "Rusalka|Rusalka|Dvořák Antonín", "Susanna|Figaro|Mozart "}},
        {ValueList::Labels, {"Decca", "Erato <&>"}},
        {ValueList::Sources, {"Studio"}},
        {ValueList::CustomCategories, {"Events"}},
        {ValueList::WorksWithPersonages, {"Figaro|Mozart ", "Rusalka|Dvořák Antonín"}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(texts(LoadValueList(cn, c.list, {}, {})), c.rows) << int(c.list);
    }
}

TEST_F(QueryLoadersTest, RowsCarryIdIconAndCellTags)
{
    const ItemListBytes cps = ComposersInLv(cn, {});
    ASSERT_EQ(cps.size(), 4);
    EXPECT_EQ(cps[0].id, db.brahms);
    EXPECT_EQ(cps[0].icon, QStringLiteral("c"));
    const ItemListBytes recs = RecordingsInLv(cn, {});
    EXPECT_EQ(recs[0].id, db.sonatas);
    EXPECT_EQ(recs[0].icon, QStringLiteral("Recordings"));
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
    pairs.sort();
    EXPECT_EQ(pairs, (QStringList{"Period|Baroque", "Period|Romantic"}));
    for (const QueryResultRow &r : cats) {
        EXPECT_EQ(r.id, db.period);
        if (r.texts[1] == QLatin1String("Romantic")) {
            EXPECT_EQ(r.cell(1).tag.toInt(), db.romantic);
        }
    }
    // Only the four kind codes reach the template.
    EXPECT_TRUE(CategoriesInLv(cn, QStringLiteral("Cps; DROP TABLE Cps")).isEmpty());
    EXPECT_TRUE(CategoriesInLv(cn, QStringLiteral("Genres")).isEmpty());
    // Keys: number 0 is no key; the search text plays no part.
    const ItemListBytes keys = KeysInLv({"", "C major", "C minor"});
    EXPECT_EQ(texts(keys), (QStringList{"C major", "C minor"}));
    EXPECT_EQ(keys[1].id, 2);
    EXPECT_EQ(keys[1].icon, QStringLiteral("Clef"));
    // Media: a file that is there, one stored in another system's form that is not.
    const ItemListBytes media = MediaFilesInLv(cn, {});
    ASSERT_EQ(media.size(), 2);
    EXPECT_EQ(media[0].texts.value(0) + media[0].texts.value(1) + media[0].texts.value(5),
              QStringLiteral("Olda.mp3C:\\Music"));
    EXPECT_EQ(media[1].texts.value(1), QStringLiteral("theme.mp3"));
    EXPECT_EQ(media[0].icon, QStringLiteral("Dummy"));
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
    const QStringList all{"Brahms Johannes", "Dvořák Antonín", "Mozart", "O'Brien Pat"};
    const Case cases[] = {
        {"bra", {"Brahms Johannes"}},
        {"  bra  ", {"Brahms Johannes"}},
        {"dvořák", {"Dvořák Antonín"}},
        {"DVOŘÁK", {"Dvořák Antonín"}},
        {"'", {"O'Brien Pat"}},
        {"o'b", {"O'Brien Pat"}},
        {"%", all},
        {"_", all},
        {"B_ahms", {"Brahms Johannes"}},
        {"m%t", {"Mozart"}},
        {"   ", all}, // blanks only: "%%", every name that is not empty
        {"' OR '1'='1", {}},
        {"x' OR 1=1 --", {}},
        {"Brahms; DROP TABLE Cps", {}},
        {"[B]rahms", {}},
        {"\\", {}},
        {"--", {}},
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
    EXPECT_EQ(texts(RecNoPerformersInLv(cn, QStringLiteral("live"))), (QStringList{"Mozart Live|Decca|400 222|CD|||"}));
    EXPECT_EQ(texts(LabelsInLv(cn, QStringLiteral("<&"))), (QStringList{"Erato <&>"}));
    EXPECT_EQ(texts(PersonagesInLv(cn, QStringLiteral("sus"))), (QStringList{"Susanna|Figaro|Mozart "}));
    EXPECT_EQ(texts(CustomItemsInLv(cn, QStringLiteral("plain"))), (QStringList{"Plain item||"}));
    EXPECT_EQ(MediaFilesInLv(cn, QStringLiteral("theme")).size(), 1);
}

struct ResultCase
{
    const char *key;
    qint32 QueryCatalogue::*id;
    qint32 QueryCatalogue::*subId;
    QStringList rows;
    QString icon;
};

TEST_F(QueryLoadersTest, EachCriterionListsTheItemsOfTheChosenValue)
{
    using Q = QueryCatalogue;
    const ResultCase cases[] = {
        {"11#C", &Q::period, &Q::romantic, {"Brahms Johannes|1833-1897", "Dvořák Antonín|1841-1904"}, "c"},
        {"12#C",
         &Q::kremer,
         nullptr,
         {"Brahms Johannes|1833-1897|Quartet|Op. 10", "Brahms Johannes|1833-1897|Sonata|Op. 3",
          "Dvořák Antonín|1841-1904|Rusalka|"},
         "c"},
        {"13#C",
         &Q::sonatas,
         nullptr,
         {"2|Brahms Johannes|1833-1897|Sonata (Adagio)|Op. 3", "10|Brahms Johannes|1833-1897|Quartet|Op. 10"},
         "c"},
        {"14#C",
         &Q::decca,
         nullptr,
         {"Brahms Johannes|1833-1897|Brahms Sonatas|400 111|", "Mozart||Mozart Live|400 222|"},
         "c"},
        {"22#C",
         &Q::brahms,
         nullptr,
         {"Argerich Martha|Sonata|3|||Brahms Sonatas", "Kremer Gidon|Quartet|10|||Brahms Sonatas",
          "Kremer Gidon|Sonata|3|||Brahms Sonatas"},
         "p"},
        // Past the recording that is gone and the performer row whose performer is gone.
        {"23#C", &Q::kremer, nullptr, {"Argerich Martha|Brahms Sonatas", "Solo|Dvořák & <Opera>"}, "p"},
        {"23#C", &Q::argerich, nullptr, {"Kremer Gidon|Brahms Sonatas"}, "p"},
        {"24#C",
         &Q::operaRec,
         nullptr,
         {"Kremer Gidon|Dvořák Antonín|1841-1904|Rusalka|||", "Solo|Dvořák Antonín|1841-1904|Rusalka|||"},
         "p"},
        // A recording without support or source stays, its cells empty.
        {"25#C", &Q::erato, nullptr, {"Kremer Gidon|Dvořák & <Opera>|||||", "Solo|Dvořák & <Opera>|||||"}, "p"},
        {"26#C",
         &Q::nymph,
         nullptr,
         {"Kremer Gidon|Dvořák & <Opera>|Erato <&>|", "Solo|Dvořák & <Opera>|Erato <&>|"},
         "p"},
        {"32#C",
         &Q::decca,
         nullptr,
         {"Brahms Sonatas|Decca|400 111|CD|Studio|Good|", "Mozart Live|Decca|400 222|CD|||"},
         "Recordings"},
        {"33#C",
         &Q::brahms,
         nullptr,
         {"Brahms Sonatas|Decca|400 111|CD|Studio|Good|", "Mozart Live|Decca|400 222|CD|||"},
         "Recordings"},
        {"33#C", &Q::obrien, nullptr, {}, "Recordings"},
        {"34#C",
         &Q::kremer,
         nullptr,
         {"Brahms Sonatas|Decca|400 111|CD|Studio|Good|", "Dvořák & <Opera>|Erato <&>|||||"},
         "Recordings"},
        {"36#C", &Q::studio, nullptr, {"Brahms Sonatas|Decca|400 111|CD|Studio|Good|"}, "Recordings"},
        {"41#C", &Q::events, nullptr, {"Concert 1999|Live"}, "User"},
        {"42#C", &Q::events, &Q::liveSub, {"Concert 1999"}, "User"},
        {"51#C", &Q::brahms, nullptr, {"Quartet|10|||||", "Sonata|3|||||*"}, "Comp"},
        {"52#C",
         &Q::kremer,
         nullptr,
         {"Brahms  Johannes|1833-1897|Quartet|Op. 10|||", "Brahms  Johannes|1833-1897|Sonata|Op. 3|||",
          "Dvořák  Antonín|1841-1904|Rusalka||||"},
         "Comp"},
        {"53#C",
         &Q::sonatas,
         nullptr,
         {"2|Brahms  Johannes|1833-1897|Sonata (Adagio)|Op. 3|||", "10|Brahms  Johannes|1833-1897|Quartet|Op. 10|||"},
         "Comp"},
        {"54#C", &Q::opera, nullptr, {"Dvořák  Antonín|1841-1904|Rusalka||||", "Mozart||Figaro|K 492|||"}, "Comp"},
        {"71#C", &Q::brahms, nullptr, {"Chamber|Quartet|10||||", "Chamber|Sonata|3||||*"}, "Genre"},
        {"91#C", &Q::kremer, nullptr, {"Rusalka|Rusalka|Dvořák Antonín|Dvořák & <Opera>"}, "Pers"},
        {"92#C", &Q::figaro, nullptr, {"Count", "Susanna"}, "Pers"},
        {"83#C", &Q::sonatas, nullptr, {}, ""},
    };
    for (const ResultCase &c : cases) {
        const QueryResults r = run(c.key, db.*c.id, c.subId ? db.*c.subId : 0);
        EXPECT_EQ(texts(r.rows), c.rows) << c.key;
        for (const QueryResultRow &row : r.rows)
            EXPECT_EQ(row.icon, c.icon) << c.key;
    }
}

TEST_F(QueryLoadersTest, RowsOpenTheRightCard)
{
    const QueryResults rel = run("43#C", db.concert);
    // The relation whose performer is gone is left out; the rest keep their order.
    EXPECT_EQ(texts(rel.rows),
              (QStringList{"Brahms Johannes 1833-1897 ", "Kremer Gidon 1947 - ", "Brahms Sonatas ", "Plain item "}));
    QStringList icons;
    QList<qint32> ids;
    for (const QueryResultRow &r : rel.rows) {
        icons << r.icon;
        ids << r.id;
    }
    EXPECT_EQ(icons, (QStringList{"c", "p", "Recordings", "User"}));
    EXPECT_EQ(ids, (QList<qint32>{db.brahms, db.kremer, db.sonatas, db.plain}));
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
        QList<QPair<int, QString>> headers;
        int numeric;
    };
    const Case cases[] = {
        {"51#C", db.brahms, {{1, "Op."}}, -1},
        {"51#C", db.mozart, {{1, "K"}}, -1},
        {"51#C", db.obrien, {{1, "Opus"}}, -1}, // no works
        {"71#C", db.brahms, {{2, "Op."}}, -1},
        {"71#C", db.dvorak, {{2, "Opus"}}, -1}, // no acronym
        {"22#C", db.brahms, {{2, "Op."}}, -1},
        {"22#C", db.mozart, {{2, "Opus"}}, -1},
        {"22#C", 4242, {{2, "Opus"}}, -1}, // a composer that is gone
        {"55#C", db.brahms, {{1, "Op."}}, -1},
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
    EXPECT_EQ(r.rows[0].texts.mid(0, 6), (QStringList{"Quartet", "10", "Brahms Sonatas", "CD", "Decca", "400 111"}));
    EXPECT_EQ(r.rows[0].texts.value(14), QStringLiteral("Kremer"));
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
    const QueryResults byKey = run("56#C", 1);
    EXPECT_EQ(texts(byKey.rows), (QStringList{"Rusalka||||Dvořák, Antonín (1841-1904)", "Figaro  K 492||||Mozart"}));
    EXPECT_EQ(texts(run("56#C", 2).rows), (QStringList{"Sonata  Op. 3||||Brahms, Johannes (1833-1897)"}));
    const QueryResults tracks = run("101#C", db.sonatas);
    EXPECT_EQ(texts(tracks.rows), (QStringList{"|DISC 1|", "1|Allegro|05:10", "2|Adagio|07:00"}));
    const QueryResults media = run("81#C", db.brahms);
    ASSERT_EQ(media.rows.size(), 2);
    EXPECT_EQ(media.rows[0].icon, QStringLiteral("Dummy"));
    EXPECT_EQ(media.rows[1].icon, QStringLiteral("Media"));
}

TEST_F(QueryLoadersTest, AnUnreadableCatalogueIsAFailureNotAnEmptyList)
{
    cn.exec(QStringLiteral("DROP TABLE Personages"));
    EXPECT_THROW(PersonagesInLv(cn, {}), DbError);
    EXPECT_THROW(run("92#C", db.figaro), DbError);
    EXPECT_THROW(run("91#C", db.kremer), DbError);
    cn.exec(QStringLiteral("DROP TABLE Relations"));
    EXPECT_THROW(run("43#C", db.concert), DbError);
}

} // namespace
} // namespace vl::test
