/*
 * Opens a stored picture in a viewer inside an MDI area and checks its size and zoom. Sizes go in
 * as twips and are compared as pixels, and the zoom is driven by card commands and mouse clicks.
 */
#include "attachmentsuitest.h"

#include "attachments/ui/frmpic.h"
#include "core/globals.h"
#include "platform/values/twips.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace vl;

namespace {

class FrmPicTest : public test::AttachmentsUiTest
{
protected:
    // Opening only takes full effect once the pending events have run. The result is null if no
    // window is active or the active one is no picture viewer.
    frmPic *openViewer(qint32 id, float w, float h)
    {
        openPicture(&area, PicArgs{u"Card"_s, u"Title & more"_s, QString::number(id), w, h});
        QCoreApplication::processEvents();
        auto *sub = area.activeSubWindow();
        return sub ? qobject_cast<frmPic *>(sub->widget()) : nullptr;
    }
};

TEST_F(FrmPicTest, TheViewerOpensFittedAndStepsThroughTheZoomEntries)
{
    const qint32 cps = addComposer(u"Verdi"_s);
    const qint32 id = addImage(cps, u"Cps"_s, u"Big"_s, 1, Qt::red, {640, 480});
    frmPic *pic = openViewer(id, 9600, 7200);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->windowTitle(), u"Title & more"_s);
    EXPECT_EQ(pic->FittedZoom(), 42);
    EXPECT_EQ(pic->cardState().name, u"frmPic"_s);
    auto *frame = qobject_cast<QMdiSubWindow *>(pic->parentWidget());
    ASSERT_TRUE(frame);
    // 42% of 9600 is 4032 and 42% of 7200 is 3024.
    EXPECT_EQ(frame->size(), QSize(twipsToPx(4032), twipsToPx(3024))) << "activation applies the fitted 42%";
    EXPECT_EQ(pic->Image1()->geometry(), pic->rect());
    EXPECT_FALSE(pic->Image1()->pixmap().isNull());
    snapshot(*frame, u"PictureViewer.png"_s);

    // Zoom In mode: clicks go 50%, 60% ... 100%, where the mode ends.
    pic->runCardCommand({CardCommand::Image1, false, 0, 1});
    pic->runCardCommand({CardCommand::Zoom, false, 0, 1});
    QList<int> seen;
    for (int i = 0; i < 7; ++i) {
        QTest::mouseClick(pic->Image1(), Qt::LeftButton);
        seen << pic->zoomIndex();
    }
    // Index 6 is 50% and index 1 is 100%. The sixth click reaches 1 and ends the mode, so the
    // seventh changes nothing.
    EXPECT_EQ(seen, (QList<int>{6, 5, 4, 3, 2, 1, 1}));
    EXPECT_EQ(pic->pointerMode(), 0);
    EXPECT_EQ(frame->size(), QSize(twipsToPx(9600), twipsToPx(7200)));

    pic->runCardCommand({CardCommand::ResizeForm, false, 0, 70});
    // 70% of 9600 is 6720 and 70% of 7200 is 5040, which is entry 4 in the same numbering.
    EXPECT_EQ(frame->size(), QSize(twipsToPx(6720), twipsToPx(5040)));
    EXPECT_EQ(pic->zoomIndex(), 4);
    EXPECT_FALSE(pic->runCardCommand({CardCommand::NextImage}));
}

} // namespace
