#include "core/pictureexport.h"

#include "core/windowplacement.h"
#include "platform/desktop/iinteractive.h"
#include "platform/files/commitsavefile.h"
#include "platform/files/savefile.h"
#include "platform/files/wholewritedevice.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>

namespace vl {

namespace {

using Failure = ExportFailure;

} // namespace

ExportFailure SystemExportFailure(int systemError)
{
    return {systemError, qt_error_string(systemError)};
}

QString ExportFailureText(const ExportFailure &failure, const QString &file, QStringView lineBreak)
{
    return QStringLiteral("Error nr. ") + QString::number(failure.number) + QStringLiteral("  ") + failure.description
         + QLatin1Char('.') + lineBreak + QStringLiteral("File: ") + file;
}

std::optional<ExportFailure> WriteBitmapFile(const QImage &picture, const QString &path)
{
    SaveFile file(path);
    // Unbuffered and written whole: a buffered rest that the disk could not take was once committed cut short
    // and reported written, and a failed write comes back with the system's reason, which the image writer lacks.
    if (const int error = OpenSaveFile(file, QIODevice::WriteOnly | QIODevice::Unbuffered); error != 0)
        return SystemExportFailure(error);
    WholeWriteDevice whole(file);
    QImageWriter writer(&whole, "bmp");
    if (!writer.write(picture)) {
        // Only a picture the format cannot hold fails without the system.
        const Failure failure = whole.systemError() != 0
                                  ? SystemExportFailure(whole.systemError())
                                  : Failure{static_cast<int>(writer.error()), writer.errorString()};
        file.cancelWriting();
        return failure;
    }
    if (const FileCommit commit = CommitSaveFile(file); !commit.inPlace())
        return SystemExportFailure(commit.systemError);
    return std::nullopt;
}

namespace {

// Abort ends the export, Retry runs the step again, Ignore goes on with the next step.
enum class Next { Done, Abort };
Next runStep(const std::function<std::optional<Failure>()> &step, const QString &fileName, const QString &title)
{
    for (;;) {
        const auto failure = step();
        if (!failure)
            return Next::Done;
        MessageRequest r;
        r.title = title;
        r.icon = MsgIcon::Critical;
        r.buttons = MsgButtons::AbortRetryIgnore;
        r.defaultButton = 2;
        r.text = ExportFailureText(*failure, QDir::toNativeSeparators(fileName), u"\n");
        const MsgResult answer = interactive().message(r);
        if (answer == MsgResult::Retry)
            continue;
        return answer == MsgResult::Ignore ? Next::Done : Next::Abort;
    }
}

} // namespace

void ExportToChosenFile(const ExportRequest &request)
{
    FileDialogRequest req;
    req.mode = FileDialogRequest::Mode::Save;
    req.title = request.dialogTitle;
    req.filter = request.filter;
    req.initialDir = GetLastDir(request.folderKind);
    const FileDialogResult res = interactive().fileDialog(req);
    if (!res.accepted || res.files.isEmpty())
        return;
    QString name = res.files.first();
    if (!name.endsWith(request.extension, Qt::CaseSensitive)) {
        name += request.extension;
        // The dialog asked about the name chosen, not about this one.
        if (QFileInfo::exists(name)) {
            MessageRequest q;
            q.title = request.errorTitle;
            q.icon = MsgIcon::Exclamation;
            q.buttons = MsgButtons::YesNo;
            q.defaultButton = 2;
            q.text =
                QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(QDir::toNativeSeparators(name));
            if (interactive().message(q) != MsgResult::Yes)
                return;
        }
    }

    if (runStep([&] { return request.write(name); }, name, request.errorTitle) == Next::Abort)
        return;
    SetLastDir(request.folderKind, name);
}

void ExportPictureToFile(const QImage &picture)
{
    ExportToChosenFile({QStringLiteral("Export Image"), QStringLiteral("Bitmap image (bmp)|*.bmp"),
                        QStringLiteral("ImageEx"), QStringLiteral(".bmp"), QStringLiteral("Export image"),
                        [&picture](const QString &path) { return WriteBitmapFile(picture, path); }});
}

} // namespace vl
