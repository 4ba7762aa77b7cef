#pragma once

#include <QString>

namespace vl {

class Connection;

// Moves everything that hangs on one catalogue item (the source) onto another item of the same kind (the
// target); the source stays, emptied. All of it lands in one transaction or none of it does.
namespace Migration {

struct MigrationResult
{
    bool ok = false;
    QString error; // why nothing was changed
    // Why the source's logo file stayed where it was although the rows moved (the labels folder is not this
    // catalogue's own, or the rename failed); empty otherwise.
    QString logoNotMoved;
};

// kind: 1 to 8 (ItemKind). Rows the target already has in the join tables are not doubled. A label's logo
// file follows it after the commit when the target has none; labelsFolder is only written when it bears
// its fixed name and is this catalogue's own.
MigrationResult migrate(Connection &cn, qint16 kind, qint32 idFrom, qint32 idTo, const QString &labelsFolder);

} // namespace Migration

} // namespace vl
