/*
 * Runs the file dialog and turns its answer into the fields callers read afterwards. ShowOpen and
 * ShowSave both end in ShowFileDialog, which builds a request from the object's settings, passes
 * it to the interactive service and sorts the result into cancel, too long, several files or one
 * file. Failures are recorded in m_error, which is cleared at the start of a run, so DlgError
 * describes the latest dialog.
 */
#include "winutil/clsgsfiledialog.h"

#include "platform/desktop/iinteractive.h"

#include <QFileInfo>

namespace vl {

namespace {

const QString &errorSource()
{
    static const QString source = QStringLiteral("clsGSFileDialg.ShowFileDialog");
    return source;
}

} // namespace

QString GetCommonDialogErrorText(qint32, const QString &)
{
    // The error-text library is a Windows resource file that this platform does not have.
    return {};
}

void clsGSFileDialog::ShowOpen(WId)
{
    ShowFileDialog(false);
}

void clsGSFileDialog::ShowSave(WId)
{
    ShowFileDialog(true);
}

void clsGSFileDialog::ShowFileDialog(bool save)
{
    m_multiSelect = false;
    m_error.Clear();

    FileDialogRequest r;
    // A save request ignores the multiselect flag, so it asks for one name at most.
    r.mode = save ? FileDialogRequest::Mode::Save
                  : (Flag_AllowMultiselect() ? FileDialogRequest::Mode::OpenMultiple : FileDialogRequest::Mode::Open);
    r.title = DialogTitle;
    r.filter = Filter;
    // Filter positions count from 1; the field's default of 0, like a negative value, becomes 1.
    r.filterIndex = FilterIndex < 1 ? 1 : FilterIndex;
    r.initialDir = InitDir;
    r.fileName = m_filename;
    r.defaultExt = DefaultExt;
    r.confirmOverwrite = true; // never replace a user's file without asking

    const FileDialogResult result = interactive().fileDialog(r);

    // Records the error and empties the file list; the filename and path from before the call stay
    // as they are.
    auto fail = [this](qint32 number, const QString &description) {
        m_error.Number = number;
        m_error.Description = description;
        m_error.Source = errorSource();
        m_fileList = QStringList();
    };
    if (!result.accepted || result.files.isEmpty()) {
        fail(CancelError(), GetCommonDialogErrorText(CancelError(), QStringLiteral("CMDLGDE.DLL")));
        return;
    }

    // With multiselect on but a single file picked, the result takes the single-file form:
    // FileTitle is set and FileList stays empty.
    const bool several = result.files.size() > 1 && Flag_AllowMultiselect();
    QString folder = QFileInfo(result.files.front()).absolutePath();
    QStringList names;
    QString buffer;
    if (several) {
        // Folder first, then the bare names, split by NUL: /a/x.txt and /a/y.txt give "/a",
        // "x.txt", "y.txt", 14 characters with the two separators.
        buffer = folder;
        for (const QString &f : result.files) {
            names << QFileInfo(f).fileName();
            buffer += QChar(u'\0') + names.back();
        }
    } else {
        buffer = result.files.front();
    }
    // The buffer holds the list and its two terminators.
    if (buffer.size() + 2 > BufferSize) {
        fail(FNERR_BUFFERTOOSMALL, QStringLiteral("Puffer zu klein.") + QStringLiteral("\r\n")
                                       + QStringLiteral("Wählen Sie weniger Dateien aus."));
        return;
    }

    if (several) {
        FileTitle.clear();
        m_filename = buffer;
        m_filePath = folder;
        m_fileList = names;
        m_multiSelect = true;
    } else {
        FileTitle = QFileInfo(buffer).fileName();
        m_filename = buffer;
        // Cutting the title off "/a/x.txt" leaves "/a/"; the slash is dropped below, so both
        // branches give a folder without one.
        m_filePath = m_filename.left(m_filename.size() - FileTitle.size());
        m_fileList = QStringList();
    }
    if (m_filePath.endsWith(u'/'))
        m_filePath.chop(1);
}

} // namespace vl
