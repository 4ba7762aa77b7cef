/*
 * Checks what happens to a recording's works, performers and links when its composers, performers,
 * tree of works or work details are saved, and what the lists built from them show. A work on a
 * recording is a row of CompOnRec with its own key, so the same work can stand there twice;
 * CompOnRecPfr hangs performers and personages on that key. The tests put rows in by hand, save
 * through the data classes and read the tables back, above all the positions, the links and the
 * InCollection flag that must follow.
 */
#include "platform/database/recordset.h"
#include "recording/recartistsdata.h"
#include "recording/reccontentsdata.h"
#include "recording/reclistsdata.h"
#include "recording/recworkdetailsdata.h"
#include "recording/recworksdata.h"
#include "support/itemtestdata.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

// A recording with two composers and two performers; composer X has works x1 x2 x3, Y has y1.
class RecContentsSaveTest : public test::ItemTest
{
protected:
    // Both composers and both performers stand on the recording from the start, but no work does:
    // a test places its own with onRec.
    void SetUp() override
    {
        ItemTest::SetUp();
        rec = addRecording(u"R"_s);
        x = addComposer(u"Xenakis"_s);
        y = addComposer(u"Ysaye"_s);
        p1 = addPerformer(u"Alpha"_s);
        p2 = addPerformer(u"Beta"_s);
        for (const char *t : {"x1", "x2", "x3"})
            xw << addWork(x, QString::fromLatin1(t));
        y1 = addWork(y, u"y1"_s);
        insert(u"CpsOnRec"_s, {u"RecID"_s, u"CpsID"_s}, {rec, x});
        insert(u"CpsOnRec"_s, {u"RecID"_s, u"CpsID"_s}, {rec, y});
        insert(u"PfrOnRec"_s, {u"RecID"_s, u"PfrID"_s, u"Pos"_s}, {rec, p1, 1});
        insert(u"PfrOnRec"_s, {u"RecID"_s, u"PfrID"_s, u"Pos"_s}, {rec, p2, 2});
    }
    // Puts a work on a recording, recId 0 meaning the fixture's own. The insert goes past the
    // saving code, so the flag that code would maintain is set here as well. The returned key
    // identifies this occurrence, not the work.
    qint64 onRec(qint32 comp, qint32 cps, qint32 pos, qint32 recId = 0)
    {
        const qint64 id = insert(u"CompOnRec"_s, {u"CompID"_s, u"RecID"_s, u"CpsID"_s, u"Pos"_s},
                                 {comp, recId ? recId : rec, cps, pos});
        cn.exec(u"UPDATE Compositions SET InCollection = 1 WHERE CompID = ?"_s, {comp});
        return id;
    }
    // PersonageID 0 is the plain link: the performer plays the work without a personage.
    void link(qint64 cor, qint32 pfr, qint32 pers = 0)
    {
        insert(u"CompOnRecPfr"_s, {u"CompOnRecID"_s, u"PfrID"_s, u"PersonageID"_s}, {cor, pfr, pers});
    }
    // "title@pos" of the recording's works by Pos.
    QStringList works()
    {
        QStringList out;
        Recordset rs = cn.query(u"SELECT CompTitle, Pos FROM CompOnRec INNER JOIN Compositions ON "
                                "Compositions.CompID = CompOnRec.CompID WHERE RecID = ? ORDER BY Pos"_s,
                                {rec});
        while (rs.next())
            out << rs.text(0) + u"@"_s + rs.text(1);
        return out;
    }
    // "pfr/personage" links of one work row.
    QStringList links(qint64 cor)
    {
        QStringList out;
        Recordset rs = cn.query(u"SELECT PfrID, PersonageID FROM CompOnRecPfr WHERE CompOnRecID = ? ORDER BY PfrID, "
                                "PersonageID"_s,
                                {cor});
        while (rs.next())
            out << rs.text(0) + u"/"_s + rs.text(1);
        return out;
    }
    bool inCollection(qint32 comp)
    {
        return cn.scalar(u"SELECT InCollection FROM Compositions WHERE CompID = ?"_s, {comp}).toInt() != 0;
    }
    // Builds the text links() gives for a row: pl(5) is "5/0" and pl(5, 7) is "5/7".
    QString pl(qint32 a, qint32 b = -1) const
    {
        return b < 0 ? QStringLiteral("%1/0").arg(a) : QStringLiteral("%1/%2").arg(a).arg(b);
    }
    qint32 rec = 0, x = 0, y = 0, p1 = 0, p2 = 0, y1 = 0;
    QList<qint32> xw;
};

TEST_F(RecContentsSaveTest, AComposerWhoLeavesTakesItsWorksAndTheirLinks)
{
    const qint64 a = onRec(xw[0], x, 1), b = onRec(y1, y, 2), c = onRec(xw[1], x, 3);
    link(a, p1), link(b, p1), link(b, p2), link(c, p2);
    // y1 also stands on another recording: it stays in the collection there.
    const qint32 other = addRecording(u"Other"_s);
    onRec(y1, y, 1, other);
    EXPECT_FALSE(RecArtistsData::SaveComposers(cn, rec, {x, y})) << "nobody left";
    // The result tells whether work rows went. Y leaves with y1 here, so it is true; further down
    // Y leaves without works and the result is false.
    EXPECT_TRUE(RecArtistsData::SaveComposers(cn, rec, {x}));
    // x2 stood at 3 and closes the gap left by y1 at 2.
    EXPECT_EQ(works(), (QStringList{u"x1@1"_s, u"x2@2"_s})) << "the rest numbered 1 to n";
    EXPECT_TRUE(links(b).isEmpty());
    EXPECT_EQ(links(c), QStringList{pl(p2)});
    EXPECT_TRUE(inCollection(y1));
    EXPECT_EQ(count(u"CpsOnRec"_s, u"RecID = ?"_s, {rec}), 1);
    // Without works, a composer only loses its row; the works of the others keep their rows.
    EXPECT_FALSE(RecArtistsData::SaveComposers(cn, rec, {x, y}));
    EXPECT_FALSE(RecArtistsData::SaveComposers(cn, rec, {x}));
    EXPECT_EQ(count(u"CompOnRec"_s, u"RecID = ?"_s, {rec}), 2);
    // The last composer leaving clears the flag of a work then on no recording.
    EXPECT_TRUE(RecArtistsData::SaveComposers(cn, rec, {}));
    EXPECT_FALSE(inCollection(xw[0]));
    EXPECT_EQ(count(u"CompOnRecPfr"_s), 0);
}

TEST_F(RecContentsSaveTest, PerformersAreNumberedAndLinkedToTheRecordingsWorksOnly)
{
    const qint64 a = onRec(xw[0], x, 1), b = onRec(y1, y, 2);
    link(a, p1, 7), link(b, p1);
    const qint32 other = addRecording(u"Other"_s);
    const qint64 elsewhere = onRec(xw[1], x, 1, other);
    link(elsewhere, p1);
    const qint32 p3 = addPerformer(u"Gamma"_s);
    // p1 leaves and p3 comes, listed before p2. The new performer is linked to both works of the
    // recording, while p2, who was there already, gets no new link.
    RecArtistsData::SavePerformers(cn, rec, {p3, p2});
    EXPECT_EQ(cn.scalar(u"SELECT group_concat(PfrID || ':' || Pos) FROM (SELECT * FROM PfrOnRec WHERE RecID = ? "
                        "ORDER BY Pos)"_s,
                        {rec})
                  .toString(),
              QStringLiteral("%1:1,%2:2").arg(p3).arg(p2));
    EXPECT_EQ(links(a), QStringList{pl(p3)}) << "the removed performer's personage row goes too";
    EXPECT_EQ(links(b), QStringList{pl(p3)});
    EXPECT_EQ(links(elsewhere), QStringList{pl(p1)}) << "links on other recordings stay";
}

TEST_F(RecContentsSaveTest, TickedWorksGetOneLinkAndUntickedLoseEveryRow)
{
    const qint64 a = onRec(xw[0], x, 1), b = onRec(xw[1], x, 2), c = onRec(y1, y, 3);
    link(a, p1, 4), link(a, p1, 9), link(b, p1, 0), link(a, p2);
    // p1 has two personage rows on a; unticking removes both and leaves p2's row. On b the link
    // exists already, and on c a plain one is made.
    RecArtistsData::SavePerformerWorks(cn, p1, {{a, false}, {b, true}, {c, true}});
    EXPECT_EQ(links(a), QStringList{pl(p2)});
    EXPECT_EQ(links(b), QStringList{pl(p1)}) << "a work already played gets no second row";
    EXPECT_EQ(links(c), QStringList{pl(p1)});
    EXPECT_EQ(RecArtistsData::PerformerWorks(cn, rec, p1), (QList<qint64>{b, c}));
}

TEST_F(RecContentsSaveTest, TheTreeIsWrittenInOrderKeepingRowsAndFlags)
{
    const qint64 a = onRec(xw[0], x, 1), b = onRec(xw[1], x, 2), c = onRec(xw[2], x, 3);
    link(a, p1, 3), link(b, p2);
    // x1, x2 | y1 (new) | x3: the split of X keeps x3's row; y1 twice gives two rows.
    const QList<RecWorkGroup> tree = {{x, {{xw[0], a}, {xw[1], b}}}, {y, {{y1, 0}, {y1, 0}}}, {x, {{xw[2], c}}}};
    // A work in the tree pairs its CompID with its row key, and 0 asks for a new row. The result
    // has the same shape with the new keys filled in. The performers passed are for works that
    // have no links yet.
    const QList<RecWorkGroup> saved = RecWorksData::SaveRecWorks(cn, rec, tree, {p2, p1});
    EXPECT_EQ(works(), (QStringList{u"x1@1"_s, u"x2@2"_s, u"y1@3"_s, u"y1@4"_s, u"x3@5"_s}));
    EXPECT_EQ(saved[2].works[0].compOnRecId, c);
    EXPECT_GT(saved[1].works[0].compOnRecId, c);
    EXPECT_NE(saved[1].works[0].compOnRecId, saved[1].works[1].compOnRecId);
    EXPECT_TRUE(inCollection(y1));
    EXPECT_EQ(links(a), QStringList{pl(p1, 3)}) << "a work with links keeps them";
    // c is a stored row, not a new one, yet it is treated like one because it had no links.
    EXPECT_EQ(links(c), (QStringList{pl(p1), pl(p2)})) << "a work without links gets every performer";
    EXPECT_EQ(links(saved[1].works[1].compOnRecId), (QStringList{pl(p1), pl(p2)}));

    // Removing works: their rows and links go, a work on no other recording leaves the collection.
    RecWorksData::SaveRecWorks(cn, rec, {{x, {{xw[2], c}}}}, {p1});
    // x3 keeps its row c and moves from position 5 to 1.
    EXPECT_EQ(works(), QStringList{u"x3@1"_s});
    EXPECT_TRUE(links(a).isEmpty());
    EXPECT_FALSE(inCollection(xw[0]));
    EXPECT_FALSE(inCollection(y1));
    EXPECT_TRUE(inCollection(xw[2]));

    // An emptied tree: every row and link goes, and the flags follow as when some works are removed.
    RecWorksData::SaveRecWorks(cn, rec, {}, {p1});
    EXPECT_EQ(count(u"CompOnRec"_s), 0);
    EXPECT_EQ(count(u"CompOnRecPfr"_s), 0);
    EXPECT_FALSE(inCollection(xw[2]));
}

TEST_F(RecContentsSaveTest, AKeyOfAnotherRecordingIsNoKey)
{
    const qint32 other = addRecording(u"Other"_s);
    const qint64 foreign = onRec(xw[0], x, 1, other);
    // The key given belongs to the other recording. Updating that row would take the work away
    // from there, so the save must insert a row of its own and return its key.
    const QList<RecWorkGroup> saved = RecWorksData::SaveRecWorks(cn, rec, {{x, {{xw[0], foreign}}}}, {});
    EXPECT_NE(saved[0].works[0].compOnRecId, foreign);
    EXPECT_EQ(count(u"CompOnRec"_s, u"RecID = ?"_s, {other}), 1);
    EXPECT_EQ(works(), QStringList{u"x1@1"_s});
}

TEST_F(RecContentsSaveTest, WorkDetailsAreReadAndWrittenPerOccurrence)
{
    const qint32 opera = addWork(x, u"Opera"_s);
    cn.exec(u"UPDATE Compositions SET Pers = 1 WHERE CompID = ?"_s, {opera});
    const qint32 a = insert(u"Personages"_s, {u"CompID"_s, u"PersonageName"_s}, {opera, u"A"_s});
    const qint32 b = insert(u"Personages"_s, {u"CompID"_s, u"PersonageName"_s}, {opera, u"B"_s});
    // The same work twice gives two keys; what is saved for one must not touch the other.
    const qint64 first = onRec(opera, x, 1), second = onRec(opera, x, 2);
    link(first, p1, a), link(first, p1, b), link(first, p2, 0), link(second, p2, 999);
    cn.exec(u"INSERT INTO CompOnRecPfr (CompOnRecID, PfrID, PersonageID) VALUES (?, ?, NULL)"_s, {second, p1});

    const QList<WorkPerformer> f = RecWorkDetailsData::Performers(cn, first);
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(f[0].pfrId, p1);
    // The two rows of p1 fold into one entry with both personages, and the PersonageID 0 of p2
    // gives an empty list.
    EXPECT_EQ(f[0].personageIds, (QList<qint32>{a, b}));
    EXPECT_EQ(f[0].personageNames, (QStringList{u"A"_s, u"B"_s}));
    EXPECT_TRUE(f[1].personageIds.isEmpty());
    const QList<WorkPerformer> s = RecWorkDetailsData::Performers(cn, second);
    ASSERT_EQ(s.size(), 2);
    // This first entry is p2, whose row went in before p1's, although p1 has the lower Pos on the
    // recording.
    EXPECT_EQ(s[0].personageIds, QList<qint32>{999}) << "a gone personage keeps its id";
    EXPECT_TRUE(s[0].personageNames.isEmpty());
    EXPECT_TRUE(s[1].personageIds.isEmpty()) << "a Null personage reads as none";

    // The second occurrence only: excerpt trimmed and cut, p1 loses its personages, p2 now plays A.
    RecWorkDetailsData::SaveWorkDetails(cn, second, true, u"  "_s + QString(300, u'e') + u" "_s, true,
                                        {{p1, {}, {}}, {p2, {a}, {}}}, true);
    // Trimming comes before the cut: cut first, the two leading blanks would count and only 248
    // letters would be left.
    EXPECT_EQ(cn.scalar(u"SELECT length(ExtraitName) FROM CompOnRec WHERE CompOnRecID = ?"_s, {second}).toInt(), 250);
    EXPECT_EQ(cn.scalar(u"SELECT ExtraitName FROM CompOnRec WHERE CompOnRecID = ?"_s, {first}).toString(), u""_s);
    EXPECT_EQ(links(second), (QStringList{pl(p1), pl(p2, a)}));
    EXPECT_EQ(links(first), (QStringList{pl(p1, a), pl(p1, b), pl(p2)}));
    const QList<RecWorkDetail> works = RecWorkDetailsData::Works(cn, rec);
    ASSERT_EQ(works.size(), 2);
    EXPECT_TRUE(works[0].hasPersonages);
    EXPECT_EQ(works[1].compOnRecId, second);
    EXPECT_EQ(works[1].excerpt, QString(250, u'e'));
}

TEST_F(RecContentsSaveTest, SavedPerformersOfAWorkKeepTheirRowsUnlessThePersonagesAreShown)
{
    const qint32 opera = addWork(x, u"Opera"_s);
    const qint32 a = insert(u"Personages"_s, {u"CompID"_s, u"PersonageName"_s}, {opera, u"A"_s});
    const qint32 b = insert(u"Personages"_s, {u"CompID"_s, u"PersonageName"_s}, {opera, u"B"_s});
    // Each case starts from the rows p1/a, p1/b and p2/0; listed is what the save receives,
    // expected the links afterwards.
    struct Case
    {
        const char *name;
        bool hasPersonages;
        QList<WorkPerformer> listed;
        QStringList expected;
    };
    // With the flag off, a listed performer keeps the stored rows whatever personages are given,
    // and an unlisted one goes. With the flag on, the rows are written from the list: p1 with only
    // a loses b, and p1 with none ends with a plain row.
    const QList<Case> cases = {
        {"flag off, p2 removed", false, {{p1, {}, {}}}, {pl(p1, a), pl(p1, b)}},
        {"flag off, personages given anyway", false, {{p1, {a}, {}}, {p2, {b}, {}}}, {pl(p1, a), pl(p1, b), pl(p2)}},
        {"flag on, rows rewritten", true, {{p1, {a}, {}}, {p2, {b}, {}}}, {pl(p1, a), pl(p2, b)}},
        {"flag on, no personage", true, {{p1, {}, {}}}, {pl(p1)}},
        {"nobody listed", false, {}, {}},
    };
    for (const Case &c : cases) {
        // A new occurrence for each case, so links of an earlier case cannot show up; the equal
        // positions do not matter, as only this row's links are read.
        const qint64 row = onRec(opera, x, 1);
        link(row, p1, a), link(row, p1, b), link(row, p2, 0);
        RecWorkDetailsData::SaveWorkDetails(cn, row, false, QString(), true, c.listed, c.hasPersonages);
        EXPECT_EQ(links(row), c.expected) << c.name;
    }
    // A performer new to a work without personages gets one plain row.
    const qint64 row = onRec(opera, x, 1);
    link(row, p1, a);
    RecWorkDetailsData::SaveWorkDetails(cn, row, false, QString(), true, {{p1, {}, {}}, {p2, {a}, {}}}, false);
    // p1 keeps a although none is listed, and the personage listed for p2 is dropped for a plain
    // row.
    EXPECT_EQ(links(row), (QStringList{pl(p1, a), pl(p2)}));
}

TEST_F(RecContentsSaveTest, TheWorksTreeAndTheWorkDetailsListTiedPositionsAlike)
{
    // Damaged positions: equal ones, on works whose keys run against the order of the rows.
    const qint64 first = onRec(xw[2], x, 1), second = onRec(xw[0], x, 1), third = onRec(y1, y, 1);
    // All three stand at position 1, so the order in which the rows were made decides: x3, x1, y1.
    // Sorting ties by work would put x1 first.
    const QList<qint64> expected{first, second, third};
    QList<qint64> tree, details;
    for (const RecWork &w : RecContentsData::Works(cn, rec))
        tree << w.compOnRecId;
    for (const RecWorkDetail &w : RecWorkDetailsData::Works(cn, rec))
        details << w.compOnRecId;
    EXPECT_EQ(tree, expected);
    EXPECT_EQ(details, expected);
}

TEST_F(RecContentsSaveTest, ListsOfAWorksRecordingsAndOfTheCheck)
{
    const qint32 label = insert(u"Labels"_s, {u"LabelName"_s}, {u"Lbl"_s});
    const qint32 full = addRecording(u"B full"_s, label, 1);
    cn.exec(u"UPDATE Rec SET ProdNbr = '42' WHERE RecID = ?"_s, {full});
    onRec(y1, y, 1, full), onRec(y1, y, 2, full);
    onRec(y1, y, 1, rec);
    insert(u"Tracks"_s, {u"RecID"_s, u"Disc"_s, u"TrackNbr"_s, u"TrackName"_s, u"TrackLen"_s},
           {full, 1, 1, u"t"_s, u"01:00"_s});
    insert(u"CpsOnRec"_s, {u"RecID"_s, u"CpsID"_s}, {full, y});
    insert(u"PfrOnRec"_s, {u"RecID"_s, u"PfrID"_s, u"Pos"_s}, {full, p2, 1});
    insert(u"PfrOnRec"_s, {u"RecID"_s, u"PfrID"_s, u"Pos"_s}, {full, p1, 2});
    // The titles are chosen so that the check lists this one first: A bare, B full, R.
    const qint32 bare = addRecording(u"A bare"_s);

    const QList<RecOfWork> of = RecListsData::RecordingsOfWork(cn, y1);
    ASSERT_EQ(of.size(), 2) << "a recording holding the work twice is listed once";
    // Title, performers by Pos, label and number are joined by two blanks. p2 has Pos 1 here, so
    // Beta comes before Alpha.
    EXPECT_EQ(of[0].text, u"B full  (Beta /  Alpha)  Lbl  42"_s);
    EXPECT_EQ(of[0].icon, u"CD"_s);
    // Without label and number their separators remain, hence the four blanks at the end.
    EXPECT_EQ(of[1].text, u"R  (Alpha /  Beta)    "_s);
    EXPECT_TRUE(RecListsData::RecordingsOfWork(cn, xw[0]).isEmpty());
    cn.exec(u"DELETE FROM PfrOnRec WHERE RecID = ?"_s, {rec});
    EXPECT_EQ(RecListsData::RecordingsOfWork(cn, y1)[1].text, u"R  ()    "_s);

    const QList<RecCheckRow> check = RecListsData::CheckRows(cn);
    ASSERT_EQ(check.size(), 3);
    EXPECT_EQ(check[0].recId, bare);
    EXPECT_FALSE(check[0].composers || check[0].performers || check[0].works || check[0].tracks);
    EXPECT_EQ(check[1].text, u"B full (Lbl)"_s);
    EXPECT_TRUE(check[1].composers && check[1].performers && check[1].works && check[1].tracks);
    EXPECT_EQ(check[2].text, u"R"_s);
    // R lost its performers to the DELETE above and never had tracks; the other two parts are
    // still there.
    EXPECT_TRUE(check[2].composers && !check[2].performers && check[2].works && !check[2].tracks);
}

TEST(RecArtistsPicture, FitsASquareOf1200Twips)
{
    // Pictures only shrink, by one factor for both sides: 5000 x 4000 is scaled by 1200/5000 to
    // 1200 x 960, while 800 x 600 stays as it is.
    const std::vector<std::pair<QSize, QSize>> cases = {{{3000, 1500}, {1200, 600}},
                                                        {{800, 600}, {800, 600}},
                                                        {{600, 2400}, {300, 1200}},
                                                        {{1200, 1200}, {1200, 1200}},
                                                        {{5000, 4000}, {1200, 960}}};
    for (const auto &[in, out] : cases)
        EXPECT_EQ(RecArtistsData::FitPicturePreview(in), out) << in.width() << "x" << in.height();
}

} // namespace
