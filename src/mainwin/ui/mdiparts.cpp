/*
 * Small helpers for the main window: a resource cursor with a fallback shape, switching actions in
 * bulk, and the test for tabbed windows.
 */
#include "mainwin/ui/mdiparts.h"

#include "core/class1.h"

#include <QAction>
#include <QMenu>

namespace vl {

Q_LOGGING_CATEGORY(lcMdi, "vl.mdi")

QCursor resCursor(qint16 id, Qt::CursorShape fallback)
{
    try {
        return ResLib().GetDLLResCursor(id);
    } catch (const std::exception &) {
        return QCursor(fallback);
    }
}

void setItemsEnabled(std::initializer_list<std::pair<QAction *, bool>> states)
{
    for (const auto &[a, on] : states)
        a->setEnabled(on);
}

void disableMenuFamily(const QMenu &menu, const QSet<QAction *> &startDisabled)
{
    // Only ever disables: an action outside the set keeps its state, and its submenu is still
    // searched.
    for (QAction *a : menu.actions()) {
        if (startDisabled.contains(a))
            a->setEnabled(false);
        if (const QMenu *sub = a->menu())
            disableMenuFamily(*sub, startDisabled);
    }
}

bool isTabbedWindow(const QString &name)
{
    return name == QLatin1String("frmItem") || name == QLatin1String("frmQuery") || name == QLatin1String("frmWork");
}

} // namespace vl
