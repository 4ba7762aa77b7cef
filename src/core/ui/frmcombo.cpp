/*
 * Lets the user choose one text from a sorted drop-down list and returns the id stored with it.
 * The caller fills the public fields first, then calls ask; onLoad copies them into the header and
 * the list, and the buttons set m_retId before they close the dialog. OK stays disabled until an
 * entry with a text is chosen.
 */
#include "core/ui/frmcombo.h"

#include "core/ui/buttonseparator.h"
#include "core/ui/headerband.h"
#include "platform/values/textcollation.h"
#include "platform/values/twips.h"
#include "core/ui/help.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace vl {

frmCombo::frmCombo(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmCombo"), true)
{
    makeFixed(5520, 2445);

    m_band = new HeaderBand(this);
    m_cbo = new QComboBox(this);
    m_cbo->setObjectName(QStringLiteral("cbo"));
    m_cbo->setEditable(false);
    m_cbo->setGeometry(twipsToPx(120), twipsToPx(1200), twipsToPx(5190),
                       std::max(twipsToPx(315), m_cbo->sizeHint().height()));
    // Reads m_cmd[1] when the signal fires, so the list must stay empty until the loop below has
    // made the buttons.
    connect(m_cbo, &QComboBox::currentIndexChanged, this,
            [this] { m_cmd[1]->setEnabled(!m_cbo->currentText().isEmpty()); });

    // Left to right: OK (1), Cancel (0), Help (2).
    const struct
    {
        int index;
        const char *caption;
        int left;
    } buttons[] = {{1, "OK", 1800}, {0, "Cancel", 3000}, {2, "Help", 4200}};
    for (const auto &b : buttons) {
        auto *btn = new QPushButton(QString::fromLatin1(b.caption), this);
        btn->setObjectName(QStringLiteral("cmdArr(%1)").arg(b.index));
        btn->setGeometry(twipsToPx(b.left), twipsToPx(1945), twipsToPx(1125), twipsToPx(345));
        btn->setAutoDefault(false);
        m_cmd[b.index] = btn;
    }
    m_cmd[1]->setDefault(true);
    m_cmd[1]->setEnabled(false);
    connect(m_cmd[1], &QPushButton::clicked, this, [this] {
        // The id travels as the item's data, because sorting breaks the link between list position
        // and ArrId. An id of 0 can't be told from a cancel.
        m_retId = m_cbo->currentIndex() >= 0 ? m_cbo->currentData().toInt() : 0;
        accept();
    });
    connect(m_cmd[0], &QPushButton::clicked, this, [this] {
        m_retId = 0;
        reject();
    });
    connect(m_cmd[2], &QPushButton::clicked, this, [this] {
        // F1 opens the help at the calling window's topic; the dialog closes first, so that the help window
        // opens beside the window that stays.
        m_retId = 0;
        reject();
        SendHelpKey(this);
    });

    m_sep = new ButtonSeparator(this);
}

frmCombo::~frmCombo()
{
    delete m_sep;
}

qint32 frmCombo::ask()
{
    runModal();
    return m_retId;
}

void frmCombo::onLoad()
{
    setWindowTitle(QLatin1Char(' ') + Titolo);
    m_band->setIconKey(Simbolo);
    m_band->setTitle(TestoLabel1);
    m_band->setHint(TestoLabel2);
    setHelpTopic(CallingFormContextId);

    if (!ArrId.isEmpty() && !ArrString.isEmpty()) {
        // A sorted list: each entry goes in at its place in the order of the texts.
        const QSignalBlocker block(m_cbo);
        for (qsizetype i = 0; i < ArrId.size() && i < ArrString.size(); ++i) {
            int at = 0;
            // Moves past equal texts too, so they keep the caller's order: B (1), A (2), B (3) end
            // as A (2), B (1), B (3).
            while (at < m_cbo->count() && TextCollation::compare(m_cbo->itemText(at), ArrString.at(i)) <= 0)
                ++at;
            m_cbo->insertItem(at, ArrString.at(i), ArrId.at(i));
        }
        // Inserting into an empty combo box selects its first item; this returns to no choice. The
        // blocker hides both changes from the handler, so OK stays disabled.
        m_cbo->setCurrentIndex(-1);
    }
    m_sep->place();
}

} // namespace vl
