#pragma once

#include <QString>

namespace vl {

// A start as root, settled before Qt is set up (before the application object), so that Qt loads nothing with
// root's rights from where another user decides. The program folder is the one the program runs from, opened once
// and judged on that descriptor. Over a person's folder the run becomes that person (user, group and the person's
// other groups, every id, with no way back), with the person's home from the account database and the display
// reached with the person's rights. Over root's own folder it stays root, and only where no one else can change the
// folder's path; it then keeps of its environment only what only root can change. Outside root nothing changes.
struct SettledStart
{
    // Empty when the program may go on, else why not (already said on standard error).
    QString refused;
    // A refusal's window may be shown: the run then holds no rights at all (the account "nobody"), since every
    // refusal comes from a folder someone other than root may change, and Qt loads plugins and reads qt.conf from
    // the program's folder. False where the rights could not be dropped or the display's key cannot be read
    // without them: the reason on standard error is then all there is.
    bool windowMayShow = true;
};
SettledStart SettleRunAsRoot();

} // namespace vl
