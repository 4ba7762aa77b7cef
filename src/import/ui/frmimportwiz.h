#pragma once

#include "core/ui/mdichild.h"
#include "import/importsource.h"
#include "import/importvalidation.h"
#include "import/textgrid.h"

#include <QPointer>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableView;
class QThread;
class QWidget;

namespace vl {

class HeaderBand;
class TextGridModel;
class frmImportEdit;

// The text import wizard: the data type and the mapping of the file's columns, the source file and its
// delimiter, then the grid of the rows read, which the bulk editor changes in place.
class frmImportWiz : public MdiChild
{
    Q_OBJECT
public:
    explicit frmImportWiz(QWidget *parent = nullptr);
    ~frmImportWiz() override;

    qint16 Tipo = 0;
    QStringList AvailableFields;
    QList<qint16> MaxLenFields;
    bool WorklistMode = false;
    qint16 CurrentStep = 0;
    qint32 ComposerId = 0;
    QString GridIconKey;
    QStringList SparsCodes;

    struct Paths
    {
        QString SourcePath;
        QString CopyName;
        QString WorkDir;
        QString CopyPath;
    } ImportPaths;

    // The rows read from the source, one record per row of the grid as first built.
    const ImportTable &ImportRs() const { return m_importRs; }
    TextGrid &grid() { return m_grid; }
    TextGridModel *gridModel() const { return m_model; }
    frmImportEdit *editor() const;
    // A source is being read.
    bool isLoading() const { return m_loader != nullptr; }

    // The grid's cells again from the source, each row from its own record.
    void PopolaGriglia();
    void EnableNextButton();
    void ResetDelimiterControls();
    void MoveMappedField(int direction);
    void cmdEdit();
    // Marks the cells whose values the catalogue already holds.
    void cmdCheck();
    void cmdRem();
    void cmdStore();
    void cmdLog();
    // Validates the grid, then imports it as rows of the data type; the wizard takes no input meanwhile.
    void cmdImport();
    // The open card of the works' composer shows its works again.
    void ReloadOpenComposerWorks();
    // A header click: sorts by that column, the order reversed when the same column is clicked again.
    void sortColumn(int column);

    // Where Store writes once it asked for a file.
    QString StoreFilePath;
    // Called on the loader thread at each progress report; a test throws std::bad_alloc from it to stand for an
    // allocation that failed during the load.
    std::function<void(int percent)> loadProbe;
    // An import is writing rows; Stop (or Esc) ends it and nothing is imported.
    bool isImporting() const { return m_importing; }

signals:
    // A source finished loading, whether it worked or not.
    void loadFinished();

protected:
    void onLoad() override;
    void onClosing() override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFirstStep(QWidget *frame);
    void buildFinalStep(QWidget *frame);
    void InitWizard();
    void ShowStep(qint16 step);
    void SetStepHeader();
    void dataTypeChosen(int index);
    void worklistClicked(bool ticked);
    void cmdListAdd();
    void cmdListRem();
    void ChooseSourceFile();
    void fileTextChanged();
    void delimiterOptionClicked(int index);
    void GoNext();
    void cmdBack();
    void startLoad();
    void loadDone(const ImportLoad &load);
    void PrepareGrid();
    void gridSelectionChanged();
    void setBusy(bool busy);
    void setImporting(bool importing);
    // The main window's bar at the load's percent; below 0 it is put away.
    static void showLoadProgress(int percent);
    void showGridFault(const ImportValidation &fault);
    // The bulk editor, made once per opening, whose edits reach the grid and the Import button.
    frmImportEdit *makeEditor();
    // The grid's rows changed since the last import: Import takes them again.
    void gridRowsChanged();

    HeaderBand *m_band;
    QWidget *m_frame0;
    QWidget *m_frame2;
    QComboBox *m_ic1;
    QCheckBox *m_checkAllmusic;
    QListWidget *m_lv1;
    QListWidget *m_lv2;
    QPushButton *m_listAdd, *m_listRem, *m_up, *m_down;
    QLineEdit *m_txtFile;
    QPushButton *m_cmdFile, *m_cmdNotepad, *m_cmdBreakUp;
    QLabel *m_lblDelimiter;
    QRadioButton *m_optTab, *m_optCustom;
    QLineEdit *m_txtDelimiter;
    QTableView *m_lv;
    QPushButton *m_cmdEdit;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
    QPushButton *m_next, *m_back, *m_close, *m_help, *m_cmdStop;
    QPushButton *m_cmdImport;
    bool m_importing = false;
    bool m_stopRequested = false;
    QLabel *m_panel1;

    TextGrid m_grid;
    TextGridModel *m_model;
    ImportTable m_importRs;
    QPointer<frmImportEdit> m_editor;
    QThread *m_loader = nullptr;
    std::shared_ptr<std::atomic<bool>> m_cancel;
};

} // namespace vl
