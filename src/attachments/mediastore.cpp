/*
 * Reads and writes the Media rows and compares them with the files on disk, which it only looks
 * at. MediaInLv loads the rows first, then checks them against one listing per distinct folder and
 * writes corrected spellings back. importFiles goes the other way, from chosen files to new rows,
 * and keeps the drive facts of each folder for the length of the call. The writes that touch
 * several rows are each wrapped in one transaction, committed after the last row. The path helpers
 * below are also what the folder rewrite uses to find mount points.
 */
#include "attachments/mediastore.h"

#include "platform/database/connection.h"
#include "platform/database/recordset.h"
#include "platform/database/transaction.h"
#include "winutil/fileicons.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include <optional>

namespace vl {

namespace {

// The entries of one folder: the names as the disk spells them, and by their case-folded form.
struct FolderListing
{
    // Set when the folder is absolute and exists. A folder that exists but cannot be listed still
    // has it set and simply has no names.
    bool readable = false;
    QSet<QString> names;
    // A case-sensitive file system can hold "Song.mp3" and "song.mp3" side by side, so one folded
    // key may stand for several names.
    QHash<QString, QStringList> folded;
};

FolderListing listFolder(const QString &folder)
{
    FolderListing l;
    // Rows made on Windows ("D:\...") and relative folders name nothing here.
    if (!folder.startsWith(QLatin1Char('/')))
        return l;
    const QDir dir(folder);
    if (!dir.exists())
        return l;
    l.readable = true;
    // Hidden files are asked for so that a stored ".name" is found; sub-folders are left out, so a
    // directory never passes for a media file. The order does not matter, as the names only go
    // into hashes.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QString &e : entries) {
        l.names.insert(e);
        l.folded[e.toCaseFolded()].append(e);
    }
    return l;
}

// The name as the disk spells it; none when the file is not there (or several entries differ from it only
// in letter case, so that none of them is the one meant).
std::optional<QString> spelledOnDisk(const FolderListing &l, const QString &name)
{
    if (name.isEmpty() || !l.readable)
        return std::nullopt;
    // The exact name is tried first, so "a.mp3" is found even when "A.mp3" lies beside it. Only
    // without an exact match does the folded lookup run, and it needs a single candidate.
    if (l.names.contains(name))
        return name;
    const auto it = l.folded.constFind(name.toCaseFolded());
    if (it == l.folded.constEnd() || it->size() != 1 || it->first().isEmpty())
        return std::nullopt;
    return it->first();
}

// Callers may pass no callback, and calling an empty std::function would throw.
void report(const std::function<void(int, int)> &progress, int done, int total)
{
    if (progress)
        progress(done, total);
}

} // namespace

QString MediaLocation(const QString &folder, const QString &name)
{
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder + name;
    // Rows made on Windows keep their separator, so they stay what they were (and missing).
    const bool windows = folder.size() >= 2 && folder.at(1) == QLatin1Char(':');
    // "D:\Music" and "a.mp3" give "D:\Music\a.mp3"; "/music" and "a.mp3" give "/music/a.mp3".
    return folder + (windows ? QLatin1Char('\\') : QLatin1Char('/')) + name;
}

// "/music/a.mp3" gives "/music" and "a.mp3", and "/a.mp3" keeps "/" as its folder instead of an
// empty one. A path without "/" is all name, and one ending in "/" has an empty name, which
// importFiles passes over.
MediaFileRef splitMediaPath(const QString &path)
{
    const int cut = path.lastIndexOf(QLatin1Char('/'));
    if (cut < 0)
        return {QString(), path};
    return {cut == 0 ? QStringLiteral("/") : path.left(cut), path.mid(cut + 1)};
}

QString mediaTitleOf(const QString &name)
{
    // Only the last dot counts: "live.1998.mp3" gives "live.1998", and a name without a dot is the
    // title as it stands.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString mountPointOf(const QString &path, const QList<MountEntry> &mounts)
{
    if (!path.startsWith(QLatin1Char('/')))
        return {};
    QString best;
    for (const MountEntry &m : mounts) {
        const QString mp = m.mountPoint;
        // "/" is tested apart because adding a separator to it would give "//". The separator
        // added to the others keeps "/mnt/usb" from holding "/mnt/usb2".
        const bool holds = mp == QLatin1String("/") || path == mp || path.startsWith(mp + QLatin1Char('/'));
        // Mount points nest, so the longest one wins: "/mnt/usb/x" belongs to "/mnt/usb" and not
        // to "/", in whatever order they are listed.
        if (holds && mp.size() > best.size())
            best = mp;
    }
    return best;
}

QString driveTypeOfFolder(const QString &folder)
{
    // Asks for the mounted file systems on each call; importFiles fetches them once for its whole
    // list instead.
    const QString mp = mountPointOf(folder, MountedFileSystems());
    return mp.isEmpty() ? QStringLiteral("Unrecognized") : GetDriveTypeName(mp);
}

QList<MediaRow> MediaStore::MediaInLv(const QString &kind, qint32 id, const MediaFilter &filter)
{
    QString sql = QStringLiteral("SELECT MediaID, RelatedID, RelatedCat, MediaTitle, MediaFile, MediaFolder, "
                                 "MediaSize, MediaType, VolumeName, VolumeType FROM Media");
    QVariantList params;
    // A card takes precedence, and the filter is then ignored. A kind with an id below 1 is no
    // card, so the filter applies or, if it is blank, every row is listed.
    if (!kind.isEmpty() && id >= 1) {
        sql += QStringLiteral(" WHERE RelatedCat = ? AND RelatedID = ?");
        params << kind << id;
    } else if (!filter.fileNameContains.trimmed().isEmpty()) {
        // The user's text matches itself: "%" and "_" are no wildcards here.
        QString text = filter.fileNameContains.trimmed();
        // The backslash must be escaped first; done later, it would double the ones added for "%"
        // and "_". The text "50%" becomes "50\%" and matches a real percent sign.
        text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        text.replace(QLatin1Char('%'), QStringLiteral("\\%"));
        text.replace(QLatin1Char('_'), QStringLiteral("\\_"));
        sql += QStringLiteral(" WHERE MediaFile LIKE ? ESCAPE '\\'");
        params << QString(QStringLiteral("%") + text + QStringLiteral("%"));
    }
    sql += QStringLiteral(" ORDER BY MediaTitle");

    QList<MediaRow> rows;
    Recordset rs = m_cn.query(sql, params);
    while (rs.next()) {
        MediaRow r;
        r.id = qint32(rs.integer(0));
        r.relatedId = qint32(rs.integer(1));
        r.relatedCat = rs.text(2);
        r.title = rs.text(3);
        r.file = rs.text(4);
        r.folder = rs.text(5);
        // NULL is told apart from a stored 0, which importFiles writes for a file it could not
        // find.
        r.sizeKnown = !rs.isNull(6);
        r.size = rs.integer(6);
        r.type = rs.text(7);
        r.volumeName = rs.text(8);
        r.volumeType = rs.text(9);
        rows.append(r);
    }

    // Many rows usually share a folder, so each folder is read from disk once, and all its rows
    // are judged by the same listing.
    QHash<QString, FolderListing> listings;
    QList<std::pair<qint32, QString>> respelled;
    for (MediaRow &r : rows) {
        auto it = listings.find(r.folder);
        if (it == listings.end())
            it = listings.insert(r.folder, listFolder(r.folder));
        const std::optional<QString> onDisk = spelledOnDisk(*it, r.file);
        r.present = onDisk.has_value();
        // Reached only when the match ignored letter case, so the new spelling differs from the
        // stored one in case alone. Title and folder stay as they are.
        if (onDisk && *onDisk != r.file) {
            r.file = *onDisk;
            respelled.append({r.id, r.file});
        }
    }
    // The transaction opens only when a name has to be corrected, so an ordinary fill of the list
    // writes nothing.
    if (!respelled.isEmpty()) {
        try {
            Transaction t(m_cn);
            for (const auto &[mediaId, name] : respelled)
                m_cn.exec(QStringLiteral("UPDATE Media SET MediaFile = ? WHERE MediaID = ?"), {name, mediaId});
            t.commit();
        } catch (const std::exception &) {
            // The list still shows the disk's spelling; the next fill tries again.
        }
    }
    return rows;
}

MediaImportResult MediaStore::importFiles(const QString &kind, qint32 id, const QList<MediaFileRef> &files,
                                          const std::function<void(int, int)> &progress)
{
    MediaImportResult result;
    const QList<MountEntry> mounts = MountedFileSystems();
    struct FolderFacts
    {
        QString volumeName;
        QString volumeType;
    };
    // Keyed by folder, so volume name and drive type are looked up once per folder however many of
    // its files are imported.
    QHash<QString, FolderFacts> facts;

    Transaction t(m_cn);
    int done = 0;
    report(progress, 0, int(files.size()));
    for (const MediaFileRef &f : files) {
        ++done;
        // An entry without a name is neither added nor refused, but it still advances the progress
        // so that done reaches the total.
        if (f.name.isEmpty()) {
            report(progress, done, int(files.size()));
            continue;
        }
        const QString path = MediaLocation(f.folder, f.name);
        // The check comes before any lookup on the drive. As the name fits the limit, the title
        // taken from it fits too.
        if (f.name.size() > MediaTextLimit || f.folder.size() > MediaTextLimit) {
            result.refused.append(path);
            report(progress, done, int(files.size()));
            continue;
        }
        auto it = facts.find(f.folder);
        if (it == facts.end()) {
            const QString mp = mountPointOf(f.folder, mounts);
            FolderFacts ff;
            ff.volumeName = GetVolumeName(f.folder).left(33);
            // A folder that is not absolute has no mount point and gets "Unrecognized", as
            // driveTypeOfFolder would give it.
            ff.volumeType = mp.isEmpty() ? QStringLiteral("Unrecognized") : GetDriveTypeName(mp);
            it = facts.insert(f.folder, ff);
        }
        const QFileInfo fi(path);
        // A file whose size or type cannot be read still gets its row, with nothing of another file's.
        const QVariant size = fi.exists() ? QVariant(fi.size()) : QVariant(qint64(0));
        // The type is only descriptive text, so it is cut to fit, where a long name or folder is
        // refused.
        const QString type = GetFileTypeName(path).left(MediaTextLimit);
        m_cn.exec(QStringLiteral("INSERT INTO Media (RelatedID, RelatedCat, MediaTitle, MediaFile, MediaFolder, "
                                 "MediaSize, MediaType, VolumeName, VolumeType) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {id, kind, mediaTitleOf(f.name), f.name, f.folder, size, type, it->volumeName, it->volumeType});
        ++result.added;
        report(progress, done, int(files.size()));
    }
    t.commit();
    return result;
}

bool MediaStore::rename(qint32 mediaId, const QString &title)
{
    // A title over 250 characters is cut, not refused. The result comes from the number of rows
    // the update reached.
    return m_cn.exec(QStringLiteral("UPDATE Media SET MediaTitle = ? WHERE MediaID = ?"),
                     {title.left(MediaTextLimit), mediaId})
         > 0;
}

int MediaStore::remove(const QList<qint32> &mediaIds, const std::function<void(int, int)> &progress)
{
    Transaction t(m_cn);
    int deleted = 0;
    int done = 0;
    report(progress, 0, int(mediaIds.size()));
    for (qint32 mid : mediaIds) {
        // An id without a row adds 0 to the count but still moves the progress on, so the returned
        // number can be smaller than the list.
        deleted += m_cn.exec(QStringLiteral("DELETE FROM Media WHERE MediaID = ?"), {mid});
        report(progress, ++done, int(mediaIds.size()));
    }
    t.commit();
    return deleted;
}

} // namespace vl
