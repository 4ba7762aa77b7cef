/*
 * Copies the rows of a catalogue file into a composer's tables under the mark wkl and takes them
 * out again by that mark. Import resolves names to ids through NameIds, writes one work per row
 * and ends with a Catalogs row; HasImportedCatalog looks for that row, which holds a composer to
 * one import at a time. Remove first clears the mark on what recordings hold and then deletes what
 * is still marked. Both do their database writes in one transaction, and Remove touches files and
 * windows only after the commit.
 */
#include "works/catalogimport.h"

#include "platform/database/connection.h"
#include "platform/database/recordset.h"
#include "platform/database/transaction.h"
#include "platform/files/filefolders.h"
#include "platform/recordsets/persistedrecordset.h"
#include "works/cwks.h"

#include <QHash>
#include <stdexcept>

namespace vl {

namespace {

// Finds a named row or adds it, remembering every name of this import, so that rows repeating a name ask
// the database once.
class NameIds
{
public:
    // Both statements get the same parameters, the name first and then extra, so their
    // placeholders must come in that order. The connection is held by reference and must outlive
    // this object.
    NameIds(Connection &cn, QString lookup, QString insert, QVariantList extra)
        : m_cn(cn), m_lookup(std::move(lookup)), m_insert(std::move(insert)), m_extra(std::move(extra))
    {}

    qint32 idOf(const QString &name)
    {
        // The hash tells letter case apart, so another spelling of a known name asks the database
        // again, and the lookup decides whether it is the same row.
        const auto it = m_ids.constFind(name);
        if (it != m_ids.cend())
            return *it;
        QVariantList params{name};
        params += m_extra;
        qint32 id = m_cn.scalar(m_lookup, params).toInt();
        // 0 stands for "not found". A row that was found keeps its own mark; only an inserted one
        // gets wkl = 1, so a genre the composer already had is not deleted by Remove.
        if (id == 0) {
            m_cn.exec(m_insert, params);
            id = qint32(m_cn.lastInsertId());
        }
        m_ids.insert(name, id);
        return id;
    }

private:
    Connection &m_cn;
    QString m_lookup;
    QString m_insert;
    QVariantList m_extra;
    QHash<QString, qint32> m_ids;
};

QVariant textOrEmpty(const QVariant &v)
{
    return QVariant(PersistedRecordset::toText(v));
}

} // namespace

bool CatalogImport::HasImportedCatalog(Connection &cn, qint32 cpsId)
{
    return cn.query(QStringLiteral("SELECT CatalogID FROM Catalogs WHERE CpsID = ? LIMIT 1"), {cpsId}).next();
}

int CatalogImport::Import(Connection &cn, qint32 cpsId, const QString &cpsName, const QString &fileName,
                          const PersistedRecordset &rs, const Progress &progress)
{
    // The removal takes back what the one import added; a second one would be mixed into it.
    if (HasImportedCatalog(cn, cpsId))
        throw std::runtime_error("The composer already has an imported catalog.");
    const int cTitle = rs.fieldIndex(QStringLiteral("CompTitle"));
    const int cSub = rs.fieldIndex(QStringLiteral("CompSubTitle"));
    const int cNbr = rs.fieldIndex(QStringLiteral("CompNbr"));
    const int cMain = rs.fieldIndex(QStringLiteral("MainWorkName"));
    const int cYear = rs.fieldIndex(QStringLiteral("CompYear"));
    const int cGenre = rs.fieldIndex(QStringLiteral("CpsGenreName"));
    const int cGlobal = rs.fieldIndex(QStringLiteral("GenreName"));
    // Fields are found by name, so their order does not matter here, but all seven must be present
    // before anything is written.
    if (cTitle < 0 || cSub < 0 || cNbr < 0 || cMain < 0 || cYear < 0 || cGenre < 0 || cGlobal < 0)
        throw std::runtime_error("Invalid Catalog file!");

    Transaction tx(cn);
    NameIds mainWorks(cn, QStringLiteral("SELECT MainWorkID FROM MainWorks WHERE MainWorkName = ? AND CpsID = ?"),
                      QStringLiteral("INSERT INTO MainWorks (MainWorkName, CpsID, wkl) VALUES (?, ?, 1)"), {cpsId});
    NameIds cpsGenres(cn, QStringLiteral("SELECT CpsGenreID FROM CpsGenres WHERE CpsGenreName = ? AND CpsID = ?"),
                      QStringLiteral("INSERT INTO CpsGenres (CpsGenreName, CpsID, wkl) VALUES (?, ?, 1)"), {cpsId});
    // Global genres belong to no composer and get no mark, so Remove leaves the ones added here in
    // place.
    NameIds genres(cn, QStringLiteral("SELECT GenreID FROM Genres WHERE GenreName = ?"),
                   QStringLiteral("INSERT INTO Genres (GenreName) VALUES (?)"), {});
    const QList<QVariantList> rows = rs.getRows();
    const int total = int(rows.size());
    const QString insert = QStringLiteral(
        "INSERT INTO Compositions (CompTitle, CompSubTitle, CompNbr, CompYear, CpsID, GenreID, MainWorkID, "
        "CpsGenreID, InCollection, Descr, Pers, wkl) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 1)");
    for (int r = 0; r < total; ++r) {
        const QVariantList &row = rows.at(r);
        const QString mainName = PersistedRecordset::toText(row.value(cMain));
        const QString globalName = PersistedRecordset::toText(row.value(cGlobal));
        const QString genreName = PersistedRecordset::toText(row.value(cGenre));
        // Tested here as well, so the import does not depend on the caller having run Check. The
        // throw comes before the commit, so rows already written do not stay.
        if (genreName.isEmpty() || PersistedRecordset::toText(row.value(cTitle)).isEmpty())
            throw std::runtime_error("A work of the Catalog file has no title or no Catalog Genre.");
        // An empty name is stored as 0, meaning none, and adds no row with an empty name.
        const qint32 mainId = mainName.isEmpty() ? 0 : mainWorks.idOf(mainName);
        const qint32 globalId = globalName.isEmpty() ? 0 : genres.idOf(globalName);
        const qint32 genreId = cpsGenres.idOf(genreName);
        cn.exec(insert, {textOrEmpty(row.value(cTitle)), textOrEmpty(row.value(cSub)), textOrEmpty(row.value(cNbr)),
                         textOrEmpty(row.value(cYear)), cpsId, globalId, mainId, genreId});
        if (progress)
            progress(r + 1, total);
    }
    // Written in the same transaction as the works, so the entry and the works come into being
    // together.
    cn.exec(QStringLiteral("INSERT INTO Catalogs (CpsID, CpsName, FileName, DateAdded) VALUES (?, ?, ?, ?)"),
            {cpsId, cpsName, fileName, Connection::now()});
    tx.commit();
    return total;
}

CatalogRemoval CatalogImport::Remove(Connection &cn, qint32 cpsId, const QString &documentsFolder)
{
    CatalogRemoval out;
    QList<qint32> gone;
    QStringList files;
    {
        Transaction tx(cn);
        const QVariantList cps{cpsId};
        // Serves as the inner condition of the next two updates and as the whole condition of the
        // third. It has one placeholder, so cps fits all three.
        const QString held = QStringLiteral("CpsID = ? AND wkl <> 0 AND CompID IN (SELECT CompID FROM CompOnRec)");
        // What a recording holds stays, with the genre and main work it names, as the composer's own.
        cn.exec(QStringLiteral("UPDATE CpsGenres SET wkl = 0 WHERE wkl <> 0 AND CpsGenreID IN "
                               "(SELECT CpsGenreID FROM Compositions WHERE ")
                    + held + QLatin1Char(')'),
                cps);
        cn.exec(QStringLiteral("UPDATE MainWorks SET wkl = 0 WHERE wkl <> 0 AND MainWorkID IN "
                               "(SELECT MainWorkID FROM Compositions WHERE ")
                    + held + QLatin1Char(')'),
                cps);
        // Must follow the two updates above: held matches only works that are still marked, and
        // this clears their mark. With 10 imported works of which recordings hold 2, kept is 2 and
        // the query below finds the other 8.
        out.kept = cn.exec(QStringLiteral("UPDATE Compositions SET wkl = 0 WHERE ") + held, cps);
        Recordset rs = cn.query(QStringLiteral("SELECT CompID FROM Compositions WHERE CpsID = ? AND wkl <> 0"), cps);
        while (rs.next())
            gone << qint32(rs.integer(0));
        files = CWKS::DeleteWorkRows(cn, documentsFolder, gone);
        // The composer's own works may name an imported genre too. They are set to 0 while the
        // marked genre rows still exist, because the subquery finds them by those rows; the same
        // goes for main works below.
        cn.exec(QStringLiteral("UPDATE Compositions SET CpsGenreID = 0 WHERE CpsID = ? AND CpsGenreID IN "
                               "(SELECT CpsGenreID FROM CpsGenres WHERE CpsID = ? AND wkl <> 0)"),
                {cpsId, cpsId});
        cn.exec(QStringLiteral("UPDATE Compositions SET MainWorkID = 0 WHERE CpsID = ? AND MainWorkID IN "
                               "(SELECT MainWorkID FROM MainWorks WHERE CpsID = ? AND wkl <> 0)"),
                {cpsId, cpsId});
        cn.exec(QStringLiteral("DELETE FROM CpsGenres WHERE CpsID = ? AND wkl <> 0"), cps);
        cn.exec(QStringLiteral("DELETE FROM MainWorks WHERE CpsID = ? AND wkl <> 0"), cps);
        // With this row gone HasImportedCatalog is false again, and a new import is possible.
        cn.exec(QStringLiteral("DELETE FROM Catalogs WHERE CpsID = ?"), cps);
        tx.commit();
    }
    out.removed = int(gone.size());
    // Deleted files cannot be rolled back, so they wait until the commit has succeeded.
    for (const QString &f : std::as_const(files))
        KillFile(f);
    CWKS::CloseWorkWindows(gone);
    return out;
}

QList<ImportedCatalog> CatalogImport::List(Connection &cn)
{
    QList<ImportedCatalog> out;
    Recordset rs = cn.query(
        QStringLiteral("SELECT CatalogID, CpsID, CpsName, FileName, DateAdded FROM Catalogs ORDER BY CatalogID"));
    // The composer's name is the one stored at import; a later change of name does not show here.
    while (rs.next())
        out.append({qint32(rs.integer(0)), qint32(rs.integer(1)), rs.text(2), rs.text(3), rs.text(4)});
    return out;
}

} // namespace vl
