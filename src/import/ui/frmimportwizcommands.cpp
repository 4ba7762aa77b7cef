// The final step's commands over the grid: check against the catalogue, remove, sort, store, view the log and
// import.
#include "import/ui/frmimportwiz.h"

#include "core/globals.h"
#include "core/imainwindow.h"
#include "core/icardwindow.h"
#include "core/iformwindow.h"
#include "core/iprogressbar.h"
#include "core/itemkind.h"
#include "core/iwindowregistry.h"
#include "core/windowplacement.h"
#include "core/windowrefresh.h"
#include "core/ui/workinputlock.h"
#include "import/importcheck.h"
#include "import/importfields.h"
#include "import/importrows.h"
#include "import/importvalidation.h"
#include "import/ui/textgridmodel.h"
#include "platform/dberror.h"
#include "platform/iinteractive.h"
#include "platform/programfolder.h"
#include "platform/shell.h"
#include "platform/textfile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QSaveFile>
#include <QTableView>

#include <optional>

namespace vl {

namespace {

// The main window's bar through a run: shown from `min` to Max rows, then hidden, empty and at 0.
class RunProgress
{
public:
    // Without a main window m_bar stays null and the other methods do nothing with it. cmdCheck
    // starts the range at 0, cmdImport at 1.
    RunProgress(qint32 rows, qint32 min) : m_rows(rows), m_min(min)
    {
        if (IMainWindow *mw = mainWindow()) {
            m_bar = mw->mainProgressBar();
            mw->setProgressHolderVisible(true);
        }
        restart();
    }
    // Runs on each way out of the scope, an exception included, so the bar is not left showing.
    // The main window is looked up again instead of being kept from the constructor.
    ~RunProgress()
    {
        if (IMainWindow *mw = mainWindow())
            mw->setProgressHolderVisible(false);
        if (m_bar) {
            m_bar->setText(QString());
            m_bar->setValue(0);
        }
    }
    // A copy would hide the bar when it died, while the first object was still using it.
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

    // The returned function holds `this`, so it must not outlive the RunProgress; both callers
    // keep the bar in a scope around its use.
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

// The row counts from 0, unlike ImportOutcome's failedRow, which cmdImport lowers by one before
// calling.
void scrollToRow(QTableView *view, const QAbstractItemModel &model, qint32 row)
{
    const QModelIndex at = model.index(row, 0);
    view->selectionModel()->select(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->scrollTo(at);
}

} // namespace

void frmImportWiz::setImporting(bool importing)
{
    // Only Stop takes input while rows are written; the other controls get back the state they had.
    static const char *const wasEnabled = "vlEnabledBeforeImport";
    m_importing = importing;
    const QList<QWidget *> controls{m_frame0, m_frame2, m_back, m_next, m_close, m_help};
    for (QWidget *w : controls) {
        if (importing) {
            w->setProperty(wasEnabled, w->isEnabled());
            w->setEnabled(false);
        } else {
            w->setEnabled(w->property(wasEnabled).toBool());
        }
    }
    // Cleared at both the start and the end of a run, so an old Stop cannot end the next import at
    // its first row.
    m_stopRequested = false;
    m_cmdStop->setVisible(importing);
    m_cmdStop->setEnabled(importing);
}

// Runs the data type's catalogue checks one after another, each as a full pass over the grid with
// the bar starting anew. The first database error ends the series, and its message waits until the
// bar, the cursor and the window are back to normal.
void frmImportWiz::cmdCheck()
{
    const QList<CatalogueCheckStep> steps = CatalogueChecks(Tipo);
    if (steps.isEmpty() || !Cn)
        return;
    // Events run only to paint the bar; the bulk editor must not change the grid under a check.
    const auto paint = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    // Excluding user input from processEvents only holds it back in the queue; disabling the
    // window makes it refuse that input.
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString failure;
    {
        // At least 1, so an empty grid does not give the bar a range from 0 to 0.
        RunProgress bar(std::max(1, m_grid.rowCount()), 0);
        const RowProgressSink show = bar.sink();
        for (const CatalogueCheckStep &step : steps) {
            bar.restart();
            show(QString(), 0);
            paint();
            try {
                RunCatalogueCheck(*Cn, m_grid, step, ComposerId, [&show, &paint](const QString &text, qint32 done) {
                    show(text, done);
                    paint();
                });
            } catch (const DbError &e) {
                // Only the text is kept here: leaving the function at this point would skip
                // restoring the cursor and enabling the window.
                failure = QStringLiteral("The check could not be completed.\r\nDatabase error #%1: %2")
                              .arg(e.code())
                              .arg(e.message());
            }
            // Comes before the test for failure, so marks set by a step that broke off halfway are
            // shown too.
            m_model->marksChanged();
            if (!failure.isEmpty())
                break;
        }
    }
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    if (!failure.isEmpty())
        interactive().message({failure, {}, MsgIcon::Exclamation});
}

void frmImportWiz::cmdRem()
{
    QList<int> rows;
    for (int r = 0; r < m_grid.rowCount(); ++r)
        if (m_grid.isSelected(r))
            rows << r;
    if (rows.isEmpty())
        return;
    // The rows are collected first and removed in one call, because each removal shifts the rows
    // below: with 2 and 5 selected, taking out 2 turns 5 into 4.
    m_grid.removeRows(rows);
    m_model->gridChanged();
    gridRowsChanged();
}

void frmImportWiz::sortColumn(int column)
{
    // A click on the column sorted last turns the order round, and another column starts
    // ascending. Clicking 3, 3, 1 gives ascending, descending, ascending.
    m_sortAscending = column == m_sortColumn ? !m_sortAscending : true;
    m_sortColumn = column;
    m_grid.sortByColumn(column, m_sortAscending);
    m_model->gridChanged();
    m_lv->horizontalHeader()->setSortIndicatorShown(true);
    m_lv->horizontalHeader()->setSortIndicator(column, m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void frmImportWiz::cmdStore()
{
    // Once a path has been chosen, later stores write to it without asking.
    QString path = StoreFilePath;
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
        // The comparison is case sensitive: "list" becomes "list.txt", and "list.TXT" becomes
        // "list.TXT.txt".
        if (!path.endsWith(QLatin1String(".txt"), Qt::CaseSensitive))
            path += QStringLiteral(".txt");
    }
    // Built once before the loop, so a retry writes the same text.
    const QString text = GridToTabText(m_grid);
    while (!TextFile::write(path, text)) {
        const MsgResult answer = interactive().message(
            {QStringLiteral("Error nr. 75  The file cannot be written.\r\nFile: ") + path,
             QStringLiteral("Export document"), MsgIcon::Critical, MsgButtons::AbortRetryIgnore, 2});
        // Abort leaves before the path is remembered, so the next store asks for a file again.
        if (answer == MsgResult::Abort)
            return;
        if (answer != MsgResult::Retry)
            break;
    }
    // The title is extended only when the path was asked for; otherwise each store would append
    // the path once more.
    if (!asked)
        return;
    StoreFilePath = path;
    setWindowTitle(windowTitle() + QStringLiteral(" (") + path + QLatin1Char(')'));
    SetLastDir(QStringLiteral("TempImport"), path);
}

void frmImportWiz::cmdLog()
{
    // The shell's answer is not looked at: with no log yet there is simply nothing to open.
    ShellOpen(ProgramFolder::file(QStringLiteral("Import.log")));
}

void frmImportWiz::showGridFault(const ImportValidation &fault)
{
    // A fault may carry a negative column, which gives no valid index to scroll to; column 0
    // stands in for it.
    const QModelIndex at = m_model->index(fault.row, std::max(0, fault.column));
    if (fault.fault == ImportValidation::Fault::MissingValue) {
        m_lv->selectionModel()->select(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // NoUpdate moves the current cell without touching the row selection made just above.
        m_lv->selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
    } else {
        m_model->setCellMark(fault.row, fault.column, CellMark::Red);
    }
    m_lv->scrollTo(at);
    // Lets the mark and the scrolling be painted before the message box appears over the grid.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    interactive().message({fault.message, {}, MsgIcon::Exclamation});
}

// Works in stages: missing values are looked for first, while the window is still free; then the
// grid is validated and, if sound, written with input locked; last, the lists are refreshed and
// the outcome is reported with the controls back in use.
void frmImportWiz::cmdImport()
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
    {
        // From the validation to the last row only Stop takes input (a click, Space, Enter, Esc or the window's
        // close box); nothing else may write inside the run's transaction.
        setImporting(true);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        RunProgress bar(m_grid.rowCount(), 1);
        // Declared outside the lock's scope because the result is needed after it, when the fault
        // is shown.
        std::optional<ImportValidation> v;
        {
            // The lock gets Stop as the one widget left usable and a callback that raises the same
            // flag as the button. Its scope ends before any message box, which needs input of its
            // own.
            WorkInputLock lock({m_cmdStop}, [this] { m_stopRequested = true; });
            // Events at the first row, so the bar and Stop show at once, then about every 50 ms.
            QElapsedTimer sinceEvents;
            const auto carryOn = [this, &sinceEvents] {
                // A new QElapsedTimer is invalid until started, so the first call goes through at
                // once. It restarts after the events, so time spent handling them does not count
                // towards the 50 ms.
                if (!sinceEvents.isValid() || sinceEvents.elapsed() >= 50) {
                    QApplication::processEvents();
                    sinceEvents.start();
                }
                return !m_stopRequested;
            };
            carryOn();
            // Validation cannot be cut short; a Stop during it ends the run at its first row.
            const RowProgressSink barSink = bar.sink();
            v = ValidateImportGrid(m_grid, Tipo, [&barSink, &carryOn](const QString &text, qint32 done) {
                barSink(text, done);
                carryOn();
            });
            m_model->marksChanged();
            if (v->ok) {
                const ImportRequest request{Tipo, ComposerId, ProgramFolder::file(QStringLiteral("Import.log")),
                                            QDateTime::currentDateTime(), bar.sink()};
                out = ImportRows(*Cn, m_grid, request, carryOn);
                ran = true;
            }
        }
        // This also clears m_stopRequested, so from here on a stopped run is known only by
        // out.stopped.
        setImporting(false);
        QApplication::restoreOverrideCursor();
        if (!v->ok)
            showGridFault(*v);
    }
    // Validation failed and showGridFault has already told the user.
    if (!ran)
        return;
    if (out.committed) {
        // The rows are in the catalogue: a second click would add them all again.
        m_cmdImport->setEnabled(false);
        if (Tipo == ImportTipo::Works)
            ReloadOpenComposerWorks();
        else if (Tipo == ImportTipo::Performers)
            RefreshMainList(ItemKind::Performer, 0);
        else if (Tipo == ImportTipo::Recordings)
            RefreshMainList(ItemKind::Recording, 0);
    }
    if (out.stopped) {
        interactive().message({QStringLiteral("Nothing was imported."), {}, MsgIcon::Exclamation});
        return;
    }
    // Text is gathered only for a run that was not committed. A committed run whose log failed is
    // reported further down with its row count, since its rows are stored all the same.
    QString text;
    if (!out.committed && out.logFailed)
        text = QStringLiteral("Import.log cannot be created: ") + out.logError;
    else if (!out.committed)
        text = out.error + (out.failedRow > 0 ? QStringLiteral(" (row %1)").arg(out.failedRow) : QString());
    if (!out.committed && !text.isEmpty()) {
        // failedRow counts from 1, and 0 means no particular row: a 3 is shown as "(row 3)" and
        // selects model row 2.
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

void frmImportWiz::ReloadOpenComposerWorks()
{
    // The window is found by composer: ComposerId 12 looks for the tag "12#Cps". With no such
    // window open nothing needs reloading.
    IFormWindow *w = FindFormByTag(QStringLiteral("frmItem"), QString::number(ComposerId) + QStringLiteral("#Cps"));
    if (w && w->cardWindow())
        w->cardWindow()->LoadCompositions();
}

} // namespace vl
