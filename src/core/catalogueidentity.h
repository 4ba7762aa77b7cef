#pragma once

#include <QString>

namespace vl {

// The identity a catalogue file carries (core/datafolderowner.h), read without changing the file; empty when
// the file has none (made by an older version), is no catalogue or cannot be read now.
QString CatalogueIdOfFile(const QString &path);
// Whether two catalogue files are one catalogue: the same identity, or, for files without one, the same bytes
// (a copy not opened since).
bool SameCatalogue(const QString &a, const QString &b);

} // namespace vl
