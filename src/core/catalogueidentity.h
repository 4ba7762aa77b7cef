#pragma once

#include <QString>

namespace vl {

// Whether two catalogue files are one catalogue: the same identity (DataFolderOwner::identityOfFile), or, for
// files without one, the same bytes (a copy not opened since). False when either cannot be read now: nothing
// can then tell them to be one.
bool SameCatalogue(const QString &a, const QString &b);

} // namespace vl
