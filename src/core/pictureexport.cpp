#include "core/pictureexport.h"

#include "core/windowplacement.h"
#include "platform/iinteractive.h"

#include <QDir>
#include <QImageWriter>
#include <QSaveFile>

namespace vl {

namespace {

struct Failure
{
    int number = 0;
    QString description;
};

std::optional<Failure> writeBitmap(const QImage &picture, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Failure{static_cast<int>(file.error()), file.errorString()};
    QImageWriter writer(&file, "bmp");
    if (!writer.write(picture)) {
        file.cancelWriting();
        return Failure{static_cast<int>(writer.error()), writer.errorString()};
    }
    if (!file.commit())
        return Failure{static_cast<int>(file.error()), file.errorString()};
    return std::nullopt;
}

// Abort ends the export, Retry runs the step again, Ignore goes on with the next step.
enum class Next { Done, Abort };
Next runStep(const std::function<std::optional<Failure>()> &step, const QString &fileName)
{
    for (;;) {
        const auto failure = step();
        if (!failure)
            return Next::Done;
        MessageRequest r;
        r.title = QStringLiteral("Export image");
        r.icon = MsgIcon::Critical;
        r.buttons = MsgButtons::AbortRetryIgnore;
        r.defaultButton = 2;
        r.text = QStringLiteral("Error nr. %1  %2.\nFile: %3")
                     .arg(failure->number)
                     .arg(failure->description, QDir::toNativeSeparators(fileName));
        const MsgResult answer = interactive().message(r);
        if (answer == MsgResult::Retry)
            continue;
        return answer == MsgResult::Ignore ? Next::Done : Next::Abort;
    }
}

} // namespace

void ExportPictureToFile(const QImage &picture)
{
    FileDialogRequest req;
    req.mode = FileDialogRequest::Mode::Save;
    req.title = QStringLiteral("Export Image");
    req.filter = QStringLiteral("Bitmap image (bmp)|*.bmp");
    req.initialDir = GetLastDir(QStringLiteral("ImageEx"));
    const FileDialogResult res = interactive().fileDialog(req);
    if (!res.accepted || res.files.isEmpty())
        return;
    QString name = res.files.first();
    if (!name.endsWith(QLatin1String(".bmp"), Qt::CaseSensitive))
        name += QLatin1String(".bmp");

    if (runStep([&] { return writeBitmap(picture, name); }, name) == Next::Abort)
        return;
    SetLastDir(QStringLiteral("ImageEx"), name);
}

} // namespace vl
