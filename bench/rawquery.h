#pragma once

#include <QString>

namespace vl {
class Connection;
}

namespace vl::bench {

// Reads every row and column of a query as text through the raw SQLite API, with nothing in between: the
// yardstick the benchmarks compare the program's lists with.
void readRawQuery(Connection &cn, const QString &sql);
// The same with one bound id.
void readRawQuery(Connection &cn, const QString &sql, qint64 id);

} // namespace vl::bench
