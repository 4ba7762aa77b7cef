/*
 * Picks the ICdRom the program talks to: an installed one, else LinuxCdRom.
 */
#include "platform/devices/icdrom.h"

#include "platform/devices/linuxcdrom.h"

namespace vl {

namespace {
// Borrowed, never deleted here; it must outlive its use.
ICdRom *g_cdRom = nullptr;
} // namespace

ICdRom &cdRom()
{
    if (g_cdRom)
        return *g_cdRom;
    static LinuxCdRom system;
    return system;
}

void setCdRom(ICdRom *drives)
{
    g_cdRom = drives;
}

} // namespace vl
