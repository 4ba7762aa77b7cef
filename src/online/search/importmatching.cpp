/*
 * Finds the catalogue or reference ID that belongs to a name. The four Find functions put their
 * values into one bound query and run it through firstId; where several rows match, ORDER BY with
 * LIMIT 1 picks the lowest ID. ComposerRefList answers from a recordset file instead, which open
 * must have read before find can match anything.
 */
#include "online/search/importmatching.h"

#include "core/referencelist.h"
#include "platform/database/connection.h"
#include "platform/database/recordset.h"

namespace vl {

namespace {

qint32 firstId(Connection &cn, const QString &sql, const QVariantList &params)
{
    Recordset rs = cn.query(sql, params);
    return rs.next() ? qint32(rs.integer(0)) : 0;
}

// Null and empty first names are the same name.
const char *kFirstNameTest = "(%1 = ? OR (? = '' AND %1 IS NULL))";

} // namespace

qint32 FindLabelId(Connection &cn, const QString &name)
{
    const QString n = name.trimmed();
    // A blank name ends here without a query, so it cannot match a row whose name is empty.
    if (n.isEmpty())
        return 0;
    return firstId(cn, QStringLiteral("SELECT LabelID FROM Labels WHERE LabelName = ? ORDER BY LabelID LIMIT 1"), {n});
}

qint32 FindSupportId(Connection &cn, const QString &type)
{
    const QString t = type.trimmed();
    if (t.isEmpty())
        return 0;
    return firstId(
        cn, QStringLiteral("SELECT SupportID FROM Supports WHERE SupportType = ? ORDER BY SupportID LIMIT 1"), {t});
}

// Unlike the label and support searches, this one neither trims the names nor refuses blank ones.
qint32 FindComposerId(Connection &cn, const QString &last, const QString &first)
{
    const QString sql = QStringLiteral("SELECT CpsID FROM Cps WHERE CpsLname = ? AND ")
                      + QString::fromLatin1(kFirstNameTest).arg(QStringLiteral("CpsFname"))
                      + QStringLiteral(" ORDER BY CpsID LIMIT 1");
    // The first name is bound twice because kFirstNameTest has two placeholders: one compares it,
    // the other asks whether it is empty.
    return firstId(cn, sql, {last, first, first});
}

qint32 FindPerformerId(Connection &cn, const QString &last, const QString &first)
{
    const QString sql = QStringLiteral("SELECT PfrID FROM Pfr WHERE PfrLname = ? AND ")
                      + QString::fromLatin1(kFirstNameTest).arg(QStringLiteral("PfrFname"))
                      + QStringLiteral(" ORDER BY PfrID LIMIT 1");
    return firstId(cn, sql, {last, first, first});
}

void ComposerRefList::open(const QString &path)
{
    try {
        m_rs = PersistedRecordset::open(path);
        m_open = true;
    } catch (const std::exception &) {
        // A failed read closes the list even if an earlier open had succeeded, and find then
        // returns 0.
        m_open = false;
    }
}

qint32 ComposerRefList::find(const QString &last, const QString &first) const
{
    if (!m_open)
        return 0;
    auto same = [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    for (const QVariantList &row : m_rs.getRows()) {
        // The size must be greater than the column index before that column may be read.
        if (row.size() <= ReferenceList::CpsFname)
            continue;
        // The first match in the order of the list wins.
        if (same(PersistedRecordset::toText(row[ReferenceList::CpsLname]), last)
            && same(PersistedRecordset::toText(row[ReferenceList::CpsFname]), first))
            return row[ReferenceList::CpsId].toInt();
    }
    return 0;
}

} // namespace vl
