#pragma once

#include "core/ui/placeddialog.h"

#include <QStringList>
#include <optional>

class QPushButton;
class QStatusBar;
class QTreeWidget;

namespace vl {

class HeaderBand;

// Shows the lines of a personage list file; the user picks the personages to take. Headings are shown bold
// and never taken.
class frmImportPers : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmImportPers(QWidget *owner = nullptr);

    QString Filename;       // in
    bool RetBool = false;   // out: Import was pressed
    QStringList Personages; // out: the selected personages in list order

protected:
    void onLoad() override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillPersonageList();
    void ShowSelectedCount();

    HeaderBand *m_band;
    QTreeWidget *m_list;
    QWidget *m_buttons;
    QPushButton *m_import;
    QStatusBar *m_status;
};

// The names chosen with Import; none after Cancel.
std::optional<QStringList> openImportPersonages(QWidget *owner, const QString &file);

} // namespace vl
