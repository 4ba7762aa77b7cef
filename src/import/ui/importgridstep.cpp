// The final step: the grid and its commands, check against the catalogue, remove, sort, store, view the log
// and import.
#include "import/ui/importgridstep.h"

#include "core/globals.h"
#include "core/imainwindow.h"
#include "core/icardwindow.h"
#include "core/iformwindow.h"
#include "core/iprogressbar.h"
#include "core/itemkind.h"
#include "core/iwindowregistry.h"
#include "core/pictureexport.h"
#include "core/ui/viewclicks.h"
#include "core/windowplacement.h"
#include "core/windowrefresh.h"
#include "core/ui/grideditortabs.h"
#include "core/ui/programending.h"
#include "core/ui/workinputlock.h"
#include "import/importcheck.h"
#include "import/importfields.h"
#include "import/importrows.h"
#include "import/ui/frmimportedit.h"
#include "import/ui/importwizwidgets.h"
#include "import/importvalidation.h"
#include "import/ui/textgridmodel.h"
#include "platform/database/dberror.h"
#include "platform/desktop/eventpump.h"
#include "platform/desktop/iinteractive.h"
#include "platform/files/programfolder.h"
#include "platform/desktop/shell.h"
#include "platform/files/textfile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTableView>
#include <QVBoxLayout>

#include <optional>

namespace vl {

namespace {

// The main window's bar through a run: shown from `min` to Max rows, then hidden, empty and at 0.
class RunProgress
{
public:
    // Without a main window m_bar stays null, and restart() and the sink then do nothing. The
    // minimum sets where the bar starts: cmdCheck counts from 0, cmdImport from 1.
    RunProgress(qint32 rows, qint32 min) : m_rows(rows), m_min(min)
    {
        if (IMainWindow *mw = mainWindow()) {
            m_bar = mw->mainProgressBar();
            mw->setProgressHolderVisible(true);
        }
        restart();
    }
    // Runs however the scope is left, by its end, a return or an exception, so the shared bar does
    // not stay on the main window with old text.
    ~RunProgress()
    {
        if (IMainWindow *mw = mainWindow())
            mw->setProgressHolderVisible(false);
        if (m_bar) {
            m_bar->setText(QString());
            m_bar->setValue(0);
        }
    }
    // A copy would hide and empty the same bar when it dies, while the first object still shows
    // the run.
    RunProgress(const RunProgress &) = delete;
    RunProgress &operator=(const RunProgress &) = delete;

    // Back to the start for the next pass over the rows.
    void restart()
    {
        if (!m_bar)
            return;
        m_bar->setValue(0);
        m_bar->setMin(m_min);
        m_bar->setMax(m_rows);
    }

    // The function holds this object's address, so it must not be called after the RunProgress is
    // gone; cmdImport keeps both the request that carries it and the bar in the same block.
    RowProgressSink sink()
    {
        return [this](const QString &text, qint32 done) {
            if (!m_bar)
                return;
            m_bar->setValue(done);
            m_bar->setText(text);
        };
    }

private:
    IProgressBar *m_bar = nullptr;
    qint32 m_rows;
    qint32 m_min;
};

// Sets each width to the wider of the caption plus 24 and the widest sampled cell plus 12, adds 20
// for the first column and stops at 400. A first column with a 60 pixel caption and a 100 pixel
// cell gets max(84, 112) + 20 = 132.
void sizeGridColumns(QTableView *view, const TextGrid &grid, const QStringList &fields)
{
    // The caption and a sample of rows set each width; measuring every row of a large file would stall.
    const QFontMetrics fm = view->fontMetrics();
    // A grid of 5000 rows is measured on rows 0 to 199; a longer value further down does not widen
    // its column.
    const int sample = std::min(grid.rowCount(), 200);
    for (int c = 0; c < fields.size(); ++c) {
        int w = fm.horizontalAdvance(fields[c]) + 24;
        for (int r = 0; r < sample; ++r)
            w = std::max(w, fm.horizontalAdvance(grid.cell(r, c)) + 12);
        if (c == 0)
            w += 20;
        view->setColumnWidth(c, std::min(w, 400));
    }
}

// The row counts from 0. select() moves the selection but not the view's current index, so the
// grid's current row stays where it was.
void scrollToRow(QTableView *view, const QAbstractItemModel &model, qint32 row)
{
    const QModelIndex at = model.index(row, 0);
    view->selectionModel()->select(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(at);
}

} // namespace

using importwiz::makeButton;

// Wires the view to m_grid in both directions: the model reads the grid for the view, and the
// selection handlers below copy the view's selection and current row back into it. Commands such
// as cmdRem and the bulk editor can then work on the grid alone, without asking the view.
ImportGridStep::ImportGridStep(QWidget *wizard) : QWidget(wizard)
{
    QWidget *frame = this;
    m_model = new TextGridModel(m_grid, this);
    auto *lay = new QVBoxLayout(frame);
    lay->setContentsMargins(0, 6, 0, 0);
    m_lv = makeBulkGridView(frame, m_model);
    m_lv->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_lv->verticalHeader()->setDefaultSectionSize(m_lv->fontMetrics().height() + 6);
    m_lv->horizontalHeader()->setHighlightSections(false);
    m_lv->installEventFilter(this);
    lay->addWidget(m_lv, 1);
    auto *row = new QHBoxLayout;
    auto *check =
        makeButton(frame, QStringLiteral("cmdCheck"), QStringLiteral("Check existing"),
                   QStringLiteral("Check for similarities and differences between stored data and importing data"));
    m_cmdEdit = makeButton(frame, QStringLiteral("cmdEdit"), QStringLiteral("Edit"), QStringLiteral("Edit the grid"));
    auto *import = m_cmdImport = makeButton(frame, QStringLiteral("cmdImport"), QStringLiteral("Import"));
    auto *log = makeButton(frame, QStringLiteral("cmdLog"), QStringLiteral("View log"), QStringLiteral("Show the log"));
    auto *store = makeButton(frame, QStringLiteral("cmdStore"), QStringLiteral("Store"));
    auto *rem = makeButton(frame, QStringLiteral("cmdRem"), QStringLiteral("Remove"),
                           QStringLiteral("Remove selected item(s)"));
    import->setToolTip(QStringLiteral("Import the file"));
    for (QPushButton *b : {check, m_cmdEdit, rem, store, log})
        row->addWidget(b);
    row->addStretch();
    row->addWidget(import);
    lay->addLayout(row);
    connect(m_cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit(); });
    connect(check, &QPushButton::clicked, this, [this] { cmdCheck(); });
    connect(rem, &QPushButton::clicked, this, [this] { cmdRem(); });
    connect(store, &QPushButton::clicked, this, [this] { cmdStore(); });
    connect(log, &QPushButton::clicked, this, [] {
        // The shell's answer is not looked at: with no log yet there is simply nothing to open.
        ShellOpen(ProgramFolder::file(QStringLiteral("Import.log")));
    });
    connect(import, &QPushButton::clicked, this, [this] { cmdImport(); });
    m_lv->horizontalHeader()->setSectionsClickable(true);
    connect(m_lv->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { sortColumn(c); });
    RightDoubleClickIsAPress(*m_lv);
    connect(m_lv, &QTableView::doubleClicked, this, [this] { cmdEdit(); });
    // These connections belong to the selection model the view has now. Setting another model on
    // the view would replace it, and the grid would no longer hear of selections.
    connect(m_lv->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { gridSelectionChanged(); });
    // -1 stands for no current row, as when the view's current index is cleared.
    connect(m_lv->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { m_grid.setCurrentRow(current.isValid() ? current.row() : -1); });
    // clicked comes after the press has moved the selection, so the grid already holds the new
    // current row when the open editor is activated again.
    connect(m_lv, &QTableView::clicked, this, [this] {
        if (m_editor && m_editor->isVisible())
            m_editor->Form_Activate();
    });
    // Stop is a child of this step but is put in no layout here; the wizard places it through
    // stopButton(). Its click sets a flag and nothing more: the run reads that flag in carryOn and
    // ends by itself.
    m_cmdStop = makeButton(this, QStringLiteral("cmdStop"), QStringLiteral("Stop"),
                           QStringLiteral("Stop the import; nothing is imported"));
    m_cmdStop->hide();
    connect(m_cmdStop, &QPushButton::clicked, this, [this] { m_stopRequested = true; });
}

ImportGridStep::~ImportGridStep()
{
    // The editor belongs to the wizard's window, not to this step, yet it holds a pointer to
    // m_grid and a callback into this object, so it must go first. If Qt has destroyed it already,
    // the QPointer is null and the delete does nothing.
    delete m_editor;
    // The model reads m_grid, which is gone before the base destructor closes the view and it asks for rows.
    delete m_model;
    m_model = nullptr;
}

// Null until makeEditor() has run, and again once clearRows(true) has deleted the editor.
frmImportEdit *ImportGridStep::editor() const
{
    return m_editor;
}

// m_editor remembers just the last editor made, which is why cmdEdit calls this only while it is
// null. The editor reaches back in two ways: reloadSource has the grid filled again from its
// source, and gridEdited reports changes made in place, after which the view is refreshed and
// Import is enabled.
void ImportGridStep::makeEditor()
{
    m_editor = new frmImportEdit(window());
    m_editor->reloadSource = [this] { PopolaGriglia(); };
    connect(m_editor, &frmImportEdit::gridEdited, this, [this] {
        m_model->gridChanged();
        gridRowsChanged();
    });
}

// Reached from the button, Enter and a double click. The field names and the grid are handed over
// at each opening, before the editor is shown, because showRows may have brought another data type
// since the last time.
void ImportGridStep::cmdEdit()
{
    if (m_grid.rowCount() == 0)
        return;
    if (!m_editor)
        makeEditor();
    m_editor->Campi = m_rows.fields;
    m_editor->setGrid(&m_grid);
    m_editor->show();
    m_editor->Form_Activate();
}

// Headers and grid are both replaced before gridChanged() tells the view, and the widths come last
// because they are measured on the new cells.
void ImportGridStep::showRows(const Rows &rows)
{
    m_rows = rows;
    m_model->setIconKey(m_rows.iconKey);
    m_model->setHeaders(m_rows.fields, m_rows.maxLens);
    m_grid.reset(m_rows.table);
    m_model->gridChanged();
    gridRowsChanged();
    sizeGridColumns(m_lv, m_grid, m_rows.fields);
}

// The data type, headers and composer stay as showRows left them; just the cells are filled again.
// Column widths are measured afresh, so widths dragged by hand are lost.
void ImportGridStep::PopolaGriglia()
{
    m_grid.refill();
    m_model->gridChanged();
    gridRowsChanged();
    sizeGridColumns(m_lv, m_grid, m_rows.fields);
}

// When closing, the editor is deleted before the grid it points to is emptied, and the view is not
// told. Otherwise the view is refreshed and the editor kept. The field names and data type remain
// in m_rows either way; cmdEdit and cmdImport do nothing on the empty grid.
void ImportGridStep::clearRows(bool closing)
{
    if (closing)
        delete m_editor;
    m_rows.table = {};
    m_grid.clear();
    if (!closing)
        m_model->gridChanged();
}

// Rebuilds the grid's selection flags from the view instead of applying the difference, so the two
// cannot drift apart. The count is shown from two rows up: three rows give "Selected items: 3",
// one row or none sends an empty text that clears the last count.
void ImportGridStep::gridSelectionChanged()
{
    m_grid.clearSelection();
    const QModelIndexList rows = m_lv->selectionModel()->selectedRows();
    for (const QModelIndex &i : rows)
        m_grid.setSelected(i.row(), true);
    emit statusText(rows.size() > 1 ? QStringLiteral("Selected items: %1").arg(rows.size()) : QString());
}

// Undoes the disabling that cmdImport does after a commit. Loading, refilling, removing and bulk
// editing come through here; sorting does not, since the same rows in another order would still be
// added twice.
void ImportGridStep::gridRowsChanged()
{
    m_cmdImport->setEnabled(true);
}

// Returning true keeps the key from the table, which would otherwise handle it as well. Delete
// removes the selected rows without a question.
bool ImportGridStep::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lv && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            cmdEdit();
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            cmdRem();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Clears the stop flag at both ends of a run: at the start so that an old Stop cannot end the new
// run, and at the end so that nothing is left over. After the closing call the flag no longer
// tells how the run ended; cmdImport goes by out.stopped and closeAsked.
void ImportGridStep::setImporting(bool importing)
{
    m_importing = importing;
    emit importingChanged(importing);
    m_stopRequested = false;
    m_cmdStop->setVisible(importing);
    m_cmdStop->setEnabled(importing);
}

// Runs the data type's checks one after another, each a pass over the grid that leaves marks on
// cells. A type without checks, or no open database, ends it at once. The first database error
// stops the remaining checks, and its message waits until the bar, cursor and wizard are back to
// normal.
void ImportGridStep::cmdCheck()
{
    const QList<CatalogueCheckStep> steps = CatalogueChecks(m_rows.tipo);
    if (steps.isEmpty() || !Cn)
        return;
    // Events run only to paint the bar; the bulk editor must not change the grid under a check.
    const auto paint = [] { LetEventsRun(); };
    QWidget *wizard = parentWidget();
    wizard->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString failure;
    {
        // At least 1, so that an empty grid does not give the bar a range from 0 to 0.
        RunProgress bar(std::max(1, m_grid.rowCount()), 0);
        const RowProgressSink show = bar.sink();
        for (const CatalogueCheckStep &step : steps) {
            bar.restart();
            show(QString(), 0);
            paint();
            // Caught inside the loop so that control still reaches the lines below that restore
            // the cursor and enable the wizard.
            try {
                RunCatalogueCheck(*Cn, m_grid, step, m_rows.composerId,
                                  [&show, &paint](const QString &text, qint32 done) {
                                      show(text, done);
                                      paint();
                                  });
            } catch (const DbError &e) {
                failure = QStringLiteral("The check could not be completed.\r\nDatabase error #%1: %2")
                              .arg(e.code())
                              .arg(e.message());
            }
            // Done after a failure too, so that marks set before the error are shown.
            m_model->marksChanged();
            if (!failure.isEmpty())
                break;
        }
    }
    QApplication::restoreOverrideCursor();
    wizard->setEnabled(true);
    if (!failure.isEmpty())
        interactive().message({failure, {}, MsgIcon::Exclamation});
}

// The row numbers are collected first and removed in one call, because each removal shifts the
// rows below it: with rows 2 and 5 selected, taking out 2 alone would turn 5 into 4.
void ImportGridStep::cmdRem()
{
    QList<int> rows;
    for (int r = 0; r < m_grid.rowCount(); ++r)
        if (m_grid.isSelected(r))
            rows << r;
    if (rows.isEmpty())
        return;
    m_grid.removeRows(rows);
    m_model->gridChanged();
    gridRowsChanged();
}

// Reorders the rows of m_grid itself, which Store and Import read, and not just the view. Clicking
// column 3 twice and then column 1 gives ascending, descending, ascending; m_sortColumn starts at
// -1, so the first click is ascending whatever the column.
void ImportGridStep::sortColumn(int column)
{
    m_sortAscending = column == m_sortColumn ? !m_sortAscending : true;
    m_sortColumn = column;
    m_grid.sortByColumn(column, m_sortAscending);
    m_model->gridChanged();
    m_lv->horizontalHeader()->setSortIndicatorShown(true);
    m_lv->horizontalHeader()->setSortIndicator(column, m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// Asks for a file the first time and from then on writes to that path without asking. The path is
// kept only after the write loop, so an Abort there makes the next Store ask again, while Ignore
// goes on and keeps the path.
void ImportGridStep::cmdStore()
{
    QString path = m_storeFilePath;
    const bool asked = path.isEmpty();
    if (asked) {
        FileDialogRequest request;
        request.mode = FileDialogRequest::Mode::Save;
        request.title = QStringLiteral("Save to file");
        request.initialDir = GetLastDir(QStringLiteral("TempImport"));
        request.filter = QStringLiteral("Text file (txt)|*.txt");
        const FileDialogResult r = interactive().fileDialog(request);
        if (!r.accepted || r.files.isEmpty() || r.files.first().isEmpty())
            return;
        path = r.files.first();
        // The comparison minds case: "list" becomes "list.txt", and "list.TXT" becomes
        // "list.TXT.txt".
        if (!path.endsWith(QLatin1String(".txt"), Qt::CaseSensitive))
            path += QStringLiteral(".txt");
    }
    const QString text = GridToTabText(m_grid);
    int error = 0;
    while (!TextFile::write(path, text, &error)) {
        const MsgResult answer = interactive().message({ExportFailureText(SystemExportFailure(error), path, u"\r\n"),
                                                        QStringLiteral("Export document"), MsgIcon::Critical,
                                                        MsgButtons::AbortRetryIgnore, 2});
        if (answer == MsgResult::Abort)
            return;
        if (answer != MsgResult::Retry)
            break;
    }
    // Later stores stop here, so the path is added to the window title once and not at each store.
    if (!asked)
        return;
    m_storeFilePath = path;
    QWidget *wizard = parentWidget();
    wizard->setWindowTitle(wizard->windowTitle() + QStringLiteral(" (") + path + QLatin1Char(')'));
    SetLastDir(QStringLiteral("TempImport"), path);
}

// A missing value selects its row and makes it current; the other faults paint their cell red.
void ImportGridStep::showGridFault(const ImportValidation &fault)
{
    // A column below 0 is taken as the first, so that there is a cell to scroll to.
    const QModelIndex at = m_model->index(fault.row, std::max(0, fault.column));
    if (fault.fault == ImportValidation::Fault::MissingValue) {
        m_lv->selectionModel()->select(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // NoUpdate leaves the selection just made alone; the call serves to move the current row,
        // which also reaches m_grid.
        m_lv->selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
    } else {
        m_model->setCellMark(fault.row, fault.column, CellMark::Red);
    }
    m_lv->scrollTo(at);
    // Lets the view paint the mark and the new scroll position before the message opens.
    LetEventsRun();
    interactive().message({fault.message, {}, MsgIcon::Exclamation});
}

// Missing values are looked for first, before any input is locked. Then a locked run validates the
// grid and, if that passes, imports it. What happens afterwards is decided from four values that
// outlive the run's block: out, ran, closeAsked and ending.
void ImportGridStep::cmdImport()
{
    if (m_grid.rowCount() == 0 || !Cn)
        return;
    const ImportValidation missing = CheckMissingValues(m_grid);
    if (!missing.ok) {
        showGridFault(missing);
        return;
    }
    ImportOutcome out;
    bool ran = false;
    QPointer<QWidget> closeAsked;
    bool ending = false;
    {
        // From the validation to the last row only Stop takes input (a click, Space, Enter, Esc or the window's
        // close box); nothing else may write inside the run's transaction.
        setImporting(true);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        RunProgress bar(m_grid.rowCount(), 1);
        std::optional<ImportValidation> v;
        {
            // A close asked for during the run sets the same flag as Stop. The inner block ends
            // the lock before the wizard is given back and before a message opens, since either
            // needs input.
            WorkInputLock lock({m_cmdStop}, [this] { m_stopRequested = true; });
            // Events at the first row, so the bar and Stop show at once, then about every 50 ms.
            QElapsedTimer sinceEvents;
            const auto carryOn = [this, &sinceEvents] {
                if (!sinceEvents.isValid() || sinceEvents.elapsed() >= 50) {
                    LetEventsRun(QEventLoop::AllEvents);
                    sinceEvents.start();
                }
                // False asks the caller to end: ImportRows is handed this function and can act on
                // it, while the validation callback drops the answer.
                return !m_stopRequested && !ProgramEnding::instance().asked();
            };
            carryOn();
            // Validation cannot be cut short; a Stop during it ends the run at its first row.
            const RowProgressSink barSink = bar.sink();
            v = ValidateImportGrid(m_grid, m_rows.tipo, [&barSink, &carryOn](const QString &text, qint32 done) {
                barSink(text, done);
                carryOn();
            });
            m_model->marksChanged();
            if (v->ok) {
                const ImportRequest request{m_rows.tipo, m_rows.composerId,
                                            ProgramFolder::file(QStringLiteral("Import.log")),
                                            QDateTime::currentDateTime(), bar.sink()};
                out = ImportRows(*Cn, m_grid, request, carryOn);
                ran = true;
            }
            closeAsked = lock.closeAsked();
        }
        ending = ProgramEnding::instance().asked();
        setImporting(false);
        QApplication::restoreOverrideCursor();
        // With a close or a program end waiting, the fault is not shown, because its message would
        // hold that up.
        if (!v->ok && !closeAsked && !ending)
            showGridFault(*v);
    }
    // A run that failed validation has nothing to report, but if a close was asked for it must
    // still go on to the close below.
    if (!ran && !closeAsked)
        return;
    if (out.committed) {
        // The rows are in the catalogue: a second click would add them all again.
        m_cmdImport->setEnabled(false);
        // Comes before the returns for a close or an ending, so that open windows show the
        // committed rows in those cases too.
        if (m_rows.tipo == ImportTipo::Works)
            ReloadOpenComposerWorks();
        else if (m_rows.tipo == ImportTipo::Performers)
            RefreshMainList(ItemKind::Performer, 0);
        else if (m_rows.tipo == ImportTipo::Recordings)
            RefreshMainList(ItemKind::Recording, 0);
    }
    // The close that stopped the run (the wizard's close box, the main window's) is done now, in place of the
    // run's closing message, which would hold it; the log says what the run did. An end that stopped it closes
    // the main window once this has returned.
    if (closeAsked) {
        // The timer runs the close after this method has returned, so the wizard is not closed
        // with its own code still on the stack. If the window is destroyed first, the QPointer
        // context cancels the call.
        QTimer::singleShot(0, closeAsked, [closeAsked] { closeAsked->close(); });
        return;
    }
    if (ending)
        return;
    if (out.stopped) {
        interactive().message({QStringLiteral("Nothing was imported."), {}, MsgIcon::Exclamation});
        return;
    }
    // A log that could not be created takes precedence over the import's own error. failedRow
    // counts from 1, and 0 means no particular row: for 7 the text ends in " (row 7)" and the view
    // scrolls to row 6 of the model.
    QString text;
    if (!out.committed && out.logFailed)
        text = QStringLiteral("Import.log cannot be created: ") + out.logError;
    else if (!out.committed)
        text = out.error + (out.failedRow > 0 ? QStringLiteral(" (row %1)").arg(out.failedRow) : QString());
    if (!out.committed && !text.isEmpty()) {
        if (out.failedRow > 0)
            scrollToRow(m_lv, *m_model, out.failedRow - 1);
        interactive().message({text + QStringLiteral("\r\nNothing was imported."), {}, MsgIcon::Exclamation});
    } else if (out.logFailed) {
        interactive().message(
            {ImportedRowsLine(out) + QStringLiteral("\r\nImport.log cannot be written: ") + out.logError,
             {},
             MsgIcon::Exclamation});
    } else {
        interactive().message({ImportedRowsLine(out), {}, MsgIcon::Information});
    }
}

// The card is found by its tag, the composer's number followed by "#Cps", such as "42#Cps" for
// composer 42. If that card is not open there is nothing to reload.
void ImportGridStep::ReloadOpenComposerWorks()
{
    IFormWindow *w =
        FindFormByTag(QStringLiteral("frmItem"), QString::number(m_rows.composerId) + QStringLiteral("#Cps"));
    if (w && w->cardWindow())
        w->cardWindow()->LoadCompositions();
}

} // namespace vl
