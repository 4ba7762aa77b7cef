#pragma once

#include "maintenance/settingstabs.h"
#include "maintenance/ui/settingspage.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vl {

// The Maintenance tab: what the program does with the catalogue at exit, and where the copy goes.
class SettingsMaintenancePage : public SettingsPage
{
    Q_OBJECT
public:
    explicit SettingsMaintenancePage(QWidget *parent);

    void load() override;
    bool isChanged() const override;
    bool apply() override;
    QString sectionName() const override;

private:
    MaintenanceValues maintenanceValues() const;
    void showCopyDestination(bool on);
    void chooseDestination();

    std::array<QCheckBox *, 3> m_check{};
    std::array<QLabel *, 3> m_img{};
    QLineEdit *m_txtLocation = nullptr;
    QPushButton *m_cmdLocation = nullptr;
    QLabel *m_lblLocationNote = nullptr;
    MaintenanceValues m_maintenanceRef;
};

} // namespace vl
