#pragma once

#include "platform/adtgbytes.h"
#include "platform/adtgformat.h"

#include <QVariant>

namespace vl::adtg {

// One value of col at the cursor, as the recordset holds it.
QVariant readValue(AdtgBytes &c, const AdtgColumn &col, AdtgPrefixRule rule);

} // namespace vl::adtg
