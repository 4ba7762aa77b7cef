/*
 * Checks how RecRowData inserts, updates and loads the row of a recording, and which unit counts
 * it accepts as text. The tests save through it and compare the loaded fields, or damage the table
 * by plain SQL first to see what loading makes of it. A save with id 0 inserts and returns the new
 * key; with another id it updates that row.
 */
#include "platform/database/recordset.h"
#include "recording/recrowdata.h"
#include "support/itemtestdata.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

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
    // Apostrophe, percent sign and quotes must come back unchanged: spliced into SQL text, the
    // apostrophe would end the string early.
    RecFields f = fields(QStringLiteral("O'Brien's 100% \"Best\""));
    f.LabelID = insert(u"Labels"_s, {u"LabelName"_s}, {u"Decca"_s});
    f.RefRec = true;
    const qint32 id = RecRowData::Save(cn, 0, f);
    ASSERT_GT(id, 0);
    auto loaded = RecRowData::Load(cn, id);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->fields.RecTitle, f.RecTitle);
    EXPECT_EQ(loaded->labelName, u"Decca"_s);
    EXPECT_EQ(loaded->fields.UnitsNbr, 2);
    EXPECT_TRUE(loaded->fields.RefRec);
    EXPECT_FALSE(loaded->fields.AddDate.isEmpty());
    EXPECT_TRUE(loaded->fields.ModDate.isEmpty());

    f.RecTitle = QStringLiteral("Second");
    // Label 0 means no label, and the row then loads with an empty name.
    f.LabelID = 0;
    EXPECT_EQ(RecRowData::Save(cn, id, f), id);
    RecRowData::TouchModDate(cn, id);
    loaded = RecRowData::Load(cn, id);
    EXPECT_EQ(loaded->fields.RecTitle, u"Second"_s);
    EXPECT_EQ(loaded->labelName, u""_s);
    EXPECT_FALSE(loaded->fields.ModDate.isEmpty());
    EXPECT_EQ(count(u"Rec"_s), 1);
}

TEST_F(RecRowDataTest, AnUpdateOfAVanishedRowFails)
{
    // No row has this key. The save must throw and must not insert instead, hence the count of 0.
    EXPECT_THROW(RecRowData::Save(cn, 4711, fields(u"x"_s)), DbError);
    EXPECT_EQ(count(u"Rec"_s), 0);
}

TEST_F(RecRowDataTest, DamagedUnitCountsAndTitlesLoad)
{
    const qint32 zero = addRecording(u"zero"_s);
    const qint32 null = addRecording(u"null"_s);
    const qint32 negative = addRecording(u"negative"_s);
    cn.exec(u"UPDATE Rec SET UnitsNbr = 0 WHERE RecID = ?"_s, {zero});
    cn.exec(u"UPDATE Rec SET UnitsNbr = NULL, RecTitle = NULL WHERE RecID = ?"_s, {null});
    cn.exec(u"UPDATE Rec SET UnitsNbr = -3 WHERE RecID = ?"_s, {negative});

    EXPECT_EQ(RecRowData::Load(cn, zero)->fields.UnitsNbr, 1);
    // Loading also writes: the 0 becomes 1 in the table, while a NULL stays NULL there and -3 is
    // loaded as it is.
    EXPECT_EQ(cn.scalar(u"SELECT UnitsNbr FROM Rec WHERE RecID = ?"_s, {zero}).toInt(), 1)
        << "0 is stored as 1 at once";
    const auto n = RecRowData::Load(cn, null);
    ASSERT_TRUE(n);
    EXPECT_FALSE(n->fields.UnitsNbr.has_value());
    EXPECT_EQ(n->fields.RecTitle, u""_s);
    EXPECT_TRUE(cn.scalar(u"SELECT UnitsNbr FROM Rec WHERE RecID = ?"_s, {null}).isNull());
    EXPECT_EQ(RecRowData::Load(cn, negative)->fields.UnitsNbr, -3);
    EXPECT_FALSE(RecRowData::Load(cn, 999));
}

TEST(RecUnits, OnlyWholeNumbersFrom1To999AreValid)
{
    // Outer blanks and leading zeros pass, so " 12 " and "007" are valid; "2.5" and "3a" fail
    // because the whole text must be a number.
    const std::pair<const char *, bool> cases[] = {{"1", true},    {" 12 ", true}, {"999", true}, {"0", false},
                                                   {"-1", false},  {"", false},    {"a", false},  {"1000", false},
                                                   {"2.5", false}, {"3a", false},  {"007", true}};
    for (const auto &[text, valid] : cases)
        EXPECT_EQ(RecRowData::UnitsValid(QString::fromLatin1(text)), valid) << text;
}

} // namespace
