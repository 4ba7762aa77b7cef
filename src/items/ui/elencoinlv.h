#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace vl {

class CMIT;

// The list forms of the item services. Each reads its items with one query before it touches the control.

// Fills a list view with all items of a kind: item text, small icon (IL16), the id as tag; the first
// column's caption is the kind's label and count ("" when empty). Never fails; the list is visible after.
void ElencoInLv(CMIT &cmit, qint16 kind, QTreeWidget &lv, const QString &filter = {});
// The text of a row ElencoInLv added, as UTF-8, without making it a QString; none for any other row or once
// a text was set on the row.
std::optional<QByteArrayView> ElencoInLvText(const QTreeWidgetItem &item);
// Fills a combo box with a shared list (kinds 5 to 8), the id as item data; other kinds only clear it.
void ElencoInCombo(CMIT &cmit, qint16 kind, QComboBox &combo);
// Fills a combo box with the supports and their icons, the id as item data; other kinds only clear it.
void ElencoInImageCombo(CMIT &cmit, qint16 kind, QComboBox &combo);

} // namespace vl
