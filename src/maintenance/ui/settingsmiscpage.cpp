// The Misc tab: the FreeDB server and the keys language.
#include "maintenance/ui/settingsmiscpage.h"
#include "maintenance/ui/settingswidgets.h"

#include "cdlookup/ui/frmfreedbservers.h"
#include "core/configfile.h"
#include "core/globals.h"
#include "core/launchers.h"
#include "core/shareddata.h"
#include "platform/files/programfolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace vl {

using namespace settingsui;

// Sets the default server chooser, then builds the controls. The key languages and stored values
// come with load().
SettingsMiscPage::SettingsMiscPage(QWidget *parent) : SettingsPage(parent)
{
    m_chooseServerHost = [this] {
        // The wait cursor covers the construction of the window. It is restored before Success()
        // is tested, so the early return cannot leave it behind and the modal window runs with the
        // normal cursor.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The window's parent is the settings dialog's own parent, looked up when the button is
        // pressed.
        frmFreeDbServers servers(window()->parentWidget());
        QApplication::restoreOverrideCursor();
        if (!servers.Success())
            return QString();
        servers.runModal();
        return servers.NomeServer();
    };

    QWidget *page = this;
    auto *g = new QGridLayout(page);
    g->setContentsMargins(0, 0, 0, 0);
    auto *l20 = new QLabel(QStringLiteral("FreeDB server:"), page);
    l20->setObjectName(QStringLiteral("Label20"));
    m_txtFreeDb = new QLineEdit(page);
    m_txtFreeDb->setObjectName(QStringLiteral("txtFreeDb"));
    m_cmdFreeDb = dotsButton(page, QStringLiteral("cmdFreeDb"), QStringLiteral("Change"));
    auto *l7 = new QLabel(QStringLiteral("Keys language:"), page);
    l7->setObjectName(QStringLiteral("Label7"));
    m_cboKeys = new QComboBox(page);
    m_cboKeys->setObjectName(QStringLiteral("cboKeys"));
    QPushButton *keys = dotsButton(page, QStringLiteral("cmdKeys"), QStringLiteral("Edit keys"));
    m_checkMenu = new QCheckBox(QStringLiteral("Office XP menu  (Unless Windows XP systems)"), page);
    m_checkMenu->setObjectName(QStringLiteral("CheckMenu"));
    m_checkBold = new QCheckBox(QStringLiteral("Make bold the works having description"), page);
    m_checkBold->setObjectName(QStringLiteral("CheckBold"));
    g->addWidget(l20, 0, 0);
    g->addWidget(m_txtFreeDb, 0, 1);
    g->addWidget(m_cmdFreeDb, 0, 2);
    g->addWidget(l7, 1, 0);
    g->addWidget(m_cboKeys, 1, 1);
    g->addWidget(keys, 1, 2);
    g->addWidget(m_checkMenu, 2, 0, 1, 3);
    g->addWidget(m_checkBold, 3, 0, 1, 3);
    g->setColumnStretch(1, 1);
    g->setRowStretch(4, 1);
    connect(m_txtFreeDb, &QLineEdit::textChanged, this, &SettingsPage::edited);
    connect(m_cboKeys, &QComboBox::currentIndexChanged, this, &SettingsPage::edited);
    connect(m_checkMenu, &QCheckBox::clicked, this, &SettingsPage::edited);
    connect(m_checkBold, &QCheckBox::clicked, this, &SettingsPage::edited);
    connect(m_cmdFreeDb, &QPushButton::clicked, this, [this] {
        // Disabled while the chooser runs, so a second press cannot start another one before the
        // first returns.
        m_cmdFreeDb->setEnabled(false);
        ChooseFreeDbServer();
        m_cmdFreeDb->setEnabled(true);
    });
    connect(keys, &QPushButton::clicked, this, [this] { editKeys(); });
}

// Key languages count from 1 and list positions from 0: the third entry, index 2, gives 3. With
// nothing chosen, index -1 gives 0, which editKeys() treats as no language.
MiscValues SettingsMiscPage::miscValues() const
{
    return {m_txtFreeDb->text(), m_checkMenu->isChecked() ? 1 : 0, m_cboKeys->currentIndex() + 1,
            m_checkBold->isChecked() ? 1 : 0};
}

// The list must be filled before its index is set, and the reference is taken after all the
// controls. As addItems() appends, a second call would repeat the languages.
void SettingsMiscPage::load()
{
    m_cboKeys->addItems(KeyLanguages());
    const MiscValues v = LoadMiscValues();
    m_txtFreeDb->setText(v.freeDb);
    m_checkMenu->setChecked(v.menu != 0);
    // Turns the language number back into a position. With five entries, 1 to 5 become 0 to 4,
    // while 0 or 6 clears the choice instead of leaving the first entry that addItems() made
    // current.
    m_cboKeys->setCurrentIndex(v.wKey >= 1 && v.wKey <= m_cboKeys->count() ? v.wKey - 1 : -1);
    m_checkBold->setChecked(v.workInBold != 0);
    m_miscRef = miscValues();
}

bool SettingsMiscPage::isChanged() const
{
    return miscValues() != m_miscRef;
}

// reloadKeyNames() runs only after a successful write, because it reads the section back and loads
// the names for the language found there. A failed write leaves settings, names and reference as
// they were.
bool SettingsMiscPage::apply()
{
    const MiscValues v = miscValues();
    if (!WriteMiscSettings(v))
        return false;
    reloadKeyNames();
    m_miscRef = v;
    return true;
}

QString SettingsMiscPage::sectionName() const
{
    return QStringLiteral("Misc");
}

// An empty host means no choice and keeps the present text. The test of the function itself
// matters because setServerChooser() accepts an empty one, and calling that would throw.
void SettingsMiscPage::ChooseFreeDbServer()
{
    const QString host = m_chooseServerHost ? m_chooseServerHost() : QString();
    if (!host.isEmpty())
        m_txtFreeDb->setText(host);
}

// The settings are read first because LoadWKeys() is given the language from them. Without a
// connection in Cn the current names stay. The page's controls are not touched, so unapplied edits
// survive.
void SettingsMiscPage::reloadKeyNames()
{
    ReadMiscSettings();
    if (Cn)
        WKeyNames = LoadWKeys(*Cn, MiscSettings.WKey, ProgramFolder::file(QStringLiteral("WKeys.dat")));
}

// Edits the names of the language shown in the list, which may differ from the one in force. With
// language 3 shown and 2 in force, saving leaves WKeyNames alone.
void SettingsMiscPage::editKeys()
{
    const qint32 language = m_cboKeys->currentIndex() + 1;
    if (language < 1)
        return;
    // Saved names of the language in force show at once; the list's unapplied choice waits for Apply.
    if (OpenNewFormKeys(language) && language == MiscSettings.WKey)
        reloadKeyNames();
}

} // namespace vl
