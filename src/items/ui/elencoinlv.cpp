#include "items/ui/elencoinlv.h"

#include "core/iconregistry.h"
#include "core/ui/listviewhelpers.h"
#include "items/cmit.h"
#include "core/itemkind.h"

#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QTreeWidget>

namespace vl {

namespace {

// Icons by key, looked up once per key however long the list.
class IconCache
{
public:
    const QIcon &operator()(const QString &key)
    {
        auto it = m_icons.find(key);
        if (it == m_icons.end())
            it = m_icons.insert(key, key.isEmpty() ? QIcon() : IconRegistry::icon(ImageList::IL16, key));
        return *it;
    }

private:
    QHash<QString, QIcon> m_icons;
};

void fillCombo(CMIT &cmit, qint16 kind, QComboBox &combo, bool withIcons)
{
    combo.clear();
    const QList<ItemComboEntry> entries = cmit.ElencoInComboEntries(kind);
    if (withIcons && kind != ItemKind::Support)
        return;
    IconCache icons;
    for (const ItemComboEntry &e : entries) {
        if (withIcons)
            combo.addItem(icons(e.icon), e.text, e.id);
        else
            combo.addItem(e.text, e.id);
    }
}

} // namespace

void ElencoInLv(CMIT &cmit, qint16 kind, QTreeWidget &lv, const QString &filter)
{
    lv.clear();
    lv.headerItem()->setText(0, QString());
    const ItemList list = cmit.ElencoInLista(kind, filter);
    lv.setVisible(false);
    if (!list.entries.isEmpty()) {
        IconCache icons;
        const QBrush red(QColor(255, 0, 0));
        const QBrush black(QColor(0, 0, 0));
        QList<QTreeWidgetItem *> items;
        items.reserve(list.entries.size());
        for (const ItemListEntry &e : list.entries) {
            auto *item = new QTreeWidgetItem;
            item->setText(0, e.text);
            item->setData(0, LvTagRole, e.id);
            if (!e.icon.isEmpty())
                item->setIcon(0, icons(e.icon));
            if (kind == ItemKind::Support)
                item->setForeground(0, e.red ? red : black);
            items.append(item);
        }
        lv.addTopLevelItems(items);
        LvKeepSort(lv);
        lv.headerItem()->setText(0, list.header);
    }
    // Only the rows in sight are measured: shaping the texts of a thousand rows cost more than reading them.
    QHeaderView &header = *lv.header();
    const int precision = header.resizeContentsPrecision();
    header.setResizeContentsPrecision(0);
    LvAutoSizeColumns(lv);
    header.setResizeContentsPrecision(precision);
    lv.setVisible(true);
}

void ElencoInCombo(CMIT &cmit, qint16 kind, QComboBox &combo) { fillCombo(cmit, kind, combo, false); }

void ElencoInImageCombo(CMIT &cmit, qint16 kind, QComboBox &combo) { fillCombo(cmit, kind, combo, true); }

} // namespace vl
