#pragma once

#include "platform/devices/drives.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vl {

class Connection;

// Rewrites of MediaFolder after the user moved files or a drive was mounted elsewhere. Only the leading
// part of a folder is replaced, and only up to a separator: D:\Music never matches D:\Music2. Folders made
// on Windows (a drive letter or a "\\" share) compare ignoring letter case; Linux folders exactly. The files
// themselves are never touched.

// What a rewrite did: the rows changed and the rows left as they were, with why.
struct MediaRewriteResult
{
    int changed = 0;
    int notMatching = 0; // selected rows outside From
    int noDrive = 0;     // a share, an empty or a relative folder in the drive rewrite
    int tooLong = 0;     // the new folder would be over 250 characters
    int leftAlone() const { return notMatching + noDrive + tooLong; }
};

// The box's text as a From or To folder: blanks trimmed, one trailing separator dropped ("/" stays "/").
QString normalizeRewriteFolder(const QString &text);
// True for a folder written on Windows: "D:..." or "\\server\share...".
bool isWindowsFolder(const QString &folder);
// folder with its leading From replaced by To; none when folder is not From or below it. The rest keeps
// its letters; after a Windows From, its "\" become "/" for the Linux target.
std::optional<QString> rewriteFolder(const QString &folder, const QString &from, const QString &to);
// The root a folder's drive stands for: "D:", "\\server\share", /media/<user>/<name>,
// /run/media/<user>/<name>, /mnt/<name>, else the mount point holding it; empty for an empty or relative
// folder.
QString folderRoot(const QString &folder, const QList<MountEntry> &mounts);
// A target the updater accepts: an absolute folder that exists.
bool IsValidTargetFolder(const QString &text);

// The distinct roots of the stored folders, for the From list of the drive rewrite.
QStringList storedFolderRoots(Connection &cn, const QList<MountEntry> &mounts);
// The mount points a user's files can be on now, for the To list.
QStringList targetMountPoints(const QList<MountEntry> &mounts);

// All rows: what the rewrite of From to To would do, changing nothing (the confirmation's count).
MediaRewriteResult previewPathRewrite(Connection &cn, const QString &from, const QString &to);
// All rows in From or below it get To in its place, in one transaction.
MediaRewriteResult RewritePathAll(Connection &cn, const QString &from, const QString &to);
// Selected rows: a row equal to From gets To, a row below From keeps its sub-folders, others are left.
MediaRewriteResult RewritePathSelected(Connection &cn, const QList<qint32> &ids, const QString &from,
                                       const QString &to);
// Selected rows: each row's own root (folderRoot) becomes To; shares and rows without a root are left.
MediaRewriteResult RewriteDriveSelected(Connection &cn, const QList<qint32> &ids, const QString &to,
                                        const QList<MountEntry> &mounts);

} // namespace vl
