/*
 * Replaces the leading part of stored Media folders, either with one SQL statement over the whole
 * table or row by row for a list of ids. Both ways decide with rewriteFolder: the whole-table
 * functions register it as an SQL function on the connection first, the selected-row functions
 * call it directly and pass the results to applyRewrites. Both ways measure the new folder against
 * MediaTextLimit in Unicode characters and leave rows that would exceed it. folderRoot,
 * storedFolderRoots and targetMountPoints work out which drives the stored rows name and which
 * mount points can replace them.
 */
#include "attachments/mediapathrewrite.h"

#include "attachments/mediastore.h"
#include "platform/database/connection.h"
#include "platform/database/recordset.h"
#include "platform/database/transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>

namespace vl {

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// The text is fetched before its byte count because sqlite3_value_text may convert the value to
// UTF-8, and sqlite3_value_bytes then gives the length of that form. A null pointer becomes an
// empty QString.
QString fromUtf8Arg(sqlite3_value *v)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

// vl_media_rewrite(folder, from, to): the rewritten folder, NULL when the row is not in From.
void sqlRewrite(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::optional<QString> r = rewriteFolder(fromUtf8Arg(argv[0]), fromUtf8Arg(argv[1]), fromUtf8Arg(argv[2]));
    if (!r) {
        sqlite3_result_null(ctx);
        return;
    }
    // The byte array dies when this function returns, so SQLITE_TRANSIENT is needed to make SQLite
    // take its own copy.
    const QByteArray u = r->toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

// Registering the same name and argument count again replaces the earlier definition, so callers
// can run this before each statement. SQLITE_DETERMINISTIC promises that equal arguments give
// equal results, so the rewrite must not come to depend on anything but its three arguments.
void registerRewrite(Connection &cn)
{
    sqlite3_create_function_v2(cn.handle(), "vl_media_rewrite", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               sqlRewrite, nullptr, nullptr, nullptr);
}

// Counts code points, as SQLite's length() and substr() do. QString::size() counts UTF-16 units,
// so an emoji would be 2 there but 1 here, and the row-by-row limit would differ from the SQL one.
int characters(const QString &s)
{
    return int(s.toUcs4().size());
}

// The rows given, with their folders.
QList<std::pair<qint32, QString>> foldersOf(Connection &cn, const QList<qint32> &ids)
{
    // An id without a row is skipped, so it appears in none of the result's counts.
    QList<std::pair<qint32, QString>> rows;
    for (qint32 id : ids) {
        Recordset rs = cn.query(QStringLiteral("SELECT MediaFolder FROM Media WHERE MediaID = ?"), {id});
        if (rs.next())
            rows.append({id, rs.text(0)});
    }
    return rows;
}

// Stores each new folder in one transaction, leaving those that would not fit.
void applyRewrites(Connection &cn, const QList<std::pair<qint32, QString>> &rewrites, MediaRewriteResult &result)
{
    Transaction t(cn);
    for (const auto &[id, folder] : rewrites) {
        // A folder of exactly 250 characters is still stored; one of 251 is counted as too long
        // and its row keeps the old folder, while the other rows go on.
        if (characters(folder) > MediaTextLimit) {
            ++result.tooLong;
            continue;
        }
        result.changed += cn.exec(QStringLiteral("UPDATE Media SET MediaFolder = ? WHERE MediaID = ?"), {folder, id});
    }
    t.commit();
}

} // namespace

QString normalizeRewriteFolder(const QString &text)
{
    QString s = text.trimmed();
    // "D:\" becomes "D:" and "/music/" becomes "/music". The size test keeps a lone "/", and the
    // last condition keeps a bare "\\", which would otherwise shrink to a single backslash and no
    // longer count as a Windows folder.
    if (s.size() > 1 && isSeparator(s.back()) && !(s.size() == 2 && s == QLatin1String("\\\\")))
        s.chop(1);
    return s;
}

bool isWindowsFolder(const QString &folder)
{
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    return drive.match(folder).hasMatch() || folder.startsWith(QLatin1String("\\\\"));
}

std::optional<QString> rewriteFolder(const QString &folder, const QString &from, const QString &to)
{
    if (from.isEmpty() || folder.isEmpty())
        return std::nullopt;
    // From alone decides the rules for letter case and separators; the stored folder is not asked
    // what kind it is.
    const bool windows = isWindowsFolder(from);
    const Qt::CaseSensitivity cs = windows ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QString rest;
    if (folder.compare(from, cs) == 0) {
        rest.clear();
    } else if (isSeparator(from.back())) {
        // From is a root ("/" or "D:\"): everything below it.
        if (!folder.startsWith(from, cs))
            return std::nullopt;
        // Steps back one character so that rest starts with the separator, as in the branch below.
        // With From "D:\" and folder "D:\Music", rest is "\Music".
        rest = folder.mid(from.size() - 1);
    } else if (folder.size() > from.size() && folder.startsWith(from, cs) && isSeparator(folder.at(from.size()))
               && (windows || folder.at(from.size()) == QLatin1Char('/'))) {
        // The character right after From must be a separator, which keeps "/mnt/a" from matching
        // "/mnt/ab". For a Linux From only "/" counts, since a backslash is an ordinary character
        // in a Linux name.
        rest = folder.mid(from.size());
    } else {
        return std::nullopt;
    }
    if (windows)
        rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (rest.isEmpty())
        return to;
    // Here rest begins with a separator, so one of the two is dropped when To ends in one: To "/"
    // and rest "/Music" give "/Music", while To "/mnt/d" gives "/mnt/d/Music". To must not be
    // empty at this point, as back() reads its last character.
    if (isSeparator(to.back()))
        return to + rest.mid(1);
    return to + rest;
}

QString folderRoot(const QString &folder, const QList<MountEntry> &mounts)
{
    QString f = folder.trimmed();
    if (f.isEmpty())
        return {};
    static const QRegularExpression drive(QStringLiteral("^([A-Za-z]:)"));
    // The letter is put in upper case so that "d:\a" and "D:\b" share one root. rewriteFolder
    // still matches the original folder because it ignores case for a Windows From.
    if (const auto m = drive.match(f); m.hasMatch())
        return m.captured(1).toUpper();
    if (f.startsWith(QLatin1String("\\\\")) || f.startsWith(QLatin1String("//"))) {
        // \\server\share
        const int server = f.indexOf(QRegularExpression(QStringLiteral("[/\\\\]")), 2);
        // The search starts after the two leading separators. In "\\nas\music\a" it finds the
        // separators at 5 and 11, and left(11) gives "\\nas\music". With no second or third
        // separator the whole text is the root.
        if (server < 0)
            return f;
        const int share = f.indexOf(QRegularExpression(QStringLiteral("[/\\\\]")), server + 1);
        return share < 0 ? f : f.left(share);
    }
    if (!f.startsWith(QLatin1Char('/')))
        return {};
    // These patterns are tried before the mount list, so a folder on a drive that is not mounted
    // now still gives that drive's own root: "/media/user/USB/Photos" gives "/media/user/USB". The
    // mount list alone would attribute it to whatever mount point lies above, such as "/".
    const QStringList parts = f.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    auto firstParts = [&](int n) -> QString { return QLatin1Char('/') + parts.mid(0, n).join(QLatin1Char('/')); };
    if (parts.size() >= 3 && parts.at(0) == QLatin1String("media"))
        return firstParts(3);
    if (parts.size() >= 4 && parts.at(0) == QLatin1String("run") && parts.at(1) == QLatin1String("media"))
        return firstParts(4);
    if (parts.size() >= 2 && parts.at(0) == QLatin1String("mnt"))
        return firstParts(2);
    const QString mp = mountPointOf(f, mounts);
    return mp.isEmpty() ? QStringLiteral("/") : mp;
}

bool IsValidTargetFolder(const QString &text)
{
    const QString t = text.trimmed();
    if (!t.startsWith(QLatin1Char('/')))
        return false;
    // The leading "/" has to be tested first, because QFileInfo resolves a relative path against
    // the current directory. isDir() also accepts a symbolic link to a directory.
    const QFileInfo fi(t);
    return fi.isDir();
}

QStringList storedFolderRoots(Connection &cn, const QList<MountEntry> &mounts)
{
    QSet<QString> seen;
    QStringList roots;
    Recordset rs = cn.query(QStringLiteral("SELECT DISTINCT MediaFolder FROM Media"));
    while (rs.next()) {
        const QString root = folderRoot(rs.text(0), mounts);
        if (root.isEmpty())
            continue;
        // Windows roots that differ only in letter case, such as "\\NAS\Music" and "\\nas\music",
        // make one entry in the spelling met first. Linux roots are compared exactly.
        const QString key = isWindowsFolder(root) ? root.toCaseFolded() : root;
        if (!seen.contains(key)) {
            seen.insert(key);
            roots.append(root);
        }
    }
    std::sort(roots.begin(), roots.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return roots;
}

QStringList targetMountPoints(const QList<MountEntry> &mounts)
{
    static const QSet<QString> kinds{QStringLiteral("Fixed"), QStringLiteral("Removable"), QStringLiteral("Network"),
                                     QStringLiteral("Cd-Rom")};
    QStringList points;
    for (const MountEntry &m : mounts) {
        // A mount point can be listed more than once, and can also be something other than a
        // directory; both are dropped before the drive type is asked for.
        if (points.contains(m.mountPoint) || !IsValidTargetFolder(m.mountPoint))
            continue;
        if (kinds.contains(GetDriveTypeName(m.mountPoint)))
            points.append(m.mountPoint);
    }
    std::sort(points.begin(), points.end());
    return points;
}

// A cheap first test of the rows a Linux From can match (its exact leading characters), so that only those
// reach the rewrite function; Windows-made folders compare ignoring case and are all handed to it.
static QString prefilter(const QString &from, QVariantList &params)
{
    // This condition has no placeholder and adds no parameter, so callers can continue their list
    // the same way in either case.
    if (isWindowsFolder(from) || from.isEmpty())
        return QStringLiteral("1");
    // The length must be in SQLite's characters, since substr() counts those. From "/mnt/a" also
    // lets "/mnt/ab" through here; the rewrite function then turns it down.
    params << characters(from) << from;
    return QStringLiteral("substr(MediaFolder, 1, ?) = ?");
}

MediaRewriteResult previewPathRewrite(Connection &cn, const QString &from, const QString &to)
{
    registerRewrite(cn);
    MediaRewriteResult result;
    // The parameters follow the placeholders from left to right: three for the SELECT list, then
    // those prefilter adds, then two for the NULL test. Moving a clause means moving its values
    // too.
    QVariantList params{from, to, MediaTextLimit};
    const QString first = prefilter(from, params);
    params << from << to;
    Recordset rs =
        cn.query(QStringLiteral("SELECT length(vl_media_rewrite(MediaFolder, ?, ?)) <= ?, count(*) FROM Media "
                                "WHERE %1 AND vl_media_rewrite(MediaFolder, ?, ?) IS NOT NULL GROUP BY 1")
                     .arg(first),
                 params);
    // The WHERE clause removes NULL rewrites, so there are at most two groups, fitting and too
    // long. A group that does not occur leaves its count at 0.
    while (rs.next())
        (rs.boolean(0) ? result.changed : result.tooLong) = int(rs.integer(1));
    return result;
}

MediaRewriteResult RewritePathAll(Connection &cn, const QString &from, const QString &to)
{
    registerRewrite(cn);
    MediaRewriteResult result;
    Transaction t(cn);
    QVariantList countParams;
    const QString first = prefilter(from, countParams);
    countParams << from << to << MediaTextLimit;
    // Counted before the update: with From "/a" and To "/a/b" the rewritten rows lie below From
    // again and would be measured a second time. Rows outside From give NULL, and NULL > ? is not
    // true, so they are not counted.
    result.tooLong = cn.scalar(QStringLiteral("SELECT count(*) FROM Media "
                                              "WHERE %1 AND length(vl_media_rewrite(MediaFolder, ?, ?)) > ?")
                                   .arg(first),
                               countParams)
                         .toInt();
    QVariantList params{from, to};
    // Called again only for its parameters, which belong between those of SET and those of the
    // length test; the condition text is the one already in first.
    prefilter(from, params);
    params << from << to << MediaTextLimit;
    result.changed = cn.exec(QStringLiteral("UPDATE Media SET MediaFolder = vl_media_rewrite(MediaFolder, ?, ?) "
                                            "WHERE %1 AND length(vl_media_rewrite(MediaFolder, ?, ?)) <= ?")
                                 .arg(first),
                             params);
    t.commit();
    return result;
}

MediaRewriteResult RewritePathSelected(Connection &cn, const QList<qint32> &ids, const QString &from, const QString &to)
{
    MediaRewriteResult result;
    QList<std::pair<qint32, QString>> rewrites;
    for (const auto &[id, folder] : foldersOf(cn, ids)) {
        if (const std::optional<QString> r = rewriteFolder(folder, from, to))
            rewrites.append({id, *r});
        else
            ++result.notMatching;
    }
    // All new folders are worked out before the transaction opens, so it covers just the updates.
    applyRewrites(cn, rewrites, result);
    return result;
}

MediaRewriteResult RewriteDriveSelected(Connection &cn, const QList<qint32> &ids, const QString &to,
                                        const QList<MountEntry> &mounts)
{
    MediaRewriteResult result;
    QList<std::pair<qint32, QString>> rewrites;
    for (const auto &[id, folder] : foldersOf(cn, ids)) {
        const QString root = folderRoot(folder, mounts);
        // A share has a root, but it is no drive, so it is counted under noDrive together with
        // empty and relative folders.
        const bool share = root.startsWith(QLatin1String("\\\\")) || root.startsWith(QLatin1String("//"));
        // Each row's own root serves as From: with To "/mnt/new", "D:\Music" becomes
        // "/mnt/new/Music" and "/mnt/old/Music" in the same selection becomes "/mnt/new/Music" as
        // well.
        const std::optional<QString> r = root.isEmpty() || share ? std::nullopt : rewriteFolder(folder, root, to);
        if (r)
            rewrites.append({id, *r});
        else
            ++result.noDrive;
    }
    applyRewrites(cn, rewrites, result);
    return result;
}

} // namespace vl
