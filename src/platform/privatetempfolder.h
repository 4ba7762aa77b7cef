#pragma once

#include <QString>

namespace vl {

// The program's temporary work folder: a folder of its own user under the system's temporary folder,
// readable by that user only (mode 0700), so that no other user can read or plant the files it writes.
class PrivateTempFolder
{
public:
    // The folder's path for this user: <temporary folder>/<base>-<user id>.
    static QString defaultPath(const QString &base = QStringLiteral("VlrnTemp"));
    // Creates the folder when missing; true when it is a real folder (not a link) owned by this user
    // with no rights for others. An existing folder of this user is tightened to 0700.
    static bool ensure(const QString &path);
};

} // namespace vl
