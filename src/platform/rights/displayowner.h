#pragma once

#include <QByteArray>

#include <sys/types.h>

namespace vl {

// Whose X server a DISPLAY names, told by the server's own socket (SO_PEERCRED), reached in libxcb's order: the
// abstract socket first, then the one in /tmp/.X11-unix. Any client of an X server can read and drive the windows
// of every other, so a display's owner is who else sees what a program shows there.
struct DisplayOwner
{
    enum Kind {
        None,    // no display named, or nothing answers there: Qt will say it cannot connect
        Local,   // a local server answered; uid is its owner
        Unknown, // over the network (TCP, a forwarded display) or a server whose owner cannot be told
    };
    Kind kind = None;
    uid_t uid = 0;
};
DisplayOwner OwnerOfDisplay(const QByteArray &display);

} // namespace vl
