// The main window's long item list through the assembled program: the recordings are painted from their first
// screen on and end with the rows, texts, icons and order the item services give; a sorted list stays sorted.
#include "app/firstpaintrows.h"
#include "app/programroadtest.h"

#include "core/itemkind.h"
#include "core/ui/itemlistmodel.h"
#include "core/ui/itemlistview.h"
#include "core/ui/listrows.h"
#include "items/cmit.h"
#include "platform/database/recordset.h"
#include "support/windowinput.h"

#include <QAction>
#include <QHash>
#include <QHeaderView>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace vl::test {
namespace {

constexpr int Recordings = 1500;

class MainListRoadTest : public ProgramRoadTest
{
protected:
    void SetUp() override
    {
        ProgramRoadTest::SetUp();
        // Titles out of id order, with repeats and letter cases that only the catalogue's order ranks; labels
        // and supports on some.
        cn.exec(QStringLiteral("INSERT INTO Labels (LabelID, LabelName) VALUES (1, 'Archiv'), (2, 'Naïve')"));
        cn.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                               "INSERT INTO Rec (RecID, RecTitle, LabelID, SupportID) SELECT i, CASE i % 3 WHEN 0 THEN "
                               "'recording ' WHEN 1 THEN 'Recording ' ELSE 'Récording ' END || ((i * 7919) % 500), "
                               "NULLIF(i % 3, 0), (SELECT MIN(SupportID) FROM Supports WHERE SupportID >= "
                               "(SELECT MIN(SupportID) FROM Supports) + i % 4) FROM n")
                    .arg(Recordings));
        openMainWindow();
        list = frame->findChild<ItemListView *>(QStringLiteral("LV2"));
        ASSERT_TRUE(list);
    }

    void chooseKind(const char *name)
    {
        QAction *kind = frame->findChild<QAction *>(QString::fromLatin1(name));
        ASSERT_TRUE(kind);
        kind->trigger();
    }

    // What the list shows, row by row: id, text and icon.
    QStringList shownRows() const
    {
        QStringList rows;
        for (int r = 0; r < list->count(); ++r) {
            const ItemListRow &row = list->listModel()->row(r);
            rows << QString::number(row.id) + QLatin1Char('|') + row.texts.value(0) + QLatin1Char('|') + row.icon;
        }
        return rows;
    }

    static QStringList entryRows(const ItemList &items)
    {
        QStringList rows;
        for (const ItemListEntry &e : items.entries)
            rows << QString::number(e.id) + QLatin1Char('|') + e.text + QLatin1Char('|') + e.icon;
        return rows;
    }

    ItemListView *list = nullptr;
};

TEST_F(MainListRoadTest, TheRecordingsShowTheirFirstScreenThenEveryRowInTheServicesOrder)
{
    const ItemList expected = CMIT(cn, {}).ElencoInLista(ItemKind::Recording);
    ASSERT_EQ(expected.entries.size(), Recordings);
    FirstPaintRows painted(list);
    QString headerAtFirstPaint;
    painted.onPaint = [this, &headerAtFirstPaint] { headerAtFirstPaint = list->listModel()->headerText(0); };
    chooseKind("Rec");
    EXPECT_GT(painted.rows, 0);
    EXPECT_LT(painted.rows, Recordings);
    // Not the header of the list shown before, whose count would be wrong for these rows.
    EXPECT_EQ(headerAtFirstPaint, QStringLiteral("Recordings"));
    EXPECT_EQ(shownRows(), entryRows(expected));
    EXPECT_EQ(list->listModel()->headerText(0), expected.header);
    EXPECT_EQ(list->listModel()->headerText(0), QStringLiteral("Recordings: 1500"));

    // Each row has its own support's icon.
    QHash<qint32, QString> icons;
    Recordset rs = cn.query(QStringLiteral("SELECT Rec.RecID, Supports.IconName FROM Rec "
                                           "LEFT JOIN Supports ON Supports.SupportID = Rec.SupportID"));
    while (rs.next())
        icons.insert(qint32(rs.integer(0)), rs.text(1));
    QSet<QString> seen;
    for (int r = 0; r < list->count(); ++r) {
        const ItemListRow &row = list->listModel()->row(r);
        ASSERT_EQ(row.icon, icons.value(row.id)) << row.id;
        seen << row.icon;
    }
    EXPECT_GE(seen.size(), 3);
}

TEST_F(MainListRoadTest, ASortedListIsShownSortedFromItsFirstPaint)
{
    chooseKind("Rec");
    QHeaderView *head = list->header();
    WindowInput::click(head->viewport(), Qt::LeftButton, {},
                       QPoint(head->sectionViewportPosition(0) + 5, head->height() / 2));
    ASSERT_EQ(list->listModel()->sortColumn(), 0);
    const QStringList sorted = shownRows();
    chooseKind("Cps");
    FirstPaintRows painted(list);
    chooseKind("Rec");
    QApplication::processEvents();
    EXPECT_EQ(painted.rows, Recordings) << "a first screen of unsorted rows would show the wrong ones";
    EXPECT_EQ(shownRows(), sorted);
    const QByteArray first = ListTextKey(list->listModel()->row(0).texts.value(0));
    const QByteArray last = ListTextKey(list->listModel()->row(Recordings - 1).texts.value(0));
    EXPECT_LT(last, first) << "descending, as the first header click sorts";
}

} // namespace
} // namespace vl::test
