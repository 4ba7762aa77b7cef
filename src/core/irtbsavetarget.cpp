/*
 * Turns a save target's address into a number and back, by comparing it with the targets of the
 * windows loaded now, so the number itself is never dereferenced.
 */
#include "core/irtbsavetarget.h"

#include "core/iwindowregistry.h"

namespace vl {

quintptr RtbCallerHandle(const IRtbSaveTarget &target)
{
    return reinterpret_cast<quintptr>(&target);
}

IRtbSaveTarget *FindRtbSaveTarget(quintptr callerHandle)
{
    if (callerHandle == 0)
        return nullptr;
    const QList<IFormWindow *> windows = windowRegistry().loadedWindows();
    for (IFormWindow *w : windows)
        if (IRtbSaveTarget *t = w->rtbSaveTarget(); t && RtbCallerHandle(*t) == callerHandle)
            return t;
    return nullptr;
}

} // namespace vl
