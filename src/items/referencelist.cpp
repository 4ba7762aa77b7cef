/*
 * Finds composers or performers by part of a name in a recordset file, turning each row into an
 * entry before testing it.
 */
#include "items/referencelist.h"

#include "platform/persistedrecordset.h"
#include "platform/programfolder.h"

namespace vl {

QString ReferenceList::FilePath(const QString &tipo)
{
    return ProgramFolder::file(tipo == QLatin1String("Cps") ? QStringLiteral("vlrcps.dll") : QStringLiteral("vlrpfr.dll"));
}

QList<ReferenceEntry> ReferenceList::Search(const QString &path, const QString &tipo, const QString &text)
{
    const bool composers = tipo == QLatin1String("Cps");
    const PersistedRecordset rs = PersistedRecordset::open(path);
    const int needed = composers ? 7 : 5;
    QList<ReferenceEntry> out;
    const QList<QVariantList> rows = rs.getRows();
    for (const QVariantList &row : rows) {
        // The highest column read is 6 for composers and 4 for performers; a shorter row is
        // skipped before an index can run past its end.
        if (row.size() < needed)
            continue;
        auto at = [&row](int i) { return PersistedRecordset::toText(row.at(i)); };
        ReferenceEntry e;
        e.id = row.at(0).toInt();
        if (composers) {
            e = {e.id, at(1), at(2), at(3), at(4), at(5), at(6)};
        } else {
            // Performer rows hold the dates before the names, so they are assigned member by
            // member rather than in one positional list.
            e.born = at(1);
            e.death = at(2);
            e.firstName = at(3);
            e.lastName = at(4);
        }
        // An empty text is contained in any name, so it returns every complete row.
        if (e.lastName.contains(text, Qt::CaseInsensitive) || e.firstName.contains(text, Qt::CaseInsensitive))
            out.append(std::move(e));
    }
    return out;
}

} // namespace vl
