#pragma once

#include <QList>
#include <QString>

namespace vl {

class Connection;

// The two ways of organising a composer's works: catalogue genres (view 0) and main works (view 1).
enum class CatalogueView { Genres = 0, MainWorks = 1 };

// One catalogue genre or main work of the composer.
struct CatalogueNode
{
    qint32 id = 0;
    QString name;
};

// One work as the catalogue window lists it.
struct CatalogueWork
{
    qint32 id = 0;
    QString title;
    QString number;
    qint32 genreId = 0;
    qint32 mainWorkId = 0;
    bool inCollection = false;
};

// One composer's catalogue genres, main works and works, read once each; a node's works come from memory.
// The commands write through the connection and keep the copy in step; several rows change in one
// transaction. Failures throw (DbError).
class CatalogueData
{
public:
    CatalogueData(Connection &cn, qint32 cpsId);

    qint32 cpsId() const { return m_cpsId; }

    // Reads all three lists again.
    void Load();
    void LoadNodes(CatalogueView view);
    void LoadWorks();

    // By name, in the catalogue's letter order.
    const QList<CatalogueNode> &nodes(CatalogueView view) const;
    QString nodeName(CatalogueView view, qint32 id) const;
    // By number, then title; nodeId 0: the works of no catalogue genre (no main work).
    QList<CatalogueWork> worksOf(CatalogueView view, qint32 nodeId) const;
    const QList<CatalogueWork> &works() const { return m_works; }

    // Greatest length of a name.
    static int maxNameLength(CatalogueView view);
    // Whether the composer has a node of that name, letter case ignored.
    bool NameExists(CatalogueView view, const QString &name) const;
    // The new node's id.
    qint32 AddNode(CatalogueView view, const QString &name);
    void RenameNode(CatalogueView view, qint32 id, const QString &name);
    // The nodes go and their works get 0, in one transaction.
    void RemoveNodes(CatalogueView view, const QList<qint32> &ids);
    // The works' genre (main work) becomes nodeId, in one transaction.
    void SetWorksNode(CatalogueView view, const QList<qint32> &workIds, qint32 nodeId);

    // The queries of a load with their bound values, for those who measure them.
    static QString WorksSql();

private:
    Connection &m_cn;
    qint32 m_cpsId;
    QList<CatalogueNode> m_nodes[2];
    QList<CatalogueWork> m_works;
};

} // namespace vl
