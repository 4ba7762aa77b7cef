/*
 * Checks that CREC gathers a recording's header from its Rec row and from the label, support and
 * source rows it points to. A test inserts rows through the shared fixture, gives a CREC the
 * recording's id, calls CaricaDati and reads the getters. The id must be set before the load,
 * whose result says whether the recording was found.
 */
#include "support/itemtestdata.h"

#include "items/crec.h"

using namespace Qt::StringLiterals;

using namespace vl;

using RecordingHeaderTest = test::ItemTest;

TEST_F(RecordingHeaderTest, ReadsTheHeaderWithTheNamesOfLabelSupportAndSource)
{
    const qint32 label = insert(u"Labels"_s, {u"LabelName"_s}, {u"Archiv"_s});
    const qint32 source = insert(u"Sources"_s, {u"SourceType"_s}, {u"Radio"_s});
    // Label and source rows are inserted above but no support row is, so the CD expected below
    // comes from what the fixture's database already holds under id 1.
    const qint32 rec = addRecording(u"Messiah"_s, label, 1, source);
    cn.exec(u"UPDATE Rec SET ProdNbr = '423 630-2', Rating = '5', Notes = 'live' WHERE RecID = ?"_s, {rec});

    CREC h(cn);
    h.setRecId(rec);
    ASSERT_TRUE(h.CaricaDati());
    EXPECT_EQ(h.Title(), u"Messiah"_s);
    EXPECT_EQ(h.ProdNbr(), u"423 630-2"_s);
    EXPECT_EQ(h.Rating(), u"5"_s);
    EXPECT_EQ(h.Notes(), u"live"_s);
    EXPECT_EQ(h.LabelName(), u"Archiv"_s);
    EXPECT_EQ(h.SupportType(), u"CD"_s);
    EXPECT_EQ(h.SupportIcon(), u"CD"_s);
    EXPECT_EQ(h.SourceType(), u"Radio"_s);
    EXPECT_EQ(h.LabelFile(), u""_s);
}

TEST_F(RecordingHeaderTest, MissingPartsReadAsEmpty)
{
    const qint32 bare = addRecording(u"Bare"_s);
    cn.exec(u"UPDATE Rec SET Rating = NULL WHERE RecID = ?"_s, {bare});
    // Null title plus links that match nothing: the load must hinge on the Rec row alone.
    const qint32 untitled = addRecording(u"x"_s, 77, 77, 77);
    cn.exec(u"UPDATE Rec SET RecTitle = NULL WHERE RecID = ?"_s, {untitled});

    CREC h(cn);
    h.setRecId(bare);
    ASSERT_TRUE(h.CaricaDati());
    for (const QString &v :
         {h.ProdNbr(), h.Rating(), h.Notes(), h.LabelName(), h.SupportType(), h.SupportIcon(), h.SourceType()})
        EXPECT_EQ(v, u""_s);

    CREC u(cn);
    u.setRecId(untitled);
    ASSERT_TRUE(u.CaricaDati()) << "a recording without title still loads";
    EXPECT_EQ(u.Title(), u""_s);
    EXPECT_EQ(u.LabelName(), u""_s) << "a label id that names no row";
}

TEST_F(RecordingHeaderTest, AnUnknownRecordingLoadsNothing)
{
    addRecording(u"Messiah"_s);
    CREC h(cn);
    EXPECT_FALSE(h.CaricaDati()) << "no id set queries id 0";
    h.setRecId(4242);
    EXPECT_FALSE(h.CaricaDati());
    EXPECT_EQ(h.Title(), u""_s);
}
