#include "attachments/imagestore.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

namespace vl {

ImageStore::ImageStore(Connection &cn, const QString &imagesFolder)
    : m_table(cn, imagesFolder, {QStringLiteral("Images"), QStringLiteral("ImageID"), QStringLiteral("ImageTitle"), 250})
{
}

QImage ImageStore::readPicture(const QString &path, QString *why)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(AllocationLimitMb);
    QImage picture = reader.read();
    if (picture.isNull() && why)
        *why = QStringLiteral("The file %1 is not a picture that can be read.")
                   .arg(QDir::toNativeSeparators(QFileInfo(path).fileName()));
    return picture;
}

QString ImageStore::checkPicture(const QImage &picture)
{
    if (picture.isNull())
        return QStringLiteral("The clipboard holds no picture that can be read.");
    const qint64 bytes = qint64(picture.width()) * picture.height() * 4;
    if (bytes > qint64(AllocationLimitMb) * 1024 * 1024)
        return QStringLiteral("The picture (%1 x %2 pixel) is too large to be stored.")
            .arg(picture.width())
            .arg(picture.height());
    return {};
}

bool ImageStore::writeBitmap(const QImage &picture, const QString &path, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("The file %1 could not be written: %2")
                         .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    // RGB32 has no palette and no alpha, so the bitmap comes out with 24 bits a pixel.
    QImageWriter writer(&file, "bmp");
    if (!writer.write(picture.convertToFormat(QImage::Format_RGB32)) || !file.commit()) {
        file.cancelWriting();
        if (error)
            *error = QStringLiteral("The file %1 could not be written: %2")
                         .arg(QDir::toNativeSeparators(path), writer.errorString());
        return false;
    }
    return true;
}

std::optional<ImageDocRow> ImageStore::add(qint32 ownerId, const QString &kind, const QString &title,
                                           const QImage &picture, QString *error)
{
    return m_table.add(ownerId, kind, title,
                       [&picture](const QString &path, QString *why) { return writeBitmap(picture, path, why); },
                       error);
}

bool ImageStore::replace(qint64 id, const QString &title, const QImage &picture, QString *error)
{
    return m_table.replace(id, title,
                           [&picture](const QString &path, QString *why) { return writeBitmap(picture, path, why); },
                           error);
}

} // namespace vl
