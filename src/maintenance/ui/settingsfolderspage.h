#pragma once

#include "maintenance/settingstabs.h"
#include "maintenance/ui/settingspage.h"

#include <array>

class QLineEdit;

namespace vl {

// The Folders tab: the catalogue file, shown only, and the data folders.
class SettingsFoldersPage : public SettingsPage
{
    Q_OBJECT
public:
    explicit SettingsFoldersPage(QWidget *parent);

    void load() override;
    bool isChanged() const override;
    bool apply() override;
    QString sectionName() const override;

private:
    FolderValues folderValues() const;
    void ChooseDataFolder(int index);

    QLineEdit *m_txtDbFile = nullptr;
    std::array<QLineEdit *, 3> m_txtFolder{};
    FolderValues m_foldersRef;
    // Folders the user said to use for this catalogue, marked as its own when the settings are applied.
    std::array<QString, 3> m_claims{};
};

} // namespace vl
