#pragma once

#include "core/ui/placeddialog.h"

#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vl {

class ButtonSeparator;
class HeaderBand;

// Creates a custom item or renames one.
class frmNewUserDef : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmNewUserDef(QWidget *owner = nullptr);
    ~frmNewUserDef() override;

    qint32 Id = 0;            // in: the item to edit, 0 for new; out: the new item's id, 0 when none was stored
    bool ShowCheck = false;   // offers "Show Card when saved"
    bool MustRefresh = false; // an existing item was saved

    void done(int result) override;
    // Cancel, the close box, Esc and a close by the program: nothing is saved and no card opens.
    void reject() override;

protected:
    void onLoad() override;

private:
    void save();

    HeaderBand *m_band;
    QLineEdit *m_name;
    QCheckBox *m_check;
    QPushButton *m_save;
    ButtonSeparator *m_sep;
    bool m_cancelled = false;
    bool m_tracking = false; // edits are tracked once loaded
};

} // namespace vl
