#pragma once

#include "platform/devices/drives.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace vl {

class Connection;

// Which rows of Media a list shows besides one card's: the query window's search by file name.
struct MediaFilter
{
    QString fileNameContains; // blanks around it are ignored; empty: every row
};

// One row of Media as a list shows it.
struct MediaRow
{
    qint32 id = 0;
    qint32 relatedId = 0;
    QString relatedCat;
    QString title;
    QString file; // as the disk spells it when the file was found
    QString folder;
    qint64 size = 0;
    bool sizeKnown = false; // false for rows from before the column existed
    QString type;
    QString volumeName;
    QString volumeType;
    bool present = false; // the file was there when the rows were read
};

// A file the user chose, split as Media stores it.
struct MediaFileRef
{
    QString folder; // without a trailing "/" unless it is "/"
    QString name;
};

// What an import did: rows added and the paths refused (too long for their columns: a cut path would
// name another file).
struct MediaImportResult
{
    int added = 0;
    QStringList refused;
};

// Maximum length of MediaTitle, MediaFile and MediaFolder.
constexpr int MediaTextLimit = 250;

// The media rows of the catalogue. Media rows only point at the user's files: nothing here copies, moves,
// renames or deletes a file.
class MediaStore
{
public:
    explicit MediaStore(Connection &cn) : m_cn(cn) {}

    // The media of one card (kind not empty and id >= 1), else every row the filter lets through, by title.
    // Presence and letter case come from one listing per distinct folder: a stored name that matches no
    // entry exactly but exactly one entry ignoring case takes that entry's spelling, which is stored too.
    QList<MediaRow> MediaInLv(const QString &kind, qint32 id, const MediaFilter &filter = {});

    // Adds one row per file for the card, in one transaction; names or folders over 250 characters are
    // refused and listed. progress(done, total) runs after each file.
    MediaImportResult importFiles(const QString &kind, qint32 id, const QList<MediaFileRef> &files,
                                  const std::function<void(int, int)> &progress = {});
    // New title of one row; false when no row has that id.
    bool rename(qint32 mediaId, const QString &title);
    // Deletes the rows in one transaction; the number deleted.
    int remove(const QList<qint32> &mediaIds, const std::function<void(int, int)> &progress = {});

private:
    Connection &m_cn;
};

// folder + "/" + name; the root folder "/" gives "/name".
QString MediaLocation(const QString &folder, const QString &name);
// A full path split into Media's folder and name.
MediaFileRef splitMediaPath(const QString &path);
// The title of a new row: the name without its last extension ("" for ".hidden").
QString mediaTitleOf(const QString &name);

// The mount point that holds an absolute path (the longest mount point that is a prefix at a separator);
// empty for a path that is not absolute.
QString mountPointOf(const QString &path, const QList<MountEntry> &mounts);
// The type of the drive that holds a folder: "Fixed", "Removable", "Network", "Cd-Rom", "Ram-disk" or
// "Unrecognized".
QString driveTypeOfFolder(const QString &folder);

} // namespace vl
