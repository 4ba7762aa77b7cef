#include "attachments/imagestore.h"

#include "core/pictureintake.h"
#include "platform/files/commitsavefile.h"
#include "platform/files/regularfile.h"
#include "platform/files/savefile.h"
#include "platform/files/wholewritedevice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <cstdlib>
#include <limits>

#include <sys/mman.h>

namespace vl {

ImageStore::ImageStore(Connection &cn, const QString &imagesFolder)
    : m_table(cn, imagesFolder,
              {QStringLiteral("Images"), QStringLiteral("ImageID"), QStringLiteral("ImageTitle"), 250})
{}

namespace {

quint32 le32(const uchar *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

// A picture of many megapixels is a new block of tens of megabytes at each read, which the system hands out a
// page at a time as it is first written: thousands of page faults, each costly in a virtual machine. Asked
// for in huge pages, the block comes in a few dozen.
QImage newPicture(int width, int height)
{
    constexpr qsizetype Huge = 2 * 1024 * 1024;
    const qsizetype bytes = qsizetype(width) * height * 4;
    if (bytes < Huge)
        return QImage(width, height, QImage::Format_RGB32);
    const qsizetype size = (bytes + Huge - 1) / Huge * Huge;
    void *block = std::aligned_alloc(Huge, size_t(size));
    if (!block)
        return {};
    madvise(block, size_t(size), MADV_HUGEPAGE);
    return QImage(
        static_cast<uchar *>(block), width, height, qsizetype(width) * 4, QImage::Format_RGB32,
        [](void *p) { std::free(p); }, block);
}

// The bitmaps the program writes itself (uncompressed, 24 bits a pixel) are read straight from the mapped
// file: a card steps through pictures of many megapixels. Anything else is left to QImageReader (null here).
QImage readOwnBitmap(QFile &file)
{
    if (file.size() < 54)
        return {};
    const qint64 size = file.size();
    const uchar *data = file.map(0, size);
    if (!data || data[0] != 'B' || data[1] != 'M')
        return {};
    const quint32 offset = le32(data + 10);
    const quint32 header = le32(data + 14);
    const qint32 width = qint32(le32(data + 18));
    const qint32 height = qint32(le32(data + 22));
    const int planes = data[26] | data[27] << 8;
    const int bits = data[28] | data[29] << 8;
    const quint32 compression = le32(data + 30);
    if (header < 40 || planes != 1 || bits != 24 || compression != 0 || width <= 0 || height == 0
        || height == std::numeric_limits<qint32>::min())
        return {};
    const qint64 rows = height < 0 ? -qint64(height) : height;
    // Both sides are below 2^31, so their product fits; times four bytes it might not.
    if (qint64(width) * rows > qint64(ImageStore::AllocationLimitMb) * 1024 * 1024 / 4)
        return {};
    const qint64 stride = (qint64(width) * 3 + 3) & ~qint64(3);
    if (offset < 14 + header || qint64(offset) + stride * rows > size)
        return {};
    QImage picture = newPicture(width, int(rows));
    if (picture.isNull())
        return {};
    for (qint64 y = 0; y < rows; ++y) {
        // Bottom-up unless the height is negative.
        const uchar *src = data + offset + stride * (height > 0 ? rows - 1 - y : y);
        auto *dst = reinterpret_cast<QRgb *>(picture.scanLine(int(y)));
        for (qint32 x = 0; x < width; ++x, src += 3)
            dst[x] = qRgb(src[2], src[1], src[0]);
    }
    return picture;
}

} // namespace

QImage ImageStore::readPicture(const QString &path, QString *why)
{
    QFile file;
    const RegularFile::Status status = RegularFile::open(path, file);
    QImage picture;
    if (status == RegularFile::Status::Ok) {
        picture = readOwnBitmap(file);
        if (picture.isNull() && file.seek(0)) {
            QImageReader reader(&file);
            reader.setDecideFormatFromContent(true);
            reader.setAllocationLimit(AllocationLimitMb);
            picture = reader.read();
        }
    }
    if (picture.isNull() && why)
        *why = status == RegularFile::Status::NotRegular
                 ? RegularFile::message(status, path)
                 : QStringLiteral("The file %1 is not a picture that can be read.")
                       .arg(QDir::toNativeSeparators(QFileInfo(path).fileName()));
    return picture;
}

QString ImageStore::checkPicture(const QImage &picture)
{
    if (picture.isNull())
        return QStringLiteral("The clipboard holds no picture that can be read.");
    return PictureSizeRefusal(picture.size());
}

bool ImageStore::writeBitmap(const QImage &picture, const QString &path, QString *error)
{
    SaveFile file(path);
    // Unbuffered and written whole, so that a failed write comes back with the system's reason: the image writer
    // itself knows no more than "Unknown error".
    if (file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        WholeWriteDevice whole(file);
        // RGB32 has no palette and no alpha, so the bitmap comes out with 24 bits a pixel.
        QImageWriter writer(&whole, "bmp");
        if (!writer.write(picture.convertToFormat(QImage::Format_RGB32))) {
            if (error)
                *error = whole.systemError() != 0 ? qt_error_string(whole.systemError()) : writer.errorString();
            file.cancelWriting();
            return false;
        }
        const FileCommit commit = CommitSaveFile(file);
        if (!commit.inPlace() && error)
            *error = commit.why;
        return commit.inPlace();
    }
    if (error)
        *error = file.errorString();
    return false;
}

std::optional<ImageDocRow> ImageStore::add(qint32 ownerId, const QString &kind, const QString &title,
                                           const QImage &picture, QString *error)
{
    return m_table.add(
        ownerId, kind, title, [&picture](const QString &path, QString *why) { return writeBitmap(picture, path, why); },
        error);
}

bool ImageStore::replace(qint64 id, const QString &title, const QImage &picture, QString *error)
{
    return m_table.replace(
        id, title, [&picture](const QString &path, QString *why) { return writeBitmap(picture, path, why); }, error);
}

} // namespace vl
