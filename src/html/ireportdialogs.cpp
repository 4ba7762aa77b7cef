/*
 * Keeps the one installed dialogs pointer, which is neither checked nor deleted here.
 */
#include "html/ireportdialogs.h"

namespace vl {

namespace {
IReportDialogs *installed = nullptr;
} // namespace

IReportDialogs *reportDialogs()
{
    return installed;
}

void setReportDialogs(IReportDialogs *dialogs)
{
    installed = dialogs;
}

} // namespace vl
