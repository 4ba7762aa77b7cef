// Registration records where the library is and which version it is, as the self-registration of a
// shared component does; unregistration removes that record again.

#include "vlrntres.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <string>

namespace {

const char registryKey[] = VLRNTRES_REGISTRY_KEY;
const char marker = 0; // any object of this library: its address tells dladdr which file we are

std::string libraryPath()
{
    Dl_info info{};
    if (!dladdr(&marker, &info) || !info.dli_fname)
        return {};
    char resolved[PATH_MAX];
    if (!realpath(info.dli_fname, resolved))
        return info.dli_fname;
    return resolved;
}

bool usable(const VlrntResRegistry *r)
{
    return r && r->setValue && r->deleteValue && r->deleteKey;
}

bool removeRecord(const VlrntResRegistry *r)
{
    const bool path = r->deleteValue(r->context, registryKey, "Path");
    const bool version = r->deleteValue(r->context, registryKey, "Version");
    return path && version && r->deleteKey(r->context, registryKey);
}

} // namespace

int vlrntres_register_server(const VlrntResRegistry *registry)
{
    if (!usable(registry))
        return VLRNTRES_E_INVALID_ARG;
    const std::string path = libraryPath();
    if (path.empty())
        return VLRNTRES_E_REGISTRY;
    if (registry->setValue(registry->context, registryKey, "Path", path.c_str())
        && registry->setValue(registry->context, registryKey, "Version", VLRNTRES_VERSION))
        return VLRNTRES_OK;
    // Leave no half record behind.
    removeRecord(registry);
    return VLRNTRES_E_REGISTRY;
}

int vlrntres_unregister_server(const VlrntResRegistry *registry)
{
    if (!usable(registry))
        return VLRNTRES_E_INVALID_ARG;
    return removeRecord(registry) ? VLRNTRES_OK : VLRNTRES_E_REGISTRY;
}
