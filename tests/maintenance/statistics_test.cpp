/*
 * Checks the row counts taken from a catalogue database, the text made from byte sizes and the
 * file totals of a folder tree. The database tests change the tables through the fixture's
 * connection `cn`, then examine the list that databaseRows builds from them. A row's count is
 * optional and is empty both for a heading and for a count that failed, so the caption has to tell
 * which it is.
 */
#include "maintenance/statistics.h"

#include "maintfixture.h"
#include "support/freshcatalogue.h"

#include <QDir>

#include <gtest/gtest.h>

namespace vl::test {
namespace {

class StatTest : public FreshCatalogueTest
{};

// An unknown caption records a failure and returns nothing; a row that has no count also returns
// nothing, but without that failure.
std::optional<qint64> valueOf(const QList<Stat::CountRow> &rows, const QString &caption)
{
    for (const Stat::CountRow &r : rows)
        if (r.caption == caption)
            return r.count;
    ADD_FAILURE() << caption.toStdString();
    return std::nullopt;
}

TEST_F(StatTest, EmptyCatalogueCountsZeroAndWorksIsAHeading)
{
    const QList<Stat::CountRow> rows = Stat::databaseRows(cn);
    ASSERT_EQ(rows.size(), 14);
    for (const Stat::CountRow &r : rows) {
        // A missing count becomes -1 in the other rows, so it can't pass for zero.
        if (r.caption == QLatin1String("Works"))
            EXPECT_FALSE(r.count.has_value());
        else
            EXPECT_EQ(r.count.value_or(-1), 0) << r.caption.toStdString();
    }
}

TEST_F(StatTest, WorksInTheCollectionAreThoseMarkedSo)
{
    // Of the three works only the one with 1 is in the collection; 0 and NULL both stay out. The
    // two cards differ in RelatedCat, yet both count as documents.
    runScript(cn, QStringLiteral("INSERT INTO Compositions (CompTitle, InCollection) VALUES ('a', 1);"
                                 "INSERT INTO Compositions (CompTitle, InCollection) VALUES ('b', 0);"
                                 "INSERT INTO Compositions (CompTitle, InCollection) VALUES ('c', NULL);"
                                 "INSERT INTO Cards (CardTitle, RelatedCat) VALUES ('d', 'Comp');"
                                 "INSERT INTO Cards (CardTitle, RelatedCat) VALUES ('e', 'Cps')"));
    const QList<Stat::CountRow> rows = Stat::databaseRows(cn);
    // The five leading spaces belong to the caption, which valueOf compares whole.
    EXPECT_EQ(valueOf(rows, QStringLiteral("     Total")), 3);
    EXPECT_EQ(valueOf(rows, QStringLiteral("     In collection")), 1);
    EXPECT_EQ(valueOf(rows, QStringLiteral("Documents")), 2);
}

TEST_F(StatTest, ARefusedCountEndsTheListThere)
{
    // Without its table the Genres count fails: its row stays as the last one, with no count
    // instead of 0.
    cn.exec(QStringLiteral("DROP TABLE Genres"));
    const QList<Stat::CountRow> rows = Stat::databaseRows(cn);
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.last().caption, QStringLiteral("Genres"));
    EXPECT_FALSE(rows.last().count.has_value());
}

TEST_F(StatTest, MegabytesAreDecimalWithTwoPlaces)
{
    struct Case
    {
        qint64 bytes;
        QLocale locale;
        const char *text;
    };
    // A megabyte is 1,000,000 bytes, so 999999 rounds up to 1.00. The locale sets the decimal
    // sign, but thousands aren't grouped: 12345,68.
    const Case cases[] = {{1500000, QLocale::c(), "1.50"},
                          {999999, QLocale::c(), "1.00"},
                          {0, QLocale::c(), "0.00"},
                          {5000000000LL, QLocale::c(), "5000.00"},
                          {1500000, QLocale(QLocale::German, QLocale::Germany), "1,50"},
                          {12345678901LL, QLocale(QLocale::German, QLocale::Germany), "12345,68"}};
    for (const Case &c : cases)
        EXPECT_EQ(Stat::megabytes(c.bytes, c.locale), QString::fromLatin1(c.text)) << c.bytes;
}

TEST_F(StatTest, FolderFiguresCountFilesOfTheTreeButNotHiddenOnes)
{
    const QString dir = programFile(QStringLiteral("Velloran_Images"));
    QDir().mkpath(dir + QStringLiteral("/sub"));
    touchFile(dir + QStringLiteral("/1"), QByteArray(1000, 'a'));
    touchFile(dir + QStringLiteral("/sub/2"), QByteArray(500, 'b'));
    touchFile(dir + QStringLiteral("/.hidden"), QByteArray(70, 'c'));
    const Stat::FolderFigures f = Stat::readFolderFigures(dir);
    // The files of 1000 and 500 bytes count; the hidden 70 bytes and the subfolder itself don't.
    EXPECT_EQ(f.files, 2);
    EXPECT_EQ(f.bytes, 1500);
    EXPECT_GT(f.totalBytes, 0);
    EXPECT_GE(f.totalBytes, f.freeBytes);
    // An empty path must give zero files, not those of the current folder.
    const Stat::FolderFigures none = Stat::readFolderFigures(QString());
    EXPECT_EQ(none.files, 0);
}

} // namespace
} // namespace vl::test
