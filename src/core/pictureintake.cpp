#include "core/pictureintake.h"

#include "platform/files/regularfile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>

namespace vl {

namespace {

// A second guard for formats that tell their size only once decoded: 50 megapixels of 64-bit colour fit.
constexpr int DecodeLimitMb = 512;

void tell(const QString &reason, QString *why)
{
    if (why)
        *why = reason;
}

// The decoded picture, or null with the reason when there is none or it is too large.
QImage accepted(QImage picture, const QString &notPicture, QString *why)
{
    if (picture.isNull()) {
        tell(notPicture, why);
        return {};
    }
    if (const QString refusal = PictureSizeRefusal(picture.size()); !refusal.isEmpty()) {
        tell(refusal, why);
        return {};
    }
    return picture;
}

// Null with the reason when the size is refused or nothing could be decoded (notPicture then).
QImage readChecked(QImageReader &reader, const QString &notPicture, QString *why)
{
    reader.setAllocationLimit(DecodeLimitMb);
    if (const QSize size = reader.size(); size.isValid())
        if (const QString refusal = PictureSizeRefusal(size); !refusal.isEmpty()) {
            tell(refusal, why);
            return {};
        }
    return accepted(reader.read(), notPicture, why);
}

} // namespace

QString PictureSizeRefusal(const QSize &size)
{
    if (qint64(size.width()) * qint64(size.height()) <= MaxPicturePixels)
        return {};
    return QStringLiteral("The picture is %1 \u00d7 %2 pixels, more than the %3 megapixels a picture may have.")
        .arg(size.width())
        .arg(size.height())
        .arg(MaxPicturePixels / 1'000'000);
}

QString PictureOpenFilter()
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format).toLower();
    patterns.sort();
    patterns.removeDuplicates();
    const QString all = patterns.join(QLatin1Char(';'));
    return QStringLiteral("Images (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif|All pictures|") + all;
}

QImage ReadPictureToTakeIn(const QString &path, QString *why)
{
    QFile file;
    if (const RegularFile::Status s = RegularFile::open(path, file); s == RegularFile::Status::NotRegular) {
        tell(RegularFile::message(s, path), why);
        return {};
    }
    // A file that could not be opened reads as no picture.
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    return readChecked(reader,
                       QStringLiteral("The file %1 is not a picture that can be read.")
                           .arg(QDir::toNativeSeparators(QFileInfo(path).fileName())),
                       why);
}

QImage ClipboardPictureToTakeIn(const QMimeData *data, QString *why)
{
    if (!data)
        return {};
    const QString notPicture = QStringLiteral("The clipboard holds no picture that can be read.");
    // Looked up in the list the owner gave, asked for once: an owner that does not answer is asked nothing more.
    const QStringList offered = data->formats();
    bool askedForData = false;
    // Another program offers its picture encoded (PNG, BMP ...): the header tells the size.
    for (const QByteArray &type : QImageReader::supportedMimeTypes()) {
        const QString format = QString::fromLatin1(type);
        if (!offered.contains(format))
            continue;
        askedForData = true;
        QByteArray bytes = data->data(format);
        // Nothing came: an owner that lists a picture and then does not send it is not asked for another.
        if (bytes.isEmpty())
            return {};
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        QString reason;
        QImage picture = readChecked(reader, notPicture, &reason);
        if (!picture.isNull())
            return picture;
        if (reason != notPicture) {
            tell(reason, why);
            return {};
        }
    }
    // A picture this program put there is already decoded.
    if (askedForData || !offered.contains(QLatin1String("application/x-qt-image")))
        return {};
    return accepted(qvariant_cast<QImage>(data->imageData()), notPicture, why);
}

} // namespace vl
