#pragma once

#include "core/ui/placeddialog.h"
#include "import/textgrid.h"

#include <QList>
#include <QStringList>
#include <functional>

class QPushButton;

namespace vl {

class GridEditorTabs;

// The bulk editor of the import wizard's grid: one operation per tab over a whole column, one level of undo
// kept in memory, and Reload, which asks the wizard to refill the grid from its source.
class frmImportEdit : public PlacedDialog
{
    Q_OBJECT
public:
    explicit frmImportEdit(QWidget *owner = nullptr);

    QStringList Campi;
    void setGrid(TextGrid *grid);
    // The wizard's refill of the grid from its source.
    std::function<void()> reloadSource;

    void Form_Activate();

signals:
    // The grid's cells changed.
    void gridEdited();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void cmdApply();
    void cmdUndo();
    void cmdReload();

    TextGrid *m_grid = nullptr;
    GridEditorTabs *m_tabs;
    QPushButton *m_undo;
    TextGridSnapshot m_snapshot;
};

} // namespace vl
