#pragma once

#include "core/ui/placeddialog.h"

#include <QStringList>

class QComboBox;
class QPushButton;
class QTreeWidget;

namespace vl {

// Turns track titles, edited in place, into new works of one of the recording's composers. The caller fills
// the composers and titles, shows it and adds the works.
class frmTrackToWorklist : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmTrackToWorklist(QWidget *owner = nullptr);

    bool RetBool = false;
    qint32 RetId = 0;      // CpsID of the chosen composer
    QString RetName;       // the composer as listed
    QStringList RetValues; // the titles in list order

    void addComposer(const QString &text, qint32 cpsId);
    // Preselects a single composer, then lists the titles.
    void setTitles(const QStringList &titles);

private:
    // OK while a composer is chosen and no title is blank.
    bool canAccept() const;
    void UpdateOkButton();

    QComboBox *m_cps;
    QTreeWidget *m_list;
    QPushButton *m_ok;
    bool m_loading = false;
};

} // namespace vl
