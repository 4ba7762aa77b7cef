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
        // A list's rows mostly repeat the key before them; comparing to it is far cheaper than hashing it.
        if (m_last != m_icons.end() && m_last.key() == key)
            return *m_last;
        m_last = m_icons.find(key);
        if (m_last == m_icons.end())
            m_last = m_icons.insert(key, key.isEmpty() ? QIcon() : IconRegistry::icon(ImageList::IL16, key));
        return *m_last;
    }

private:
    QHash<QString, QIcon> m_icons;
    QHash<QString, QIcon>::iterator m_last = m_icons.end();
};

// A row of a long item list keeps its text, tag and icon as plain members and hands them out on request: a
// QTreeWidgetItem stores each value as a QVariant of its own, which cost more than reading the row. A value
// set on the item later (a new text, a check mark) is its own as on any item, and wins. Qt's item data for
// drag and drop reads only stored values; none of these lists drags.
class EntryItem : public QTreeWidgetItem
{
public:
    EntryItem(QString text, qint32 id, QIcon icon)
        : QTreeWidgetItem(UserType)
        , m_text(std::move(text))
        , m_id(id)
        , m_icon(std::move(icon))
    {
    }

    QVariant data(int column, int role) const override
    {
        QVariant v = QTreeWidgetItem::data(column, role);
        if (v.isValid() || column != 0)
            return v;
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return m_text;
        case LvTagRole:
            return m_id;
        case Qt::DecorationRole:
            return m_icon.isNull() ? QVariant() : QVariant(m_icon);
        default:
            return v;
        }
    }

    QTreeWidgetItem *clone() const override
    {
        auto *c = new EntryItem(m_text, m_id, m_icon);
        *static_cast<QTreeWidgetItem *>(c) = *this;
        return c;
    }

private:
    QString m_text;
    qint32 m_id;
    QIcon m_icon;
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
            auto *item = new EntryItem(e.text, e.id, e.icon.isEmpty() ? QIcon() : icons(e.icon));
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
