/*
 * Gathers what the item picker shows for one kind of item. LoadItemPickerList finds the kind in a
 * fixed table, copies its caption, icon and first header, and leaves the rows to one of three
 * loaders: persons, the genres of one composer, or the lists of the item services. An unknown kind
 * returns with known still false.
 */
#include "query/itempicker.h"

#include "core/itemkind.h"
#include "items/cmit.h"
#include "platform/database/connection.h"
#include "platform/database/recordset.h"

#include <array>

namespace vl {

namespace {

struct PickerKind
{
    const char *tipo;
    qint16 kind; // 0: the catalogue genres of one composer, read here
    const char *caption;
    const char *icon;
    const char *firstHeader;
};

// Each tipo may stand here once, as the search ends at the first match. The kind value chooses the
// loader.
constexpr std::array kinds = {
    PickerKind{"Cps", ItemKind::Composer, " Select the composer", "c", "Last name"},
    PickerKind{"Pfr", ItemKind::Performer, " Select the performer", "p", "Last name"},
    PickerKind{"Rec", ItemKind::Recording, " Select the recording", "Recordings", "Recording"},
    PickerKind{"Label", ItemKind::Label, " Select the label", "Label", "Label name"},
    PickerKind{"Genre", ItemKind::Genre, " Select the genre", "Genre", "Genre name"},
    PickerKind{"CpsGenre", 0, " Select the Composer genre", "Catalog", "Genre name"},
    PickerKind{"Support", ItemKind::Support, " Select the support", "Support", "Support type"},
};

void loadPersons(Connection &cn, qint16 kind, const QString &icon, QList<ItemListRow> &rows)
{
    CMIT cmit(cn, ItemFolders{});
    // The whole matrix is read before the first row is added, so a failing query leaves no persons
    // at all.
    const QList<QVariantList> people = cmit.ElencoInMatrice(kind);
    rows.reserve(people.size());
    for (const QVariantList &p : people) {
        ItemListRow row;
        // value() gives an empty variant for a column that is not there, hence id 0 or an empty
        // text.
        row.id = p.value(0).toInt();
        row.texts = QStringList{p.value(1).toString().trimmed(), p.value(2).toString()};
        row.icon = icon;
        rows.append(std::move(row));
    }
}

void loadCpsGenres(Connection &cn, qint32 cpsId, QList<ItemListRow> &rows)
{
    Recordset rs = cn.query(QStringLiteral("SELECT CpsGenreID, CpsGenreName FROM CpsGenres WHERE CpsID = ?"), {cpsId});
    const QString icon = QStringLiteral("Catalog");
    while (rs.next())
        rows.append(ItemListRow{qint32(rs.integer(0)), {rs.text(1)}, icon, QColor()});
}

// Through the item services' list, which heads the column with the kind and its count.
void loadListed(Connection &cn, qint16 kind, bool onlyRecTitle, ItemPickerList &out)
{
    CMIT cmit(cn, ItemFolders{});
    cmit.setDontGetRecLabel(onlyRecTitle);
    const ItemList list = cmit.ElencoInLista(kind);
    // Needs the first header to be in place already. It is replaced only after the list has
    // loaded, so after a failure the header from the table stays.
    out.headers[0] = list.header;
    out.rows.reserve(list.entries.size());
    const QColor red(255, 0, 0);
    // An invalid QColor marks a row without a colour of its own.
    for (const ItemListEntry &e : list.entries)
        out.rows.append(ItemListRow{e.id, {e.text}, e.icon, e.red ? red : QColor()});
}

} // namespace

ItemPickerList LoadItemPickerList(Connection &cn, const QString &tipo, qint32 id, bool onlyRecTitle)
{
    ItemPickerList out;
    for (const PickerKind &k : kinds) {
        if (tipo != QLatin1String(k.tipo))
            continue;
        out.known = true;
        out.caption = QString::fromLatin1(k.caption);
        out.icon = QString::fromLatin1(k.icon);
        out.headers << QString::fromLatin1(k.firstHeader);
        try {
            // Persons get a second column; id matters to the composer genres alone, and
            // onlyRecTitle to the listed kinds.
            if (k.kind == ItemKind::Composer || k.kind == ItemKind::Performer) {
                out.headers << QStringLiteral("First name");
                loadPersons(cn, k.kind, out.icon, out.rows);
            } else if (k.kind == 0) {
                loadCpsGenres(cn, id, out.rows);
            } else {
                loadListed(cn, k.kind, onlyRecTitle, out);
            }
        } catch (const DbError &) {
            // The picker opens on what was read; it has nothing to tell the user beyond the short list.
        }
        break;
    }
    return out;
}

} // namespace vl
