#pragma once

#include "core/ui/placeddialog.h"
#include "platform/devices/drives.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vl {

class ButtonSeparator;
class HeaderBand;

// "Media files locations update": rewrites where media rows point after files moved or a drive is mounted
// elsewhere, on the rows selected in a card (SelectedItems) or on every row. The files are never touched.
class frmMediaPath : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmMediaPath(QWidget *owner = nullptr);
    ~frmMediaPath() override;

    bool SelectedItems = false;
    QList<qint32> varTags;
    QStringList varPaths;
    // True once OK was pressed.
    bool RetBool = false;

protected:
    void onLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FillFromDriveList();
    void FillToDriveList();
    void switchMode(int option);
    void UpdateOkButton();
    void pressOk();
    // Asks, rewrites every row under From and reports; false when nothing was to change or the user said No.
    void rewriteAll(const QString &from, const QString &to);
    void reportLeftAlone(int changed, int notMatching, int noDrive, int tooLong);

    HeaderBand *m_band;
    std::array<QRadioButton *, 2> m_options{};
    std::array<QLabel *, 4> m_labels{};
    std::array<QComboBox *, 2> m_drives{};
    std::array<QLineEdit *, 2> m_paths{};
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QPushButton *m_help;
    ButtonSeparator *m_sep;
    QList<MountEntry> m_mounts;
    bool FillingLists = false;
    int m_mode = 0;
};

} // namespace vl
