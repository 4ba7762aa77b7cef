#pragma once

#include "core/ui/placeddialog.h"
#include "maintenance/masschanges.h"

#include <QAbstractTableModel>
#include <QSet>

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabBar;
class QTableView;

namespace vl {

// The works of one composer in four columns, with cells marked red by the length check.
class WorksGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    const QList<MassChanges::GridRow> &rows() const { return m_rows; }
    void setRows(QList<MassChanges::GridRow> rows);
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
    QList<int> scope(bool selectedOnly) const;
    void refillColumnLists();
    void editColumnChosen();
    bool CheckMissingValues();
    bool CheckFieldLengths();
    void RefreshComposerCard();

    QString m_tipo;
    qint32 m_id;
    WorksGridModel *m_model;
    QTableView *m_lv;
    QTabBar *m_ts;
    std::array<QWidget *, 4> m_panels{};
    QWidget *m_top;
    QStatusBar *m_sb;
    QComboBox *m_cboEdit;
    QLineEdit *m_txtEdit;
    QComboBox *m_cboReplace;
    QLineEdit *m_txtSearch;
    QLineEdit *m_txtReplace;
    QCheckBox *m_check1;
    QRadioButton *m_optReplaceSelected;
    QComboBox *m_cboSplit;
    std::array<QRadioButton *, 2> m_optSplit{};
    std::array<QLineEdit *, 2> m_txtSplit{};
    QComboBox *m_cboKeep;
    QCheckBox *m_checkSurplus;
    QComboBox *m_cboSurplus;
    QRadioButton *m_optSplitSelected;
    QComboBox *m_cboInsert;
    QLineEdit *m_txtInsert;
    QRadioButton *m_optAppend;
    QRadioButton *m_optInsertSelected;
    QPushButton *m_apply;
    QPushButton *m_undo;
    QPushButton *m_save;
    int m_currentPanel = 0;
    std::array<int, 4> m_lastColumn{};
    std::optional<QList<MassChanges::GridRow>> m_undoSnapshot;
    bool m_saving = false;
};

} // namespace vl
