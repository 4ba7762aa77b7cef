#include "support/freshcatalogue.h"

#include "platform/connection.h"
#include "works/wkeysdata.h"

using namespace vl;

namespace {

using WKeysTest = test::FreshCatalogueTest;

TEST(WKeysEditTest, EditedNamesAreTrimmedCutOrKeptWhenEmpty)
{
    const QList<QPair<QString, QString>> cases{
        {"  Re major ", "Re major"}, {"   ", "old"}, {"", "old"}, {QString(60, 'k'), QString(50, 'k')}};
    for (const auto &[typed, name] : cases)
        EXPECT_EQ(WKeysData::EditedName(typed, "old"), name) << typed.toStdString();
}

TEST(WKeysEditTest, AnyItemThatDiffersFromItsNameIsAChange)
{
    const QList<NamedId> loaded{{1, "ab"}, {2, "c"}};
    EXPECT_TRUE(WKeysData::Changed(loaded, loaded).isEmpty());
    // The joined text stays "abc", yet both names changed.
    EXPECT_EQ(WKeysData::Changed(loaded, {{1, "a"}, {2, "bc"}}).size(), 2);
    EXPECT_EQ(WKeysData::Changed(loaded, {{1, "ab"}, {2, "C"}}), (QList<NamedId>{{2, "C"}}));
}

TEST_F(WKeysTest, SavesTheNamesOfOneLanguageAllOrNone)
{
    const QList<NamedId> english = WKeysData::Load(cn, 1);
    const QList<NamedId> french = WKeysData::Load(cn, 2);
    ASSERT_EQ(english.size(), 36);
    EXPECT_EQ(english.first().name, "C major");
    QList<NamedId> edited = english;
    edited[0].name = "Do major";
    edited[1].name = "Do minor";
    WKeysData::Save(cn, edited);
    EXPECT_EQ(WKeysData::Load(cn, 1).mid(0, 2), edited.mid(0, 2));
    EXPECT_EQ(WKeysData::Load(cn, 2), french);

    cn.execScript("CREATE TRIGGER refuse BEFORE UPDATE ON WKeys WHEN NEW.KeyName = 'bad' "
                  "BEGIN SELECT RAISE(ABORT, 'x'); END");
    QList<NamedId> failing = edited;
    failing[0].name = "Ut major";
    failing[1].name = "bad";
    EXPECT_ANY_THROW(WKeysData::Save(cn, failing));
    EXPECT_EQ(WKeysData::Load(cn, 1).first().name, "Do major");
    EXPECT_TRUE(WKeysData::Load(cn, 9).isEmpty());
}

} // namespace
