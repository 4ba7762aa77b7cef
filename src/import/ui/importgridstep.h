#pragma once

#include "import/importsource.h"
#include "import/importvalidation.h"
#include "import/textgrid.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QPushButton;
class QTableView;

namespace vl {

class TextGridModel;
class frmImportEdit;

// The import wizard's final step: the grid of the rows read, which the bulk editor changes in place, and the
// commands over it (check against the catalogue, remove, sort, store, view the log, import). The parent is the
// wizard: Check takes its input away, Store names the file in its title.
class ImportGridStep : public QWidget
{
    Q_OBJECT
public:
    explicit ImportGridStep(QWidget *wizard);
    ~ImportGridStep() override;

    TextGrid &grid() { return m_grid; }
    frmImportEdit *editor() const;
    // An import is writing rows; Stop (or Esc) ends it and nothing is imported.
    bool isImporting() const { return m_importing; }
    // Shown by the wizard among its buttons while an import runs.
    QPushButton *stopButton() const { return m_cmdStop; }

    // The bulk editor, made once per opening over the wizard's window.
    void makeEditor();
    // The rows read, as a grid of the data type's fields; the import makes rows of that type, works of the
    // composer.
    struct Rows
    {
        ImportTable table;
        qint16 tipo = 0;
        qint32 composerId = 0;
        QString iconKey;
        QStringList fields;
        QList<qint16> maxLens;
    };
    void showRows(const Rows &rows);
    // The grid's cells again from the source, each row from its own record.
    void PopolaGriglia();
    // No rows: a load that failed. Closing also lets the bulk editor go.
    void clearRows(bool closing);

signals:
    // An import starts or ends: nothing but Stop may take input meanwhile.
    void importingChanged(bool importing);
    // The status bar's text for the grid's selection.
    void statusText(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cmdEdit();
    // Marks the cells whose values the catalogue already holds.
    void cmdCheck();
    void cmdRem();
    void cmdStore();
    // Validates the grid, then imports it as rows of the data type; the wizard takes no input meanwhile.
    void cmdImport();
    // The open card of the works' composer shows its works again.
    void ReloadOpenComposerWorks();
    // A header click: sorts by that column, the order reversed when the same column is clicked again.
    void sortColumn(int column);
    void gridSelectionChanged();
    // The grid's rows changed since the last import: Import takes them again.
    void gridRowsChanged();
    void setImporting(bool importing);
    void showGridFault(const ImportValidation &fault);

    Rows m_rows;
    TextGrid m_grid;
    TextGridModel *m_model;
    QPointer<frmImportEdit> m_editor;
    QTableView *m_lv;
    QPushButton *m_cmdEdit;
    QPushButton *m_cmdImport;
    QPushButton *m_cmdStop;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
    bool m_importing = false;
    bool m_stopRequested = false;
    // Where Store writes once it asked for a file.
    QString m_storeFilePath;
};

} // namespace vl
