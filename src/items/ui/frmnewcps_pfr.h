#pragma once

#include "core/ui/placeddialog.h"

#include <QString>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vl {

class ButtonSeparator;
class HeaderBand;

// Adds a new composer or performer, or edits one; an entry can be taken from the reference list. Inputs are
// set before runModal(); the outputs are read after it returned.
class frmNewCps_Pfr : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmNewCps_Pfr(QWidget *owner = nullptr);
    ~frmNewCps_Pfr() override;

    QString Tipo = QStringLiteral("Cps"); // "Cps" or "Pfr"
    qint32 Id = 0;                        // in: the item to edit, 0 for new; out: the new item's id
    bool ShowCheck = false;               // offers "Show Card when saved "
    bool MustRefresh = false;             // an existing item was saved

    void done(int result) override;
    // Cancel, the close box and a close by the program: nothing is saved and no card opens.
    void reject() override;

protected:
    void onLoad() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool composer() const { return Tipo == QLatin1String("Cps"); }
    void boxChanged(int index);
    bool isYearOrEmpty(int index) const;
    bool validateYear(int index);
    void BuildDateNote();
    std::array<QString, 2> years() const;
    void ImportFromList();
    void SaveItem();
    void saveAndClose();

    HeaderBand *m_band;
    std::array<QLabel *, 6> m_labels{};
    std::array<QLineEdit *, 6> m_boxes{};
    std::array<QString, 6> m_loadTexts;
    QCheckBox *m_check;
    QPushButton *m_list;
    QPushButton *m_save;
    ButtonSeparator *m_sep;
    // The years the date note stands for: those it was built, loaded, taken or typed with.
    std::array<QString, 2> m_noteYears;
    qint32 m_listId = 0;
    bool m_cancelled = false;
    bool m_refused = false;
    bool m_tracking = false; // edits are tracked once loaded
};

} // namespace vl
