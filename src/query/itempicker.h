#pragma once

#include "core/listrow.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace vl {

class Connection;

// What the item picker shows for one kind: caption, window icon, column headers and rows (tag the item id).
struct ItemPickerList
{
    bool known = false; // false: a kind the picker does not list; nothing else is set
    QString caption;
    QString icon;
    QStringList headers; // the lists of the item services head their first column with the kind and count
    QList<ItemListRow> rows;
};

// The rows of a kind ("Cps", "Pfr", "Rec", "Label", "Genre", "CpsGenre", "Support"). id is the composer
// for "CpsGenre"; onlyRecTitle lists recordings without their label. A failing query gives no rows.
ItemPickerList LoadItemPickerList(Connection &cn, const QString &tipo, qint32 id, bool onlyRecTitle);

} // namespace vl
