/*
 * Opens dialogs through the program's window factory and measures, with the main window shown,
 * whether chosen texts fit the space their widgets have. Each row of a case table names a window,
 * a widget and the kind of fit to check. The row's script is registered first, then the window is
 * opened, and the measuring happens inside the script while the dialog exists.
 */
#include "app/programwindows.h"

#include "core/iwindowfactory.h"
#include "mainwin/ui/mdi.h"
#include "support/mainwindowtest.h"
#include "support/modalscripts.h"
#include "support/widgetfinder.h"

#include <QDialog>
#include <QStyle>
#include <QLabel>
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
    // The text usually fills only part of its label, so the label's own rect would report overlaps
    // that nobody sees. With no margins, an 80x16 text, left-aligned and vertically centred in a
    // 200x30 label at (10, 20), gives (0, 7) here and (10, 27) once translated.
    const QRect r = QStyle::alignedRect(l.layoutDirection(), l.alignment(), text, l.contentsRect());
    return r.translated(l.pos());
}

class WindowTextsTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        program = std::make_unique<ProgramWindows>();
        frame = program->createMainWindow();
        frame->show();
    }
    void TearDown() override
    {
        // The window goes before the program object that created it; the QPointer is null if the
        // window is already gone, which makes the delete harmless.
        delete frame.data();
        program.reset();
        MainWindowTest::TearDown();
    }

    std::unique_ptr<ProgramWindows> program;
    QPointer<MDI> frame;
};

TEST_F(WindowTextsTest, TextsAreNotCutOffAtTheWindowsStatedSize)
{
    const TextCase cases[] = {
        {"online search: the synchronise box off the heading", "frmQueryWeb", [](WindowFactory &w) { w.queryWeb(); },
         "CheckSynchro", Fit::OffCaption, "lblTop(1)"},
        {"online search: the data captions", "frmQueryWeb", [](WindowFactory &w) { w.queryWeb(); }, "LvDataPrev",
         Fit::FirstColumn},
        {"clean-up: the header hint", "frmCleanup", [](WindowFactory &w) { w.cleanup(); }, "LabelForm(1)", Fit::Label},
    };
    for (const TextCase &c : cases) {
        SCOPED_TRACE(c.label);
        bool seen = false;
        ModalScripts modals;
        modals.on(QString::fromLatin1(c.window), [&](QDialog &d) {
            // Set before the assertions, since a failed ASSERT leaves only this lambda and the
            // window did open.
            seen = true;
            QWidget *w = WidgetFinder::child<QWidget>(d, QString::fromLatin1(c.widget));
            ASSERT_TRUE(w);
            switch (c.fit) {
            case Fit::Label: {
                auto *l = qobject_cast<QLabel *>(w);
                ASSERT_TRUE(l);
                // A wrapping label runs out of height at its given width, a single-line one runs
                // out of width.
                if (l->wordWrap())
                    EXPECT_LE(l->heightForWidth(l->width()), l->height()) << l->text().toStdString();
                else
                    EXPECT_LE(l->sizeHint().width(), l->width()) << l->text().toStdString();
                break;
            }
            case Fit::FirstColumn: {
                auto *lv = qobject_cast<QTreeWidget *>(w);
                ASSERT_TRUE(lv);
                // The cast is needed because QTreeView redeclares sizeHintForColumn as protected.
                EXPECT_LE(static_cast<const QAbstractItemView *>(lv)->sizeHintForColumn(0), lv->columnWidth(0));
                break;
            }
            case Fit::OffCaption: {
                auto *heading = WidgetFinder::child<QLabel>(d, QString::fromLatin1(c.caption));
                ASSERT_TRUE(heading);
                const QRect text = captionRect(*heading);
                // Both rects must be in the same parent's coordinates for this comparison to mean
                // anything.
                EXPECT_FALSE(text.intersects(w->geometry()));
                break;
            }
            }
        });
        c.open(program->windows());
        // Without this, a window that never opened would pass with nothing measured.
        EXPECT_TRUE(seen);
    }
}

} // namespace
} // namespace vl::test
