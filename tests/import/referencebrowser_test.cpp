#include "import/referencebrowser.h"
#include "platform/dberror.h"
#include "support/itemtestdata.h"

#include <gtest/gtest.h>

using namespace vl;

namespace {

class ReferenceBrowserTest : public test::ItemTest
{
protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        writeReferenceLists();
    }
    QList<ReferenceEntry> letter(const QString &tipo, QChar c)
    {
        return ReferenceLetterEntries(ReferenceSearch::FilePath(tipo), tipo, c);
    }
};

QStringList names(const QList<ReferenceEntry> &entries)
{
    QStringList out;
    for (const ReferenceEntry &e : entries)
        out << e.lastName + QLatin1Char(',') + e.firstName;
    return out;
}

} // namespace

TEST_F(ReferenceBrowserTest, LetterListsEntriesInFileOrderAndMarksThoseInTheCatalogue)
{
    const QList<ReferenceEntry> b = letter("Cps", 'B');
    EXPECT_EQ(names(b), (QStringList{"Bach,Johann Sebastian", "Bach,Carl Philipp Emanuel"}));
    EXPECT_TRUE(letter("Cps", 'Z').isEmpty());

    // Two cards from entry 1, one card of another name carrying entry 2's id, one card not from the list.
    const qint32 a = addComposer("Bach", "J. S.");
    const qint32 c = addComposer("Bach", "Johann Sebastian");
    const qint32 moved = addComposer("Vach", "C. P. E.");
    addComposer("Brahms", "Johannes");
    cn.exec("UPDATE Cps SET VRC = 1 WHERE CpsID IN (?, ?)", {a, c});
    cn.exec("UPDATE Cps SET VRC = 2 WHERE CpsID = ?", {moved});
    const ArchivedMarks marks = MarkArchived(b, ArchivedListIds(cn, "Cps", 'B'));
    EXPECT_EQ(marks.marked, (QList<bool>{true, false})); // the renamed card counts under its own letter only
    EXPECT_EQ(marks.count, 2);
}

TEST_F(ReferenceBrowserTest, BatchImportAddsOnceAndAdoptsANamesakeWithoutListId)
{
    const qint32 typed = addPerformer("ARGERICH", "martha"); // typed by hand, VRC 0
    const QList<ReferenceEntry> a = letter("Pfr", 'A');
    const QList<ReferenceEntry> b = letter("Pfr", 'B');
    EXPECT_EQ(BatchImportEntries(cn, "Pfr", a + b), 1);
    EXPECT_EQ(count("Pfr"), 2);
    EXPECT_EQ(cn.scalar("SELECT VRC FROM Pfr WHERE PfrID = ?", {typed}).toInt(), 7);
    EXPECT_EQ(cn.scalar("SELECT PfrB || '|' || VRC FROM Pfr WHERE PfrLname = 'Berliner Philharmoniker'").toString(),
              "|8");
    // A second run adds nothing.
    EXPECT_EQ(BatchImportEntries(cn, "Pfr", a + b), 0);
    EXPECT_EQ(count("Pfr"), 2);

    EXPECT_EQ(BatchImportEntries(cn, "Cps", letter("Cps", 'D')), 1);
    EXPECT_EQ(cn.scalar("SELECT CpsLname || '|' || CpsY || '|' || VRC FROM Cps").toString(), "D'Anglebert|?-?|5");
}

TEST_F(ReferenceBrowserTest, AFailedBatchAddsNothing)
{
    cn.execScript("CREATE TRIGGER fail AFTER INSERT ON Cps WHEN NEW.CpsLname = 'Bach' AND NEW.VRC = 2 "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    EXPECT_THROW(BatchImportEntries(cn, "Cps", letter("Cps", 'B')), DbError);
    EXPECT_EQ(count("Cps"), 0);
}
