#include "platform/database/systemreason.h"

#include <cerrno>
#include <sqlite3.h>

namespace vl::SystemReason {

namespace {

// The first failure counts: the later ones are mostly the rollback's, after the call that stopped the statement.
thread_local int t_error = 0;

int note(int rc)
{
    const int error = errno; // before anything here can change it
    const int primary = rc & 0xff;
    // A short read and a missing file to delete are SQLite's ordinary answers, not failures. SQLite takes a lock
    // the file system refuses (a network folder without a lock service) for one another program holds.
    if (t_error == 0 && error != 0 && rc != SQLITE_IOERR_SHORT_READ && rc != SQLITE_IOERR_DELETE_NOENT
        && (primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN
            || (primary == SQLITE_BUSY && error == ENOLCK)))
        t_error = error;
    return rc;
}

sqlite3_vfs *g_system = nullptr;

struct File
{
    sqlite3_file base;
    sqlite3_file *system; // the system VFS's file, in the same allocation after this one
    sqlite3_io_methods methods;
};

sqlite3_file *systemFile(sqlite3_file *f)
{
    return reinterpret_cast<File *>(f)->system;
}

// One method of the system's file, its result code noted.
template <auto Method, typename... Args>
int noted(sqlite3_file *f, Args... args)
{
    sqlite3_file *system = systemFile(f);
    return note((system->pMethods->*Method)(system, args...));
}

// One whose result is no result code.
template <auto Method, typename R, typename... Args>
R passed(sqlite3_file *f, Args... args)
{
    sqlite3_file *system = systemFile(f);
    return (system->pMethods->*Method)(system, args...);
}

void wrapMethods(File *file)
{
    const sqlite3_io_methods *s = file->system->pMethods;
    sqlite3_io_methods &m = file->methods;
    m = {};
    m.iVersion = s->iVersion;
    m.xClose = noted<&sqlite3_io_methods::xClose>;
    m.xRead = noted<&sqlite3_io_methods::xRead>;
    m.xWrite = noted<&sqlite3_io_methods::xWrite>;
    m.xTruncate = noted<&sqlite3_io_methods::xTruncate>;
    m.xSync = noted<&sqlite3_io_methods::xSync>;
    m.xFileSize = noted<&sqlite3_io_methods::xFileSize>;
    m.xLock = noted<&sqlite3_io_methods::xLock>;
    m.xUnlock = noted<&sqlite3_io_methods::xUnlock>;
    m.xCheckReservedLock = noted<&sqlite3_io_methods::xCheckReservedLock>;
    m.xFileControl = noted<&sqlite3_io_methods::xFileControl>;
    m.xSectorSize = passed<&sqlite3_io_methods::xSectorSize, int>;
    m.xDeviceCharacteristics = passed<&sqlite3_io_methods::xDeviceCharacteristics, int>;
    // SQLite asks for shared memory and mapping only where the system's file has them.
    if (s->iVersion >= 2) {
        if (s->xShmMap)
            m.xShmMap = noted<&sqlite3_io_methods::xShmMap>;
        if (s->xShmLock)
            m.xShmLock = noted<&sqlite3_io_methods::xShmLock>;
        if (s->xShmBarrier)
            m.xShmBarrier = passed<&sqlite3_io_methods::xShmBarrier, void>;
        if (s->xShmUnmap)
            m.xShmUnmap = noted<&sqlite3_io_methods::xShmUnmap>;
    }
    if (s->iVersion >= 3) {
        if (s->xFetch)
            m.xFetch = noted<&sqlite3_io_methods::xFetch>;
        if (s->xUnfetch)
            m.xUnfetch = noted<&sqlite3_io_methods::xUnfetch>;
    }
    file->base.pMethods = &m;
}

int open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    auto *file = reinterpret_cast<File *>(f);
    file->system = reinterpret_cast<sqlite3_file *>(file + 1);
    file->system->pMethods = nullptr;
    const int rc = note(g_system->xOpen(g_system, name, file->system, flags, outFlags));
    // SQLite closes a file whose methods are set, even after a failed open.
    if (file->system->pMethods)
        wrapMethods(file);
    else
        file->base.pMethods = nullptr;
    return rc;
}

sqlite3_vfs makeVfs()
{
    g_system = sqlite3_vfs_find(nullptr);
    sqlite3_vfs v{};
    v.iVersion = 2;
    v.szOsFile = int(sizeof(File)) + g_system->szOsFile;
    v.mxPathname = g_system->mxPathname;
    v.zName = "velloran-unix";
    v.xOpen = open;
    v.xDelete = [](sqlite3_vfs *, const char *name, int syncDir) {
        return note(g_system->xDelete(g_system, name, syncDir));
    };
    v.xAccess = [](sqlite3_vfs *, const char *name, int flags, int *out) {
        return note(g_system->xAccess(g_system, name, flags, out));
    };
    v.xFullPathname = [](sqlite3_vfs *, const char *name, int size, char *out) {
        return g_system->xFullPathname(g_system, name, size, out);
    };
    v.xDlOpen = [](sqlite3_vfs *, const char *name) { return g_system->xDlOpen(g_system, name); };
    v.xDlError = [](sqlite3_vfs *, int size, char *out) { g_system->xDlError(g_system, size, out); };
    v.xDlSym = [](sqlite3_vfs *, void *lib, const char *name) { return g_system->xDlSym(g_system, lib, name); };
    v.xDlClose = [](sqlite3_vfs *, void *lib) { g_system->xDlClose(g_system, lib); };
    v.xRandomness = [](sqlite3_vfs *, int size, char *out) { return g_system->xRandomness(g_system, size, out); };
    v.xSleep = [](sqlite3_vfs *, int us) { return g_system->xSleep(g_system, us); };
    v.xCurrentTime = [](sqlite3_vfs *, double *now) { return g_system->xCurrentTime(g_system, now); };
    v.xGetLastError = [](sqlite3_vfs *, int size, char *out) { return g_system->xGetLastError(g_system, size, out); };
    if (g_system->iVersion >= 2 && g_system->xCurrentTimeInt64)
        v.xCurrentTimeInt64 = [](sqlite3_vfs *, sqlite3_int64 *now) {
            return g_system->xCurrentTimeInt64(g_system, now);
        };
    return v;
}

} // namespace

const char *vfsName()
{
    static sqlite3_vfs vfs = makeVfs();
    // A failed registration shows at the open, as SQLite's "no such vfs".
    [[maybe_unused]] static const int registered = sqlite3_vfs_register(&vfs, 0);
    return vfs.zName;
}

void forget()
{
    t_error = 0;
}

int take()
{
    const int error = t_error;
    t_error = 0;
    return error;
}

} // namespace vl::SystemReason
