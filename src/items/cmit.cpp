/*
 * Reads the catalogue's item lists and adds, edits or renames their items. ListSql turns a kind
 * and an optional name prefix into SQL, ElencoInRecordset runs it, and ReadListRows formats each
 * row for ElencoInLista and ListRows, which differ in the container they fill. Genres, sources and
 * supports share one path through sharedList and the input box, while the other kinds go to the
 * item editors. For a kind that has a card, adding an item refreshes the main list, and an edit
 * that changed something also reloads the item's open card.
 */
#include "items/cmit.h"

#include "core/cardkeys.h"
#include "core/fewkeys.h"
#include "core/icardwindow.h"
#include "core/iworkwindow.h"
#include "core/iformwindow.h"
#include "core/iwindowregistry.h"
#include "core/iworkwindow.h"
#include "core/launchers.h"
#include "core/supporticons.h"
#include "core/windowrefresh.h"
#include "core/startupdata.h"
#include "items/iitemeditors.h"
#include "core/itemkind.h"
#include "platform/database/connection.h"
#include "platform/desktop/eventpump.h"
#include "platform/desktop/iinteractive.h"

#include <QCoreApplication>
#include <QVarLengthArray>

namespace vl {

namespace {

// A LIKE pattern that matches names beginning with the prefix taken literally.
QString prefixPattern(const QString &prefix)
{
    QString p;
    p.reserve(prefix.size() + 1);
    for (const QChar c : prefix) {
        // Wildcards and the escape character itself get a backslash, which must stay the character
        // named in ListSql's ESCAPE clause. The filter 50%_a becomes 50\%\_a%, where only the last
        // percent sign is a wildcard.
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            p += QLatin1Char('\\');
        p += c;
    }
    return p + QLatin1Char('%');
}

// The icon key of a short list's rows; none for the supports, whose rows name their own.
const char *shortListIcon(qint16 kind)
{
    switch (kind) {
    case ItemKind::Custom:
        return "User";
    case ItemKind::Genre:
        return "Genre";
    case ItemKind::Label:
        return "Label";
    case ItemKind::Source:
        return "Source";
    // ReadListRows takes a null key as the sign to read the icon from the row's third column.
    default:
        return nullptr;
    }
}

QString askName(const InputBoxArgs &a)
{
    return OpenNewFormInputBox(a.icon, a.title, a.message, a.length, a.initialText, a.symbol, a.symbolText,
                               a.okEnabled);
}

// A list row's text put together from the row's UTF-8 fields.
class RowText
{
public:
    RowText &operator<<(QByteArrayView bytes)
    {
        m_buf.append(bytes.data(), bytes.size());
        return *this;
    }
    // "last, first (extra)" as FormatName writes it.
    RowText &name(QByteArrayView last, QByteArrayView first, QByteArrayView extra = {})
    {
        *this << last;
        // Last name "Rossi", first name "Anna" and extra "1950" give "Rossi, Anna (1950)"; without
        // the last two the text is just "Rossi", with no stray comma or brackets.
        if (!first.isEmpty())
            *this << ", " << first;
        if (!extra.isEmpty())
            *this << " (" << extra << ")";
        return *this;
    }
    // Points into m_buf, so the view holds only until the next append or clear().
    QByteArrayView bytes() const { return {m_buf.data(), m_buf.size()}; }
    void clear() { m_buf.clear(); }

private:
    // Up to 256 bytes stay inside the object; a longer text moves to the heap, so 256 is not a
    // limit on length.
    QVarLengthArray<char, 256> m_buf;
};

// Icon keys by their bytes: a long list names a handful of keys, so each is one shared text. Hashing each row's
// key made the main window's list of 500,000 recordings take 2.8 times its query instead of 1.7 times.
class IconKeys
{
public:
    QString operator()(QByteArrayView bytes)
    {
        return m_keys.value(
            bytes, [bytes] { return bytes.isEmpty() ? QString(QLatin1String("")) : QString::fromUtf8(bytes); });
    }

private:
    FewKeys<QString> m_keys;
};

} // namespace

// The table, columns and input-box texts of one shared list that is named through the input box.
struct CMIT::SharedList
{
    QString table;
    QString idColumn;
    QString nameColumn;
    InputBoxArgs add;
    InputBoxArgs rename;
};

// The entries are built on the first call and live as long as the program, so callers may hold the
// reference. Pass only Genre, Source or Support: the default branch answers with the Supports
// entry, so another kind would make AddShared or RenameShared work on that table.
const CMIT::SharedList &CMIT::sharedList(qint16 kind)
{
    static const SharedList genre{QStringLiteral("Genres"),
                                  QStringLiteral("GenreID"),
                                  QStringLiteral("GenreName"),
                                  {QStringLiteral("Add"),
                                   QStringLiteral("  New genre"),
                                   QStringLiteral("Genre name"),
                                   50,
                                   {},
                                   QStringLiteral("Genre"),
                                   QStringLiteral("Add a new global genre"),
                                   false},
                                  {QStringLiteral("Rename"),
                                   QStringLiteral("Rename genre"),
                                   QStringLiteral("Genre name"),
                                   50,
                                   {},
                                   QStringLiteral("Genre"),
                                   QStringLiteral("Rename genre"),
                                   false}};
    static const SharedList source{QStringLiteral("Sources"),
                                   QStringLiteral("SourceID"),
                                   QStringLiteral("SourceType"),
                                   {QStringLiteral("Add"),
                                    QStringLiteral("  New source"),
                                    QStringLiteral("Source name"),
                                    50,
                                    {},
                                    QStringLiteral("Source"),
                                    QStringLiteral("Add a new recording source"),
                                    false},
                                   {QStringLiteral("Rename"),
                                    QStringLiteral("Edit source"),
                                    QStringLiteral("Source name"),
                                    50,
                                    {},
                                    QStringLiteral("Source"),
                                    QStringLiteral("Rename source"),
                                    false}};
    // Support names are given a length of 20 in the input box, against 50 for genres and sources.
    static const SharedList support{QStringLiteral("Supports"),
                                    QStringLiteral("SupportID"),
                                    QStringLiteral("SupportType"),
                                    {QStringLiteral("Add"),
                                     QStringLiteral("  New support"),
                                     QStringLiteral("Support name"),
                                     20,
                                     {},
                                     QStringLiteral("Support"),
                                     QStringLiteral("Add a new recording support"),
                                     false},
                                    {QStringLiteral("Rename"),
                                     QStringLiteral("Edit support"),
                                     QStringLiteral("Support name"),
                                     20,
                                     {},
                                     QStringLiteral("Support"),
                                     QStringLiteral("Rename support"),
                                     false}};
    switch (kind) {
    case ItemKind::Genre:
        return genre;
    case ItemKind::Source:
        return source;
    default:
        return support;
    }
}

CMIT::CMIT(Connection &cn, ItemFolders folders) : m_cn(cn), m_folders(std::move(folders)) {}

// ---- lists ----------------------------------------------------------------------------------------------

QString CMIT::ListSql(qint16 kind, const QString &filter, QVariantList &params)
{
    // Kinds that break out of the switch can be filtered by name; those that return from inside it
    // list their whole table and ignore the filter. An unknown kind gives an empty text, which
    // ElencoInRecordset must catch before it reaches the database.
    QString select;
    QString nameColumn;
    QString order;
    switch (kind) {
    case ItemKind::Composer:
        // ReadListRows takes columns by position, not by name: the id is 0, then last name, first
        // name and the value shown in brackets. Reordering a SELECT here means changing the reader
        // too.
        select = QStringLiteral("SELECT CpsID, CpsLName, CpsFname, CpsY FROM Cps");
        nameColumn = QStringLiteral("CpsLname");
        order = QStringLiteral(" ORDER BY CpsLName, CpsFName");
        break;
    case ItemKind::Performer:
        select = QStringLiteral("SELECT PfrID, PfrLName, PfrFname FROM Pfr");
        nameColumn = QStringLiteral("PfrLname");
        order = QStringLiteral(" ORDER BY PfrLName, PfrFName");
        break;
    case ItemKind::Recording:
        // Every recording stays, with an empty label or icon when it has none.
        select = QStringLiteral("SELECT Rec.RecID, Rec.RecTitle, Labels.LabelName, Supports.IconName FROM Rec "
                                "LEFT JOIN Labels ON Labels.LabelID = Rec.LabelID "
                                "LEFT JOIN Supports ON Supports.SupportID = Rec.SupportID");
        nameColumn = QStringLiteral("Rec.RecTitle");
        order = QStringLiteral(" ORDER BY Rec.RecTitle");
        break;
    case ItemKind::Custom:
        // With SELECT * the positions come from the table itself: its id has to be column 0 and
        // its title column 1.
        select = QStringLiteral("SELECT * FROM UserDef");
        nameColumn = QStringLiteral("UserDefTitle");
        order = QStringLiteral(" ORDER BY UserDefTitle");
        break;
    case ItemKind::Genre:
        return QStringLiteral("SELECT * FROM Genres ORDER BY GenreName");
    case ItemKind::Label:
        return QStringLiteral("SELECT LabelID, LabelName FROM Labels ORDER BY LabelName");
    case ItemKind::Source:
        return QStringLiteral("SELECT * FROM Sources ORDER BY SourceType");
    case ItemKind::Support:
        // The reader also needs the icon key here, at position 2 of the table.
        return QStringLiteral("SELECT * FROM Supports ORDER BY SupportID");
    default:
        return {};
    }
    if (!filter.isEmpty()) {
        // Only the column name, a fixed text from the switch, is joined into the SQL; the filter
        // travels as a bound value. For performers and the filter "Ro" this adds WHERE PfrLname
        // LIKE ? with "Ro%" in params, so params grows exactly when a placeholder does.
        select += QStringLiteral(" WHERE ") + nameColumn + QStringLiteral(" LIKE ? ESCAPE '\\'");
        params << prefixPattern(filter);
    }
    return select + order;
}

Recordset CMIT::ElencoInRecordset(qint16 kind, const QString &filter)
{
    QVariantList params;
    const QString sql = ListSql(kind, filter, params);
    // ReadListRows catches this error and ends with no rows, whereas ElencoInMatrice lets it
    // through to its caller.
    if (sql.isEmpty())
        throw DbError(1, QStringLiteral("No list for item kind %1").arg(kind));
    return m_cn.query(sql, params);
}

QList<QVariantList> CMIT::ElencoInMatrice(qint16 kind, const QString &filter)
{
    return ElencoInRecordset(kind, filter).fetchAll();
}

qsizetype CMIT::ReadListRows(qint16 kind, const QString &filter,
                             const std::function<void(const ItemListRowView &)> &each)
{
    qsizetype n = 0;
    try {
        Recordset rs = ElencoInRecordset(kind, filter);
        // The long lists (people, recordings) put each text together from the row's own bytes; the short
        // ones read their name as text, as they always did, and hand on its bytes.
        RowText text;
        // These buffers outlive the loop body because row holds views of them and not copies. What
        // the callback receives is good for that one call, so a callback that keeps text must copy
        // it, as ElencoInLista does with fromUtf8.
        QByteArray name;
        QByteArray icon;
        ItemListRowView row;
        while (rs.next()) {
            row.id = qint32(rs.integer(0));
            switch (kind) {
            case ItemKind::Composer:
                row.text = text.name(rs.utf8(1), rs.utf8(2), rs.utf8(3)).bytes();
                row.icon = "c";
                break;
            case ItemKind::Performer:
                row.text = text.name(rs.utf8(1), rs.utf8(2)).bytes();
                row.icon = "p";
                break;
            case ItemKind::Recording: {
                text << rs.utf8(1);
                const QByteArrayView label = rs.utf8(2);
                // A recording "Live" on the label "North" reads "Live    (North)". With
                // m_dontGetRecLabel set, or no label text, the title stands alone.
                if (!m_dontGetRecLabel && !label.isEmpty())
                    text << "    (" << label << ")";
                row.text = text.bytes();
                row.icon = rs.utf8(3);
                break;
            }
            default:
                name = rs.text(1).toUtf8();
                row.text = name;
                if (const char *key = shortListIcon(kind)) {
                    row.icon = key;
                } else {
                    icon = rs.text(2).toUtf8();
                    row.icon = icon;
                    // Written for each support row, so one row's red never carries over to the
                    // next; the other kinds leave it untouched, and kind is fixed for the whole
                    // loop.
                    row.red = IsDefaultSupport(row.id);
                }
                break;
            }
            // The callback has to run before the clear, since row.text may look into that buffer.
            // Without the clear, the next row's name would be appended to this one's.
            each(row);
            text.clear();
            ++n;
        }
    } catch (const DbError &) {
        // A list that cannot be read shows what was read so far.
    }
    return n;
}

ItemList CMIT::ElencoInLista(qint16 kind, const QString &filter, const ItemListFirstStep *first)
{
    ItemList out;
    IconKeys iconKeys;
    ReadListRows(kind, filter, [&out, &iconKeys, first](const ItemListRowView &row) {
        // With first->entries at 100, show runs when the 100th entry has gone in. A list of 99
        // rows never triggers it, so the caller must still take the returned list.
        out.entries.append({row.id, QString::fromUtf8(row.text), iconKeys(row.icon), row.red});
        if (first && out.entries.size() == first->entries)
            first->show(out.entries);
    });
    // Counts what was really read, so a list cut short by a database error gets a header that
    // agrees with its entries.
    out.header = ListHeader(kind, out.entries.size());
    return out;
}

ItemListBytes CMIT::ListRows(qint16 kind, const QString &filter, const ItemRowsFirstStep *first,
                             const std::function<void(qint32 id, ItemListBytes &rows)> &more)
{
    ItemListBytes out;
    static const QColor red(Qt::red);
    ReadListRows(kind, filter, [&out, first, &more](const ItemListRowView &row) {
        out.beginRow(row.id, row.icon, row.red ? red : QColor());
        out.addCell(row.text);
        // The extra cells go in before the first-step test below, so the rows handed to show are
        // already complete.
        if (more)
            more(row.id, out);
        if (first && out.size() == first->rows)
            first->show(out);
    });
    return out;
}

QString CMIT::ListHeader(qint16 kind, qsizetype count)
{
    // The number follows the label directly, so any space between them must be part of the label.
    // An empty list gets no header at all, not a count of 0.
    return count > 0 ? ItemKind::headerLabel(kind) + QString::number(count) : QString();
}

QList<ItemComboEntry> CMIT::ElencoInComboEntries(qint16 kind)
{
    QList<ItemComboEntry> out;
    // Depends on the numeric order of the kinds: anything below Genre or above Support gives an
    // empty list without touching the database.
    if (kind < ItemKind::Genre || kind > ItemKind::Support)
        return out;
    // Unlike in ReadListRows, a database error is not caught here, so the caller gets the error
    // and not a partial list.
    Recordset rs = ElencoInRecordset(kind);
    while (rs.next())
        out.append({qint32(rs.integer(0)), rs.text(1), kind == ItemKind::Support ? rs.text(2) : QString()});
    return out;
}

// ---- add, edit, migrate ---------------------------------------------------------------------------------

qint32 CMIT::AggiungiItem(qint16 kind, bool showCheck)
{
    // Stays 0 when nothing was added, for instance because the name was left empty or was already
    // taken. The editors are likewise called with id 0 to ask for a new item, where ModificaItem
    // passes an existing one.
    qint32 id = 0;
    try {
        switch (kind) {
        case ItemKind::Composer:
        case ItemKind::Performer:
            id = itemEditors().EditCpsPfr(0, ItemKind::cardKind(kind), showCheck).id;
            break;
        case ItemKind::Recording:
            id = itemEditors().EditRec(0, showCheck).id;
            break;
        case ItemKind::Custom:
            id = itemEditors().EditUserDef(0, showCheck).id;
            break;
        case ItemKind::Label:
            id = itemEditors().EditLabel(0).id;
            break;
        case ItemKind::Genre:
            id = NewGenre();
            break;
        case ItemKind::Source:
            id = NewSource();
            break;
        case ItemKind::Support:
            id = NewSupport();
            break;
        default:
            break;
        }
        // Inside the try on purpose: if refreshing the main list throws, the item already exists
        // and its id must still be returned.
        if (id != 0 && ItemKind::hasCard(kind))
            RefreshMainList(kind, id);
    } catch (const std::exception &) {
        // The id obtained so far is the answer.
    }
    return id;
}

bool CMIT::ModificaItem(qint16 kind, qint32 id, const QString &name)
{
    // The name matters only for genres, sources and supports, where it is the text first shown in
    // the input box; the other editors are given just the id.
    bool changed = false;
    switch (kind) {
    case ItemKind::Composer:
    case ItemKind::Performer:
        changed = itemEditors().EditCpsPfr(id, ItemKind::cardKind(kind), false).mustRefresh;
        break;
    case ItemKind::Recording:
        changed = itemEditors().EditRec(id, false).mustRefresh;
        break;
    case ItemKind::Custom:
        changed = itemEditors().EditUserDef(id, false).mustRefresh;
        break;
    case ItemKind::Label:
        changed = itemEditors().EditLabel(id).mustRefresh;
        break;
    case ItemKind::Genre:
    case ItemKind::Source:
        changed = RenameShared(kind, id, name);
        break;
    case ItemKind::Support:
        changed = ModificaSupport(id, name);
        break;
    default:
        break;
    }
    // The list and the card are reloaded only after the editor has returned and reported a change,
    // so an edit that reports none costs no reload.
    if (changed && ItemKind::hasCard(kind)) {
        RefreshMainList(kind, id);
        ReloadOpenCard(kind, id);
    }
    return changed;
}

qint32 CMIT::NewGenre()
{
    return NewShared(ItemKind::Genre);
}
qint32 CMIT::NewSource()
{
    return NewShared(ItemKind::Source);
}
qint32 CMIT::NewSupport()
{
    return NewShared(ItemKind::Support);
}

qint32 CMIT::NewShared(qint16 kind)
{
    const QString name = askName(sharedList(kind).add);
    // An empty answer adds nothing, and 0 tells AggiungiItem to skip the refresh.
    if (name.isEmpty())
        return 0;
    return AddShared(kind, name);
}

// SQL placeholders stand for values, not for tables or columns, so those come from sharedList's
// fixed texts and only the name is bound. For a genre the query is SELECT 1 FROM Genres WHERE
// GenreName = ? LIMIT 1, and a valid result means that a row was found.
bool CMIT::IsNameTaken(qint16 kind, const QString &name)
{
    const SharedList &l = sharedList(kind);
    // '=' under the catalogue's collation ignores case and gives '%' and '_' no special meaning.
    return m_cn.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(l.table, l.nameColumn), {name})
        .isValid();
}

qint32 CMIT::AddShared(qint16 kind, const QString &name)
{
    if (IsNameTaken(kind, name)) {
        msgBox(name + QStringLiteral(" alredy exists!"), MsgButtons::Ok, MsgIcon::Exclamation);
        return 0;
    }
    const SharedList &l = sharedList(kind);
    m_cn.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(l.table, l.nameColumn), {name});
    // Has to follow the INSERT directly: it reports the connection's latest insert, so another one
    // in between would give the wrong id.
    const auto id = qint32(m_cn.lastInsertId());
    // Set only once the row is in, so a refused or failed name leaves the earlier value in place.
    m_nome = name;
    return id;
}

bool CMIT::ModificaSupport(qint32 id, const QString &name)
{
    return RenameShared(ItemKind::Support, id, name);
}

bool CMIT::RenameShared(qint16 kind, qint32 id, const QString &name)
{
    const SharedList &l = sharedList(kind);
    // A copy, because the shared entry is constant and serves later renames too; the current name
    // belongs to this request alone.
    InputBoxArgs request = l.rename;
    request.initialText = name;
    try {
        const QString newName = askName(request);
        if (newName.isEmpty())
            return false;
        if (IsNameTaken(kind, newName)) {
            msgBox(newName + QStringLiteral(" alredy exists!"), MsgButtons::Ok, MsgIcon::Exclamation);
            return false;
        }
        // Reports a change only when exec returns more than 0. An id that matches no row therefore
        // reads as unchanged, as does an error, which the catch below turns into false.
        return m_cn.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(l.table, l.nameColumn, l.idColumn),
                         {newName, id})
             > 0;
    } catch (const std::exception &) {
        return false;
    }
}

bool CMIT::Migra(qint16 kind, qint32 id, const QString &name)
{
    return itemEditors().Migra(kind, id, name);
}

// ---- windows --------------------------------------------------------------------------------------------

void CMIT::ReloadOpenCard(qint16 kind, qint32 id)
{
    // The key is built from the id and the card kind together, because composers and performers
    // are numbered in separate tables and may share an id. With no such window open, or one that
    // has no card, nothing happens.
    if (IFormWindow *w = FindFormByTag(QStringLiteral("frmItem"), CardKey(id, ItemKind::cardKind(kind))))
        if (ICardWindow *card = w->cardWindow())
            card->LoadItemData();
}

void CMIT::CloseAllOpenFormWork(const QList<qint32> &cpsIds)
{
    // Chosen before any closes, so that no window is looked at after another one went.
    QList<IFormWindow *> chosen;
    const QList<IFormWindow *> windows = windowRegistry().loadedWindows();
    for (IFormWindow *w : windows) {
        if (TipoFromKey(w->formTag()) != QLatin1String("Work"))
            continue;
        // A window tagged as Work may still give no work interface, so the pointer is tested
        // before its composer is compared with the list.
        const IWorkWindow *work = w->workWindow();
        if (work && cpsIds.contains(work->CpsId()))
            chosen << w;
    }
    for (IFormWindow *w : std::as_const(chosen))
        itemEditors().Unload(w);
    // Left until the loop is over: by then the chosen pointers are no longer used, so whatever the
    // events do to other windows cannot leave the loop with a stale one.
    if (!chosen.isEmpty())
        LetEventsRun();
}

} // namespace vl
