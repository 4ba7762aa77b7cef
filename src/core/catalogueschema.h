#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vl {

class Connection;

// One column as the catalogue defines it, in the database engine's original type names
// ("COUNTER", "LONG", "VARCHAR(50)", "BIT", "DATE").
struct ColumnDef
{
    QString name;
    QString type;
    QString defaultValue; // SQL literal as the upgrade states it ("FALSE", "0", "'N/A'"), empty for none
    bool notNull = false;
};

struct TableDef
{
    QString name;
    QList<ColumnDef> columns; // stored order
    // Indexes beyond the reference columns found by name: one column, or several joined by ", " (the
    // name orders that the item lists sort by, with the columns the lists read, so the index covers them).
    QStringList extraIndexes;
};

// The catalogue database at its latest schema, in one place: tables, columns, indexes and the content a new
// catalogue is delivered with.
class CatalogueSchema
{
public:
    static const QList<TableDef> &tables();
    static const TableDef *table(const QString &name);
    // The tables the upgrade creates when a catalogue lacks them, in the order it creates them.
    static const QStringList &upgradeTables();
    // The tables every catalogue holds, whatever its age: a file without one of them is not a catalogue.
    static QStringList ownTables();

    // The 27 upgrade codes, in the order the upgrade applies them.
    static const QList<int> &upgradeCodes();

    // Engine type -> declared type of SQLite; text types get the catalogue collation in columnSql().
    static QString sqliteType(const QString &jetType);
    static QString sqliteDefault(const QString &jetDefault);
    static QString columnSql(const ColumnDef &c);
    static QString columnSql(const QString &name, const QString &declaredType, bool notNull,
                             const QString &sqliteDefaultValue, bool autoKey);
    static QString createTableSql(const TableDef &t);
    static QStringList createIndexSql(const TableDef &t);
    static QString indexSql(const QString &table, const QString &columns);
    // Reference columns that get an index: LONG columns named "...ID" that are not the key, and the extras.
    static QStringList indexedColumns(const TableDef &t);

    // Creates one table with its indexes on an open connection.
    static void createTable(Connection &cn, const TableDef &t);

    // Writes a new catalogue at path (which must not exist): every table, the default supports, every
    // upgrade code, and the key names from the key-names file.
    static void createCatalogue(const QString &path, const QString &keyNamesFile);
    static void fillNewCatalogue(Connection &cn, const QString &keyNamesFile);
};

} // namespace vl
