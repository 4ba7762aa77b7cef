/*
 * Builds, reads and clears the rows of the search lists, keeping a row's state in the tree item
 * itself. Column 0 carries the check mark, the role with its icon and the numeric tag, while
 * column 1 shows the value of a data row.
 */
#include "online/search/ui/frmquerywebrows.h"

#include "core/iconregistry.h"
#include "core/ui/listviewhelpers.h"
#include "online/search/searchrules.h"

#include <QTreeWidget>

namespace vl::querywebrows {

QTreeWidgetItem *addRow(QTreeWidget *lv, const QStringList &texts, bool checkable)
{
    auto *it = new QTreeWidgetItem(lv, texts);
    if (checkable) {
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(0, Qt::Unchecked);
    }
    return it;
}

bool checked(const QTreeWidgetItem *it)
{
    return it->checkState(0) == Qt::Checked;
}

void setAllChecked(QTreeWidget *lv, bool on)
{
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        lv->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

void setRole(QTreeWidgetItem *it, const QString &role)
{
    it->setData(0, LvIconKeyRole, role);
    it->setIcon(0, role.isEmpty() ? QIcon() : IconRegistry::icon(ImageList::IL16, role));
}

QString roleOf(const QTreeWidgetItem *it)
{
    return it->data(0, LvIconKeyRole).toString();
}

void setRowColour(QTreeWidgetItem *it, const QColor &colour)
{
    it->setForeground(0, colour);
    it->setForeground(1, colour);
}

void ClearDataRows(QTreeWidget *lv)
{
    for (int i = 0; i < lv->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = lv->topLevelItem(i);
        it->setText(1, QString());
        // Plain rows are skipped because Qt draws a check box as soon as an item has a check
        // state, even one the user cannot tick.
        if (it->flags() & Qt::ItemIsUserCheckable)
            it->setCheckState(0, Qt::Unchecked);
        it->setData(0, LvTagRole, QVariant());
        it->setForeground(1, QBrush());
    }
}

void AddDataRows(QTreeWidget *lv, bool checkable)
{
    for (const QString &caption : DataRowCaptions())
        addRow(lv, {caption, QString()}, checkable);
}

void setNumericTag(QTreeWidgetItem *it, qint32 id)
{
    it->setData(0, LvTagRole, id);
}

// A tag that was cleared or not yet set reads as 0, the same value the matching code stores when
// it finds nothing.
qint32 numericTag(const QTreeWidgetItem *it)
{
    return it->data(0, LvTagRole).toInt();
}

} // namespace vl::querywebrows
