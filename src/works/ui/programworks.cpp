/*
 * Builds a new CWKS from the current globals at each call.
 */
#include "works/ui/programworks.h"

#include "core/globals.h"

namespace vl {

CWKS ProgramWorks()
{
    return CWKS(*Cn, DataFolders.Documents);
}

} // namespace vl
