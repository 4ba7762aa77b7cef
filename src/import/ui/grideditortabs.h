#pragma once

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace vl {

class TextGrid;

// The four tabs of a grid bulk editor (Edit, Replace, Split, Insert) over the column names of a TextGrid. It
// remembers each tab's column while it lives; apply() runs the current tab's operation on the grid.
class GridEditorTabs : public QWidget
{
    Q_OBJECT
public:
    explicit GridEditorTabs(QWidget *parent = nullptr);

    void setColumns(const QStringList &names) { m_columns = names; }
    void setGrid(TextGrid *grid) { m_grid = grid; }
    // Fills the column lists again and the Value box from the grid's current row; clears the Surplus choice.
    void refreshColumns();
    // Runs the current tab's operation; false when its required input is empty and nothing ran.
    bool apply();
    int currentTab() const;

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
    TextGrid *m_grid = nullptr;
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

} // namespace vl
