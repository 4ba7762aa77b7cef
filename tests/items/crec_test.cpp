#include "support/itemtestdata.h"

#include "items/crec.h"

using namespace vl;

using RecordingHeaderTest = test::ItemTest;

TEST_F(RecordingHeaderTest, ReadsTheHeaderWithTheNamesOfLabelSupportAndSource)
{
    const qint32 label = insert("Labels", {"LabelName"}, {"Archiv"});
    const qint32 source = insert("Sources", {"SourceType"}, {"Radio"});
    const qint32 rec = addRecording("Messiah", label, 1, source);
    cn.exec("UPDATE Rec SET ProdNbr = '423 630-2', Rating = '5', Notes = 'live' WHERE RecID = ?", {rec});

    CREC h(cn);
    h.setRecId(rec);
    ASSERT_TRUE(h.CaricaDati());
    EXPECT_EQ(h.Title(), "Messiah");
    EXPECT_EQ(h.ProdNbr(), "423 630-2");
    EXPECT_EQ(h.Rating(), "5");
    EXPECT_EQ(h.Notes(), "live");
    EXPECT_EQ(h.LabelName(), "Archiv");
    EXPECT_EQ(h.SupportType(), "CD");
    EXPECT_EQ(h.SupportIcon(), "CD");
    EXPECT_EQ(h.SourceType(), "Radio");
    EXPECT_EQ(h.LabelFile(), "");
}

TEST_F(RecordingHeaderTest, MissingPartsReadAsEmpty)
{
    const qint32 bare = addRecording("Bare");
    cn.exec("UPDATE Rec SET Rating = NULL WHERE RecID = ?", {bare});
    const qint32 untitled = addRecording("x", 77, 77, 77);
    cn.exec("UPDATE Rec SET RecTitle = NULL WHERE RecID = ?", {untitled});

    CREC h(cn);
    h.setRecId(bare);
    ASSERT_TRUE(h.CaricaDati());
    for (const QString &v :
         {h.ProdNbr(), h.Rating(), h.Notes(), h.LabelName(), h.SupportType(), h.SupportIcon(), h.SourceType()})
        EXPECT_EQ(v, "");

    CREC u(cn);
    u.setRecId(untitled);
    ASSERT_TRUE(u.CaricaDati()) << "a recording without title still loads";
    EXPECT_EQ(u.Title(), "");
    EXPECT_EQ(u.LabelName(), "") << "a label id that names no row";
}

TEST_F(RecordingHeaderTest, AnUnknownRecordingLoadsNothing)
{
    addRecording("Messiah");
    CREC h(cn);
    EXPECT_FALSE(h.CaricaDati()) << "no id set queries id 0";
    h.setRecId(4242);
    EXPECT_FALSE(h.CaricaDati());
    EXPECT_EQ(h.Title(), "");
}
