#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace vl::test {

// Every entry under the folders (the folders too), by its path: a file by its mode and the SHA-256 of its bytes,
// a link by its target (never followed), a folder by its mode. Taken before and after what the user did, the
// prints show every file that changed, also one outside the data folders or one whose mode alone changed.
QMap<QString, QString> FolderPrints(const QStringList &folders);

} // namespace vl::test
