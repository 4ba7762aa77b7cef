/*
 * Gathers the figures for the statistics: row counts from the database, and file and drive sizes
 * for a data folder. databaseRows walks a fixed table of captions and queries, running them one
 * after another on the caller's connection, while readFolderFigures asks the platform helpers and
 * megabytes formats the byte values.
 */
#include "maintenance/statistics.h"

#include "platform/database/connection.h"
#include "platform/database/dberror.h"
#include "platform/devices/drives.h"

#include <QDir>

#include <array>

namespace vl::Stat {

namespace {

struct CountDef
{
    const char *caption;
    const char *icon;
    const char *sql; // nullptr: a heading
};

// Table order is display order, and leading blanks in a caption indent it under the row above. The
// array size must follow the number of entries: with too few, the rest would have null captions.
const std::array<CountDef, 14> Counts = {{
    {"Composers", "c", "SELECT COUNT(CpsID) FROM Cps"},
    {"Performers", "p", "SELECT COUNT(PfrID) FROM Pfr"},
    {"Recordings", "Recordings", "SELECT COUNT(RecID) FROM Rec"},
    {"     Tracks", "", "SELECT COUNT(TrackID) FROM Tracks"},
    {"Custom", "User", "SELECT COUNT(UserDefID) FROM UserDef"},
    {"Works", "Comp", nullptr},
    {"     Total", "", "SELECT COUNT(CompID) FROM Compositions"},
    {"     In collection", "", "SELECT COUNT(CompID) FROM Compositions WHERE InCollection = 1"},
    {"Labels", "Label", "SELECT COUNT(LabelID) FROM Labels"},
    {"Genres", "Genre", "SELECT COUNT(GenreID) FROM Genres"},
    {"Documents", "Doc", "SELECT COUNT(CardID) FROM Cards"},
    {"Images", "Images", "SELECT COUNT(ImageID) FROM Images"},
    {"Web links", "Web", "SELECT COUNT(WebID) FROM Web"},
    {"Media files", "Media", "SELECT COUNT(MediaID) FROM Media"},
}};

} // namespace

QList<CountRow> databaseRows(Connection &cn)
{
    QList<CountRow> out;
    for (const CountDef &d : Counts) {
        out.append(CountRow{QString::fromLatin1(d.caption), QString::fromLatin1(d.icon), std::nullopt});
        if (!d.sql)
            continue;
        try {
            out.last().count = cn.scalar(QString::fromLatin1(d.sql)).toLongLong();
        } catch (const DbError &) {
            break;
        }
    }
    return out;
}

FolderFigures readFolderFigures(const QString &folder)
{
    FolderFigures f;
    // A blank folder setting yields all zeros without touching the disk.
    if (folder.trimmed().isEmpty())
        return f;
    const QString path = QDir::fromNativeSeparators(folder);
    f.bytes = GetFolderSize(path, f.files);
    f.freeBytes = GetDiskFreeSpace(path, f.totalBytes);
    return f;
}

QString megabytes(qint64 bytes, const QLocale &locale)
{
    // Works on a copy so the caller's locale keeps its grouping. The divisor is 1000000, not
    // 1048576: 1500000 bytes give "1.50".
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(double(bytes) / 1000000.0, 'f', 2);
}

} // namespace vl::Stat
