#pragma once

#include "attachments/attachmentfiles.h"

#include <QImage>
#include <QSize>

namespace vl {

// The pictures of the cards: rows of Images and their bitmap files, named by ImageID without extension, in
// the images folder. Pictures are stored as 24-bit Windows bitmaps, as reports and the web site read them.
class ImageStore
{
public:
    ImageStore(Connection &cn, const QString &imagesFolder);

    // The card's pictures by OrderNbr (LoadImages).
    std::vector<ImageDocRow> rows(qint32 ownerId, const QString &kind) const { return m_table.rows(ownerId, kind); }
    QString fileOf(qint64 id) const { return m_table.fileOf(id); }

    // Save_Image: a new picture after the owner's last one.
    std::optional<ImageDocRow> add(qint32 ownerId, const QString &kind, const QString &title, const QImage &picture,
                                   QString *error);
    // Replace_Image: the new picture and title; a failure keeps the old ones.
    bool replace(qint64 id, const QString &title, const QImage &picture, QString *error);
    bool rename(qint64 id, const QString &title, QString *error) { return m_table.rename(id, title, error); }
    bool remove(qint64 id, QString *error) { return m_table.remove(id, error); }
    bool sort(qint32 ownerId, const QString &kind, const QList<qint64> &ids, QString *error)
    {
        return m_table.sort(ownerId, kind, ids, error);
    }
    QString storedTitle(const QString &title) const { return m_table.storedTitle(title); }

    // Reads a picture by its content, whatever its name says. A file that is no picture, is damaged or would
    // take more than the allocation limit gives a null image and the reason in why.
    static QImage readPicture(const QString &path, QString *why);
    // A picture in memory that is too large to keep gives the reason; empty when fine.
    static QString checkPicture(const QImage &picture);
    // Writes the picture as a 24-bit Windows bitmap; false with the system's reason when it cannot.
    static bool writeBitmap(const QImage &picture, const QString &path, QString *error);

    // The largest picture the program reads, in megabytes of decoded pixels.
    static constexpr int AllocationLimitMb = 512;

private:
    OwnedFileTable m_table;
};

} // namespace vl
