#pragma once

#include "core/ui/listrows.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

class QEvent;
class QLabel;
class QObject;
class QTreeWidget;

namespace vl {

// Lists are QTreeWidgets in report view. An item's tag is the data of column 0 under LvTagRole; a column
// header's tag is the header item's data under LvTagRole and its icon key under LvIconKeyRole (pictures
// from IL16). The list's sort key, order and sorted flag are kept on the list itself.

qint32 LvSelectedCount(const QTreeWidget &lv);
// Tags of the selected items in list order; throws std::invalid_argument for a tag that is not a number.
QList<qint32> LvSelectedTags(const QTreeWidget &lv);
QStringList LvSelectedSubItems(const QTreeWidget &lv, int subItem);
bool LvHasSelection(const QTreeWidget &lv);
// Whether any item is checked (a yes-or-no answer).
bool LvCheckedCount(const QTreeWidget &lv);
// "Selected items: n" when more than one item is selected, otherwise an empty panel.
void ShowSelectedCount(const QTreeWidget &lv, QLabel &panel);
// Selects only the first item whose tag is value and scrolls to it.
void LvSelectByTag(QTreeWidget &lv, qint32 value);
// Selects only the first item whose tag starts with the number id ("12#Cps" reads as 12), makes it current,
// scrolls to it and gives the list the focus.
void LvSelectById(qint32 id, QTreeWidget &lv);
// One line per item: its text, then separator and text of each further column; CR LF line ends, no header.
// Written through a temporary file; a failure shows "Error: ..." and leaves any old file as it was.
bool ExportLvToText(const QTreeWidget &lv, const QString &path, const QString &separator);
// Each column as wide as its contents and its header text.
void LvAutoSizeColumns(QTreeWidget &lv);
// Sorts by the clicked column as text, the order turning on every click (the first click sorts
// descending); the clicked header shows "ChDown" or "ChUp", the others no icon.
void SortLvColumn(QTreeWidget &lv, int column);
// Sorts the list again as SortLvColumn last left it; a list never sorted so keeps its order. Every fill of
// such a list ends with it, so that the sort the user chose stays until the user changes it.
void LvKeepSort(QTreeWidget &lv);
// Sorts by the numbers in a column (1 = the item text), each cell read by ListCellNumber; a cell that is no
// number sorts after all numbers.
void SortListView(QTreeWidget &lv, int column, bool ascending);
// True, after "<text> already exists!", when a node has exactly this text.
bool NodeExists(const QTreeWidget &tv, const QString &text);
// For a tree whose menu acts on the selected node, not on the one under the pointer: in an event filter on its
// viewport, a right press only gives the tree the focus. True when the event was such a press (filter it out).
bool RightPressOnlyFocuses(QTreeWidget &tv, const QObject *watched, const QEvent *event);

} // namespace vl
