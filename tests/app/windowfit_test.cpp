#include "app/assembledprogramtest.h"
#include "app/programwindows.h"

#include "core/configfile.h"
#include "core/iwindowfactory.h"
#include "core/launchers.h"
#include "mainwin/ui/mdi.h"
#include "support/mainwindowtest.h"
#include "support/modalscripts.h"
#include "support/widgetfinder.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

namespace vl::test {
namespace {

// Where a text must be read whole: a label (wrapping or not) that holds its text, a list column as wide as
// its rows, a control that stays off a heading's caption.
enum class Fit { Label, FirstColumn, OffCaption };

struct TextCase
{
    const char *label;
    const char *window;
    std::function<void(WindowFactory &)> open;
    const char *widget;
    Fit fit;
    const char *caption = nullptr; // for OffCaption: the heading whose caption the widget must not cover
};

// The rect a label's text takes inside it, in its parent's coordinates.
QRect captionRect(const QLabel &l)
{
    const QSize text = l.fontMetrics().size(0, l.text());
    const QRect r = QStyle::alignedRect(l.layoutDirection(), l.alignment(), text, l.contentsRect());
    return r.translated(l.pos());
}

// The real main window and the program's windows, for what a user sees of them at a given size.
class WindowFitTest : public AssembledProgramTest
{
protected:
    void SetUp() override
    {
        AssembledProgramTest::SetUp();
        startProgram();
    }
};

TEST_F(WindowFitTest, AChildOpensInsideTheAreaOrScrollsToWhatItCannotShrink)
{
    const struct
    {
        const char *label;
        QSize mainWindow;         // 1280 x 770: the main window of a 1280 x 800 screen
        const char *key, *stored; // a placement in twips, or none
        const char *window;
        std::function<void()> open;
        bool fits; // at its minimum size the window fits the area
    } cases[] = {
        {"wizard, first opening", {1280, 770}, "", "", "frmImportWiz", OpenFormImportWiz, true},
        {"query, first opening", {1280, 770}, "", "", "frmQuery", OpenFormQuery, true},
        {"wizard, stored larger than the area",
         {1280, 770},
         "frmImportWiz",
         "0;0;24000;18000",
         "frmImportWiz",
         OpenFormImportWiz,
         true},
        {"query, stored off the area's right and bottom",
         {1280, 770},
         "Query",
         "12000;8000;14000;9000",
         "frmQuery",
         OpenFormQuery,
         true},
        {"wizard, area narrower than its minimum", {800, 560}, "", "", "frmImportWiz", OpenFormImportWiz, false},
        {"query, area narrower than its minimum",
         {800, 560},
         "Query",
         "3000;3000;9000;6000",
         "frmQuery",
         OpenFormQuery,
         false},
    };
    frame->show();
    QTest::qWait(0); // the main window's end of load
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        frame->resize(c.mainWindow);
        QTest::qWait(0);
        if (*c.key)
            WriteIni(QStringLiteral("Forms"), QString::fromLatin1(c.key), QString::fromLatin1(c.stored), ConfigFile);
        c.open();
        QCoreApplication::processEvents();

        QMdiArea *area = frame->mdiArea();
        ASSERT_EQ(area->subWindowList().size(), 1);
        QMdiSubWindow *sub = area->subWindowList().constFirst();
        EXPECT_EQ(sub->widget()->objectName(), QLatin1String(c.window));
        const QRect shown = area->viewport()->rect();
        const QRect g = sub->geometry();
        // Never squeezed below what its contents need.
        EXPECT_GE(g.width(), sub->minimumSizeHint().width());
        EXPECT_GE(g.height(), sub->minimumSizeHint().height());
        if (c.fits) {
            EXPECT_TRUE(shown.contains(g)) << g.x() << ',' << g.y() << ' ' << g.width() << 'x' << g.height();
        } else {
            // Scrolling reaches every part of it.
            const QRect reachable =
                shown.adjusted(0, 0, area->horizontalScrollBar()->maximum(), area->verticalScrollBar()->maximum());
            EXPECT_TRUE(reachable.contains(g)) << g.width() << 'x' << g.height();
        }
        area->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(WindowFitTest, TextsAreNotCutOffAtTheWindowsStatedSize)
{
    frame->show();
    const TextCase cases[] = {
        {"online search: the synchronise box off the heading", "frmQueryWeb", [](WindowFactory &w) { w.queryWeb(); },
         "CheckSynchro", Fit::OffCaption, "lblTop(1)"},
        {"online search: the data captions", "frmQueryWeb", [](WindowFactory &w) { w.queryWeb(); }, "LvDataPrev",
         Fit::FirstColumn},
        {"clean-up: the header hint", "frmCleanup", [](WindowFactory &w) { w.cleanup(); }, "LabelForm(1)", Fit::Label},
        {"the notice before an online import", "frmDisclaimer",
         [this](WindowFactory &) {
             frame->findChild<QAction *>(QStringLiteral("mnuToolsWebImportWorklist"))->trigger();
         },
         "lblMessage", Fit::Label},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.label);
        bool seen = false;
        ModalScripts modals;
        modals.on(QString::fromLatin1(c.window), [&](QDialog &d) {
            seen = true;
            QWidget *w = WidgetFinder::child<QWidget>(d, QString::fromLatin1(c.widget));
            ASSERT_TRUE(w);
            switch (c.fit) {
            case Fit::Label: {
                auto *l = qobject_cast<QLabel *>(w);
                ASSERT_TRUE(l);
                if (l->wordWrap())
                    EXPECT_LE(l->heightForWidth(l->width()), l->height()) << l->text().toStdString();
                else
                    EXPECT_LE(l->sizeHint().width(), l->width()) << l->text().toStdString();
                break;
            }
            case Fit::FirstColumn: {
                auto *lv = qobject_cast<QTreeWidget *>(w);
                ASSERT_TRUE(lv);
                EXPECT_LE(static_cast<const QAbstractItemView *>(lv)->sizeHintForColumn(0), lv->columnWidth(0));
                break;
            }
            case Fit::OffCaption: {
                auto *heading = WidgetFinder::child<QLabel>(d, QString::fromLatin1(c.caption));
                ASSERT_TRUE(heading);
                const QRect text = captionRect(*heading);
                EXPECT_FALSE(text.intersects(w->geometry()));
                break;
            }
            }
        });
        c.open(program->windows());
        EXPECT_TRUE(seen);
    }
}

} // namespace
} // namespace vl::test
