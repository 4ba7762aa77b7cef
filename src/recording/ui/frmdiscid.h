#pragma once

#include "core/ui/placeddialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace vl {

// Computes the CDDB disc id of the audio CD in a drive the user picks, without asking any server.
class frmDiscId : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmDiscId(QWidget *owner = nullptr);

    // The id shown when OK was pressed; empty after Cancel or any other close.
    QString DiscId() const { return m_discId; }

protected:
    void onLoad() override;
    void changeEvent(QEvent *event) override;

private:
    void ListCdDrives();
    void ComputeDiscId();

    QComboBox *m_drives;
    QLineEdit *m_id;
    QPushButton *m_ok;
    QString m_discId;
    bool m_filling = false;
};

} // namespace vl
