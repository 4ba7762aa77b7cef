/*
 * Asks for one line of text and hands the answer back in Stringa. ask runs the dialog, onLoad
 * copies the inputs into the widgets, and typing then goes through updateOk, which decides whether
 * OK may be pressed. pressOk and pressCancel store their answer before the dialog ends, while the
 * close box leaves Stringa alone. Two flags carry context between the handlers: m_loading silences
 * updateOk while the text is filled in, and m_closeBox lets reject tell the close box from Esc.
 */
#include "core/ui/frminputbox.h"

#include "core/iconregistry.h"
#include "core/launchers.h"
#include "core/ui/buttonseparator.h"
#include "core/ui/headerband.h"
#include "platform/values/twips.h"
#include "platform/values/vbhelpers.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vl {

frmInputBox::frmInputBox(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmInputBox"), true)
{
    makeFixed(5520, 2445);

    m_band = new HeaderBand(this);

    m_charIcon = new QLabel(this);
    m_charIcon->setObjectName(QStringLiteral("imgCharmap"));
    m_charIcon->setGeometry(twipsToPx(3840), twipsToPx(720), 16, 16);
    m_charLink = new QLabel(QStringLiteral("Special characters"), this);
    m_charLink->setObjectName(QStringLiteral("lblCharmap"));
    QFont linkFont = dialogFont();
    linkFont.setUnderline(true);
    m_charLink->setFont(linkFont);
    QPalette lp = m_charLink->palette();
    lp.setColor(QPalette::WindowText, QColor(8, 27, 204));
    m_charLink->setPalette(lp);
    m_charLink->setCursor(Qt::PointingHandCursor);
    m_charLink->setToolTip(QStringLiteral("Special characters"));
    // The link keeps its designed place unless the desktop's font makes it wider than the room left; then it
    // ends at the window's right margin.
    m_charLink->adjustSize();
    // In a window 368 pixels wide with a margin of 8, a link 100 wide may start at 260 at most. A
    // designed start of 276 then gives way to 260, and the icon goes to 240.
    const int linkX = std::min(twipsToPx(3840) + 20, width() - twipsToPx(120) - m_charLink->width());
    m_charLink->move(linkX, twipsToPx(720));
    m_charIcon->move(linkX - 20, twipsToPx(720));
    m_charLink->installEventFilter(this);

    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("txtInput"));
    m_text->setGeometry(twipsToPx(120), twipsToPx(1200), twipsToPx(5190),
                        std::max(twipsToPx(315), m_text->sizeHint().height()));
    m_text->installEventFilter(this);
    connect(m_text, &QLineEdit::textChanged, this, [this] { updateOk(); });

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setGeometry(twipsToPx(3000), twipsToPx(1945), twipsToPx(1125), twipsToPx(345));
    // With auto-default off on both buttons, QDialog does not press one of them on Enter; the
    // event filter on the text field handles that key.
    m_ok->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, [this] { pressOk(); });
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setGeometry(twipsToPx(4200), twipsToPx(1945), twipsToPx(1125), twipsToPx(345));
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, [this] { pressCancel(); });

    m_sep = new ButtonSeparator(this);
}

frmInputBox::~frmInputBox()
{
    delete m_sep;
}

QString frmInputBox::ask()
{
    runModal();
    return Stringa;
}

void frmInputBox::onLoad()
{
    m_band->setIconKey(Simbolo);
    m_band->setTitle(TestoSimbolo);
    m_band->setHint(Messaggio + QStringLiteral(":   (max. %1 characters)").arg(Lunghezza));
    m_charIcon->setPixmap(IconRegistry::picture(ImageList::IL16, QStringLiteral("Charmap")));
    m_ok->setEnabled(OkEnabled);
    setWindowTitle(QLatin1Char(' ') + Titolo);
    // Filling the field emits textChanged. The flag makes updateOk ignore it, so OK keeps the
    // state just taken from OkEnabled until the user types.
    m_loading = true;
    // The limit comes before the text because QLineEdit cuts what it is given to the current
    // limit. A length of 0 or less means 32767, QLineEdit's own default.
    m_text->setMaxLength(Lunghezza > 0 ? Lunghezza : 32767);
    m_initial = Stringa;
    m_text->setText(Stringa);
    m_loading = false;
    m_sep->place();
}

void frmInputBox::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    m_sep->place();
}

void frmInputBox::updateOk()
{
    if (m_loading)
        return;
    const QString t = vb::Trim(m_text->text());
    // With OkEnabled, text that is not blank is enough. Without it the text must also differ from
    // the starting one: from "Bach", typing "Bach " trims back to "Bach" and keeps OK disabled,
    // while "Bach2" enables it.
    m_ok->setEnabled(OkEnabled ? !t.isEmpty() : (!t.isEmpty() && t != m_initial));
}

void frmInputBox::pressOk()
{
    Stringa = vb::Trim(m_text->text());
    accept();
}

void frmInputBox::pressCancel()
{
    Stringa = QString();
    // The base version is named outright, because this class's reject calls pressCancel and the
    // two would call each other without end.
    PlacedDialog::reject();
}

void frmInputBox::reject()
{
    // The close box leaves Stringa as it was given; Esc answers like Cancel.
    if (m_closeBox) {
        m_closeBox = false;
        PlacedDialog::reject();
        return;
    }
    pressCancel();
}

void frmInputBox::closeEvent(QCloseEvent *event)
{
    // QDialog answers a close event by calling reject, so the flag has to be set around the base
    // call. Clearing it afterwards covers a close that never reached reject; otherwise the next
    // Esc would pass for the close box.
    m_closeBox = true;
    PlacedDialog::closeEvent(event);
    m_closeBox = false;
}

bool frmInputBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_charLink && event->type() == QEvent::MouseButtonRelease) {
        OpenNewFormChar();
        return true;
    }
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter answers only while OK may be pressed; otherwise it does nothing at all.
            if (m_ok->isEnabled()) {
                m_ok->setFocus();
                pressOk();
            }
            // Swallowed even while OK is disabled, so the key does not travel on to the dialog.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vl
