/*
 * Tests the colour picker and the colour tables behind its two tabs of swatches. The fixture sets
 * the dialog's colour before showing it, clicks swatches by name and number, and reads the same
 * field back after the dialog has closed. Colours are integers with red in the lowest byte, so
 * their hex digits stand in the reverse order of the HTML notation.
 */
#include "html/modcolors.h"
#include "html/ui/frmwebcolors.h"
#include "support/widgetfinder.h"

#include <QApplication>
#include <QLabel>
#include <QSet>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace vl;
using namespace vl::test;

namespace {

class WebColors : public ::testing::Test, protected WidgetFinder
{
protected:
    void open(qint32 colour)
    {
        dlg = std::make_unique<frmWebColors>();
        dlg->Colore = colour;
        dlg->show();
    }
    void swatch(const char *kind, int i)
    {
        QTest::mouseClick(child<QLabel>(*dlg, QStringLiteral("%1(%2)").arg(QLatin1String(kind)).arg(i)),
                          Qt::LeftButton);
    }
    // Takes the tab counted from 1, as in the label names, while tab() below counts from 0; hence
    // the c.tab + 1 in the test.
    QString info(int tab) { return child<QLabel>(*dlg, tab == 1 ? u"lblColorName1"_s : u"lblColorName2"_s)->text(); }
    int tab() { return child<QTabWidget>(*dlg, u"TS"_s)->currentIndex(); }
    std::unique_ptr<frmWebColors> dlg;
};

TEST_F(WebColors, OpensOnTheSwatchOfTheCurrentColour)
{
    // 0xFFF8F0 splits into blue FF, green F8 and red F0, which is written #F0F8FF. Web-safe
    // colours without a name show their code alone.
    const struct
    {
        qint64 colour;
        int tab;
        const char *marker;
        const char *info;
    } cases[] = {
        {0xFFF8F0, 0, "ShapeNamed", "Alice Blue (#F0F8FF)  - RGB: 240,248,255"},
        {255, 0, "ShapeNamed", "Red (#FF0000)  - RGB: 255,0,0"},         // on both tabs: the named one
        {0xFFFF00, 0, "ShapeNamed", "Cyan (#00FFFF)  - RGB: 0,255,255"}, // the basic swatch, not Aqua
        {3355443, 1, "ShapeSafety", "(#333333)  - RGB: 51,51,51"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.info);
        open(qint32(c.colour));
        EXPECT_EQ(dlg->windowTitle(), u" Html color picker"_s);
        EXPECT_EQ(tab(), c.tab);
        EXPECT_TRUE(child<QLabel>(*dlg, QLatin1String(c.marker))->isVisibleTo(dlg.get()));
        EXPECT_EQ(info(c.tab + 1), QLatin1String(c.info));
        snapshot(*dlg, QStringLiteral("frmWebColors-tab%1.png").arg(c.tab + 1));
        click(*dlg, u"cmdOk"_s);
        // No swatch was clicked, so OK must give back the colour the dialog opened with.
        EXPECT_EQ(dlg->Colore, qint32(c.colour));
    }
}

// Aqua and Cyan share one value, as do Fuchsia and Magenta, so the name has to come from the
// clicked swatch and not from a lookup by colour.
TEST_F(WebColors, AquaAndFuchsiaAreNamedOnTheirOwnSwatches)
{
    open(0xFFFF00);
    swatch("lblNamed", 28);
    EXPECT_EQ(info(1), u"Aqua (#00FFFF)  - RGB: 0,255,255"_s);
    swatch("lblNamed", 113);
    EXPECT_EQ(info(1), u"Fuchsia (#FF00FF)  - RGB: 255,0,255"_s);
    swatch("lblNamed", 15);
    EXPECT_EQ(info(1), u"Magenta (#FF00FF)  - RGB: 255,0,255"_s);
}

TEST_F(WebColors, OkReturnsTheLastSwatchCancelAndCloseKeepTheColour)
{
    open(0);
    swatch("lblNamed", 4);
    child<QTabWidget>(*dlg, u"TS"_s)->setCurrentIndex(1);
    swatch("lblSafety", 0); // #330099
    click(*dlg, u"cmdOk"_s);
    // The last click counts across both tabs. #330099 has red 33 and blue 99, hence 0x990033.
    EXPECT_EQ(dlg->Colore, 0x990033);

    open(0x123456);
    swatch("lblNamed", 4);
    click(*dlg, u"cmdCancel"_s);
    EXPECT_EQ(dlg->Colore, 0x123456);

    open(0x123456);
    swatch("lblNamed", 4);
    dlg->close();
    EXPECT_EQ(dlg->Colore, 0x123456);

    open(0x123456);
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
    // No swatch chosen: OK keeps the colour instead of handing back black.
    click(*dlg, u"cmdOk"_s);
    EXPECT_EQ(dlg->Colore, 0x123456);
}

TEST_F(WebColors, TheSwatchesHoldEveryNamedAndWebSafeColourOnce)
{
    const QStringList names = NamedSwatchNames();
    ASSERT_EQ(names.size(), 140);
    // Black is 0, so zero has to pass as a found colour.
    for (const QString &n : names)
        EXPECT_GE(NamedColorValue(n), 0) << n.toStdString();
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 140);

    const QList<qint32> safe = WebSafeColors();
    ASSERT_EQ(safe.size(), 216);
    EXPECT_EQ(QSet<qint32>(safe.begin(), safe.end()).size(), 216);
    // Each channel is a multiple of 0x33, which allows six values from 0 to 0xFF; 6 x 6 x 6 gives
    // the 216 colours.
    for (qint32 c : safe)
        for (int shift : {0, 8, 16})
            EXPECT_EQ(((c >> shift) & 0xFF) % 0x33, 0);
    // Pins the order as well, since a swatch's number is its place in this list.
    EXPECT_EQ(ColorToHtml(safe.at(0)), u"#330099"_s);
    EXPECT_EQ(ColorToHtml(safe.at(15)), u"#6600CC"_s);
    EXPECT_EQ(ColorToHtml(safe.at(208)), u"#6699CC"_s);
    EXPECT_EQ(ColorToHtml(safe.at(215)), u"#000000"_s);
}

} // namespace
