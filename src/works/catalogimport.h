#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace vl {

class Connection;
class PersistedRecordset;

// One imported catalogue as the list of them shows it.
struct ImportedCatalog
{
    qint32 id = 0;
    qint32 cpsId = 0;
    QString cpsName;
    QString fileName;
    QString dateAdded; // as stored
};

// What a removal did.
struct CatalogRemoval
{
    int removed = 0; // imported works deleted
    int kept = 0;    // imported works kept because recordings hold them
};

// Importing a checked catalogue file into a composer and removing it again. Rows an import creates carry
// the mark wkl. Both run in one transaction: a failure (thrown DbError or std::runtime_error) leaves the
// catalogue as it was.
class CatalogImport
{
public:
    // Called every so often while rows are written: rows done and rows in all.
    using Progress = std::function<void(int done, int total)>;

    static bool HasImportedCatalog(Connection &cn, qint32 cpsId);
    // Every work of the file becomes a new work of the composer; main works, catalogue genres and global
    // genres are found by name (letter case ignored) or created. A composer that already has an imported
    // catalogue is refused. The number of works added.
    static int Import(Connection &cn, qint32 cpsId, const QString &cpsName, const QString &fileName,
                      const PersistedRecordset &rs, const Progress &progress = {});
    // The composer's imported works go with their personages and description cards (the files after the
    // commit), unless a recording holds them: those stay, unmarked, with the genre and main work they name.
    // Imported genres and main works that nothing kept go, and works that named them get 0.
    static CatalogRemoval Remove(Connection &cn, qint32 cpsId, const QString &documentsFolder);

    static QList<ImportedCatalog> List(Connection &cn);
};

} // namespace vl
