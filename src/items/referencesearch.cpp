/*
 * Reads a list file of composers or performers into entries and filters them by name. Entries does
 * the reading and maps each layout's columns to the common struct; Search only keeps the matches,
 * so both give the same order. The path and the type are passed separately and must belong
 * together, as the type alone decides which columns are read.
 */
#include "items/referencesearch.h"

#include "core/referencelist.h"
#include "platform/recordsets/persistedrecordset.h"

namespace vl {

namespace {
bool composers(const QString &tipo)
{
    // The comparison is exact: anything but "Cps", even "cps", is treated as performers.
    return tipo == QLatin1String("Cps");
}
} // namespace

QString ReferenceSearch::FilePath(const QString &tipo)
{
    return ReferenceList::path(composers(tipo) ? ReferenceList::Kind::Composers : ReferenceList::Kind::Performers);
}

QList<ReferenceEntry> ReferenceSearch::Search(const QString &path, const QString &tipo, const QString &text)
{
    QList<ReferenceEntry> out;
    for (const ReferenceEntry &e : Entries(path, tipo))
        if (e.lastName.contains(text, Qt::CaseInsensitive) || e.firstName.contains(text, Qt::CaseInsensitive))
            out.append(e);
    return out;
}

QList<ReferenceEntry> ReferenceSearch::Entries(const QString &path, const QString &tipo)
{
    using L = ReferenceList;
    const bool cps = composers(tipo);
    const PersistedRecordset rs = PersistedRecordset::open(path);
    // A row must reach this column to be used. The check covers the other columns only while this
    // one has the highest index of its layout.
    const int needed = cps ? L::CpsCatAcr + 1 : L::PfrLname + 1;
    QList<ReferenceEntry> out;
    const QList<QVariantList> rows = rs.getRows();
    for (const QVariantList &row : rows) {
        if (row.size() < needed)
            continue;
        auto at = [&row](int i) { return PersistedRecordset::toText(row.at(i)); };
        // The initialisers are positional, so they must follow the member order of ReferenceEntry,
        // whatever the order of the columns in the file.
        const ReferenceEntry e =
            cps ? ReferenceEntry{row.at(L::CpsId).toInt(), at(L::CpsLname),    at(L::CpsFname), at(L::CpsBorn),
                                 at(L::CpsDeath),          at(L::CpsDateNote), at(L::CpsCatAcr)}
                : ReferenceEntry{row.at(L::PfrId).toInt(),
                                 at(L::PfrLname),
                                 at(L::PfrFname),
                                 at(L::PfrBorn),
                                 at(L::PfrDeath),
                                 {},
                                 {}};
        out.append(e);
    }
    return out;
}

} // namespace vl
