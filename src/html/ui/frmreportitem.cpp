/*
 * Asks which documents a report covers: all, the current one, or a range typed into two boxes. The
 * caller sets TotPages and CurPage before the dialog loads. Choosing an option or editing a box
 * leads to CheckRange or straight to the state of the OK button, and that state is what vouches
 * for the range. OK turns the choice into a first and last number and sets m_retBool; Cancel
 * clears it.
 */
#include "html/ui/frmreportitem.h"

#include "core/ui/headerband.h"
#include "html/ui/numericbox.h"
#include "platform/values/twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace vl {

frmReportItem::frmReportItem(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmReportItem"), true)
{
    makeFixed(4725, 2685);
    setWindowTitle(QStringLiteral(" Report range"));
    m_band = new HeaderBand(this);
    m_band->setObjectName(QStringLiteral("PicForm"));

    const char *captions[] = {"All documents", "Current document", "Documents from:"};
    const int tops[] = {960, 1260, 1560};
    for (int i = 0; i < 3; ++i) {
        auto *opt = new QRadioButton(QString::fromLatin1(captions[i]), this);
        opt->setObjectName(QStringLiteral("OptArr(%1)").arg(i));
        opt->setGeometry(twipsToPx(480), twipsToPx(tops[i] - 45), twipsToPx(i == 2 ? 1635 : 2295), twipsToPx(285));
        // Listens to clicked, which setChecked does not emit. The initial choice below therefore
        // does not reach OptArr_Click, and the range boxes are switched off separately.
        connect(opt, &QRadioButton::clicked, this, [this, i] { OptArr_Click(i); });
        m_opt[size_t(i)] = opt;
    }
    m_opt[0]->setChecked(true);
    // "Documents from:" as wide as its text in the dialog's font; the range moves right by what it needs more.
    const int shift = std::max(0, m_opt[2]->sizeHint().width() - m_opt[2]->width());
    m_opt[2]->resize(m_opt[2]->width() + shift, m_opt[2]->height());
    for (int i = 0; i < 2; ++i) {
        auto *box = new NumericBox(this);
        box->setObjectName(QStringLiteral("txtRange(%1)").arg(i));
        box->setGeometry(twipsToPx(i == 0 ? 2160 : 3420) + shift, twipsToPx(1500), twipsToPx(675), twipsToPx(315));
        connect(box, &QLineEdit::textChanged, this, [this] { CheckRange(); });
        m_range[size_t(i)] = box;
    }
    auto *to = new QLabel(QStringLiteral("to:"), this);
    to->setObjectName(QStringLiteral("Label1"));
    to->setGeometry(twipsToPx(3000) + shift, twipsToPx(1560), twipsToPx(615), twipsToPx(195));
    // The label reaches into the To box; beneath it, it leaves the box its clicks and drops.
    to->lower();
    setRangeBoxes(false);

    // The etched pair of lines above the buttons.
    const int w = 4725, h = 2685;
    for (int i = 0; i < 2; ++i) {
        auto *sep = new QFrame(this);
        sep->setObjectName(QStringLiteral("LineSep(%1)").arg(i));
        // The second line lies one pixel below the first; dark above light gives the etched look.
        sep->setGeometry(twipsToPx(60), twipsToPx(h - 670) + i, twipsToPx(w - 180), 1);
        sep->setAutoFillBackground(true);
        QPalette p = sep->palette();
        p.setColor(QPalette::Window, palette().color(i == 0 ? QPalette::Dark : QPalette::Base));
        sep->setPalette(p);
    }

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOk"));
    m_ok->setGeometry(twipsToPx(2160), twipsToPx(2160), twipsToPx(1125), twipsToPx(345));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cancel->setGeometry(twipsToPx(3360), twipsToPx(2160), twipsToPx(1125), twipsToPx(345));
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (!m_ok->isEnabled())
            return;
        // No range test is needed here, since CheckRange keeps OK disabled while the range is
        // wrong. With 12 documents, the first option gives 1 and 12; the current document gives
        // its own number twice.
        m_retBool = true;
        if (m_opt[0]->isChecked())
            m_retValues = {1, TotPages};
        else if (m_opt[1]->isChecked())
            m_retValues = {CurPage, CurPage};
        else
            m_retValues = {RangeNumber(m_range[0]->text()), RangeNumber(m_range[1]->text())};
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_retBool = false;
        reject();
    });
}

void frmReportItem::onLoad()
{
    // Keeps OptArr_Click from acting while the controls are being set up.
    m_isLoading = true;
    m_band->setIconKey(QStringLiteral("Report"));
    m_band->setTitle(QStringLiteral("Report range"));
    m_band->setHint(QStringLiteral("Choose / select the report range."));
    // Adds to the existing caption, giving "All documents  (12)" for 12, so a second run would add
    // the count again.
    m_opt[0]->setText(m_opt[0]->text() + QStringLiteral("  (") + QString::number(TotPages) + QLatin1Char(')'));
    // With a single document the three choices come to the same, so only the first, already
    // checked, stays open.
    if (TotPages == 1) {
        m_opt[1]->setEnabled(false);
        m_opt[2]->setEnabled(false);
        m_ok->setEnabled(true);
    }
    m_isLoading = false;
}

void frmReportItem::setRangeBoxes(bool enabled)
{
    for (NumericBox *box : m_range) {
        box->setEnabled(enabled);
        QPalette p = box->palette();
        // The colour comes from the dialog's palette, because the box's own Base may have been
        // overwritten by an earlier call.
        p.setColor(QPalette::Base, palette().color(enabled ? QPalette::Base : QPalette::Button));
        box->setPalette(p);
    }
}

// The typed range matters only for the third option. Choosing it tests the boxes at once, so OK is
// disabled while they are empty; the other two options need no input and enable OK again.
void frmReportItem::OptArr_Click(int index)
{
    if (m_isLoading)
        return;
    if (index == 2) {
        setRangeBoxes(true);
        CheckRange();
    } else {
        setRangeBoxes(false);
        m_ok->setEnabled(true);
    }
}

// Runs on each edit of either box, and when the range option is chosen.
void frmReportItem::CheckRange()
{
    // Enabled first, so that the return below leaves OK usable when another option is checked.
    m_ok->setEnabled(true);
    if (!m_opt[2]->isChecked())
        return;
    // Both boxes hold digits only (typed or pasted), so a number is its whole text.
    const qint16 a = RangeNumber(m_range[0]->text());
    const qint16 b = RangeNumber(m_range[1]->text());
    // Accepts 1 <= a <= b <= TotPages. With 12 documents, 3 to 7 passes, as does 5 to 5, while 7
    // to 3, 0 to 5 and 3 to 13 disable OK. The texts are tested too, so a box left empty is
    // refused whatever number it converts to.
    m_ok->setEnabled(!m_range[0]->text().isEmpty() && !m_range[1]->text().isEmpty() && a <= TotPages && b <= TotPages
                     && a != 0 && b != 0 && a <= b);
}

void frmReportItem::keyPressEvent(QKeyEvent *event)
{
    // Kept from the base class, as a QDialog would take Escape as a cancel.
    if (event->key() == Qt::Key_Escape) {
        event->accept(); // no button answers Esc
        return;
    }
    PlacedDialog::keyPressEvent(event);
}

} // namespace vl
