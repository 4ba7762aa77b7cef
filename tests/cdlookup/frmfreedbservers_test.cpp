/*
 * Checks the dialog that offers FreeDB mirrors, from the text of a single row up to the host name
 * it returns. The row test calls static functions and needs no server. The other tests share a
 * fixture that makes a test CDDB server the default of clsFreeDb and gives it three sites. The
 * dialog fetches its list while it is constructed, so the default server and the sites have to be
 * set before a frmFreeDbServers exists.
 */
#include "cdlookup/clsfreedb.h"
#include "support/cddbtestserver.h"
#include "cdlookup/ui/frmfreedbservers.h"
#include "core/ui/formregistry.h"
#include "platform/values/twips.h"
#include "support/qtprinters.h"
#include "support/scriptedinteractive.h"

#include <QLabel>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace vl;
using vl::test::CddbTestServer;

namespace {

TEST(ServerRow, HostAndDescription)
{
    // The first six fields of a site line are host, protocol, port, path, latitude and longitude;
    // what follows is the description. It is trimmed at both ends but keeps its inner spacing, as
    // the two spaces before w11 show. A line without a description still gets its brackets.
    const std::pair<const char *, const char *> cases[] = {
        {"mirror1 http 80 /~cddb/cddb.cgi N000.00 W000.00 Random server", "mirror1  (Random server)"},
        {"short http 80 /~cddb/cddb.cgi", "short  ()"},
        {"h http 80 /c N1 W1 w1 w2 w3 w4 w5 w6 w7 w8 w9 w10  w11", "h  (w1 w2 w3 w4 w5 w6 w7 w8 w9 w10  w11)"},
        {"h http 80 /c N1 W1   padded  ", "h  (padded)"},
    };
    for (const auto &[line, row] : cases) {
        const QString text = frmFreeDbServers::RowText(QString::fromLatin1(line));
        EXPECT_EQ(text, QString::fromLatin1(row)) << line;
        // The host has to be recoverable from the caption alone, so this is the inverse of RowText
        // for the first field.
        EXPECT_EQ(frmFreeDbServers::HostFromCaption(text), QString::fromLatin1(line).section(u' ', 0, 0));
    }
}

class ServerListDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The default server is static, so a dialog built later in the test asks this server
        // without being told about it.
        clsFreeDb::setDefaultServer(server.host());
        // The third site repeats mirror1 under the cddbp protocol, which the list has to leave
        // out.
        server.setSites({QStringLiteral("gnudb.gnudb.org http 80 /~cddb/cddb.cgi N000.00 W000.00 Main server"),
                         QStringLiteral("mirror1 http 80 /~cddb/cddb.cgi N037.23 W122.01 Random server"),
                         QStringLiteral("mirror1 cddbp 8880 - N037.23 W122.01 Random server")});
    }
    void TearDown() override { clsFreeDb::setDefaultServer({}); }

    // The item rectangle is in viewport coordinates, so the clicks go to the viewport and not to
    // the tree widget. The dialog has to be on screen first.
    static void doubleClickRow(QTreeWidget *lv, int row)
    {
        QTreeWidgetItem *item = lv->topLevelItem(row);
        const QPoint at = lv->visualItemRect(item).center();
        // The first click of a double-click selects the row.
        QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(lv->viewport(), Qt::LeftButton, {}, at);
    }

    test::ScriptedInteractive ui;
    CddbTestServer server;
};

TEST_F(ServerListDialog, ListsTheHttpMirrorsAndReturnsTheChosenHost)
{
    frmFreeDbServers dlg;
    ASSERT_TRUE(dlg.Success());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral(" FreeDB servers"));
    EXPECT_EQ(dlg.findChild<QLabel *>(QStringLiteral("LabelForm(0)"))->text(),
              QStringLiteral("List of FreeDB servers"));
    EXPECT_EQ(dlg.findChild<QLabel *>(QStringLiteral("LabelForm(1)"))->text(),
              QStringLiteral("Double-click on item to choose the server"));

    auto *lv = dlg.findChild<QTreeWidget *>(QStringLiteral("LV"));
    ASSERT_NE(lv, nullptr);
    // Three sites were set, but just the two http ones become rows.
    ASSERT_EQ(lv->topLevelItemCount(), 2);
    EXPECT_EQ(lv->topLevelItem(0)->text(0), QStringLiteral("gnudb.gnudb.org  (Main server)"));
    EXPECT_EQ(lv->topLevelItem(1)->text(0), QStringLiteral("mirror1  (Random server)"));
    EXPECT_FALSE(lv->topLevelItem(1)->icon(0).isNull());

    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    doubleClickRow(lv, 1);
    // The result is the bare host, without the description shown in the row.
    EXPECT_EQ(dlg.NomeServer(), QStringLiteral("mirror1"));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(ServerListDialog, ClosingWithoutAChoiceChoosesNothing)
{
    frmFreeDbServers dlg;
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    auto *lv = dlg.findChild<QTreeWidget *>(QStringLiteral("LV"));
    lv->clearSelection();
    // Five pixels above the lower edge of the viewport, well below the two rows.
    const QPoint below(5, lv->viewport()->height() - 5);
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, below);
    QTest::mouseDClick(lv->viewport(), Qt::LeftButton, {}, below);
    EXPECT_TRUE(dlg.isVisible()); // a double-click on no row does nothing
    dlg.close();
    EXPECT_EQ(dlg.NomeServer(), QString());
    // Success tells that the list was loaded, not that a server was chosen.
    EXPECT_TRUE(dlg.Success());
}

TEST_F(ServerListDialog, UsesTheSharedBandIconsAndRegistration)
{
    frmFreeDbServers dlg;
    // Registration and the window icon are checked before show(), so both must be done by the
    // constructor.
    EXPECT_NE(FormRegistry::instance().formOf(&dlg), nullptr);
    EXPECT_FALSE(dlg.windowIcon().isNull());
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    auto *band = dlg.findChild<QWidget *>(QStringLiteral("PicForm"));
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->height(), twipsToPx(1020));
    EXPECT_EQ(band->width(), dlg.width());
    EXPECT_EQ(dlg.findChild<QLabel *>(QStringLiteral("LabelForm(0)"))->x(), twipsToPx(1800));
    EXPECT_EQ(dlg.findChild<QLabel *>(QStringLiteral("LabelForm(1)"))->x(), twipsToPx(2100));
    EXPECT_FALSE(dlg.findChild<QLabel *>(QStringLiteral("ImageForm"))->pixmap().isNull());
    // The list sits in the frame right under the band.
    EXPECT_EQ(dlg.findChild<QWidget *>(QStringLiteral("Frame"))->y(), band->height());
}

TEST_F(ServerListDialog, NoSitesMeansNothingToShow)
{
    // Replaces the list from SetUp before the dialog asks for it. The one site left is not http,
    // so no row remains.
    server.setSites({QStringLiteral("mirror1 cddbp 8880 - N037.23 W122.01 Random server")});
    frmFreeDbServers dlg;
    EXPECT_FALSE(dlg.Success());
    EXPECT_EQ(dlg.findChild<QTreeWidget *>(QStringLiteral("LV"))->topLevelItemCount(), 0);
    // The dialog reports the empty list through Success() alone and opens no message box.
    EXPECT_TRUE(ui.messages().isEmpty());
}

} // namespace
