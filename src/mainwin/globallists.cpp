/*
 * Serves the manager of the shared lists: it describes the four lists, reads their entries, and
 * reads or changes the works and recordings that point to an entry. One description drives all the
 * queries, so the same code handles every list; genres alone lead to Compositions, the others to
 * Rec. Table and field names come from the description and are put into the SQL text, while ids
 * are bound.
 */
#include "mainwin/globallists.h"

#include "core/helpcontexts.h"
#include "core/itemkind.h"
#include "platform/database/connection.h"
#include "platform/database/recordset.h"
#include "platform/database/transaction.h"

#include <array>

namespace vl {

namespace {

// Blanks only, as the list texts are trimmed.
QString trimBlanks(const QString &s)
{
    // Moves both ends inwards; a text of blanks alone makes them meet and gives an empty string.
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && s.at(e - 1) == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

} // namespace

const GlobalListInfo *globalListInfo(const QString &tipo)
{
    const auto list = [](qint16 kind, const char *nameField, const char *idField, int helpContext, const char *header,
                         const char *assignCaption) {
        // Used without a null test, so ItemKind must know each of the four kinds listed below.
        const ItemKind::Info *k = ItemKind::info(kind);
        return GlobalListInfo{k->code,
                              kind,
                              k->table,
                              QString::fromLatin1(nameField),
                              QString::fromLatin1(idField),
                              helpContext,
                              QString::fromLatin1(header),
                              QString::fromLatin1(assignCaption)};
    };
    // Built at the first call and kept until the program ends, so callers may hold on to the
    // pointer returned.
    static const std::array<GlobalListInfo, 4> lists{{
        list(ItemKind::Genre, "GenreName", "GenreID", HelpContext::Genres, "Assign the works to its global genres",
             "&Work(s)"),
        list(ItemKind::Label, "LabelName", "LabelID", HelpContext::Labels, "Assign the recordings to its Labels",
             "&Recording(s)"),
        list(ItemKind::Source, "SourceType", "SourceID", HelpContext::Sources, "Assign the recordings to its Sources",
             "&Recording(s)"),
        list(ItemKind::Support, "", "SupportID", HelpContext::Supports, "Assign the recordings to its Supports",
             "&Recording(s)"),
    }};
    for (const GlobalListInfo &l : lists)
        if (l.tipo == tipo)
            return &l;
    return nullptr;
}

QList<GlobalEntry> GlobalLists::entries(Connection &cn, const GlobalListInfo &info)
{
    QList<GlobalEntry> out;
    const bool support = info.itemKind == ItemKind::Support;
    QString sql = QStringLiteral("SELECT * FROM ") + info.table;
    // Supports have an empty nameField and are therefore listed in id order.
    sql += info.nameField.isEmpty() ? QStringLiteral(" ORDER BY ") + info.idField
                                    : QStringLiteral(" ORDER BY ") + info.nameField;
    Recordset rs = cn.query(sql);
    while (rs.next()) {
        GlobalEntry e;
        // SELECT * is read by position: id, name and, for supports, icon name. A change in the
        // table's column order would break this.
        e.id = qint32(rs.integer(0));
        e.name = rs.text(1);
        if (support)
            e.iconName = rs.text(2);
        out << e;
    }
    return out;
}

QList<AssignedRow> GlobalLists::assigned(Connection &cn, const GlobalListInfo &info, qint32 entryId)
{
    QList<AssignedRow> out;
    if (info.works()) {
        Recordset rs =
            cn.query(QStringLiteral("SELECT Compositions.CompID, Compositions.CompTitle, Compositions.CompNbr, "
                                    "Cps.CpsLname, Cps.CpsFname, Cps.CatAcr FROM Cps "
                                    "INNER JOIN Compositions ON Cps.CpsID = Compositions.CpsID "
                                    "WHERE Compositions.GenreID = ? ORDER BY Cps.CpsLname"),
                     {entryId});
        while (rs.next()) {
            AssignedRow r;
            r.id = qint32(rs.integer(0));
            // Title, catalogue acronym and number. The trim removes the separators left at the end
            // when the last two are empty: "Title" plus four blanks becomes "Title".
            r.text = trimBlanks(rs.text(1) + QStringLiteral("   ") + rs.text(5) + QLatin1Char(' ') + rs.text(2));
            r.composer = rs.text(3) + QLatin1Char(' ') + rs.text(4);
            out << r;
        }
        return out;
    }
    // Only the field name differs between the three recording lists. An entryId of 0 matches the
    // rows that store 0, the value assign writes to detach a recording.
    Recordset rs =
        cn.query(QStringLiteral("SELECT RecID, RecTitle FROM Rec WHERE %1 = ?").arg(info.idField), {entryId});
    while (rs.next())
        out << AssignedRow{qint32(rs.integer(0)), rs.text(1), {}};
    return out;
}

int GlobalLists::assign(Connection &cn, const GlobalListInfo &info, const QList<qint32> &ids, qint32 entryId)
{
    if (ids.isEmpty())
        return 0;
    const QString sql = info.works() ? QStringLiteral("UPDATE Compositions SET GenreID = ? WHERE CompID = ?")
                                     : QStringLiteral("UPDATE Rec SET %1 = ? WHERE RecID = ?").arg(info.idField);
    // Opened after the empty test, so an empty selection starts no transaction. An exec that
    // throws leaves before the commit, and the updates already made are not kept.
    Transaction t(cn);
    int changed = 0;
    // Adds up the rows each update reports; an id that no longer exists adds nothing.
    for (qint32 id : ids)
        changed += cn.exec(sql, {entryId, id});
    t.commit();
    return changed;
}

} // namespace vl
