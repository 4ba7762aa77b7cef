#pragma once

#include "rawratio.h"

#include <QString>

namespace vl {
class Connection;
}

namespace vl::bench {

// The generator's default catalogue in a temporary folder, made once per run and opened as the program's
// catalogue (Cn, with a vrc.cfg beside it and the default support icons loaded).
Connection &defaultCatalogue();
// The same, or a larger one: VL_BENCH_CATALOGUE or VL_BENCH_SCALE as openSizedCatalogue() reads them.
Connection &sizedCatalogue();

// The list query of an item kind, as the item services run it.
QString itemListSql(qint16 kind);

} // namespace vl::bench
