#pragma once

#include "attachments/imagedocrows.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace vl {

class Connection;

// The rows of one attachment table whose every row names a file in a data folder (Images and their
// pictures, Cards and their documents). Row and file change together: a new file is written complete under
// a temporary name before its row is inserted and takes its id's name before the commit; a file is replaced
// only after its row committed; a file is deleted only after its row's deletion committed. Each write that
// fails leaves rows and files as they were and says why in error.
class OwnedFileTable
{
public:
    struct Columns
    {
        QString table;       // "Images"
        QString idCol;       // "ImageID"
        QString titleCol;    // "ImageTitle"
        int titleLength = 0; // the longest title stored
    };
    // Writes the content to the path; false with the system's reason when it cannot.
    using Writer = std::function<bool(const QString &path, QString *error)>;

    OwnedFileTable(Connection &cn, const QString &folder, Columns columns);

    // The owner's rows by OrderNbr (equal numbers in the database's order).
    std::vector<ImageDocRow> rows(qint32 ownerId, const QString &kind) const;
    QString fileOf(qint64 id) const;
    // The title as it is stored: control characters become blanks, blanks at both ends go, and it is cut
    // to the column's length.
    QString storedTitle(const QString &title) const;

    // A new row after the owner's highest OrderNbr, with its file; the row, or none when nothing was stored.
    std::optional<ImageDocRow> add(qint32 ownerId, const QString &kind, const QString &title, const Writer &write,
                                   QString *error);
    // New content (and, when given, a new title) for an existing row; on failure the old file and title stay.
    bool replace(qint64 id, const std::optional<QString> &title, const Writer &write, QString *error);
    bool rename(qint64 id, const QString &title, QString *error);
    bool remove(qint64 id, QString *error);
    // OrderNbr 1, 2, 3 ... for the owner's rows in that order, in one transaction. Ids of other owners
    // change nothing.
    bool sort(qint32 ownerId, const QString &kind, const QList<qint64> &ids, QString *error);

    QString folder() const { return m_folder; }

private:
    bool folderReady(QString *error) const;
    // The temporary file written, or empty with the reason.
    QString writeTemporary(const Writer &write, QString *why) const;

    Connection &m_cn;
    QString m_folder;
    Columns m_c;
};

} // namespace vl
