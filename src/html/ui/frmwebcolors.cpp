/*
 * A modal picker offers HTML colours on two tabs, one with named swatches and one with the
 * 216-colour web palette. Each swatch carries its value in a "colour" property, and a click on it
 * shows the value as text, frames the swatch and puts the colour in m_pending. Colore takes the
 * pending value only when OK is pressed, so the caller sets Colore before the window loads and
 * reads it afterwards. Colours are held as 0x00BBGGRR, while the palette tables are written as
 * 0xRRGGBB and pass through stored().
 */
#include "html/ui/frmwebcolors.h"

#include "core/helpcontexts.h"
#include "html/modcolors.h"
#include "platform/values/twips.h"
#include "winutil/modxpcolors.h"
#include "winutil/olecolor.h"

#include <QColor>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>

namespace vl {

namespace {

// The index of a name is also the index of its swatch. The first 16 names form the Basic row and
// the other 124 fill the Additional rows. lblNamed_Click() singles out index 28, Aqua, and 113,
// Fuchsia, so inserting or moving a name before them means changing those numbers as well.
constexpr const char *SwatchNames[] = {"Black",
                                       "White",
                                       "Gray",
                                       "Silver",
                                       "Red",
                                       "Green",
                                       "Blue",
                                       "Yellow",
                                       "Purple",
                                       "Olive",
                                       "Navy",
                                       "Cyan",
                                       "Lime",
                                       "Maroon",
                                       "Teal",
                                       "Magenta",
                                       "Dark Green",
                                       "Midnight Blue",
                                       "Dim Gray",
                                       "Slate Gray",
                                       "Light Slate Gray",
                                       "Dark Blue",
                                       "Medium Blue",
                                       "Dark Cyan",
                                       "Deep Sky Blue",
                                       "Dark Turquoise",
                                       "Medium Spring Green",
                                       "Spring Green",
                                       "Aqua",
                                       "Dodger Blue",
                                       "Light Sea Green",
                                       "Forest Green",
                                       "Sea Green",
                                       "Dark Slate Gray",
                                       "Lime Green",
                                       "Medium Sea Green",
                                       "Turquoise",
                                       "Royal Blue",
                                       "Steel Blue",
                                       "Dark Slate Blue",
                                       "Medium Turquoise",
                                       "Indigo",
                                       "Dark Olive Green",
                                       "Cadet Blue",
                                       "Cornflower Blue",
                                       "Medium Aquamarine",
                                       "Slate Blue",
                                       "Olive Drab",
                                       "Medium Slate Blue",
                                       "Lawn Green",
                                       "Chartreuse",
                                       "Aquamarine",
                                       "Sky Blue",
                                       "Light Sky Blue",
                                       "Blue Violet",
                                       "Dark Red",
                                       "Dark Magenta",
                                       "Saddle Brown",
                                       "Dark Sea Green",
                                       "Light Green",
                                       "Medium Purple",
                                       "Dark Violet",
                                       "Pale Green",
                                       "Dark Orchid",
                                       "Yellow Green",
                                       "Sienna",
                                       "Brown",
                                       "Dark Gray",
                                       "Light Blue",
                                       "Green Yellow",
                                       "Pale Turquoise",
                                       "Light Steel Blue",
                                       "Powder Blue",
                                       "Fire Brick",
                                       "Dark Goldenrod",
                                       "Medium Orchid",
                                       "Rosy Brown",
                                       "Dark Khaki",
                                       "Medium Violet Red",
                                       "Indian Red",
                                       "Peru",
                                       "Chocolate",
                                       "Tan",
                                       "Light Gray",
                                       "Thistle",
                                       "Orchid",
                                       "Goldenrod",
                                       "Pale Violet Red",
                                       "Crimson",
                                       "Gainsboro",
                                       "Plum",
                                       "Burly Wood",
                                       "Light Cyan",
                                       "Lavender",
                                       "Dark Salmon",
                                       "Violet",
                                       "Pale Goldenrod",
                                       "Light Coral",
                                       "Khaki",
                                       "Alice Blue",
                                       "Honeydew",
                                       "Azure",
                                       "Sandy Brown",
                                       "Wheat",
                                       "Beige",
                                       "White Smoke",
                                       "Mint Cream",
                                       "Ghost White",
                                       "Salmon",
                                       "Antique White",
                                       "Linen",
                                       "Light Goldenrod Yellow",
                                       "Old Lace",
                                       "Fuchsia",
                                       "Deep Pink",
                                       "Orange Red",
                                       "Tomato",
                                       "Hot Pink",
                                       "Coral",
                                       "Dark Orange",
                                       "Light Salmon",
                                       "Orange",
                                       "Light Pink",
                                       "Pink",
                                       "Gold",
                                       "Peach Puff",
                                       "Navajo White",
                                       "Moccasin",
                                       "Bisque",
                                       "Misty Rose",
                                       "Blanched Almond",
                                       "Papaya Whip",
                                       "Lavender Blush",
                                       "Seashell",
                                       "Cornsilk",
                                       "Lemon Chiffon",
                                       "Floral White",
                                       "Snow",
                                       "Light Yellow",
                                       "Ivory"};

qint32 stored(int rgb) // 0xRRGGBB -> 0x00BBGGRR
{
    // Swaps the outer bytes and leaves green in the middle: 0x330099 becomes 0x990033.
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// A coloured square that reports left clicks through a plain callback, so the class needs no
// signal of its own. It keeps its colour twice, in the palette for painting and in the "colour"
// property for the dialog, which reads the number back from there.
class Swatch : public QLabel
{
public:
    Swatch(QWidget *parent, const QString &name, qint32 colour, std::function<void()> clicked)
        : QLabel(parent), m_clicked(std::move(clicked))
    {
        setObjectName(name);
        setFrameShape(QFrame::Box);
        setLineWidth(1);
        // A label doesn't paint its own background by default; without this the palette colour
        // would not show.
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, colorFromRgbValue(colour));
        // The plain box frame is drawn in the WindowText colour, which gives each swatch a black
        // edge whatever its fill.
        p.setColor(QPalette::WindowText, Qt::black);
        setPalette(p);
        setProperty("colour", colour);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Other buttons do nothing. The test of m_clicked matters because calling an empty
        // std::function throws.
        if (event->button() == Qt::LeftButton && m_clicked)
            m_clicked();
    }

private:
    std::function<void()> m_clicked;
};

// Makes the frame that is laid around the chosen swatch. It stays hidden until a swatch is chosen,
// and each tab has its own because a widget can show only inside its parent.
QLabel *marker(QWidget *parent, const char *name)
{
    auto *m = new QLabel(parent);
    m->setObjectName(QString::fromLatin1(name));
    // The marker covers the swatch it frames, so mouse events must fall through it or the chosen
    // swatch would no longer get clicks.
    m->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The high bit marks a system colour number instead of an RGB value. The 64-bit type keeps the
    // number positive.
    const QColor c = colorFromRgbValue(qint64(0x80000005u));
    m->setStyleSheet(QStringLiteral("border: 2px solid %1; background: transparent;").arg(c.name()));
    m->hide();
    return m;
}

// The colour box: rectangle, its caption on the upper edge, the information line.
QLabel *colourBox(QWidget *page, int index, const char *infoName)
{
    auto *shape = new QFrame(page);
    shape->setObjectName(QStringLiteral("Shape(%1)").arg(index));
    shape->setFrameShape(QFrame::Box);
    shape->setGeometry(twipsToPx(120), twipsToPx(4620), twipsToPx(4755), twipsToPx(495));
    QPalette p = shape->palette();
    p.setColor(QPalette::WindowText, colorFromRgbValue(XpColor1));
    shape->setPalette(p);
    // The caption starts at 4500 twips and the frame at 4620, so the text sits across the upper
    // edge. It is created after the frame to lie above it, and its filled background hides the
    // line behind the words.
    auto *caption = new QLabel(QStringLiteral(" Color: "), page);
    caption->setObjectName(QStringLiteral("lblShape(%1)").arg(index));
    caption->move(twipsToPx(300), twipsToPx(4500));
    caption->setAutoFillBackground(true);
    QPalette cp = caption->palette();
    cp.setColor(QPalette::WindowText, colorFromRgbValue(XpColor2));
    caption->setPalette(cp);
    // Fits the label to its text, so that the filled background covers no more of the edge than
    // the words need.
    caption->adjustSize();
    // Only this line changes later, so it alone is returned; the page owns the frame and the
    // caption.
    auto *info = new QLabel(page);
    info->setObjectName(QString::fromLatin1(infoName));
    info->setGeometry(twipsToPx(780), twipsToPx(4800), twipsToPx(4000), twipsToPx(240));
    return info;
}

} // namespace

QStringList NamedSwatchNames()
{
    QStringList names;
    for (const char *n : SwatchNames)
        names << QString::fromLatin1(n);
    return names;
}

// Returns the 216 colours whose channels are multiples of 0x33, in the order of the swatches: 16
// fixed violets, 192 sorted by hue, then 8 fixed blues and greys. At 16 to a row the sorted part
// ends exactly with row 13, so the last eight open a row of their own.
QList<qint32> WebSafeColors()
{
    static const int firstRow[] = {0x330099, 0x6633FF, 0x3300CC, 0x3300FF, 0x9999FF, 0x6633CC, 0xFFCCFF, 0x9966CC,
                                   0x663399, 0x330066, 0x9933CC, 0xCC99FF, 0xCC66FF, 0xFF99FF, 0x9966FF, 0x6600CC};
    static const int lastRow[] = {0x6699CC, 0x99CCFF, 0xFFFFFF, 0xCCCCCC, 0x999999, 0x666666, 0x333333, 0x000000};
    QList<int> rest;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) {
                // Each channel takes the steps 0, 0x33, 0x66, 0x99, 0xCC and 0xFF. With r = 1, g =
                // 0 and b = 3 the result is 0x330099, which is already in firstRow and so is left
                // out; without that test it would appear twice.
                const int rgb = (r * 0x33 << 16) | (g * 0x33 << 8) | (b * 0x33);
                if (std::find(std::begin(firstRow), std::end(firstRow), rgb) == std::end(firstRow)
                    && std::find(std::begin(lastRow), std::end(lastRow), rgb) == std::end(lastRow))
                    rest << rgb;
            }
    // By hue, going on from the violets of the first row, then lighter before darker.
    const auto key = [](int rgb) {
        const QColor c(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
        // Turns the colour circle so that hue 270 comes first: 300 gives 30, red at 0 gives 90 and
        // blue at 240 gives 330. Adding 720 keeps the number positive before the remainder is
        // taken. Greys, whose hue is -1, never get here because lastRow holds all six.
        const int hue = (c.hsvHue() - 270 + 720) % 360;
        // The minus signs put brighter and then stronger colours first within a hue. The rgb value
        // at the end leaves no two keys equal, so the order is fixed although std::sort doesn't
        // keep equal items in place.
        return std::tuple(hue, -c.value(), -c.hsvSaturation(), rgb);
    };
    std::sort(rest.begin(), rest.end(), [&key](int a, int b) { return key(a) < key(b); });
    QList<qint32> all;
    // The tables and the sorting work in 0xRRGGBB; the conversion comes last, so the list matches
    // the byte order of Colore.
    for (int rgb : firstRow)
        all << stored(rgb);
    for (int rgb : rest)
        all << stored(rgb);
    for (int rgb : lastRow)
        all << stored(rgb);
    return all;
}

frmWebColors::frmWebColors(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmWebColors"), true)
{
    makeFixed(5385, 6360);
    setWindowTitle(QStringLiteral(" Html color picker"));
    setHelpTopic(HelpContext::HtmlColorPicker);

    m_ts = new QTabWidget(this);
    m_ts->setObjectName(QStringLiteral("TS"));
    m_ts->setGeometry(twipsToPx(75), twipsToPx(120), twipsToPx(5235), twipsToPx(5655));
    // The pages are created without a parent; addTab() hands them to the tab widget, which then
    // owns them.
    auto *frame1 = new QWidget;
    frame1->setObjectName(QStringLiteral("Frame(1)"));
    auto *frame2 = new QWidget;
    frame2->setObjectName(QStringLiteral("Frame(2)"));
    m_ts->addTab(frame1, QStringLiteral("Named Colors"));
    m_ts->addTab(frame2, QStringLiteral("Safety Palette"));

    auto *label1 = new QLabel(QStringLiteral("Basic:"), frame1);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->move(twipsToPx(120), twipsToPx(120));
    auto *label2 = new QLabel(QStringLiteral("Additional:"), frame1);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->move(twipsToPx(120), twipsToPx(900));
    const QStringList names = NamedSwatchNames();
    for (int i = 0; i < names.size(); ++i) {
        // The first 16 swatches share the row at 420; the others wrap every 16 from 1200 down.
        // Index 35 is the twentieth additional one: column 3, second row, so left 1020 and top
        // 1500.
        const int col = i < 16 ? i : (i - 16) % 16;
        const int top = i < 16 ? 420 : 1200 + ((i - 16) / 16) * 300;
        // The callback holds the index and not the swatch, so the swatches must stay in m_named in
        // the order they are made.
        auto *s = new Swatch(frame1, QStringLiteral("lblNamed(%1)").arg(i), NamedColorValue(names.at(i)),
                             [this, i] { lblNamed_Click(i); });
        s->setToolTip(names.at(i));
        s->setGeometry(twipsToPx(120 + col * 300), twipsToPx(top), twipsToPx(255), twipsToPx(255));
        m_named << s;
    }
    m_shapeNamed = marker(frame1, "ShapeNamed");
    m_name1 = colourBox(frame1, 0, "lblColorName1");

    const QList<qint32> safe = WebSafeColors();
    for (int i = 0; i < safe.size(); ++i) {
        auto *s =
            new Swatch(frame2, QStringLiteral("lblSafety(%1)").arg(i), safe.at(i), [this, i] { lblSafety_Click(i); });
        // Rows of 16 from the top of the page. The last swatch, index 215, lands in column 7 of
        // row 13 at top 4140 and ends at 4395, just above the caption of the colour box at 4500.
        s->setGeometry(twipsToPx(120 + (i % 16) * 300), twipsToPx(240 + (i / 16) * 300), twipsToPx(255),
                       twipsToPx(255));
        m_safety << s;
    }
    m_shapeSafety = marker(frame2, "ShapeSafety");
    m_name2 = colourBox(frame2, 1, "lblColorName2");

    const struct
    {
        const char *name;
        const char *caption;
        int left;
    } buttons[] = {{"cmdOk", "OK", 1800}, {"cmdCancel", "Cancel", 3000}, {"cmdHelp", "Help", 4185}};
    for (const auto &b : buttons) {
        auto *btn = new QPushButton(QString::fromLatin1(b.caption), this);
        btn->setObjectName(QString::fromLatin1(b.name));
        btn->setGeometry(twipsToPx(b.left), twipsToPx(5880), twipsToPx(1125), twipsToPx(345));
        btn->setAutoDefault(false);
        // The left position doubles as the button's identity: 1800 is OK, 3000 is Cancel and
        // anything else is Help. Moving a button in the table means changing these comparisons
        // too.
        if (b.left == 1800) {
            btn->setDefault(true);
            // This is the one place in the dialog that changes Colore; clicks on swatches only
            // fill m_pending, so Cancel leaves the caller's colour alone.
            connect(btn, &QPushButton::clicked, this, [this] {
                // Without a chosen swatch the colour stays as it was given.
                if (m_pending)
                    Colore = *m_pending;
                accept();
            });
        } else if (b.left == 3000) {
            connect(btn, &QPushButton::clicked, this, &QDialog::reject);
        } else {
            connect(btn, &QPushButton::clicked, this, [this] { sendHelpKey(); });
        }
    }
}

void frmWebColors::onLoad()
{
    m_name1->clear();
    m_name2->clear();
    // The first tab is set before the search, because SelectCurrentColor() switches to the second
    // one when the colour is found only there.
    m_ts->setCurrentIndex(0);
    SelectCurrentColor();
}

// Looks for Colore among the named swatches first, so a colour on both tabs, such as black, opens
// on the named one. The first match wins. The raw numbers are compared, with no system colour
// resolved. Without a match no marker is shown and m_pending isn't touched, so OK then returns the
// colour as it came in. A match runs the click handler and so counts as a choice.
void frmWebColors::SelectCurrentColor()
{
    for (int i = 0; i < m_named.size(); ++i)
        if (m_named.at(i)->property("colour").toInt() == Colore) {
            lblNamed_Click(i);
            return;
        }
    for (int i = 0; i < m_safety.size(); ++i)
        if (m_safety.at(i)->property("colour").toInt() == Colore) {
            m_ts->setCurrentIndex(1);
            lblSafety_Click(i);
            return;
        }
}

void frmWebColors::lblNamed_Click(int index)
{
    const qint32 colour = m_named.at(index)->property("colour").toInt();
    // The texts are built from the resolved RGB value, while m_pending takes the number exactly as
    // the swatch holds it.
    const qint32 c = SysColorToRgb(colour);
    // ColorName() gets a bare value, and Aqua equals Cyan just as Fuchsia equals Magenta. The two
    // flags tell it that the swatch clicked is 28, Aqua, or 113, Fuchsia.
    m_name1->setText(ColorName(c, index == 28, index == 113) + QStringLiteral(" (") + ColorToHexString(c)
                     + QStringLiteral(")  - RGB: ") + ColorToRgbText(c));
    const QRect r = m_named.at(index)->geometry();
    // Growing the rectangle by 2 pixels on each side puts the marker's 2-pixel border just outside
    // the swatch: one of 17 by 17 gets a marker of 21 by 21.
    m_shapeNamed->setGeometry(r.adjusted(-2, -2, 2, 2));
    m_shapeNamed->show();
    m_shapeNamed->raise();
    // Both tabs write to this one value, so the last click decides, whichever tab is in front when
    // OK is pressed.
    m_pending = colour;
}

// Works like lblNamed_Click() on the second tab, but shows the hex and RGB values without a name.
void frmWebColors::lblSafety_Click(int index)
{
    const qint32 colour = m_safety.at(index)->property("colour").toInt();
    const qint32 c = SysColorToRgb(colour);
    m_name2->setText(QStringLiteral("(") + ColorToHexString(c) + QStringLiteral(")  - RGB: ") + ColorToRgbText(c));
    const QRect r = m_safety.at(index)->geometry();
    // One pixel more than on the named tab, so a gap of a pixel stays between the swatch and the
    // 2-pixel border.
    m_shapeSafety->setGeometry(r.adjusted(-3, -3, 3, 3));
    m_shapeSafety->show();
    m_shapeSafety->raise();
    m_pending = colour;
}

void frmWebColors::keyPressEvent(QKeyEvent *event)
{
    // QDialog would take Esc as reject() and close the picker, so the key is stopped before it
    // gets there.
    if (event->key() == Qt::Key_Escape) {
        event->accept(); // no button answers Esc
        return;
    }
    // Other keys keep their usual effect, among them Enter, which presses the default OK button.
    PlacedDialog::keyPressEvent(event);
}

} // namespace vl
