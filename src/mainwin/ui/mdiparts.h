#pragma once

// What the source files of the main window share; not for use outside them.

#include "core/itemkind.h"
#include "core/ui/listrows.h"
#include "items/cmit.h"
#include "platform/twips.h"

#include <QCursor>
#include <QLoggingCategory>

#include <initializer_list>
#include <utility>

namespace vl {

Q_DECLARE_LOGGING_CATEGORY(lcMdi)

// The kinds the toolbox pane lists are those with cards; nullptr for any other.
inline const ItemKind::Info *listedKind(qint16 kind)
{
    return ItemKind::hasCard(kind) ? ItemKind::info(kind) : nullptr;
}

// A cursor of the resource library; the fallback when the library cannot give it.
QCursor resCursor(qint16 id, Qt::CursorShape fallback);
// Enables or disables each named action of the window.
void setItemsEnabled(const QObject &window, std::initializer_list<std::pair<const char *, bool>> states);
// Puts the items of a menu family whose names start with prefix back into their designed disabled state.
void disableMenuFamily(const QObject &window, const QString &prefix);
// The windows the tab strip lists.
bool isTabbedWindow(const QString &name);

// Rows the main window's item list paints before it reads the rest.
constexpr qsizetype FirstScreenRows = 300;

} // namespace vl
