/*
 * Keeps one composer's genres, main works and works in memory and writes changes to them into the
 * database. Genres and main works share their code: tableOf supplies table and column names, sql
 * puts them into a statement pattern, and values are bound as parameters. Load fills the lists
 * that the getters read, so it comes first. Edits write to the database before they reload or
 * patch the lists, so a write that throws leaves the lists as they were.
 */
#include "works/cataloguedata.h"

#include "platform/database/connection.h"
#include "platform/database/recordset.h"
#include "platform/database/transaction.h"

#include <QSet>

namespace vl {

namespace {

struct NodeTable
{
    const char *table;
    const char *id;
    const char *name;
    const char *workColumn;
    int maxLength;
};

const NodeTable &tableOf(CatalogueView view)
{
    // int(view) is the index, so the entries must follow the order of the enum's values. The
    // lengths 100 and 250 equal the limits of these two names in the catalogue file, so a longer
    // limit here would let in names that the export refuses.
    static const NodeTable t[2] = {{"CpsGenres", "CpsGenreID", "CpsGenreName", "CpsGenreID", 100},
                                   {"MainWorks", "MainWorkID", "MainWorkName", "MainWorkID", 250}};
    return t[int(view)];
}

QString sql(const char *pattern, const NodeTable &t)
{
    // Only the constants of NodeTable go into the text: "%I = ?" becomes "CpsGenreID = ?" for
    // genres.
    return QString::fromLatin1(pattern)
        .replace(QLatin1String("%T"), QLatin1String(t.table))
        .replace(QLatin1String("%I"), QLatin1String(t.id))
        .replace(QLatin1String("%N"), QLatin1String(t.name))
        .replace(QLatin1String("%W"), QLatin1String(t.workColumn));
}

} // namespace

CatalogueData::CatalogueData(Connection &cn, qint32 cpsId) : m_cn(cn), m_cpsId(cpsId) {}

void CatalogueData::Load()
{
    LoadNodes(CatalogueView::Genres);
    LoadNodes(CatalogueView::MainWorks);
    LoadWorks();
}

void CatalogueData::LoadNodes(CatalogueView view)
{
    const NodeTable &t = tableOf(view);
    QList<CatalogueNode> nodes;
    Recordset rs = m_cn.query(sql("SELECT %I, %N FROM %T WHERE CpsID = ? ORDER BY %N", t), {m_cpsId});
    while (rs.next())
        nodes.append({qint32(rs.integer(0)), rs.text(1)});
    // The new list replaces the old one only after all rows are read, so a failed query keeps the
    // old list.
    m_nodes[int(view)] = std::move(nodes);
}

QString CatalogueData::WorksSql()
{
    // LoadWorks reads these columns by position; a change in their order must be made there too.
    return QStringLiteral("SELECT CompID, CompTitle, CompNbr, CpsGenreID, MainWorkID, InCollection FROM Compositions "
                          "WHERE CpsID = ? ORDER BY CompNbr, CompTitle");
}

void CatalogueData::LoadWorks()
{
    QList<CatalogueWork> works;
    Recordset rs = m_cn.query(WorksSql(), {m_cpsId});
    while (rs.next())
        works.append({qint32(rs.integer(0)), rs.text(1), rs.text(2), qint32(rs.integer(3)), qint32(rs.integer(4)),
                      rs.boolean(5)});
    m_works = std::move(works);
}

const QList<CatalogueNode> &CatalogueData::nodes(CatalogueView view) const
{
    return m_nodes[int(view)];
}

QString CatalogueData::nodeName(CatalogueView view, qint32 id) const
{
    for (const CatalogueNode &n : m_nodes[int(view)])
        if (n.id == id)
            return n.name;
    // An id that is not loaded, such as the 0 of a work without a node, gives an empty name.
    return {};
}

QList<CatalogueWork> CatalogueData::worksOf(CatalogueView view, qint32 nodeId) const
{
    QList<CatalogueWork> out;
    // Node 0 collects the works assigned to none, as RemoveNodes writes 0 for them.
    for (const CatalogueWork &w : m_works)
        if ((view == CatalogueView::Genres ? w.genreId : w.mainWorkId) == nodeId)
            out.append(w);
    return out;
}

int CatalogueData::maxNameLength(CatalogueView view)
{
    return tableOf(view).maxLength;
}

bool CatalogueData::NameExists(CatalogueView view, const QString &name) const
{
    // Compared under the catalogue's collation: "Son%" is a name here, not a pattern.
    const NodeTable &t = tableOf(view);
    return m_cn.scalar(sql("SELECT COUNT(*) FROM %T WHERE %N = ? AND CpsID = ?", t), {name, m_cpsId}).toInt() > 0;
}

qint32 CatalogueData::AddNode(CatalogueView view, const QString &name)
{
    const NodeTable &t = tableOf(view);
    m_cn.exec(sql("INSERT INTO %T (%N, CpsID) VALUES (?, ?)", t), {name, m_cpsId});
    // Has to be read before anything else is inserted on this connection.
    const auto id = qint32(m_cn.lastInsertId());
    // Loading again, rather than appending, puts the new name in its sorted place.
    LoadNodes(view);
    return id;
}

void CatalogueData::RenameNode(CatalogueView view, qint32 id, const QString &name)
{
    const NodeTable &t = tableOf(view);
    m_cn.exec(sql("UPDATE %T SET %N = ? WHERE %I = ? AND CpsID = ?", t), {name, id, m_cpsId});
    LoadNodes(view);
}

void CatalogueData::RemoveNodes(CatalogueView view, const QList<qint32> &ids)
{
    const NodeTable &t = tableOf(view);
    {
        // Deleting a node and resetting its works belong together: if only the first took effect,
        // works would name a node that is gone.
        Transaction tx(m_cn);
        for (qint32 id : ids) {
            m_cn.exec(sql("DELETE FROM %T WHERE %I = ? AND CpsID = ?", t), {id, m_cpsId});
            m_cn.exec(sql("UPDATE Compositions SET %W = 0 WHERE %W = ? AND CpsID = ?", t), {id, m_cpsId});
        }
        tx.commit();
    }
    LoadNodes(view);
    // The reset changed the works' ids in the database, so the list of works is read again too.
    LoadWorks();
}

void CatalogueData::SetWorksNode(CatalogueView view, const QList<qint32> &workIds, qint32 nodeId)
{
    const NodeTable &t = tableOf(view);
    {
        Transaction tx(m_cn);
        // The condition on CpsID leaves works of other composers unchanged even if their ids are
        // passed in.
        for (qint32 id : workIds)
            m_cn.exec(sql("UPDATE Compositions SET %W = ? WHERE CompID = ? AND CpsID = ?", t), {nodeId, id, m_cpsId});
        tx.commit();
    }
    const QSet<qint32> moved(workIds.cbegin(), workIds.cend());
    // Patching the list is enough here: only this one id changes, and the order of the works does
    // not depend on it.
    for (CatalogueWork &w : m_works)
        if (moved.contains(w.id))
            (view == CatalogueView::Genres ? w.genreId : w.mainWorkId) = nodeId;
}

} // namespace vl
