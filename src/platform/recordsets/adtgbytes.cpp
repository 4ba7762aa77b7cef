/*
 * Turns a reason text into the exception that ends a read.
 */
#include "platform/recordsets/adtgbytes.h"

namespace vl::adtg {

void fail(const QString &reason)
{
    throw AdtgFailure{reason};
}

} // namespace vl::adtg
