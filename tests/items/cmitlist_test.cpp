#include "support/itemtestdata.h"

#include "core/startupdata.h"
#include "core/itemkind.h"

using namespace vl;

namespace {

class ItemListTest : public test::ItemTest
{
protected:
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
    const qint32 bach = addComposer("Bach", "Johann Sebastian", "1685-1750");
    addComposer("bartók", "Béla");
    addComposer("Anonymous");
    addComposer("Dvořák", "Antonín", "1841-1904");
    addPerformer("Berliner Philharmoniker");
    addPerformer("Argerich", "Martha");

    CMIT cmit(cn, folders());
    const ItemList composers = cmit.ElencoInLista(ItemKind::Composer);
    EXPECT_EQ(composers.header, "Composers: 4");
    EXPECT_EQ(texts(composers), (QStringList{"Anonymous", "Bach, Johann Sebastian (1685-1750)", "bartók, Béla",
                                             "Dvořák, Antonín (1841-1904)"}));
    EXPECT_EQ(composers.entries[1].id, bach);
    EXPECT_EQ(composers.entries[1].icon, "c");

    const ItemList performers = cmit.ElencoInLista(ItemKind::Performer);
    EXPECT_EQ(performers.header, "Performers: 2");
    EXPECT_EQ(texts(performers), (QStringList{"Argerich, Martha", "Berliner Philharmoniker"}));
    EXPECT_EQ(performers.entries[0].icon, "p");
}

TEST_F(ItemListTest, TheFilterIsALiteralNamePrefixForCardKindsOnly)
{
    addComposer("Bach");
    addComposer("bartók");
    addComposer("Brahms");
    addComposer("Chopin");
    addComposer("%Odd");
    insert("Genres", {"GenreName"}, {"Baroque"});
    insert("Genres", {"GenreName"}, {"Chamber"});

    CMIT cmit(cn, folders());
    EXPECT_EQ(texts(cmit.ElencoInLista(ItemKind::Composer, "ba")), (QStringList{"Bach", "bartók"}));
    EXPECT_EQ(texts(cmit.ElencoInLista(ItemKind::Composer, "%")), (QStringList{"%Odd"}));
    EXPECT_EQ(texts(cmit.ElencoInLista(ItemKind::Composer, "_")), QStringList{});
    EXPECT_EQ(cmit.ElencoInLista(ItemKind::Genre, "B").entries.size(), 2) << "shared lists ignore the filter";
    EXPECT_EQ(cmit.ElencoInMatrice(ItemKind::Composer, "C").size(), 1);
}

TEST_F(ItemListTest, RecordingsShowTheirLabelAndSupportIconUnlessAsked)
{
    const qint32 label = insert("Labels", {"LabelName"}, {"Archiv"});
    addRecording("Messiah", label, 1);
    addRecording("Goldberg Variations");
    addRecording("Requiem", 0, 999);

    CMIT cmit(cn, folders());
    const ItemList l = cmit.ElencoInLista(ItemKind::Recording);
    EXPECT_EQ(texts(l), (QStringList{"Goldberg Variations", "Messiah    (Archiv)", "Requiem"}));
    EXPECT_EQ(l.entries[0].icon, "");
    EXPECT_EQ(l.entries[1].icon, "CD");
    EXPECT_EQ(l.entries[2].icon, "") << "a support that is gone gives no icon";

    cmit.setDontGetRecLabel(true);
    EXPECT_EQ(texts(cmit.ElencoInLista(ItemKind::Recording)),
              (QStringList{"Goldberg Variations", "Messiah", "Requiem"}));
}

TEST_F(ItemListTest, SharedListsAndTheirIcons)
{
    LoadDefaultSupportIcons(cn);
    insert("Genres", {"GenreName"}, {"Opera"});
    insert("Sources", {"SourceType"}, {"Radio"});
    const qint32 reel = insert("Supports", {"SupportType"}, {"Reel"});

    CMIT cmit(cn, folders());
    EXPECT_EQ(cmit.ElencoInLista(ItemKind::Genre).entries.value(0).icon, "Genre");
    EXPECT_EQ(cmit.ElencoInLista(ItemKind::Source).header, "Sources: 1");
    EXPECT_EQ(cmit.ElencoInLista(ItemKind::Source).entries.value(0).icon, "Source");

    const ItemList supports = cmit.ElencoInLista(ItemKind::Support);
    ASSERT_FALSE(supports.entries.isEmpty());
    EXPECT_EQ(supports.entries.first().text, "CD");
    EXPECT_TRUE(supports.entries.first().red) << "a default support shows in red";
    EXPECT_EQ(supports.entries.last().id, reel);
    EXPECT_EQ(supports.entries.last().icon, "");
    EXPECT_FALSE(supports.entries.last().red);

    const QList<ItemComboEntry> combo = cmit.ElencoInComboEntries(ItemKind::Support);
    EXPECT_EQ(combo.size(), supports.entries.size());
    EXPECT_EQ(combo.first().icon, "CD");
    EXPECT_TRUE(cmit.ElencoInComboEntries(ItemKind::Composer).isEmpty());
}

TEST_F(ItemListTest, EmptyAndUnknownKindsListNothingWithoutHeader)
{
    CMIT cmit(cn, folders());
    for (const qint16 kind : {ItemKind::Composer, ItemKind::Custom, ItemKind::Label, qint16(0), qint16(9)}) {
        const ItemList l = cmit.ElencoInLista(kind);
        EXPECT_TRUE(l.entries.isEmpty()) << kind;
        EXPECT_EQ(l.header, "") << kind;
    }
    EXPECT_TRUE(cmit.ElencoInMatrice(ItemKind::Composer).isEmpty());
    EXPECT_THROW(cmit.ElencoInRecordset(9), DbError);
}
