/*
 * Shows a small fixed dialog that takes the name of a custom item and stores it. The caller sets
 * Id and ShowCheck before running it; loading fills the box from the stored title, Save goes
 * through UserDefData, and the answer comes back in Id and MustRefresh. Saving and cancelling both
 * end in done(), which keeps the check box state in RuntimeSettings and may open the item's card.
 */
#include "items/ui/frmnewuserdef.h"

#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/launchers.h"
#include "core/ui/buttonseparator.h"
#include "core/ui/headerband.h"
#include "items/savefailure.h"
#include "items/userdefdata.h"
#include "platform/database/dberror.h"
#include "platform/desktop/iinteractive.h"
#include "platform/values/twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vl {

frmNewUserDef::frmNewUserDef(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmNewUserDef"), true)
{
    makeFixed(5700, 2900);

    m_band = new HeaderBand(this);
    auto *label = new QLabel(QStringLiteral("Enter the item name (Max lenght: 100)"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(twipsToPx(240), twipsToPx(900), twipsToPx(5200), twipsToPx(240));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("txtName"));
    m_name->setMaxLength(100);
    m_name->setGeometry(twipsToPx(240), twipsToPx(1160), twipsToPx(5220), twipsToPx(315));
    // Save is enabled for a name that is not blank and differs from the loaded one. A new item has
    // no loadedName, which reads as an empty string. Nothing counts before m_tracking is set:
    // onLoad fills the box before it stores loadedName, so its own setText would otherwise enable
    // Save.
    connect(m_name, &QLineEdit::textChanged, this, [this] {
        if (m_tracking)
            m_save->setEnabled(!m_name->text().trimmed().isEmpty()
                               && m_name->text() != m_name->property("loadedName").toString());
    });
    m_check = new QCheckBox(QStringLiteral("Show Card when saved"), this);
    m_check->setObjectName(QStringLiteral("Check1"));
    m_check->setGeometry(twipsToPx(240), twipsToPx(1600), twipsToPx(3000), twipsToPx(255));

    auto button = [this](int index, const QString &text, int x) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QStringLiteral("cmdArr(%1)").arg(index));
        b->setGeometry(twipsToPx(x), twipsToPx(2390), twipsToPx(1125), twipsToPx(375));
        b->setAutoDefault(false);
        return b;
    };
    auto *cancel = button(0, QStringLiteral("Cancel"), 3270);
    m_save = button(1, QStringLiteral("Save"), 2070);
    auto *help = button(2, QStringLiteral("Help"), 4470);
    m_save->setEnabled(false);
    m_save->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &frmNewUserDef::reject);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    connect(help, &QPushButton::clicked, this, [this] { sendHelpKey(); });
    m_sep = new ButtonSeparator(this);
}

frmNewUserDef::~frmNewUserDef()
{
    delete m_sep;
}

void frmNewUserDef::onLoad()
{
    setHelpTopic(HelpContext::CustomItemEditor);
    if (Id == 0) {
        setWindowTitle(QStringLiteral(" New Custom item"));
    } else {
        setWindowTitle(QStringLiteral(" Edit Custom item"));
        try {
            if (const auto title = UserDefData::Load(*Cn, Id)) {
                m_name->setText(*title);
                m_name->setProperty("loadedName", *title);
            }
        } catch (const DbError &) {
            // The box stays empty.
        }
    }
    m_band->setIconKey(QStringLiteral("User"));
    m_band->setTitle(QStringLiteral("Add or edit a custom item"));
    m_band->setHint(QString());
    m_sep->place();
    m_check->setChecked(RuntimeSettings.ShowCus != 0);
    m_check->setVisible(ShowCheck);
    m_tracking = true;
}

void frmNewUserDef::save()
{
    try {
        if (Id != 0) {
            // False when no row was changed, so the caller is not told to refresh for an item that
            // has since been deleted.
            MustRefresh = UserDefData::Update(*Cn, Id, m_name->text());
        } else {
            Id = UserDefData::Insert(*Cn, m_name->text());
            // Insert returns 0 for a title already stored. The dialog still closes after the
            // message, and with Id left at 0 done() opens no card.
            if (Id == 0) {
                MessageRequest r;
                r.text = QStringLiteral("Item already exists");
                r.title = QStringLiteral("Duplicate item");
                r.icon = MsgIcon::Exclamation;
                interactive().message(r);
            }
        }
    } catch (const DbError &e) {
        ReportSaveFailure(e);
        return; // stays open with the name typed
    }
    accept();
}

void frmNewUserDef::reject()
{
    // Set first, because QDialog's reject() calls done(), which reads the flag.
    m_cancelled = true;
    PlacedDialog::reject();
}

void frmNewUserDef::done(int result)
{
    // Kept on cancel too, so the next opening starts with the same choice.
    RuntimeSettings.ShowCus = m_check->isChecked() ? 1 : 0;
    if (!m_cancelled && ShowCheck && m_check->isChecked() && Id > 0)
        OpenCard(Id, QStringLiteral("UserDef"));
    PlacedDialog::done(result);
}

} // namespace vl
