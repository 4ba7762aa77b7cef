#pragma once

#include <QString>

namespace vl {

namespace ItemKind {
// The key column of the kind's table ("CpsID" ... "SupportID"); empty for an unknown kind.
QString keyColumn(qint16 kind);
} // namespace ItemKind

} // namespace vl
