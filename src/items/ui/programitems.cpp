/*
 * Builds a new CMIT on each call from the current connection and folders.
 */
#include "items/ui/programitems.h"

#include "core/globals.h"

namespace vl {

CMIT ProgramItems()
{
    return CMIT(*Cn, {DataFolders.Images, DataFolders.Documents, DataFolders.Labels});
}

} // namespace vl
