#pragma once

#include <QString>

namespace vl {

// The program's temporary work folder: a folder of its own user under the system's temporary folder,
// readable by that user only (mode 0700), so that no other user can read or plant the files it writes.
class PrivateTempFolder
{
public:
    // The folder's path for this user and program folder: <temporary folder>/<base>-<user id>-<hash>, the
    // hash taken of the program folder's path, so each copy of the program has a folder of its own.
    static QString defaultPath(const QString &base = QStringLiteral("VlrnTemp"));
    // Creates the folder when missing; true when it is a real folder (not a link) owned by this user
    // with no rights for others. An existing folder of this user is tightened to 0700.
    static bool ensure(const QString &path);
    // The folder of this user, made ready; when that name is taken by something else (another user's
    // folder, a link), a new folder with a random name of its own. Empty when neither can be made. The folder
    // is marked as in use (a lock on it) until the process ends or prepares another.
    static QString prepare(const QString &base = QStringLiteral("VlrnTemp"));
    // Removes the work folders of this user's earlier runs, whatever program folder they ran from, but `kept`
    // and any a running copy holds: a folder with all in it, never what a link inside names; a link of such a
    // name as a link only. Another user's, and anything not named as the program names them, stays.
    static void removeEarlierRuns(const QString &kept, const QString &base = QStringLiteral("VlrnTemp"));
};

} // namespace vl
