#pragma once

#include <QStringList>
#include <QWidget>

class QAbstractItemModel;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QTableView;

namespace vl {

class EditableGrid;

// The four tabs of a bulk grid editor (Edit, Replace, Split, Insert) over a grid's column names. It remembers
// each tab's column while it lives; apply() runs the current tab's operation on the grid. The window around it
// keeps the grid, its Undo and its own commands.
class GridEditorTabs : public QWidget
{
    Q_OBJECT
public:
    explicit GridEditorTabs(QWidget *parent = nullptr);

    void setColumns(const QStringList &names) { m_columns = names; }
    void setGrid(EditableGrid *grid) { m_grid = grid; }
    // Fills the column lists again and the Value box from the grid's current row; clears the Surplus choice.
    void refreshColumns();
    // The Value box from the grid's current row, in the Edit tab's column.
    void showCurrentRow();
    // Runs the current tab's operation; false when its required input is empty and nothing ran.
    bool apply();
    int currentTab() const;
    void setCurrentTab(int index);

signals:
    // Enter in one of the text boxes.
    void applyRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *makeEditTab();
    QWidget *makeReplaceTab();
    QWidget *makeSplitTab();
    QWidget *makeInsertTab();
    QLineEdit *textBox(const QString &name);
    void setListState(QComboBox *list, int remembered);
    void setBoxEnabled(QWidget *box, bool enabled);
    void splitModeChanged();

    QStringList m_columns;
    EditableGrid *m_grid = nullptr;
    int m_editColumn = 0;
    int m_replaceColumn = 0;
    int m_splitColumn = 0;
    int m_insertColumn = 0;
    bool m_refreshing = false;

    QTabWidget *m_ts;
    QComboBox *m_cboEdit, *m_cboReplace, *m_cboSplit, *m_cboKeep, *m_cboSurplus, *m_cboInsert;
    QLineEdit *m_txtEdit, *m_txtSearch, *m_txtReplace, *m_txtSplit0, *m_txtSplit1, *m_txtInsert;
    QRadioButton *m_replaceSelected, *m_splitString, *m_splitSelected, *m_insertAppend, *m_insertSelected;
    QCheckBox *m_case, *m_surplus;
};

// The grid such an editor works on, named "LV": whole rows selected, several at once, grid lines, no row
// numbers, no wrapping and no editing in place (the tabs change the cells).
QTableView *makeBulkGridView(QWidget *parent, QAbstractItemModel *model);

} // namespace vl
