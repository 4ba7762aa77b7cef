#include "platform/recordset.h"
#include "recording/recrowdata.h"
#include "support/itemtestdata.h"

#include <gtest/gtest.h>

using namespace vl;

namespace {

class RecRowDataTest : public test::ItemTest
{
protected:
    RecFields fields(const QString &title)
    {
        RecFields f;
        f.RecTitle = title;
        f.UnitsNbr = 2;
        f.Rating = QStringLiteral("Good");
        f.Spars = QStringLiteral("DDD");
        return f;
    }
};

TEST_F(RecRowDataTest, ANewRowIsInsertedWithItsDateAndUpdatedLater)
{
    RecFields f = fields(QStringLiteral("O'Brien's 100% \"Best\""));
    f.LabelID = insert("Labels", {"LabelName"}, {"Decca"});
    f.RefRec = true;
    const qint32 id = RecRowData::Save(cn, 0, f);
    ASSERT_GT(id, 0);
    auto loaded = RecRowData::Load(cn, id);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->fields.RecTitle, f.RecTitle);
    EXPECT_EQ(loaded->labelName, "Decca");
    EXPECT_EQ(loaded->fields.UnitsNbr, 2);
    EXPECT_TRUE(loaded->fields.RefRec);
    EXPECT_FALSE(loaded->fields.AddDate.isEmpty());
    EXPECT_TRUE(loaded->fields.ModDate.isEmpty());

    f.RecTitle = QStringLiteral("Second");
    f.LabelID = 0;
    EXPECT_EQ(RecRowData::Save(cn, id, f), id);
    RecRowData::TouchModDate(cn, id);
    loaded = RecRowData::Load(cn, id);
    EXPECT_EQ(loaded->fields.RecTitle, "Second");
    EXPECT_EQ(loaded->labelName, "");
    EXPECT_FALSE(loaded->fields.ModDate.isEmpty());
    EXPECT_EQ(count("Rec"), 1);
}

TEST_F(RecRowDataTest, AnUpdateOfAVanishedRowFails)
{
    EXPECT_THROW(RecRowData::Save(cn, 4711, fields("x")), DbError);
    EXPECT_EQ(count("Rec"), 0);
}

TEST_F(RecRowDataTest, DamagedUnitCountsAndTitlesLoad)
{
    const qint32 zero = addRecording("zero");
    const qint32 null = addRecording("null");
    const qint32 negative = addRecording("negative");
    cn.exec("UPDATE Rec SET UnitsNbr = 0 WHERE RecID = ?", {zero});
    cn.exec("UPDATE Rec SET UnitsNbr = NULL, RecTitle = NULL WHERE RecID = ?", {null});
    cn.exec("UPDATE Rec SET UnitsNbr = -3 WHERE RecID = ?", {negative});

    EXPECT_EQ(RecRowData::Load(cn, zero)->fields.UnitsNbr, 1);
    EXPECT_EQ(cn.scalar("SELECT UnitsNbr FROM Rec WHERE RecID = ?", {zero}).toInt(), 1) << "0 is stored as 1 at once";
    const auto n = RecRowData::Load(cn, null);
    ASSERT_TRUE(n);
    EXPECT_FALSE(n->fields.UnitsNbr.has_value());
    EXPECT_EQ(n->fields.RecTitle, "");
    EXPECT_TRUE(cn.scalar("SELECT UnitsNbr FROM Rec WHERE RecID = ?", {null}).isNull());
    EXPECT_EQ(RecRowData::Load(cn, negative)->fields.UnitsNbr, -3);
    EXPECT_FALSE(RecRowData::Load(cn, 999));
}

TEST(RecUnits, OnlyWholeNumbersFrom1To999AreValid)
{
    const std::pair<const char *, bool> cases[] = {{"1", true},    {" 12 ", true}, {"999", true}, {"0", false},
                                                   {"-1", false},  {"", false},    {"a", false},  {"1000", false},
                                                   {"2.5", false}, {"3a", false},  {"007", true}};
    for (const auto &[text, valid] : cases)
        EXPECT_EQ(RecRowData::UnitsValid(QString::fromLatin1(text)), valid) << text;
}

} // namespace
