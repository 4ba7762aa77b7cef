/*
 * Checks the lists CMIT builds from the database for each kind of item. Tests insert rows through
 * the fixture, then compare what ElencoInLista returns: a header with the count, and entries
 * carrying id, text, icon and a red mark. The matrix, combo and recordset forms are checked beside
 * it where they share or differ from its rules. Rows are mostly inserted out of order, so the
 * expected order shows the sorting at work.
 */
#include "support/itemtestdata.h"

#include "core/startupdata.h"
#include "core/itemkind.h"

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

class ItemListTest : public test::ItemTest
{
protected:
    // Reduces a list to its texts, so one comparison covers wording, order and number of entries.
    QStringList texts(const ItemList &l)
    {
        QStringList out;
        for (const ItemListEntry &e : l.entries)
            out << e.text;
        return out;
    }
};

} // namespace

TEST_F(ItemListTest, PeopleShowTheirNamesInNameOrderWithCountInTheHeader)
{
    const qint32 bach = addComposer(u"Bach"_s, u"Johann Sebastian"_s, u"1685-1750"_s);
    addComposer(u"bartók"_s, u"Béla"_s);
    // A name with no first name and no years, so its text must come out without comma or brackets.
    addComposer(u"Anonymous"_s);
    addComposer(u"Dvořák"_s, u"Antonín"_s, u"1841-1904"_s);
    addPerformer(u"Berliner Philharmoniker"_s);
    addPerformer(u"Argerich"_s, u"Martha"_s);

    CMIT cmit(cn, folders());
    const ItemList composers = cmit.ElencoInLista(ItemKind::Composer);
    EXPECT_EQ(composers.header, u"Composers: 4"_s);
    // Sorting ignores letter case: by character code the lower-case bartók would land after
    // Dvořák. First name and years are added only where present, as in "bartók, Béla" without
    // brackets.
    EXPECT_EQ(texts(composers), (QStringList{u"Anonymous"_s, u"Bach, Johann Sebastian (1685-1750)"_s, u"bartók, Béla"_s,
                                             u"Dvořák, Antonín (1841-1904)"_s}));
    // Bach was inserted first but stands second, so the id must travel with its row through the
    // sort.
    EXPECT_EQ(composers.entries[1].id, bach);
    EXPECT_EQ(composers.entries[1].icon, u"c"_s);

    const ItemList performers = cmit.ElencoInLista(ItemKind::Performer);
    EXPECT_EQ(performers.header, u"Performers: 2"_s);
    EXPECT_EQ(texts(performers), (QStringList{u"Argerich, Martha"_s, u"Berliner Philharmoniker"_s}));
    EXPECT_EQ(performers.entries[0].icon, u"p"_s);
}

TEST_F(ItemListTest, TheFilterIsALiteralNamePrefixForCardKindsOnly)
{
    addComposer(u"Bach"_s);
    addComposer(u"bartók"_s);
    addComposer(u"Brahms"_s);
    addComposer(u"Chopin"_s);
    // Tells a literal percent sign from a wildcard: as a wildcard, the filter "%" below would
    // return all five composers instead of this one.
    addComposer(u"%Odd"_s);
    insert(u"Genres"_s, {u"GenreName"_s}, {u"Baroque"_s});
    insert(u"Genres"_s, {u"GenreName"_s}, {u"Chamber"_s});

    CMIT cmit(cn, folders());
    EXPECT_EQ(texts(cmit.ElencoInLista(ItemKind::Composer, u"ba"_s)), (QStringList{u"Bach"_s, u"bartók"_s}));
    EXPECT_EQ(texts(cmit.ElencoInLista(ItemKind::Composer, u"%"_s)), (QStringList{u"%Odd"_s}));
    // As a wildcard the underscore would match any first character; taken literally it matches no
    // name here.
    EXPECT_EQ(texts(cmit.ElencoInLista(ItemKind::Composer, u"_"_s)), QStringList{});
    EXPECT_EQ(cmit.ElencoInLista(ItemKind::Genre, u"B"_s).entries.size(), 2) << "shared lists ignore the filter";
    // The matrix form applies the filter too: "C" leaves only Chopin.
    EXPECT_EQ(cmit.ElencoInMatrice(ItemKind::Composer, u"C"_s).size(), 1);
}

TEST_F(ItemListTest, RecordingsShowTheirLabelAndSupportIconUnlessAsked)
{
    const qint32 label = insert(u"Labels"_s, {u"LabelName"_s}, {u"Archiv"_s});
    addRecording(u"Messiah"_s, label, 1);
    addRecording(u"Goldberg Variations"_s);
    // No label, and a support id that has no row in Supports.
    addRecording(u"Requiem"_s, 0, 999);

    CMIT cmit(cn, folders());
    const ItemList l = cmit.ElencoInLista(ItemKind::Recording);
    // The label follows the name after four spaces, in brackets. Recordings without one show the
    // bare name.
    EXPECT_EQ(texts(l), (QStringList{u"Goldberg Variations"_s, u"Messiah    (Archiv)"_s, u"Requiem"_s}));
    EXPECT_EQ(l.entries[0].icon, u""_s);
    EXPECT_EQ(l.entries[1].icon, u"CD"_s);
    EXPECT_EQ(l.entries[2].icon, u""_s) << "a support that is gone gives no icon";

    // The setting stays on the object and affects its later lists, so the labelled list has to be
    // read first.
    cmit.setDontGetRecLabel(true);
    EXPECT_EQ(texts(cmit.ElencoInLista(ItemKind::Recording)),
              (QStringList{u"Goldberg Variations"_s, u"Messiah"_s, u"Requiem"_s}));
}

TEST_F(ItemListTest, SharedListsAndTheirIcons)
{
    LoadDefaultSupportIcons(cn);
    insert(u"Genres"_s, {u"GenreName"_s}, {u"Opera"_s});
    insert(u"Sources"_s, {u"SourceType"_s}, {u"Radio"_s});
    const qint32 reel = insert(u"Supports"_s, {u"SupportType"_s}, {u"Reel"_s});

    CMIT cmit(cn, folders());
    // value(0) gives a default entry when the list is empty, so a missing row fails the comparison
    // instead of reading out of range.
    EXPECT_EQ(cmit.ElencoInLista(ItemKind::Genre).entries.value(0).icon, u"Genre"_s);
    EXPECT_EQ(cmit.ElencoInLista(ItemKind::Source).header, u"Sources: 1"_s);
    EXPECT_EQ(cmit.ElencoInLista(ItemKind::Source).entries.value(0).icon, u"Source"_s);

    const ItemList supports = cmit.ElencoInLista(ItemKind::Support);
    // first() and last() need a non-empty list, so the test has to stop here if there are no
    // supports.
    ASSERT_FALSE(supports.entries.isEmpty());
    EXPECT_EQ(supports.entries.first().text, u"CD"_s);
    EXPECT_TRUE(supports.entries.first().red) << "a default support shows in red";
    // The support added by this test has neither icon nor red mark, in contrast to the default one
    // at the top.
    EXPECT_EQ(supports.entries.last().id, reel);
    EXPECT_EQ(supports.entries.last().icon, u""_s);
    EXPECT_FALSE(supports.entries.last().red);

    const QList<ItemComboEntry> combo = cmit.ElencoInComboEntries(ItemKind::Support);
    EXPECT_EQ(combo.size(), supports.entries.size());
    EXPECT_EQ(combo.first().icon, u"CD"_s);
    EXPECT_TRUE(cmit.ElencoInComboEntries(ItemKind::Composer).isEmpty());
}

TEST_F(ItemListTest, EmptyAndUnknownKindsListNothingWithoutHeader)
{
    CMIT cmit(cn, folders());
    // Three real kinds without rows, then two numbers that are no kind. The casts give the braced
    // list a single element type, which the loop needs in order to compile.
    for (const qint16 kind : {ItemKind::Composer, ItemKind::Custom, ItemKind::Label, qint16(0), qint16(9)}) {
        const ItemList l = cmit.ElencoInLista(kind);
        EXPECT_TRUE(l.entries.isEmpty()) << kind;
        // With nothing to list the header is empty, not "Composers: 0".
        EXPECT_EQ(l.header, u""_s) << kind;
    }
    EXPECT_TRUE(cmit.ElencoInMatrice(ItemKind::Composer).isEmpty());
    // The recordset form is stricter: kind 9 throws here, while ElencoInLista above returned an
    // empty list for it.
    EXPECT_THROW(cmit.ElencoInRecordset(9), DbError);
}
