#pragma once

#include "core/ui/placeddialog.h"
#include "items/referencesearch.h"

#include <QList>
#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace vl {

class HeaderBand;

// One reference list letter by letter: the entries of the chosen initial, those the catalogue holds checked
// and blue, and a batch import of the further entries the user checks.
class frmSearchAllCps : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmSearchAllCps(QWidget *owner = nullptr);

    QString Tipo = QStringLiteral("Cps"); // "Cps" or "Pfr"

    // Lists the entries of the letter and marks those in the catalogue.
    void QueryLetter(QChar letter);
    void UpdateImportButton();

protected:
    void onLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool composer() const { return Tipo == QLatin1String("Cps"); }
    void FillLetters();
    void FillList();
    void itemChanged(QTreeWidgetItem *item);
    void BatchImport();
    void layoutList();
    bool isArchived(const QTreeWidgetItem *item) const;

    HeaderBand *m_band;
    QComboBox *m_cbo;
    QFrame *m_frame;
    QTreeWidget *m_lv;
    QLabel *m_loading;
    QStatusBar *m_sb;
    QLabel *m_panel;
    QPushButton *m_import;
    bool m_filling = false; // the letters are being added, or the list filled
    QChar m_letter;
    QList<ReferenceEntry> m_entries;
};

} // namespace vl
