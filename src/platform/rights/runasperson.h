#pragma once

#include <QString>

namespace vl {

// A start as root, settled before Qt is set up (before the application object). Velloran never runs a window as
// root: over a person's folder the run becomes that person (user, group and the person's other groups, every id,
// with no way back) and starts over as the person with an environment set afresh from the person's account, as sudo
// and runuser start a program; it returns only where that failed. Every other run by root is refused. The program
// folder is the one the program runs from, opened once and judged on that descriptor. Outside root nothing changes.
struct SettledStart
{
    // Empty when the program may go on, else why not and what to do (already said on standard error).
    QString refused;
    // A refusal's window may be shown: the run then has the rights of the person who logged in and an environment
    // set afresh from that person's account, and the display and its key are that person's. False where no person
    // logged in (or root did), another's display or key is named: the reason on standard error is then all there is.
    bool windowMayShow = true;
};
SettledStart SettleRunAsRoot(int argc, char **argv);

// First of all in a run by root: root's open descriptors above the standard three are closed, as sudo closes them,
// so that nothing the run loads later reaches them.
void LeaveRootsDescriptors();

} // namespace vl
