/*
 * Checks a window that shows one picture stretched over its whole area and saves it as a bitmap.
 * The picture is handed over before run opens the window, and the onModal handler sends mouse
 * moves or triggers the save action while it is open. Answers to file and message dialogs have to
 * be queued in ui before run, because those dialogs come up inside it.
 */
#include "dialogtest.h"

#include "core/ui/frmcoverpreview.h"
#include "core/windowplacement.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace vl::test {
namespace {

class CoverPreview : public DialogTest
{
protected:
    std::unique_ptr<frmCoverPreview> make()
    {
        auto d = std::make_unique<frmCoverPreview>();
        // The size serves as a mark by which the tests recognise the picture, both in the label
        // and in the saved file.
        QImage img(60, 40, QImage::Format_RGB32);
        img.fill(QColor(200, 30, 30));
        d->objPicture = img;
        return d;
    }
    static void moveTo(QWidget *w, QPoint p)
    {
        // Sent straight to the widget with no button held, since movement alone has to bring up
        // the toolbar.
        QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
    static void save(QDialog &w)
    {
        QToolBar *bar = child<QToolBar>(w, QStringLiteral("tbrSave"));
        QAction *a = bar->findChild<QAction *>(QStringLiteral("Save"));
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_NE(a, nullptr);
        // Triggering the action works while the toolbar is hidden, so no mouse move is needed
        // first.
        a->trigger();
    }
};

TEST_F(CoverPreview, ToolbarShowsNearTheTopLeftCorner)
{
    auto d = make();
    onModal([](QDialog &w) {
        QLabel *cover = child<QLabel>(w, QStringLiteral("imgCover"));
        QToolBar *bar = child<QToolBar>(w, QStringLiteral("tbrSave"));
        EXPECT_EQ(w.windowTitle(), QStringLiteral(" Cover preview"));
        EXPECT_FALSE(bar->isVisible());
        moveTo(cover, QPoint(140, 100));
        EXPECT_FALSE(bar->isVisible());
        // At 15 twips to the pixel, 66 gives 990 and 67 gives 1005, so the limit lies between
        // them. One coordinate too far is enough to hide the toolbar: at (67, 10) the y is well
        // inside.
        moveTo(cover, QPoint(66, 66)); // 990 twips from both edges
        EXPECT_TRUE(bar->isVisible());
        // 100 / 15 = 6.67, rounded to 7.
        EXPECT_EQ(bar->pos(), QPoint(7, 7)); // 100 twips
        moveTo(cover, QPoint(67, 10));       // 1005 twips from the left: outside
        EXPECT_FALSE(bar->isVisible());
        QAction *a = bar->findChild<QAction *>(QStringLiteral("Save"));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->toolTip(), QStringLiteral("Save"));
        EXPECT_FALSE(a->icon().isNull());
    });
    d->run();
}

TEST_F(CoverPreview, PictureIsStretchedOverTheWholeWindow)
{
    auto d = make();
    onModal([](QDialog &w) {
        QLabel *cover = child<QLabel>(w, QStringLiteral("imgCover"));
        EXPECT_TRUE(cover->hasScaledContents());
        // The pixmap keeps its own size and the label scales it when painting, so a resize has to
        // change just the geometry of the label.
        EXPECT_EQ(cover->pixmap().size(), QSize(60, 40));
        // The proportions differ from 60 x 40 on purpose: the picture is distorted to fill the
        // window, not fitted into it.
        w.resize(500, 120);
        QCoreApplication::processEvents();
        EXPECT_EQ(cover->geometry(), QRect(0, 0, 500, 120));
        moveTo(cover, QPoint(5, 5));
        EXPECT_EQ(child<QToolBar>(w, QStringLiteral("tbrSave"))->pos(), QPoint(7, 7));
    });
    d->run();
}

TEST_F(CoverPreview, SavesABitmapWithTheExtensionAdded)
{
    const struct
    {
        const char *typed;
        // The ending is compared with regard to case, so cover.BMP does not count as having it and
        // gets a second one.
        const char *written;
    } cases[] = {{"cover", "cover.bmp"}, {"front.bmp", "front.bmp"}, {"cover.BMP", "cover.BMP.bmp"}};
    for (const auto &c : cases) {
        auto d = make();
        ui->answerFiles({programFile(QString::fromLatin1(c.typed))});
        onModal([](QDialog &w) {
            save(w);
            EXPECT_TRUE(w.isVisible()); // the preview stays open
        });
        d->run();
        const QString written = programFile(QString::fromLatin1(c.written));
        EXPECT_TRUE(QFile::exists(written)) << c.written;
        QImageReader reader(written);
        EXPECT_EQ(reader.format(), QByteArray("bmp")) << c.written;
        // The picture is saved in its own size, not in that of the window.
        EXPECT_EQ(reader.size(), QSize(60, 40));
    }
    // The requests of all three rounds are kept, and the first is looked at here.
    const FileDialogRequest &req = ui->fileRequests().first();
    EXPECT_EQ(req.title, QStringLiteral("Export Image"));
    EXPECT_EQ(req.filter, QStringLiteral("Bitmap image (bmp)|*.bmp"));
    EXPECT_EQ(req.mode, FileDialogRequest::Mode::Save);
    EXPECT_EQ(GetLastDir(QStringLiteral("ImageEx")), programFolder());
}

TEST_F(CoverPreview, CancelledSaveWritesNothing)
{
    auto d = make();
    ui->cancelFileDialog();
    onModal([](QDialog &w) { save(w); });
    d->run();
    EXPECT_TRUE(QDir(programFolder()).entryList({QStringLiteral("*.bmp")}).isEmpty());
    EXPECT_TRUE(ui->messages().isEmpty());
}

TEST_F(CoverPreview, FailedSaveOffersAbortRetryIgnore)
{
    auto d = make();
    // The folder does not exist, so each attempt to write fails.
    const QString target = programFile(QStringLiteral("missing/folder/cover"));
    ui->answerFiles({target});
    // Answers are used in order: Retry leads to a second failure with its own message, and Abort
    // ends the attempts.
    ui->answerMessage(MsgResult::Retry);
    ui->answerMessage(MsgResult::Abort);
    onModal([](QDialog &w) { save(w); });
    d->run();
    ASSERT_EQ(ui->messages().size(), 2);
    const auto &shown = ui->shown().at(1);
    EXPECT_EQ(shown.title, QStringLiteral("Export image"));
    EXPECT_EQ(shown.icon, MsgIcon::Critical);
    EXPECT_EQ(shown.buttons, MsgButtons::AbortRetryIgnore);
    EXPECT_TRUE(shown.text.startsWith(QStringLiteral("Error nr. ")));
    // The message names the full path with the extension already added, not the path as typed.
    EXPECT_TRUE(shown.text.endsWith(QStringLiteral("\nFile: ") + target + QStringLiteral(".bmp")));
}

TEST_F(CoverPreview, ReopensWithItsSizeAndPosition)
{
    // Read back after the move, since a window system may place a window elsewhere than asked.
    QPoint where;
    {
        // This window is closed and destroyed before the next one is made, so size and position
        // can only come from storage.
        auto d = make();
        onModal([&](QDialog &w) {
            w.resize(300, 200);
            w.move(30, 40);
            where = w.pos();
            w.close();
        });
        d->run();
    }
    auto d = make();
    onModal([&](QDialog &w) {
        EXPECT_EQ(w.size(), QSize(300, 200));
        EXPECT_EQ(w.pos(), where);
    });
    d->run();
}

} // namespace
} // namespace vl::test
