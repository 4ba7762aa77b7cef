/*
 * Reads, selects, sorts and exports the rows of QTreeWidget lists, with two helpers for trees at
 * the end. Most list functions walk the top-level items and read an item's tag as text from column
 * 0. Sorting state lives in dynamic properties on the widget: SortLvColumn and SortListView write
 * it, and LvKeepSort reads it to repeat a text sort after a fill. Both kinds of sort go through
 * reorder(), which takes the items out, permutes them and puts them back.
 */
#include "core/ui/listviewhelpers.h"

#include "core/iconregistry.h"
#include "core/texthelpers.h"
#include "platform/values/vbhelpers.h"
#include "platform/desktop/iinteractive.h"
#include "platform/files/textfile.h"

#include <QDir>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <stdexcept>

namespace vl {

namespace {

// Names of the dynamic properties holding the sort column (counted from 0), the Qt::SortOrder as
// an int, and whether LvKeepSort has a sort to repeat.
const char *const kSortKey = "vlSortKey";
const char *const kSortOrder = "vlSortOrder";
const char *const kSorted = "vlSorted";

// Top-level items only, in the order shown; the pointers still belong to the tree.
QList<QTreeWidgetItem *> topItems(const QTreeWidget &lv)
{
    QList<QTreeWidgetItem *> out;
    const int n = lv.topLevelItemCount();
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out << lv.topLevelItem(i);
    return out;
}

// Puts the items back in a new order, keeping the selection and the current item.
void reorder(QTreeWidget &lv, const std::function<void(QList<QTreeWidgetItem *> &)> &sorter)
{
    // Taking the items out of the tree loses the current item and the selection, so both are noted
    // first.
    QTreeWidgetItem *current = lv.currentItem();
    QList<QTreeWidgetItem *> selected = lv.selectedItems();
    // The earlier state is put back at the end, so a caller that had already turned updates off
    // keeps them off.
    const bool updates = lv.updatesEnabled();
    lv.setUpdatesEnabled(false);
    // From here until addTopLevelItems the tree does not own the items. The sorter may only change
    // their order: a dropped pointer would leak its item, and a doubled one would be added twice.
    QList<QTreeWidgetItem *> items = lv.invisibleRootItem()->takeChildren();
    sorter(items);
    lv.addTopLevelItems(items);
    for (QTreeWidgetItem *it : selected)
        it->setSelected(true);
    // NoUpdate, or making the item current would change the selection just restored.
    if (current)
        lv.setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    lv.setUpdatesEnabled(updates);
}

} // namespace

qint32 LvSelectedCount(const QTreeWidget &lv)
{
    qint32 n = 0;
    for (QTreeWidgetItem *it : topItems(lv))
        if (it->isSelected())
            ++n;
    return n;
}

QList<qint32> LvSelectedTags(const QTreeWidget &lv)
{
    QList<qint32> out;
    for (QTreeWidgetItem *it : topItems(lv)) {
        if (!it->isSelected())
            continue;
        bool ok = false;
        const double v = it->data(0, LvTagRole).toString().trimmed().toDouble(&ok);
        // An empty tag ends here too, and so does "12#Cps", which LvSelectById would accept. One
        // such tag gives up the whole result.
        if (!ok)
            throw std::invalid_argument("list item tag is not a number");
        out << vb::CLng(v);
    }
    return out;
}

QStringList LvSelectedSubItems(const QTreeWidget &lv, int subItem)
{
    QStringList out;
    for (QTreeWidgetItem *it : topItems(lv))
        if (it->isSelected())
            out << it->text(subItem);
    return out;
}

bool LvHasSelection(const QTreeWidget &lv)
{
    // From the selection itself: it runs on every selection change, and a walk over a list of 20,000 rows
    // asked each whether it was selected.
    const QModelIndexList selected = lv.selectionModel()->selectedIndexes();
    // Only column 0 of rows without a parent counts, the same items topItems() returns.
    return std::any_of(selected.cbegin(), selected.cend(),
                       [](const QModelIndex &i) { return i.column() == 0 && !i.parent().isValid(); });
}

bool LvCheckedCount(const QTreeWidget &lv)
{
    // Stops at the first match; a partially checked item does not count.
    for (QTreeWidgetItem *it : topItems(lv))
        if (it->checkState(0) == Qt::Checked)
            return true;
    return false;
}

void ShowSelectedCount(const QTreeWidget &lv, QLabel &panel)
{
    panel.clear();
    const qint32 n = LvSelectedCount(lv);
    if (n > 1)
        panel.setText(QStringLiteral("Selected items: %1").arg(n));
}

void LvSelectByTag(QTreeWidget &lv, qint32 value)
{
    lv.clearSelection();
    for (QTreeWidgetItem *it : topItems(lv)) {
        bool ok = false;
        const double tag = it->data(0, LvTagRole).toString().trimmed().toDouble(&ok);
        // A failed conversion yields 0, so without ok a search for 0 would pick the first item
        // whose tag is no number.
        if (ok && tag == value) {
            it->setSelected(true);
            lv.scrollToItem(it);
            return;
        }
    }
}

void LvSelectById(qint32 id, QTreeWidget &lv)
{
    lv.clearSelection();
    for (QTreeWidgetItem *it : topItems(lv)) {
        if (vb::CLng(vb::Val(it->data(0, LvTagRole).toString())) != id)
            continue;
        // This moves only the current item; the selection is made by setSelected below.
        lv.setCurrentItem(it, 0, QItemSelectionModel::NoUpdate);
        lv.scrollToItem(it);
        it->setSelected(true);
        lv.setFocus();
        return;
    }
}

bool ExportLvToText(const QTreeWidget &lv, const QString &path, const QString &separator)
{
    QString out;
    const int columns = lv.columnCount();
    for (QTreeWidgetItem *it : topItems(lv)) {
        out += it->text(0);
        // The separator goes before each further column, so cells "a" and "b" with ";" give "a;b"
        // and no trailing separator.
        for (int c = 1; c < columns; ++c)
            out += separator + it->text(c);
        out += QLatin1String("\r\n");
    }
    if (TextFile::write(path, out))
        return true;
    // The user is told here, so a caller needs the result only to know whether to go on.
    msgBox(QStringLiteral("Error: %1\nThe file %2 cannot be written.").arg(75).arg(QDir::toNativeSeparators(path)),
           MsgButtons::Ok, MsgIcon::Critical);
    return false;
}

void LvAutoSizeColumns(QTreeWidget &lv)
{
    for (int c = 0; c < lv.columnCount(); ++c)
        lv.resizeColumnToContents(c);
}

void SortLvColumn(QTreeWidget &lv, int column)
{
    QTreeWidgetItem *header = lv.headerItem();
    for (int c = 0; c < lv.columnCount(); ++c) {
        header->setIcon(c, QIcon());
        header->setData(c, LvIconKeyRole, QVariant());
    }
    // A property never set reads as 0, which is AscendingOrder, so the first click turns to
    // descending. The order is kept per list, not per column: a click on another column turns it
    // as well.
    const auto was = static_cast<Qt::SortOrder>(lv.property(kSortOrder).toInt());
    const Qt::SortOrder order = was == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    const QString key = order == Qt::DescendingOrder ? QStringLiteral("ChDown") : QStringLiteral("ChUp");
    header->setIcon(column, IconRegistry::icon(ImageList::IL16, key));
    header->setData(column, LvIconKeyRole, key);
    lv.setProperty(kSortKey, column);
    lv.setProperty(kSortOrder, static_cast<int>(order));
    // All three properties must be set before LvKeepSort, which takes the column and order from
    // them alone.
    lv.setProperty(kSorted, true);
    LvKeepSort(lv);
}

void LvKeepSort(QTreeWidget &lv)
{
    // A property never set reads as false, so an unsorted list leaves here untouched.
    if (!lv.property(kSorted).toBool())
        return;
    const int column = lv.property(kSortKey).toInt();
    const auto order = static_cast<Qt::SortOrder>(lv.property(kSortOrder).toInt());
    reorder(lv, [&](QList<QTreeWidgetItem *> &items) {
        using Keyed = std::pair<QByteArray, QTreeWidgetItem *>;
        std::vector<Keyed> keyed;
        keyed.reserve(items.size());
        // Each key is made once per item, not again in every comparison.
        for (QTreeWidgetItem *it : items)
            keyed.emplace_back(ListTextKey(it->text(column)), it);
        // Descending swaps the operands instead of reversing the result, so rows with equal keys
        // keep their previous order in both directions.
        std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed &a, const Keyed &b) {
            return order == Qt::AscendingOrder ? a.first < b.first : b.first < a.first;
        });
        for (qsizetype i = 0; i < items.size(); ++i)
            items[i] = keyed[static_cast<size_t>(i)].second;
    });
}

void SortListView(QTreeWidget &lv, int column, bool ascending)
{
    // The caller counts columns from 1, Qt from 0: column 1 is the item text, column 0 here.
    const int col = column - 1;
    lv.setProperty(kSortKey, col);
    // Turns LvKeepSort off for this list, so a later fill does not replace the number order with a
    // text sort. The stored order stays, and the next header click turns that one.
    lv.setProperty(kSorted, false);
    reorder(lv, [&](QList<QTreeWidgetItem *> &items) {
        // Each cell is read once; the comparisons then run on the numbers.
        using Keyed = std::pair<std::optional<double>, QTreeWidgetItem *>;
        std::vector<Keyed> keyed;
        keyed.reserve(items.size());
        for (QTreeWidgetItem *it : items)
            keyed.emplace_back(ListCellNumber(it->text(col)), it);
        // Ascending, the cells "10 min", "n/a", "" and "9" become "", "9", "10 min", "n/a";
        // descending, they become "10 min", "9", "", "n/a".
        std::stable_sort(keyed.begin(), keyed.end(),
                         [&](const Keyed &a, const Keyed &b) { return ListNumberBefore(a.first, b.first, ascending); });
        for (qsizetype i = 0; i < items.size(); ++i)
            items[i] = keyed[static_cast<size_t>(i)].second;
    });
}

bool NodeExists(const QTreeWidget &tv, const QString &text)
{
    // Visits nodes at every depth, not only the top level. The iterator wants a non-const tree,
    // hence the cast; nothing is changed through it.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(&tv)); *it; ++it) {
        if ((*it)->text(0) == text) {
            msgBox(text + QStringLiteral(" already exists!"), MsgButtons::Ok, MsgIcon::Exclamation);
            return true;
        }
    }
    return false;
}

bool RightPressOnlyFocuses(QTreeWidget &tv, const QObject *watched, const QEvent *event)
{
    // The event first: the filter also sees events while the tree is made or destroyed, when it has no
    // viewport to ask for.
    if (event->type() != QEvent::MouseButtonPress
        || static_cast<const QMouseEvent *>(event)->button() != Qt::RightButton || watched != tv.viewport())
        return false;
    // Returning true from the filter keeps the press from the tree, so the selected node stays as
    // it was.
    tv.setFocus(Qt::MouseFocusReason);
    return true;
}

} // namespace vl
