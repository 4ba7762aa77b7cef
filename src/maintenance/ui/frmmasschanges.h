#pragma once

#include "core/ui/placeddialog.h"
#include "maintenance/masschanges.h"

#include <QAbstractTableModel>
#include <QSet>

#include <memory>
#include <optional>

class QPushButton;
class QStatusBar;
class QTableView;

namespace vl {

class GridEditorTabs;

// The works of one composer in four columns, with cells marked red by the length check.
class WorksGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    const QList<MassChanges::GridRow> &rows() const { return m_rows; }
    void setRows(QList<MassChanges::GridRow> rows);
    // The rows the bulk editor writes into; cellsChanged() shows what it wrote.
    QList<MassChanges::GridRow> &editedRows() { return m_rows; }
    void cellsChanged();
    void markRed(int row, int column, bool red);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<MassChanges::GridRow> m_rows;
    QSet<qint64> m_red;
};

// Bulk changes of one composer's work titles, subtitles, opus numbers and years: four operations on the
// grid, each undoable once; Save checks the grid and writes it to the catalogue in one go.
class frmMassChanges : public PlacedDialog
{
    Q_OBJECT
public:
    // tipo: "Work"; id: the composer.
    frmMassChanges(QWidget *owner, const QString &tipo, qint32 id);

    // False when the works could not be read or there are none (the message was shown).
    bool fill();
    WorksGridModel &grid() const { return *m_model; }
    QTableView &view() const { return *m_lv; }
    // The buttons' commands, as they run them.
    void Apply();
    void Undo();
    void Reload();
    void Save();
    void ShowOperationPanel(int index);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refillColumnLists();
    // The editor's rows in scope and current row follow the view's.
    void followView();
    bool CheckMissingValues();
    bool CheckFieldLengths();
    void RefreshComposerCard();

    QString m_tipo;
    qint32 m_id;
    WorksGridModel *m_model;
    std::unique_ptr<MassChanges::WorksGridCells> m_cells;
    QTableView *m_lv;
    GridEditorTabs *m_tabs;
    QWidget *m_top;
    QStatusBar *m_sb;
    QPushButton *m_apply;
    QPushButton *m_undo;
    QPushButton *m_save;
    std::optional<QList<MassChanges::GridRow>> m_undoSnapshot;
    bool m_saving = false;
};

} // namespace vl
