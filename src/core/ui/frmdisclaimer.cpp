/*
 * Builds a fixed-size notice from twip measurements and fills it from its public fields when it is
 * first shown. The constructor makes the widgets without text or icon; the first show event runs
 * Form_Load, which sets the text, grows the window where needed, places it and picks caption and
 * icon. Closing goes through done, which records the box and saves the placement before the base
 * class ends the dialog. The input fields therefore have to be set before the first show, as a
 * later change is not picked up.
 */
#include "core/ui/frmdisclaimer.h"

#include "core/iconregistry.h"
#include "core/windowplacement.h"
#include "platform/values/twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace vl {

namespace {

// The role's colour is copied into Window, the colour that autofill paints. It is copied once,
// when the widget is made.
QWidget *line(QWidget *parent, QPalette::ColorRole role, const QString &name)
{
    auto *w = new QWidget(parent);
    w->setObjectName(name);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, pal.color(role));
    w->setPalette(pal);
    return w;
}

} // namespace

frmDisclaimer::frmDisclaimer(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmDisclaimer"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(twipsToPx(4605), twipsToPx(2820));

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("lblMessage"));
    m_message->setGeometry(twipsToPx(240), twipsToPx(120), twipsToPx(4095), twipsToPx(1635));
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The icon sits over the label's top right corner; wrapped text keeps clear of it.
    m_message->setContentsMargins(0, 0, twipsToPx(240 + 4095 - 4020), 0);

    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("imgIcon"));
    m_icon->setGeometry(twipsToPx(4020), 0, twipsToPx(495), twipsToPx(495));
    m_icon->setAlignment(Qt::AlignCenter);

    m_check = new QCheckBox(QStringLiteral("Don't show me again"), this);
    m_check->setObjectName(QStringLiteral("Check1"));
    m_check->setGeometry(twipsToPx(180), twipsToPx(1860), twipsToPx(2355),
                         std::max(twipsToPx(195), m_check->sizeHint().height()));

    m_sepDark = line(this, QPalette::Dark, QStringLiteral("LineSep0"));
    m_sepLight = line(this, QPalette::Base, QStringLiteral("LineSep1"));

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setGeometry(twipsToPx(1740), twipsToPx(2340), twipsToPx(1125), twipsToPx(345));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    // A hidden widget gets its resize event only when it is shown, so the lines get their first
    // place here.
    placeSeparator();
}

void frmDisclaimer::Form_Load()
{
    m_message->setText(Message);
    // A message longer than the label's room makes the window taller, as far as the screen has room: no line is
    // cut (the fonts here are wider than the layout was made for).
    const QScreen *screen = parentWidget() ? parentWidget()->screen() : QApplication::primaryScreen();
    // How far the window may still grow on this screen. With 1040 pixels available, a title bar of
    // 30 and a height of 188, room is 822; without a screen it is 0 and nothing grows.
    const int room =
        screen ? screen->availableGeometry().height() - style()->pixelMetric(QStyle::PM_TitleBarHeight) - height() : 0;
    // If the wrapped text needs 150 pixels, the label has 109 and room is 822, extra is 41: label
    // and window grow by 41, and the box and button move down by 41. A zero or negative result
    // leaves the layout alone.
    const int extra = std::min(m_message->heightForWidth(m_message->width()) - m_message->height(), room);
    if (extra > 0) {
        m_message->resize(m_message->width(), m_message->height() + extra);
        m_check->move(m_check->pos() + QPoint(0, extra));
        m_ok->move(m_ok->pos() + QPoint(0, extra));
        // The separator lines are not moved here: the size change brings a resizeEvent, which
        // places them again.
        setFixedSize(width(), height() + extra);
    }
    // Done after the growth, so that the centring below works with the final width and height.
    const bool placed = LoadFormPlacement(this, true);
    if (!placed) {
        if (screen) {
            const QRect avail = screen->availableGeometry();
            move(avail.center() - QPoint(width() / 2, height() / 2));
        }
    }
    setWindowTitle(Title.isEmpty() ? QStringLiteral(" DISCLAIMER:") : Title);
    m_check->setVisible(ShowCheck);
    const QIcon icon = IconRegistry::icon(ImageList::IL32, fIcon);
    m_icon->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(32, 32));
}

void frmDisclaimer::showEvent(QShowEvent *event)
{
    // A dialog that is hidden and shown again gets another show event; the flag keeps that one
    // from loading and placing it again.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    QDialog::showEvent(event);
}

void frmDisclaimer::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placeSeparator();
}

void frmDisclaimer::placeSeparator()
{
    // Measured up from the bottom edge, so the lines keep their distance to the button when the
    // window grows: at 2820 twips high, y is 2150, which is 190 above the button's top at 2340.
    // The light line lies one pixel below the dark one.
    const int inner = pxToTwips(width());
    const int y = pxToTwips(height()) - 670;
    m_sepDark->setGeometry(twipsToPx(60), twipsToPx(y), twipsToPx(inner - 120) - twipsToPx(60), 1);
    m_sepLight->setGeometry(twipsToPx(60), twipsToPx(y) + 1, twipsToPx(inner - 120) - twipsToPx(60), 1);
}

void frmDisclaimer::done(int result)
{
    // accept and reject both end in done, so the box is recorded whichever way the dialog is
    // closed.
    Checked = m_check->checkState() != Qt::Unchecked;
    SaveFormPlacement(this);
    QDialog::done(result);
}

} // namespace vl
