#pragma once

#include "platform/recordsets/adtgbytes.h"
#include "platform/recordsets/adtgformat.h"

#include <QVariant>

namespace vl::adtg {

// One value of col at the cursor, as the recordset holds it.
QVariant readValue(AdtgBytes &c, const AdtgColumn &col, AdtgPrefixRule rule);

} // namespace vl::adtg
