#pragma once

#include <QString>

namespace vl {

// A start as root runs with the rights of the program folder's owner: over a person's folder it becomes that person
// (user, group and the person's other groups, every id, with no way back) and takes the person's home from the
// account database; over root's own folder it stays root with root's home. HOME names that home and the XDG
// folders of the start's environment are dropped (a runtime folder stays only when it is that user's), except that
// root keeps a HOME or XDG folder of its environment that only root can change. Qt's settings are kept under that
// home, so that nothing the program writes follows a path another user could choose. Outside root nothing
// changes. Empty when the program may go on, else why it must not.
QString RunAsProgramFolderOwner(const QString &programFolder);

} // namespace vl
