#pragma once

#include "maintenance/ui/settingspage.h"

#include <array>

class QCheckBox;
class QLabel;

namespace vl {

// The Colors tab: the twenty-cell colour grid and its Default buttons. Colours show at once in the open
// windows; the stored ones come back with restoreStored().
class SettingsColorsPage : public SettingsPage
{
    Q_OBJECT
public:
    explicit SettingsColorsPage(QWidget *parent);

    void load() override;
    bool isChanged() const override;
    bool apply() override;
    QString sectionName() const override;

    void PickGridColor(int index);
    void RestoreDefaultColors(int group);
    qint32 cellColor(int index) const { return m_cells.at(std::size_t(index)); }
    // The colours of the file again, in the records and the open windows.
    void restoreStored();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setCell(int index, qint32 colour);
    void GridToColorSettings();

    std::array<QLabel *, 20> m_lblColor{};
    std::array<qint32, 20> m_cells{};
    std::array<qint32, 20> m_loadedColors{};
    QCheckBox *m_checkColor1 = nullptr;
};

} // namespace vl
