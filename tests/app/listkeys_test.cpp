// Keys and the main window's progress bar around three lists, as a person meets them on the X server: Enter in
// the catalogue preview with the focus in its list presses Import; letters in the recording editor's chooser that
// begin no row leave no row selected and OK as it was; a list report shows the progress bar while it is written.
#include "app/programroadtest.h"
#include "app/querywindowinput.h"
#include "app/xdisplay.h"

#include "core/launchers.h"
#include "core/ui/cprogressbar.h"
#include "core/ui/itemlistview.h"
#include "html/clsreport.h"
#include "platform/recordsets/persistedrecordset.h"
#include "query/ui/frmquery.h"
#include "support/scriptedinteractive.h"
#include "works/catalogfile.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace vl::test {
namespace {

const TestXServerRequest xServer;

class ListKeysTest : public ProgramRoadTest
{
protected:
    void SetUp() override
    {
        ProgramRoadTest::SetUp();
        openMainWindow();
    }

    // Typed on the X server's keyboard into the window that has the keys.
    void typeKeys(const char *letters)
    {
        for (const char *c = letters; *c; ++c)
            x.press(xcb_keysym_t(*c));
    }

    XDisplay x;
};

// A composer's catalogue file of two works, imported through the catalogue window: the preview opens with the
// focus in its list, and Enter there imports.
TEST_F(ListKeysTest, EnterInThePreviewsListPressesImport)
{
    cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname, CpsFname) VALUES ('Verdi', 'Giuseppe')"));
    const auto cps = qint32(cn.lastInsertId());
    PersistedRecordset rs;
    for (int i = 0; i < 7; ++i)
        rs.appendField(CatalogFile::FieldNames()[i], FieldType::VarWChar, quint32(CatalogFile::FieldSize(i)));
    for (int r = 0; r < 2; ++r)
        rs.addRow({QStringLiteral("Imported %1").arg(r), QVariant(), QString::number(100 + r), QVariant(),
                   QStringLiteral("1890"), QStringLiteral("Operas"), QStringLiteral("Vocal")});
    const QString file = programFile(QStringLiteral("other.vlcg"));
    rs.save(file);
    ui->answerFiles({file});
    ui->answerMessage(MsgResult::Ok); // Done.
    bool previewed = false;
    modals->on(QStringLiteral("frmCatMainWks"), [&](QDialog &catalogue) {
        modals->on(QStringLiteral("frmCatImport"), [&](QDialog &d) {
            auto *list = d.findChild<QTreeView *>(QStringLiteral("LV"));
            ASSERT_TRUE(list);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
            ASSERT_TRUE(x.waitUntilPlaced(&d)) << "the window was not placed";
            ASSERT_TRUE(x.waitForKeys(&d, list)) << "the list does not have the keys";
            snapshot(d, QStringLiteral("frmCatImport-enter.png"));
            previewed = true;
            x.press(Return);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !d.isVisible(); })) << "Enter did not close the preview";
            if (d.isVisible())
                d.reject();
        });
        QAction *import = catalogue.findChild<QAction *>(QStringLiteral("mnuFileImport"));
        ASSERT_TRUE(import);
        WindowInput::openMenusOf(import);
        import->trigger();
        catalogue.reject();
    });
    OpenNewFormCatMainWks(cps, QStringLiteral("Verdi, Giuseppe"));
    EXPECT_TRUE(previewed) << "the preview did not open";
    EXPECT_EQ(ui->messages().value(0), QStringLiteral("Done."));
    EXPECT_EQ(cn.scalar(QStringLiteral("SELECT COUNT(*) FROM Compositions WHERE CompTitle LIKE 'Imported %'")).toInt(),
              2);
}

// The supports list of a new recording's chooser: letters that begin no row leave no row selected and OK enabled,
// as it was with the first row selected.
TEST_F(ListKeysTest, TypeAheadWithNoMatchLeavesOkAsItWas)
{
    bool ran = false;
    modals->on(QStringLiteral("frmRec"), [&](QDialog &d) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        ASSERT_TRUE(x.waitUntilPlaced(&d)) << "the window was not placed";
        auto *add = d.findChild<QWidget *>(QStringLiteral("cmd1Add(1)"));
        ASSERT_TRUE(add);
        ASSERT_TRUE(x.heldClick(add)) << "the support's button is not shown";
        auto *list = d.findChild<QTreeWidget *>(QStringLiteral("LVMulti"));
        auto *search = d.findChild<QLineEdit *>(QStringLiteral("txtSearch"));
        auto *ok = d.findChild<QPushButton *>(QStringLiteral("cmdHiddenOk"));
        ASSERT_TRUE(list && search && ok);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ok->isVisible() && list->topLevelItemCount() > 0; }))
            << "the supports list did not open";
        ASSERT_TRUE(ok->isEnabled()) << "OK is off with the first row selected";
        ASSERT_TRUE(x.click(search)) << "the search box is not shown";
        ASSERT_TRUE(x.waitForKeys(&d, search)) << "the search box does not have the keys";
        typeKeys("qqq");
        ASSERT_TRUE(QTest::qWaitFor([&] { return search->text() == QLatin1String("qqq"); }))
            << search->text().toStdString();
        EXPECT_TRUE(list->selectedItems().isEmpty());
        EXPECT_TRUE(ok->isEnabled()) << "the search changed OK";
        snapshot(d, QStringLiteral("frmRec-chooser-nomatch.png"));
        ran = true;
        click(d, QStringLiteral("cmdCancel"));
        ui->answerMessage(MsgResult::No);
        WindowInput::closeBox(&d);
    });
    pick(QStringLiteral("mnuFileRec"));
    EXPECT_TRUE(ran) << "the recording editor did not open";
}

// Every recording listed by the query window and reported: the main window's progress bar is shown with
// "Progress N%" while the table is written, and hidden once the report is made.
TEST_F(ListKeysTest, AListReportShowsTheProgressBarWhileItIsWritten)
{
    constexpr int Rows = 200000;
    cn.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO Rec (RecID, RecTitle) SELECT i, printf('Recording %06d', i) FROM n")
                .arg(Rows));
    pick(QStringLiteral("mnuToolsQuery"));
    frmQuery *query = QueryWindowOf(*frame);
    ASSERT_TRUE(query);
    ClickQueryNode(*query, QStringLiteral("30#C"));
    ASSERT_EQ(query->lv1()->count(), Rows);
    cProgressBar *bar = frame->MainProgressBar();
    ASSERT_TRUE(bar);
    ASSERT_FALSE(bar->isVisible());

    // What the bar shows each time it is painted while the page is not yet written.
    QStringList painted;
    struct PaintWatch : QObject
    {
        std::function<void()> seen;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                seen();
            return false;
        }
    } watch;
    watch.seen = [&] {
        if (!QFileInfo::exists(clsReport::reportPath()) || desktopShell.opened.isEmpty())
            painted << bar->Text();
    };
    bar->installEventFilter(&watch);
    modals->on(QStringLiteral("frmReportChecks"), [&](QDialog &d) { click(d, QStringLiteral("cmdArr(0)")); });
    click(*query, QStringLiteral("cmdArr(1)"));
    bar->removeEventFilter(&watch);
    ASSERT_FALSE(desktopShell.opened.isEmpty()) << "no report was made";
    EXPECT_TRUE(std::any_of(painted.begin(), painted.end(), [](const QString &t) {
        return t.startsWith(QLatin1String("Progress "));
    })) << painted.join(u'|').toStdString();
    EXPECT_FALSE(bar->isVisible()) << "the bar stays after the report";
}

} // namespace
} // namespace vl::test
