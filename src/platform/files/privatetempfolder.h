#pragma once

#include <QString>

#include <functional>

namespace vl {

// The program's temporary work folder: a folder of its own user under the system's temporary folder,
// readable by that user only (mode 0700), so that no other user can read or plant the files it writes.
class PrivateTempFolder
{
public:
    // The folder's path for this user and program folder: <temporary folder>/<base>-<user id>-<hash>, the
    // hash taken of the program folder's path, so each copy of the program has a folder of its own.
    static QString defaultPath(const QString &base = QStringLiteral("VlrnTemp"));
    // The run's folder at path, marked as in use (a lock on it) until the process ends or takes another: the one
    // it holds while that is still there, else a folder the program made at that name (this user's, mode 0700,
    // holding the program's mark), else a new one, marked at its making. A new folder is made under a name of its
    // own beside path and locked before it takes path's name, so that another copy's start never finds it unlocked
    // there. False when the name is taken by anything else (a folder the program did not make, a link, a file),
    // which is never changed, or nothing can be made.
    static bool ensure(const QString &path);
    // The folder of this user, made ready and held as ensure() does; when that name is taken by something else, a
    // new folder of a name of its own (path-XXXXXX). Empty when neither can be made.
    static QString prepare(const QString &base = QStringLiteral("VlrnTemp"));
    // Removes the work folders of this user's earlier runs, whatever program folder they ran from, but `kept`:
    // only folders of the names the program gives, holding its mark, of this user and mode 0700, on the temporary
    // folder's file system and with no lock held on them (a running copy holds its own), each with all in it but
    // what is mounted inside, never what a link inside names. Of those names, an unlocked folder a kill left unused
    // (empty, or holding only an empty mark) goes too. Anything else stays as it is.
    static void removeEarlierRuns(const QString &kept, const QString &base = QStringLiteral("VlrnTemp"));

    // For tests: called with a new folder's path as soon as it is made, before it is locked. Empty clears it.
    static void setMadeHook(std::function<void(const QString &made)> hook);
};

} // namespace vl
