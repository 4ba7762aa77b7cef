#pragma once

#include <QString>

namespace vl {

// A start as root, settled before Qt is set up (before the application object), so that Qt loads nothing with
// root's rights from where another user decides. The program folder is the one the program runs from, opened once
// and judged on that descriptor. Over a person's folder the run becomes that person (user, group and the person's
// other groups, every id, with no way back), with the person's home from the account database and the display
// reached with the person's rights. Over root's own folder it stays root, and only where no one else can change the
// folder's path; it then keeps of its environment only what only root can change. Empty when the program may go
// on, else why not: the run then stays root, with its environment cleaned in the same way, to say so. Outside root
// nothing changes.
QString SettleRunAsRoot();

} // namespace vl
