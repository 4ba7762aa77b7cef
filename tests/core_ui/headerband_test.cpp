/*
 * Checks where the header band and the button separator put themselves in a dialog, and how the
 * band treats icons, logos and fonts. Distances given in twips become pixels at 15 to the pixel,
 * so 60 twips are 4 pixels and 120 are 8.
 */
#include "core/ui/buttonseparator.h"
#include "core/ui/headerband.h"

#include "support/qtprinters.h"

#include <QCoreApplication>
#include <QDialog>
#include <gtest/gtest.h>

namespace vl {
namespace {

TEST(HeaderBand, SpansTheWindowAndKeepsItsLayoutOnResize)
{
    QDialog w;
    w.resize(368, 163);
    HeaderBand band(&w);
    ButtonSeparator sep(&w);
    band.setIconKey(QStringLiteral("Label"));
    band.setTitle(QStringLiteral("Title"));
    band.setHint(QStringLiteral("Hint"));
    w.show();

    for (int width : {368, 600, 250}) {
        w.resize(width, 200);
        // The separator is moved by this call, while the band gets none and has to follow the
        // window's width by itself.
        sep.place();
        QCoreApplication::processEvents();
        EXPECT_EQ(band.geometry(), QRect(0, 0, width, 47)) << width;
        auto *top = band.findChild<QFrame *>(QStringLiteral("LinePic(0)"));
        auto *bottom = band.findChild<QFrame *>(QStringLiteral("LinePic(1)"));
        EXPECT_EQ(top->geometry(), QRect(0, 0, width, 1));
        EXPECT_EQ(bottom->geometry(), QRect(0, 45, width, 1)); // 27 twips above the bottom edge
        EXPECT_EQ(band.title()->pos(), QPoint(60, 8));
        EXPECT_EQ(band.hint()->pos(), QPoint(80, 24));
        // The separator keeps 60 twips on the left and 120 on the right, 670 twips above the bottom.
        EXPECT_EQ(sep.dark()->geometry(), QRect(4, 200 - 45, width - 8 - 4, 1));
        EXPECT_EQ(sep.light()->geometry(), QRect(4, 200 - 44, width - 8 - 4, 1));
    }
    EXPECT_EQ(band.image()->geometry(), QRect(8, 7, 32, 32));
}

TEST(HeaderBand, IconStaysCentredWhateverItsSize)
{
    QDialog w;
    w.resize(400, 200);
    HeaderBand band(&w);
    band.setPicture(QPixmap(20, 20));
    // The band is 47 pixels high, so integer division puts a 20-pixel icon at 13 and the 40-pixel
    // one below at 3.
    EXPECT_EQ(band.image()->pos(), QPoint(8, (47 - 20) / 2));
    band.setPicture(QPixmap(120, 40), true);
    EXPECT_EQ(band.image()->pos(), QPoint(8, (47 - 40) / 2));
    // A wide logo moves the texts behind it.
    EXPECT_EQ(band.title()->pos().x(), 120 + 20);
    EXPECT_EQ(band.hint()->pos().x(), 120 + 40);
}

TEST(HeaderBand, UnknownIconKeyLeavesNoPicture)
{
    QDialog w;
    HeaderBand band(&w);
    band.setIconKey(QStringLiteral("NoSuchKey"));
    EXPECT_TRUE(band.image()->pixmap().isNull());
}

TEST(HeaderBand, LooksLikeTheSystemsWindowBand)
{
    QDialog w;
    HeaderBand band(&w);
    EXPECT_EQ(band.objectName(), QStringLiteral("PicForm"));
    EXPECT_EQ(band.palette().color(QPalette::Window), w.palette().color(QPalette::Base));
    EXPECT_TRUE(band.title()->font().bold());
    EXPECT_FALSE(band.hint()->font().bold());
    EXPECT_DOUBLE_EQ(band.title()->font().pointSizeF(), 8.25);
}

} // namespace
} // namespace vl
