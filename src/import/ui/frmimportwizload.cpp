// The source and its load: the file chosen, the schema written, the rows read on a thread of their own, and
// the grid built from them.
#include "import/ui/frmimportwiz.h"

#include "core/globals.h"
#include "core/imainwindow.h"
#include "core/iprogressbar.h"
#include "core/launchers.h"
#include "core/windowplacement.h"
#include "import/importfields.h"
#include "import/ui/textgridmodel.h"
#include "platform/iinteractive.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QTableView>
#include <QThread>

namespace vl {

namespace {

bool chooseComposer(qint32 &composerId)
{
    const ChooseItemResult r = OpenNewFormChooseItem(QStringLiteral("Cps"), composerId);
    if (r.Id <= 0)
        return false;
    composerId = r.Id;
    return true;
}

// The icon of the data type's rows; a type without one keeps the key it had.
QString gridIconKeyOf(qint16 tipo, const QString &current)
{
    QString key = current;
    for (const ImportDataType &t : ImportDataTypes())
        if (t.tipo == tipo)
            key = t.iconKey;
    return key;
}

bool writeSchemaIni(const frmImportWiz::Paths &paths, bool tabDelimited, const QString &delimiter,
                    const QList<int> &tags)
{
    const QFileInfo dir(paths.WorkDir);
    if (dir.isDir() && !dir.isWritable()) {
        interactive().message(
            {QStringLiteral("The folder: ") + paths.WorkDir + QStringLiteral(" must be writeable.\nCannot continue"),
             {},
             MsgIcon::Critical});
        return false;
    }
    const QString text = SchemaIniText(paths.CopyName, tabDelimited, delimiter, tags);
    QSaveFile f(paths.WorkDir + QStringLiteral("Schema.ini"));
    const QByteArray bytes = text.toUtf8();
    if (!dir.isDir() || !f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        interactive().message({QStringLiteral("Error#: %1\n%2\nUnable to create schema.")
                                   .arg(int(f.error()))
                                   .arg(dir.isDir() ? f.errorString() : QStringLiteral("The work folder is missing.")),
                               {},
                               MsgIcon::Critical});
        return false;
    }
    return true;
}

void sizeGridColumns(QTableView *view, const TextGrid &grid, const QStringList &fields)
{
    // The caption and a sample of rows set each width; measuring every row of a large file would stall.
    const QFontMetrics fm = view->fontMetrics();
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

} // namespace

void frmImportWiz::showLoadProgress(int percent)
{
    IMainWindow *mw = mainWindow();
    IProgressBar *bar = mw ? mw->mainProgressBar() : nullptr;
    if (!bar)
        return;
    if (percent < 0) {
        mw->setProgressHolderVisible(false);
        return;
    }
    mw->setProgressHolderVisible(true);
    bar->setMin(0);
    bar->setMax(100);
    bar->setValue(percent);
    bar->setText(QStringLiteral("Loading.. %1%").arg(percent));
}

void frmImportWiz::ChooseSourceFile()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Please select the file");
    request.initialDir = GetLastDir(QStringLiteral("List"));
    request.filter =
        WorklistMode ? QStringLiteral("Velloran allmusic file (*.amwl)|*.amwl") : QStringLiteral("Text (*.txt)|*.txt");
    const FileDialogResult r = interactive().fileDialog(request);
    if (!r.accepted || r.files.isEmpty() || r.files.first().isEmpty())
        return;
    ImportPaths.SourcePath = r.files.first();
    m_txtFile->setText(ImportPaths.SourcePath);
    SetLastDir(QStringLiteral("List"), ImportPaths.SourcePath);
}

void frmImportWiz::fileTextChanged()
{
    const bool any = !m_txtFile->text().trimmed().isEmpty();
    m_cmdNotepad->setEnabled(any);
    m_cmdBreakUp->setEnabled(any);
    EnableNextButton();
}

void frmImportWiz::GoNext()
{
    if (isLoading())
        return;
    if (CurrentStep == 0) {
        GridIconKey = gridIconKeyOf(Tipo, GridIconKey);
        if (Tipo == ImportTipo::Works && !chooseComposer(ComposerId)) {
            EnableNextButton();
            return;
        }
        if (WorklistMode) {
            loadDone(LoadWorklist(m_txtFile->text(), int(AvailableFields.size())));
            return;
        }
        QList<int> tags;
        for (int k = 0; k < m_lv2->count(); ++k)
            tags << m_lv2->item(k)->data(Qt::UserRole).toInt();
        if (!writeSchemaIni(ImportPaths, m_optTab->isChecked(), m_txtDelimiter->text(), tags)) {
            m_txtFile->clear();
            ImportPaths.SourcePath.clear();
            EnableNextButton();
            return;
        }
        startLoad();
        return;
    }
    EnableNextButton();
}

void frmImportWiz::setBusy(bool busy)
{
    // Disabling the focused Next would hand the focus to any control of the main window; Esc must reach the wizard.
    if (busy && isAncestorOf(QApplication::focusWidget()))
        setFocus(Qt::OtherFocusReason);
    m_frame0->setEnabled(!busy);
    m_back->setEnabled(!busy);
    if (busy)
        m_next->setEnabled(false);
    setCursor(busy ? Qt::BusyCursor : Qt::ArrowCursor);
}

void frmImportWiz::startLoad()
{
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    auto cancel = m_cancel;
    const QString source = ImportPaths.SourcePath;
    const QString copy = ImportPaths.CopyPath;
    const QString schema = ImportPaths.WorkDir + QStringLiteral("Schema.ini");
    const QString name = ImportPaths.CopyName;
    const int width = int(AvailableFields.size());
    auto result = std::make_shared<ImportLoad>();
    QPointer<frmImportWiz> self(this);
    const std::function<void(int)> probe = loadProbe;
    // LoadTextSource ends a load whose allocation fails with its message, so nothing escapes the thread.
    m_loader = QThread::create([=] {
        *result = LoadTextSource(source, copy, schema, name, width, cancel.get(), [self, probe](int percent) {
            if (probe)
                probe(percent);
            QMetaObject::invokeMethod(
                qApp,
                [self, percent] {
                    if (self && self->isLoading())
                        showLoadProgress(percent);
                },
                Qt::QueuedConnection);
        });
    });
    connect(m_loader, &QThread::finished, this, [this, result] {
        m_loader->deleteLater();
        m_loader = nullptr;
        showLoadProgress(-1);
        setBusy(false);
        loadDone(*result);
    });
    setBusy(true);
    showLoadProgress(0);
    m_loader->start();
}

void frmImportWiz::loadDone(const ImportLoad &load)
{
    QString error = load.error;
    if (load.ok) {
        try {
            m_importRs = load.table;
            PrepareGrid();
            ShowStep(2);
        } catch (const std::bad_alloc &) {
            m_importRs = {};
            m_grid.clear();
            m_model->gridChanged();
            error = QStringLiteral("There is not enough memory to show the file: %1").arg(ImportPaths.SourcePath);
        }
    }
    if (!load.ok && load.cancelled)
        error.clear();
    if (!error.isEmpty())
        interactive().message({error + QStringLiteral("\nUnable to import the file."), {}, MsgIcon::Exclamation});
    if (CurrentStep < 2)
        EnableNextButton();
    emit loadFinished();
}

void frmImportWiz::PrepareGrid()
{
    m_model->setIconKey(GridIconKey);
    m_model->setHeaders(AvailableFields, MaxLenFields);
    m_grid.reset(m_importRs);
    m_model->gridChanged();
    gridRowsChanged();
    sizeGridColumns(m_lv, m_grid, AvailableFields);
}

void frmImportWiz::PopolaGriglia()
{
    m_grid.refill();
    m_model->gridChanged();
    gridRowsChanged();
    sizeGridColumns(m_lv, m_grid, AvailableFields);
}

} // namespace vl
