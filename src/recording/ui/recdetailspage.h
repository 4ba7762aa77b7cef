#pragma once

#include "recording/recfields.h"
#include "recording/ui/rectabpage.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vl {

// Tab 1, "Specifications": the recording's own row.
class RecSpecsPage : public RecTabPage
{
    Q_OBJECT
public:
    RecSpecsPage(frmRec &editor, QWidget *parent);

    void loadTab() override; // LoadRecRow
    bool tabChanged() const override;
    bool canApply() const override;
    QString refusal() const override;
    void applyTab(Connection &cn, qint32 &recId) override; // SaveRecRow
    void cancelTab() override;

    // The unit count as stored; 0 for a damaged count (NULL or below 1).
    qint32 storedUnits() const;
    void focusTitle();
    // The chooser's OK on a support, source or label.
    void takeChosen(const QString &kind, qint32 id, const QString &text);

private:
    bool RecTextsChanged() const;
    bool RecFieldsChanged() const;
    bool unitsValid() const;
    void showUnitsValidity();
    void stepUnits(int delta);
    void onEdit();

    std::array<QLineEdit *, 12> m_txt{};
    std::array<QString, 12> m_tags; // the texts after the last load
    QComboBox *m_rating;
    QComboBox *m_spars;
    QCheckBox *m_ref;
    QLabel *m_addDate;
    QLabel *m_modDate;
    QString m_ratingTag, m_sparsTag, m_refTag;
    RecFields m_fields;
};

} // namespace vl
