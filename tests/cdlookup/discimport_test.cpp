/*
 * Checks ImportDisc, which writes a looked-up disc into the catalogue tables Rec, Tracks and
 * DiscIds. With 0 as its second argument it adds a recording and returns the new id; with 1 it
 * writes into the recording named by recId, replacing the tracks of that disc number only. The
 * tests start from a fresh catalogue and read the tables back as text. A refused or failed import
 * has to leave all three tables as they were.
 */
#include "cdlookup/discimport.h"
#include "platform/database/recordset.h"
#include "support/freshcatalogue.h"
#include "support/qtprinters.h"

#include <gtest/gtest.h>

using namespace vl;

namespace {

class DiscImportTest : public test::FreshCatalogueTest
{
protected:
    // Track i is named "Prelude i" and lasts "03." followed by 10 + i, so track 12 has "03.22".
    // recId is left alone; tests that update a recording set it themselves.
    static DiscImport disc(int tracks, qint32 discNbr = 1, qint32 discTot = 1,
                           const QString &id = QStringLiteral("a70c7a0c"))
    {
        DiscImport d;
        d.title = QStringLiteral("Twelve Preludes");
        d.discNbr = discNbr;
        d.discTot = discTot;
        d.discId = id;
        for (int i = 1; i <= tracks; ++i)
            d.tracks.append({QStringLiteral("Prelude %1").arg(i), QStringLiteral("03.%1").arg(10 + i)});
        return d;
    }

    // Gives one string per row with the cells joined by "|". NULL and an empty text look the same
    // in it, so tests that must tell them apart ask for IS NULL in the SQL.
    QStringList rows(const QString &sql)
    {
        QStringList out;
        Recordset rs = cn.query(sql);
        while (rs.next()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i)
                cells.append(rs.value(i).toString());
            out.append(cells.join(u'|'));
        }
        return out;
    }
    // A snapshot of the three tables for comparing before and after. The sorting keeps row order
    // from mattering, and with ModDate included even a mere change of date can show up.
    QStringList catalogue()
    {
        return rows(QStringLiteral(
                   "SELECT RecID, RecTitle, SupportID, UnitsNbr, AddDate, ModDate FROM Rec ORDER BY RecID"))
             + rows(QStringLiteral(
                 "SELECT RecID, Disc, TrackNbr, TrackName, TrackLen FROM Tracks ORDER BY RecID, Disc, TrackNbr"))
             + rows(QStringLiteral("SELECT RecID, DiscNbr, DiscId FROM DiscIds ORDER BY RecID, DiscNbr, DiscId"));
    }
    // A NULL result also comes out as 0.
    int count(const QString &sql, const QVariantList &params = {}) { return cn.scalar(sql, params).toInt(); }
};

TEST_F(DiscImportTest, ATwelveTrackDiscBecomesANewRecording)
{
    const DiscImportOutcome out = ImportDisc(cn, 0, disc(12));
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    // Looked up by its type, so the test does not depend on the id the CD support has in a fresh
    // catalogue.
    const QString cd = cn.scalar(QStringLiteral("SELECT SupportID FROM Supports WHERE SupportType = 'CD'")).toString();
    EXPECT_EQ(rows(QStringLiteral("SELECT RecTitle, SupportID, UnitsNbr, AddDate IS NOT NULL, ModDate IS NULL FROM Rec "
                                  "WHERE RecID = %1")
                       .arg(out.recId)),
              QStringList{QStringLiteral("Twelve Preludes|%1|1|1|1").arg(cd)});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Tracks WHERE RecID = ? AND Disc = 1"), {out.recId}), 12);
    // No RecID filter is needed, as this is the only recording with tracks. The expected list
    // stands in parentheses because the macro would otherwise split it at the comma.
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT TrackNbr, TrackName, TrackLen FROM Tracks WHERE TrackNbr IN (1, 12) ORDER BY TrackNbr")),
              (QStringList{QStringLiteral("1|Prelude 1|03.11"), QStringLiteral("12|Prelude 12|03.22")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT RecID, DiscNbr, DiscId FROM DiscIds")),
              QStringList{QStringLiteral("%1|1|a70c7a0c").arg(out.recId)});
}

TEST_F(DiscImportTest, WithoutACdSupportTheRecordingHasNone)
{
    // Renaming the type leaves no support called 'CD' for the import to find.
    cn.exec(QStringLiteral("UPDATE Supports SET SupportType = 'Compact' WHERE SupportType = 'CD'"));
    const DiscImportOutcome out = ImportDisc(cn, 0, disc(1));
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(count(QStringLiteral("SELECT SupportID FROM Rec WHERE RecID = ?"), {out.recId}), 0);
}

TEST_F(DiscImportTest, DiscTwoOfThreeGoesIntoTheRecordingBesideDiscOne)
{
    const qint32 id = ImportDisc(cn, 0, disc(3, 1, 3)).recId;
    // Two tracks against three on disc one, so the counts below tell the discs apart.
    DiscImport second = disc(2, 2, 3, QStringLiteral("bbbbbbbb"));
    second.recId = id;
    second.title = QStringLiteral("Preludes, complete");
    ASSERT_TRUE(ImportDisc(cn, 1, second).ok);

    // The update overwrites the title, takes the number of units from discTot and sets ModDate,
    // which a new recording leaves NULL.
    EXPECT_EQ(rows(QStringLiteral("SELECT RecTitle, UnitsNbr, ModDate IS NOT NULL FROM Rec")),
              QStringList{QStringLiteral("Preludes, complete|3|1")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Tracks WHERE Disc = 1")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Tracks WHERE Disc = 2")), 2);
    EXPECT_EQ(rows(QStringLiteral("SELECT DiscNbr, DiscId FROM DiscIds ORDER BY DiscNbr")),
              (QStringList{QStringLiteral("1|a70c7a0c"), QStringLiteral("2|bbbbbbbb")}));
}

TEST_F(DiscImportTest, TheSameDiscTwiceReplacesItsTracksAndKeepsItsFirstId)
{
    const qint32 id = ImportDisc(cn, 0, disc(5)).recId;
    // One track fewer than before: a fifth track left over from the first import would make the
    // count 5. The new disc id is ignored because disc 1 already has one.
    DiscImport again = disc(4, 1, 1, QStringLiteral("cccccccc"));
    again.recId = id;
    ASSERT_TRUE(ImportDisc(cn, 1, again).ok);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Tracks")), 4);
    EXPECT_EQ(rows(QStringLiteral("SELECT DiscId FROM DiscIds")), QStringList{QStringLiteral("a70c7a0c")});

    // An import without tracks still clears the old ones.
    DiscImport none = disc(0);
    none.recId = id;
    ASSERT_TRUE(ImportDisc(cn, 1, none).ok);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Tracks")), 0);
}

TEST_F(DiscImportTest, TextsAreTrimmedAndCutToTheirColumns)
{
    DiscImport d = disc(0, 1, 1, QStringLiteral("0123456789abcdef"));
    d.title = QString(300, u'R');
    // The long name is cut no later than its two inner spaces, and no space may remain at the end,
    // so 249 letters are left. The length is cut to five characters, "100.0". A blank name becomes
    // empty, but its track is still stored.
    d.tracks = {{QStringLiteral("  Aria  "), QStringLiteral("04.07")},
                {QString(249, u'a') + QStringLiteral("  b") + QString(40, u'c'), QStringLiteral("100.07.1")},
                {QStringLiteral("   "), QString()}};
    const DiscImportOutcome out = ImportDisc(cn, 0, d);
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(count(QStringLiteral("SELECT LENGTH(RecTitle) FROM Rec")), 200);
    EXPECT_EQ(rows(QStringLiteral("SELECT TrackName, TrackLen FROM Tracks ORDER BY TrackNbr")),
              (QStringList{QStringLiteral("Aria|04.07"), QString(249, u'a') + QStringLiteral("|100.0"),
                           QStringLiteral("|")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT DiscId FROM DiscIds")), QStringList{QStringLiteral("0123456789ab")});
}

TEST_F(DiscImportTest, AnEmptyDiscIdIsStoredEmpty)
{
    ASSERT_TRUE(ImportDisc(cn, 0, disc(1, 1, 1, QString())).ok);
    // COALESCE accepts NULL as well as an empty text; what counts is that the row exists.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM DiscIds WHERE COALESCE(DiscId, '') = ''")), 1);
}

// A recording that is gone (a stale last-imported id) gets nothing written for it.
TEST_F(DiscImportTest, AMissingRecordingGetsNothing)
{
    const qint32 id = ImportDisc(cn, 0, disc(2)).recId;
    const QStringList before = catalogue();
    DiscImport stale = disc(3, 2, 2);
    // No recording has this id, as the catalogue holds just the one added above.
    stale.recId = id + 41;
    const DiscImportOutcome out = ImportDisc(cn, 1, stale);
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.error.contains(QString::number(id + 41))) << out.error.toStdString();
    EXPECT_EQ(catalogue(), before);
}

// A write that fails half-way leaves the catalogue as it was: no recording without its tracks.
TEST_F(DiscImportTest, AFailedWriteLeavesTheCatalogueAsItWas)
{
    const qint32 id = ImportDisc(cn, 0, disc(2)).recId;
    const QStringList before = catalogue();
    // Created after the first import, which needs to store its own id. From here on each insert
    // into DiscIds aborts, so whatever the import wrote to Rec and Tracks before it must be
    // undone.
    cn.exec(
        QStringLiteral("CREATE TRIGGER NoIds BEFORE INSERT ON DiscIds BEGIN SELECT RAISE(ABORT, 'disk full'); END"));

    const DiscImportOutcome added = ImportDisc(cn, 0, disc(4, 1, 1, QStringLiteral("dddddddd")));
    EXPECT_FALSE(added.ok);
    EXPECT_TRUE(added.error.contains(QStringLiteral("disk full"))) << added.error.toStdString();
    EXPECT_EQ(catalogue(), before);

    // Disc 2 has no id row yet, so the update has to insert one and runs into the trigger. The new
    // unit count, the ModDate and the four tracks must not remain.
    DiscImport update = disc(4, 2, 2, QStringLiteral("dddddddd"));
    update.recId = id;
    EXPECT_FALSE(ImportDisc(cn, 1, update).ok);
    EXPECT_EQ(catalogue(), before);
}

} // namespace
