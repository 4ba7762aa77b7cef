// The Proxy and Misc tabs: the proxy parameters, the FreeDB server and the keys language.
#include "maintenance/ui/frmsettings.h"
#include "maintenance/ui/settingswidgets.h"

#include "core/configfile.h"
#include "core/globals.h"
#include "core/launchers.h"
#include "core/shareddata.h"
#include "platform/programfolder.h"
#include "winutil/olecolor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace vl {

using namespace settingsui;

// Both the reference and the later comparison come from here, so they are built from the widgets
// in the same way.
ProxyValues frmSettings::proxyValues() const
{
    return {m_chkProxy->isChecked() ? 1 : 0, m_txtProxy[0]->text(), m_txtProxy[1]->text(), m_txtProxy[2]->text(),
            m_txtProxy[3]->text()};
}

void frmSettings::LoadProxyTab()
{
    const ProxyValues v = LoadProxyValues();
    m_chkProxy->setChecked(v.enabled != 0);
    m_txtProxy[0]->setText(v.address);
    m_txtProxy[1]->setText(v.port);
    m_txtProxy[2]->setText(v.user);
    m_txtProxy[3]->setText(v.password);
    // Taken from the widgets, not from v: a stored enabled of 5 reads back as 1, and that alone
    // must not count as a change.
    m_proxyRef = proxyValues();
}

bool frmSettings::ProxyChanged() const
{
    return proxyValues() != m_proxyRef;
}

// Texts stay in the disabled boxes, so they still belong to proxyValues() while the proxy is off.
void frmSettings::chkProxyClick()
{
    const bool on = m_chkProxy->isChecked();
    for (int i = 0; i < 4; ++i) {
        m_lblProxy[std::size_t(i)]->setEnabled(on);
        m_txtProxy[std::size_t(i)]->setEnabled(on);
        setBoxBackground(m_txtProxy[std::size_t(i)],
                         on ? colorFromRgbValue(16777215) : palette().color(QPalette::Button));
    }
    UpdateApplyButton();
}

// ---- Misc

MiscValues frmSettings::miscValues() const
{
    // Languages count from 1 and list rows from 0; with no row selected, -1 gives 0.
    return {m_txtFreeDb->text(), m_checkMenu->isChecked() ? 1 : 0, m_cboKeys->currentIndex() + 1,
            m_checkBold->isChecked() ? 1 : 0};
}

void frmSettings::LoadMiscTab()
{
    const MiscValues v = LoadMiscValues();
    m_txtFreeDb->setText(v.freeDb);
    m_checkMenu->setChecked(v.menu != 0);
    // A stored language outside the list selects nothing: with three rows, 3 selects row 2, while
    // 4 and 0 give -1.
    m_cboKeys->setCurrentIndex(v.wKey >= 1 && v.wKey <= m_cboKeys->count() ? v.wKey - 1 : -1);
    m_checkBold->setChecked(v.workInBold != 0);
    m_miscRef = miscValues();
}

bool frmSettings::MiscChanged() const
{
    return miscValues() != m_miscRef;
}

void frmSettings::ChooseFreeDbServer()
{
    // Without a chooser installed, or with an empty answer, the box keeps its text.
    const QString host = chooseServerHost ? chooseServerHost() : QString();
    if (!host.isEmpty())
        m_txtFreeDb->setText(host);
}

void frmSettings::reloadKeyNames()
{
    // The settings are read first because WKey picks the language whose names are loaded.
    ReadMiscSettings();
    if (Cn)
        WKeyNames = LoadWKeys(*Cn, MiscSettings.WKey, ProgramFolder::file(QStringLiteral("WKeys.dat")));
}

void frmSettings::editKeys()
{
    const qint32 language = m_cboKeys->currentIndex() + 1;
    if (language < 1)
        return;
    // Saved names of the language in force show at once; the list's unapplied choice waits for Apply.
    if (OpenNewFormKeys(language) && language == MiscSettings.WKey)
        reloadKeyNames();
}

} // namespace vl
