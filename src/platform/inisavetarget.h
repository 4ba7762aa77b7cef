#pragma once

#include <QByteArray>
#include <QString>

namespace vl {

// As this process would write it (its effective ids and capabilities): a root process that dropped its file
// override must not replace a file its owner made read-only, nor a user replace one that root owns.
// A file without any write bit is never rewritten, also by root, whom the system lets write anything.
bool MayWrite(const QString &path);

// Where a save goes. A link is followed only when it and the file it names have one owner (every link on the way
// too); one that names nothing only when it is this process's user's. Otherwise the link is replaced as itself:
// a link the program's user did not make, or one into another owner's file, never has the program write or make
// that file.
struct SaveTarget
{
    QString path;
    bool asItself = false;
};
SaveTarget SaveTargetOf(const QString &path);

// The bytes in a new file put in the place of the entry at path, whatever that is (a link goes as a link). Empty,
// or why the file stays as it was.
QString ReplaceEntry(const QString &path, const QByteArray &bytes);

} // namespace vl
