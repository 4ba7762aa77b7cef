#pragma once

// What the source files of the main window share; not for use outside them.

#include "core/itemkind.h"
#include "core/ui/listrows.h"
#include "items/cmit.h"
#include "platform/values/twips.h"

#include <QCursor>
#include <QLoggingCategory>

#include <QSet>

#include <initializer_list>
#include <utility>

class QAction;
class QMenu;

namespace vl {

Q_DECLARE_LOGGING_CATEGORY(lcMdi)

// The kinds the toolbox pane lists are those with cards; nullptr for any other.
inline const ItemKind::Info *listedKind(qint16 kind)
{
    return ItemKind::hasCard(kind) ? ItemKind::info(kind) : nullptr;
}

// A cursor of the resource library; the fallback when the library cannot give it.
QCursor resCursor(qint16 id, Qt::CursorShape fallback);
// Enables or disables each action.
void setItemsEnabled(std::initializer_list<std::pair<QAction *, bool>> states);
// Puts the items of a menu and of its submenus that start disabled back into that state.
void disableMenuFamily(const QMenu &menu, const QSet<QAction *> &startDisabled);
// The windows the tab strip lists.
bool isTabbedWindow(const QString &name);

// Rows the main window's item list paints before it reads the rest.
constexpr qsizetype FirstScreenRows = 300;

} // namespace vl
