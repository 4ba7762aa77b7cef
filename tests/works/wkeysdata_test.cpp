/*
 * Checks the editing of key names: tidying what was typed, finding the items that changed, and
 * loading and saving the names of a language. The first two work on plain values, the last on a
 * fresh catalogue.
 */
#include "support/freshcatalogue.h"

#include "platform/database/connection.h"
#include "works/wkeysdata.h"

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

using WKeysTest = test::FreshCatalogueTest;

TEST(WKeysEditTest, EditedNamesAreTrimmedCutOrKeptWhenEmpty)
{
    // Blanks alone fall back to the old name like an empty entry does, and 60 characters are cut
    // to 50.
    const QList<QPair<QString, QString>> cases{{u"  Re major "_s, u"Re major"_s},
                                               {u"   "_s, u"old"_s},
                                               {u""_s, u"old"_s},
                                               {QString(60, u'k'), QString(50, u'k')}};
    for (const auto &[typed, name] : cases)
        EXPECT_EQ(WKeysData::EditedName(typed, u"old"_s), name) << typed.toStdString();
}

TEST(WKeysEditTest, AnyItemThatDiffersFromItsNameIsAChange)
{
    const QList<NamedId> loaded{{1, u"ab"_s}, {2, u"c"_s}};
    EXPECT_TRUE(WKeysData::Changed(loaded, loaded).isEmpty());
    // The joined text stays "abc", yet both names changed.
    EXPECT_EQ(WKeysData::Changed(loaded, {{1, u"a"_s}, {2, u"bc"_s}}).size(), 2);
    // Case counts as a difference, and only the item that differs is returned, not the whole list.
    EXPECT_EQ(WKeysData::Changed(loaded, {{1, u"ab"_s}, {2, u"C"_s}}), (QList<NamedId>{{2, u"C"_s}}));
}

TEST_F(WKeysTest, SavesTheNamesOfOneLanguageAllOrNone)
{
    const QList<NamedId> english = WKeysData::Load(cn, 1);
    const QList<NamedId> french = WKeysData::Load(cn, 2);
    ASSERT_EQ(english.size(), 36);
    EXPECT_EQ(english.first().name, u"C major"_s);
    QList<NamedId> edited = english;
    edited[0].name = u"Do major"_s;
    edited[1].name = u"Do minor"_s;
    WKeysData::Save(cn, edited);
    EXPECT_EQ(WKeysData::Load(cn, 1).mid(0, 2), edited.mid(0, 2));
    EXPECT_EQ(WKeysData::Load(cn, 2), french);

    cn.execScript(u"CREATE TRIGGER refuse BEFORE UPDATE ON WKeys WHEN NEW.KeyName = 'bad' "
                  "BEGIN SELECT RAISE(ABORT, 'x'); END"_s);
    // The trigger lets the first name through and stops the second, so a save without a common
    // rollback would leave "Ut major" behind.
    QList<NamedId> failing = edited;
    failing[0].name = u"Ut major"_s;
    failing[1].name = u"bad"_s;
    EXPECT_ANY_THROW(WKeysData::Save(cn, failing));
    // "Do major" is the name from the earlier, successful save.
    EXPECT_EQ(WKeysData::Load(cn, 1).first().name, u"Do major"_s);
    EXPECT_TRUE(WKeysData::Load(cn, 9).isEmpty());
}

} // namespace
