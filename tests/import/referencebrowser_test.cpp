/*
 * Checks the reference browser's work from list to catalogue: reading the entries of one letter,
 * marking those the catalogue already holds, and importing a batch. The fixture writes the list
 * files before each test and letter() reads them back. The entries then go either to MarkArchived,
 * together with ids read from the test database, or to BatchImportEntries, which writes to that
 * database. A card is tied to its list entry by the number in its VRC column.
 */
#include "import/referencebrowser.h"
#include "platform/database/dberror.h"
#include "support/itemtestdata.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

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
    const QList<ReferenceEntry> b = letter(u"Cps"_s, u'B');
    EXPECT_EQ(names(b), (QStringList{u"Bach,Johann Sebastian"_s, u"Bach,Carl Philipp Emanuel"_s}));
    EXPECT_TRUE(letter(u"Cps"_s, u'Z').isEmpty());

    // Two cards from entry 1, one card of another name carrying entry 2's id, one card not from the list.
    const qint32 a = addComposer(u"Bach"_s, u"J. S."_s);
    const qint32 c = addComposer(u"Bach"_s, u"Johann Sebastian"_s);
    const qint32 moved = addComposer(u"Vach"_s, u"C. P. E."_s);
    addComposer(u"Brahms"_s, u"Johannes"_s);
    cn.exec(u"UPDATE Cps SET VRC = 1 WHERE CpsID IN (?, ?)"_s, {a, c});
    cn.exec(u"UPDATE Cps SET VRC = 2 WHERE CpsID = ?"_s, {moved});
    const ArchivedMarks marks = MarkArchived(b, ArchivedListIds(cn, u"Cps"_s, u'B'));
    EXPECT_EQ(marks.marked, (QList<bool>{true, false})); // the renamed card counts under its own letter only
    // The count is of cards, not entries: both Bach cards carry VRC 1, so the one marked entry
    // gives 2.
    EXPECT_EQ(marks.count, 2);
}

TEST_F(ReferenceBrowserTest, BatchImportAddsOnceAndAdoptsANamesakeWithoutListId)
{
    const qint32 typed = addPerformer(u"ARGERICH"_s, u"martha"_s); // typed by hand, VRC 0
    const QList<ReferenceEntry> a = letter(u"Pfr"_s, u'A');
    const QList<ReferenceEntry> b = letter(u"Pfr"_s, u'B');
    // Two entries go in but only one card is added. The performer typed by hand matches the first
    // entry apart from letter case, so that card is kept and takes the list id 7.
    EXPECT_EQ(BatchImportEntries(cn, u"Pfr"_s, a + b), 1);
    EXPECT_EQ(count(u"Pfr"_s), 2);
    EXPECT_EQ(cn.scalar(u"SELECT VRC FROM Pfr WHERE PfrID = ?"_s, {typed}).toInt(), 7);
    EXPECT_EQ(cn.scalar(u"SELECT PfrB || '|' || VRC FROM Pfr WHERE PfrLname = 'Berliner Philharmoniker'"_s).toString(),
              u"|8"_s);
    // A second run adds nothing.
    EXPECT_EQ(BatchImportEntries(cn, u"Pfr"_s, a + b), 0);
    EXPECT_EQ(count(u"Pfr"_s), 2);

    EXPECT_EQ(BatchImportEntries(cn, u"Cps"_s, letter(u"Cps"_s, u'D')), 1);
    EXPECT_EQ(cn.scalar(u"SELECT CpsLname || '|' || CpsY || '|' || VRC FROM Cps"_s).toString(), u"D'Anglebert|?-?|5"_s);
}

TEST_F(ReferenceBrowserTest, AFailedBatchAddsNothing)
{
    // The trigger refuses entry 2, which follows entry 1 in the list, so a count of zero means the
    // batch is undone as a whole and keeps nothing that went in earlier.
    cn.execScript(u"CREATE TRIGGER fail AFTER INSERT ON Cps WHEN NEW.CpsLname = 'Bach' AND NEW.VRC = 2 "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END;"_s);
    EXPECT_THROW(BatchImportEntries(cn, u"Cps"_s, letter(u"Cps"_s, u'B')), DbError);
    EXPECT_EQ(count(u"Cps"_s), 0);
}
