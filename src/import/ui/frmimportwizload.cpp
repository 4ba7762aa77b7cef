// The source and its load: the file chosen, the schema written, the rows read on a thread of their own, and
// the grid built from them.
#include "import/ui/frmimportwiz.h"

#include "core/globals.h"
#include "core/imainwindow.h"
#include "core/iprogressbar.h"
#include "core/launchers.h"
#include "core/windowplacement.h"
#include "import/importfields.h"
#include "import/textsourcereader.h"
#include "import/ui/importgridstep.h"
#include "import/ui/importsourcestep.h"
#include "platform/desktop/iinteractive.h"
#include "platform/files/commitsavefile.h"
#include "platform/files/savefile.h"

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QThread>

namespace vl {

namespace {

// An Id of zero or less counts as no choice: composerId then keeps its value and the caller stops.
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

// Returns true only once the new file is in place; every failure shows its own message here, so
// the caller only has to stop. workDir is joined to the file name without a separator, so it must
// already end with one.
bool writeSchemaIni(const QString &workDir, const QString &copyName, bool tabDelimited, const QString &delimiter,
                    const QList<int> &tags)
{
    const QFileInfo dir(workDir);
    // This test catches only a folder that exists but refuses writing. A missing folder passes it
    // and is reported by the second message below.
    if (dir.isDir() && !dir.isWritable()) {
        interactive().message(
            {QStringLiteral("The folder: ") + workDir + QStringLiteral(" must be writeable.\nCannot continue"),
             {},
             MsgIcon::Critical});
        return false;
    }
    const QString text = SchemaIniText(copyName, tabDelimited, delimiter, tags);
    SaveFile f(workDir + QStringLiteral("Schema.ini"));
    // The size is taken from the encoded bytes, since write() counts bytes: an "é" is one
    // character of the text but two bytes here.
    const QByteArray bytes = text.toUtf8();
    QString why;
    FileCommit commit;
    // The tests run left to right: nothing is opened without a folder, and the commit is reached
    // only after a complete write. If an earlier test fails, commit keeps its default state and
    // the reason comes from the folder or from the file's own error.
    if (!dir.isDir() || !f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()
        || !(commit = CommitSaveFile(f)).inPlace()) {
        why = commit.why;
        if (why.isEmpty())
            why = dir.isDir() ? f.errorString() : QStringLiteral("The work folder is missing.");
        interactive().message({QStringLiteral("Error#: %1\n%2\nUnable to create schema.").arg(int(f.error())).arg(why),
                               {},
                               MsgIcon::Critical});
        return false;
    }
    return true;
}

} // namespace

// A negative percent means the load is over and hides the holder; any other value shows it.
// Without a main window or a bar the call does nothing.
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

// Only step 0 has work to do here. The composer is settled first because both ways of loading need
// it, then a worklist is parsed within the call, while any other file needs its schema and a
// thread.
void frmImportWiz::GoNext()
{
    if (isLoading())
        return;
    if (m_currentStep == 0) {
        m_gridIconKey = gridIconKeyOf(m_source->tipo(), m_gridIconKey);
        if (m_source->tipo() == ImportTipo::Works && !chooseComposer(m_composerId)) {
            EnableNextButton();
            return;
        }
        // The worklist's text is already held by the source step, so no schema or thread is used;
        // the result still ends in loadDone like the threaded one.
        if (m_source->worklistMode()) {
            loadDone(LoadWorklist(m_source->fileText(), int(m_source->fields().size())));
            return;
        }
        // The schema has to be on disk before startLoad, which hands its path to the reader.
        if (!writeSchemaIni(m_paths.WorkDir, m_paths.CopyName, m_source->tabDelimited(), m_source->delimiter(),
                            m_source->mappedColumns())) {
            m_source->clearSource();
            return;
        }
        startLoad();
        return;
    }
    EnableNextButton();
}

// Next is only ever disabled here. When the work ends, loadDone calls EnableNextButton if the
// wizard has not moved on, so this method need not know whether Next may be pressed.
void frmImportWiz::setBusy(bool busy)
{
    // Disabling the focused Next would hand the focus to any control of the main window; Esc must reach the wizard.
    if (busy && isAncestorOf(QApplication::focusWidget()))
        setFocus(Qt::OtherFocusReason);
    m_source->setEnabled(!busy);
    m_back->setEnabled(!busy);
    if (busy)
        m_next->setEnabled(false);
    setCursor(busy ? Qt::BusyCursor : Qt::ArrowCursor);
}

// Everything the thread needs is read from the widgets here, on the interface's thread, and
// captured by value; the thread itself touches no control.
void frmImportWiz::startLoad()
{
    // Each load gets a new flag, so a cancel meant for an earlier load cannot stop this one. The
    // thread holds a share of it, which keeps the flag alive while the reader polls the raw
    // pointer.
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    auto cancel = m_cancel;
    const QString source = m_source->sourcePath();
    const QString copy = m_paths.CopyPath;
    const QString schema = m_paths.WorkDir + QStringLiteral("Schema.ini");
    const QString name = m_paths.CopyName;
    const int width = int(m_source->fields().size());
    // The thread fills this object and the finished handler reads it only after the thread's work
    // has ended, so it needs no lock.
    auto result = std::make_shared<ImportLoad>();
    QPointer<frmImportWiz> self(this);
    const std::shared_ptr<const TextSourceReader> reader = m_reader;
    // LoadTextSource ends a load whose allocation fails with its message, so nothing escapes the thread.
    m_loader = QThread::create([=] {
        *result = reader->read(source, copy, schema, name, width, cancel.get(), [self](int percent) {
            // Reports are posted to qApp and not to the wizard, so one may be delivered after the
            // wizard is gone or the load is over; self and isLoading() are tested on delivery for
            // that reason.
            QMetaObject::invokeMethod(
                qApp,
                [self, percent] {
                    if (self && self->isLoading())
                        showLoadProgress(percent);
                },
                Qt::QueuedConnection);
        });
    });
    // With this as context the handler runs on the wizard's thread, and not at all once the wizard
    // is destroyed. The loader, bar and controls are reset before loadDone, because loadDone may
    // open a message box and emits loadFinished.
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

// Both ways of loading end here: rows go to the grid and step 2 opens, a cancelled load ends
// quietly, and any other failure shows its message.
void frmImportWiz::loadDone(const ImportLoad &load)
{
    QString error = load.error;
    if (load.ok) {
        try {
            m_gridStep->showRows(
                {load.table, m_source->tipo(), m_composerId, m_gridIconKey, m_source->fields(), m_source->maxLens()});
            ShowStep(2);
        } catch (const std::bad_alloc &) {
            // Running out of memory while the grid is built turns a good load into a failed one:
            // the half-built rows are dropped and the wizard reports the error.
            m_gridStep->clearRows(false);
            error = QStringLiteral("There is not enough memory to show the file: %1").arg(m_source->sourcePath());
        }
    }
    if (!load.ok && load.cancelled)
        error.clear();
    if (!error.isEmpty())
        interactive().message({error + QStringLiteral("\nUnable to import the file."), {}, MsgIcon::Exclamation});
    // setBusy left Next disabled, so a wizard that did not reach step 2 has to have it worked out
    // again.
    if (m_currentStep < 2)
        EnableNextButton();
    emit loadFinished();
}

} // namespace vl
