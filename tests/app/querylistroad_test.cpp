// The query window's long recording lists through the assembled program: a list is painted from its first
// screen on, and ends with the rows, the order its query gives and the first screen's column widths, whole
// before a header click sorts it.
#include "app/firstpaintrows.h"
#include "app/programroadtest.h"
#include "app/querywindowinput.h"

#include "core/ui/itemlistmodel.h"
#include "core/ui/itemlistview.h"
#include "core/ui/listrows.h"
#include "query/queryvaluelists.h"
#include "query/ui/frmquery.h"
#include "support/windowinput.h"

#include <QAction>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace vl::test {
namespace {

constexpr int Recordings = 1500;

class QueryListRoadTest : public ProgramRoadTest
{
protected:
    void SetUp() override
    {
        ProgramRoadTest::SetUp();
        // Titles out of id order, with repeats and letter cases that only the catalogue's order ranks; every
        // third recording has a track.
        cn.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                               "INSERT INTO Rec (RecID, RecTitle) SELECT i, CASE i % 3 WHEN 0 THEN 'recording ' "
                               "WHEN 1 THEN 'Recording ' ELSE 'Récording ' END || ((i * 7919) % 500) FROM n")
                    .arg(Recordings));
        cn.exec(QStringLiteral("INSERT INTO Tracks (RecID, Disc, TrackNbr, TrackName, TrackLen) "
                               "SELECT RecID, 1, 1, 'Track', 0 FROM Rec WHERE RecID % 3 = 0"));
        openMainWindow();
        auto *a = frame->findChild<QAction *>(QStringLiteral("mnuToolsQuery"));
        ASSERT_TRUE(a);
        a->trigger();
        query = QueryWindowOf(*frame);
        ASSERT_TRUE(query);
    }

    void clickNode(const QString &key) { ClickQueryNode(*query, key); }

    QList<qint32> shownIds() const
    {
        QList<qint32> ids;
        for (int r = 0; r < query->lv1()->count(); ++r)
            ids << query->lv1()->listModel()->row(r).id;
        return ids;
    }

    QStringList shownTitles() const
    {
        QStringList titles;
        for (int r = 0; r < query->lv1()->count(); ++r)
            titles << query->lv1()->listModel()->row(r).texts.value(0);
        return titles;
    }

    // Whether the titles shown follow the list's own letter order that way round.
    bool inTitleOrder(Qt::SortOrder order) const
    {
        const QStringList titles = shownTitles();
        for (int i = 1; i < titles.size(); ++i) {
            const QByteArray a = ListTextKey(titles.at(i - 1)), b = ListTextKey(titles.at(i));
            if (order == Qt::AscendingOrder ? b < a : a < b)
                return false;
        }
        return true;
    }

    frmQuery *query = nullptr;
};

TEST_F(QueryListRoadTest, ALongRecordingListShowsItsFirstScreenThenEndsWithEveryRowInTheQuerysOrder)
{
    struct Case
    {
        const char *key;
        ValueList list;
    };
    const Case cases[] = {{"30#C", ValueList::Recordings}, {"39#C", ValueList::RecNoTracks}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        QList<qint32> expected;
        for (const QueryResultRow &r : LoadValueList(cn, c.list, {}, {}))
            expected << r.id;
        ASSERT_GT(expected.size(), 500);
        FirstPaintRows painted(query->lv1());
        clickNode(QString::fromLatin1(c.key));
        EXPECT_GT(painted.rows, 0);
        EXPECT_LT(painted.rows, expected.size());
        EXPECT_EQ(shownIds(), expected);
        // The whole list keeps the column widths the first screen was given.
        EXPECT_EQ(FirstPaintRows::columnWidths(query->lv1()), painted.widths);
    }
}

TEST_F(QueryListRoadTest, AHeaderClickDuringTheFillSortsTheWholeList)
{
    QHeaderView *head = query->lv1()->header();
    FirstPaintRows painted(query->lv1());
    // A click on the title's header while the first screen is painted waits in the queue, as a user's would.
    painted.onPaint = [head] {
        const QPoint at(head->sectionViewportPosition(0) + 5, head->height() / 2);
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(head->viewport(), new QMouseEvent(t, at, head->viewport()->mapToGlobal(at),
                                                                          Qt::LeftButton, Qt::LeftButton, {}));
    };
    clickNode(QStringLiteral("30#C"));
    QApplication::processEvents();
    ASSERT_EQ(query->lv1()->count(), Recordings);
    ASSERT_EQ(query->lv1()->listModel()->sortColumn(), 0);
    // The first click sorts descending; every row takes part, where a sort of the first screen alone would
    // leave the rest after it in the query's ascending order.
    EXPECT_TRUE(inTitleOrder(Qt::DescendingOrder));

    // Clicked again once whole, the list turns.
    WindowInput::click(head->viewport(), Qt::LeftButton, {},
                       QPoint(head->sectionViewportPosition(0) + 5, head->height() / 2));
    EXPECT_EQ(query->lv1()->count(), Recordings);
    EXPECT_TRUE(inTitleOrder(Qt::AscendingOrder));
}

} // namespace
} // namespace vl::test
