#pragma once

#include "maintenance/settingstabs.h"
#include "maintenance/ui/settingspage.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace vl {

// The Misc tab: the FreeDB server, the language of the keys and two display choices.
class SettingsMiscPage : public SettingsPage
{
    Q_OBJECT
public:
    explicit SettingsMiscPage(QWidget *parent);

    void load() override;
    bool isChanged() const override;
    bool apply() override;
    QString sectionName() const override;

    // What the server button asks for the host: by default the server list window; empty when none is chosen.
    void setServerChooser(std::function<QString()> chooser) { m_chooseServerHost = std::move(chooser); }

private:
    MiscValues miscValues() const;
    void ChooseFreeDbServer();
    void reloadKeyNames();
    void editKeys();

    std::function<QString()> m_chooseServerHost;
    QLineEdit *m_txtFreeDb = nullptr;
    QPushButton *m_cmdFreeDb = nullptr;
    QComboBox *m_cboKeys = nullptr;
    QCheckBox *m_checkMenu = nullptr;
    QCheckBox *m_checkBold = nullptr;
    MiscValues m_miscRef;
};

} // namespace vl
