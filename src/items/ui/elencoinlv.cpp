#include "items/ui/elencoinlv.h"

#include "core/fewkeys.h"
#include "core/iconregistry.h"
#include "core/ui/listviewhelpers.h"
#include "items/cmit.h"
#include "core/itemkind.h"

#include <QComboBox>
#include <QHash>
#include <QSharedData>
#include <QHeaderView>
#include <QTreeWidget>

#include <optional>
#include <vector>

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

// What the rows of one fill share: their texts as one block of UTF-8, and their icons.
struct EntryFill : QSharedData
{
    QByteArray texts;
    QList<QIcon> icons;
};

// A fill's icons by the key's bytes, each key's icon once in the fill: a recording list's rows change their
// support from row to row, and making a text of each key to look it up cost more than the rest of the row.
class FillIcons
{
public:
    explicit FillIcons(EntryFill &fill) : m_fill(fill) {}

    qint32 operator()(QByteArrayView key)
    {
        if (key.isEmpty())
            return -1;
        return m_index.value(key, [this, key] {
            m_fill.icons.append(m_icons(QString::fromUtf8(key)));
            return qint32(m_fill.icons.size() - 1);
        });
    }

private:
    EntryFill &m_fill;
    IconCache m_icons;
    FewKeys<qint32> m_index;
};

// A row of a long item list keeps its tag as a plain member, and its text and icon in what all rows of one
// fill share (the text as UTF-8, made a text only when asked): a QTreeWidgetItem stores each value as a QVariant
// of its own, and a text per row cost more than reading the row, while a view asks only for the rows in sight.
// A value set on the item later (a new text, a check mark) is its own as on any item, and wins. Qt's item data
// for drag and drop reads only stored values; none of these lists drags.
class EntryItem : public QTreeWidgetItem
{
public:
    EntryItem(QExplicitlySharedDataPointer<const EntryFill> fill, qint32 offset, qint32 length, qint32 id, qint32 icon)
        : QTreeWidgetItem(UserType), m_fill(std::move(fill)), m_offset(offset), m_length(length), m_id(id), m_icon(icon)
    {}

    QVariant data(int column, int role) const override
    {
        QVariant v = QTreeWidgetItem::data(column, role);
        if (v.isValid() || column != 0)
            return v;
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return QString::fromUtf8(utf8());
        case LvTagRole:
            return m_id;
        case Qt::DecorationRole: {
            if (m_icon < 0)
                return v;
            const QIcon &icon = m_fill->icons.at(m_icon);
            return icon.isNull() ? v : QVariant(icon);
        }
        default:
            return v;
        }
    }

    // The shown text's bytes, when no text was set on the item since the fill.
    std::optional<QByteArrayView> fillText() const
    {
        if (QTreeWidgetItem::data(0, Qt::DisplayRole).isValid())
            return std::nullopt;
        return utf8();
    }

    QTreeWidgetItem *clone() const override
    {
        auto *c = new EntryItem(m_fill, m_offset, m_length, m_id, m_icon);
        *static_cast<QTreeWidgetItem *>(c) = *this;
        return c;
    }

private:
    QByteArrayView utf8() const { return {m_fill->texts.constData() + m_offset, m_length}; }

    QExplicitlySharedDataPointer<const EntryFill> m_fill;
    qint32 m_offset;
    qint32 m_length;
    qint32 m_id;
    qint32 m_icon; // in the fill's icons; -1 for none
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
    // The texts go into one block first: the rows can point into it only once it stops growing. The rows are
    // read before the old ones go, while the query's pages are still in the processor's caches.
    struct Row
    {
        qint32 offset;
        qint32 length;
        qint32 id;
        qint32 icon;
        bool red;
    };
    QExplicitlySharedDataPointer<EntryFill> fill(new EntryFill);
    std::vector<Row> rows;
    FillIcons icons(*fill);
    cmit.ReadListRows(kind, filter, [&](const ItemListRowView &r) {
        rows.push_back({qint32(fill->texts.size()), qint32(r.text.size()), r.id, icons(r.icon), r.red});
        fill->texts.append(r.text);
    });
    lv.clear();
    lv.headerItem()->setText(0, QString());
    lv.setVisible(false);
    if (!rows.empty()) {
        const QBrush red(QColor(255, 0, 0));
        const QBrush black(QColor(0, 0, 0));
        const QExplicitlySharedDataPointer<const EntryFill> shared(fill.data());
        QList<QTreeWidgetItem *> items;
        items.reserve(qsizetype(rows.size()));
        for (const Row &r : rows) {
            auto *item = new EntryItem(shared, r.offset, r.length, r.id, r.icon);
            if (kind == ItemKind::Support)
                item->setForeground(0, r.red ? red : black);
            items.append(item);
        }
        lv.addTopLevelItems(items);
        LvKeepSort(lv);
        lv.headerItem()->setText(0, ItemKind::headerLabel(kind) + QString::number(rows.size()));
    }
    // Only the rows in sight are measured: shaping the texts of a thousand rows cost more than reading them.
    QHeaderView &header = *lv.header();
    const int precision = header.resizeContentsPrecision();
    header.setResizeContentsPrecision(0);
    LvAutoSizeColumns(lv);
    header.setResizeContentsPrecision(precision);
    lv.setVisible(true);
}

std::optional<QByteArrayView> ElencoInLvText(const QTreeWidgetItem &item)
{
    const auto *entry = dynamic_cast<const EntryItem *>(&item);
    return entry ? entry->fillText() : std::nullopt;
}

void ElencoInCombo(CMIT &cmit, qint16 kind, QComboBox &combo)
{
    fillCombo(cmit, kind, combo, false);
}

void ElencoInImageCombo(CMIT &cmit, qint16 kind, QComboBox &combo)
{
    fillCombo(cmit, kind, combo, true);
}

} // namespace vl
