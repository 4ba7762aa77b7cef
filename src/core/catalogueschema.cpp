/*
 * Holds the catalogue's table definitions as data and turns them into SQLite statements. The
 * definitions keep the original engine's type names and defaults; sqliteType and sqliteDefault
 * translate them when columnSql writes a column, and indexedColumns derives most indexes from the
 * column names. createCatalogue opens a new file, has fillNewCatalogue create and fill the tables
 * in one transaction, then compacts and closes it. The table list is built once and shared by all
 * lookups, so a change to a definition reaches creation, indexing and the list of required tables
 * together.
 */
#include "core/catalogueschema.h"

#include "core/startupdata.h"
#include "platform/database/connection.h"
#include "platform/database/transaction.h"
#include "platform/values/textcollation.h"

#include <QRegularExpression>

namespace vl {

namespace {

// The COUNTER type is what later marks the primary key: columnSql writes this column as INTEGER
// NOT NULL PRIMARY KEY AUTOINCREMENT.
ColumnDef key(const QString &n)
{
    return {n, QStringLiteral("COUNTER"), {}, true};
}
ColumnDef lng(const QString &n, const QString &def = {}, bool notNull = false)
{
    return {n, QStringLiteral("LONG"), def, notNull};
}
ColumnDef txt(const QString &n, int size, const QString &def = {}, bool notNull = false)
{
    return {n, QStringLiteral("VARCHAR(%1)").arg(size), def, notNull};
}
ColumnDef bit(const QString &n, const QString &def = {})
{
    return {n, QStringLiteral("BIT"), def, false};
}
ColumnDef date(const QString &n, bool notNull = false)
{
    return {n, QStringLiteral("DATE"), {}, notNull};
}

// Each kind gets three tables named after it: "Cps" gives CpsClass, CpsSubCat and CpsSubCatJoin. A
// subcategory points to its class through CpsClassID, and the join table ties subcategories to
// items through CpsSubCatID and CpsID.
QList<TableDef> classificationTables()
{
    QList<TableDef> out;
    for (const QString &k :
         {QStringLiteral("Cps"), QStringLiteral("Pfr"), QStringLiteral("Rec"), QStringLiteral("UserDef")}) {
        out << TableDef{k + QStringLiteral("Class"),
                        {key(k + QStringLiteral("ClassID")), txt(k + QStringLiteral("ClassName"), 50)},
                        {}};
        out << TableDef{k + QStringLiteral("SubCat"),
                        {key(k + QStringLiteral("SubCatID")), txt(k + QStringLiteral("SubCatName"), 50),
                         lng(k + QStringLiteral("ClassID"))},
                        {}};
        // The join table has no key of its own. Both columns are LONG and end in "ID", so each
        // gets an index without being listed as an extra.
        out << TableDef{
            k + QStringLiteral("SubCatJoin"), {lng(k + QStringLiteral("SubCatID")), lng(k + QStringLiteral("ID"))}, {}};
    }
    return out;
}

// The order of this list is the order in which a new catalogue creates its tables, and the order
// of the columns is their stored order.
QList<TableDef> buildTables()
{
    const QString F = QStringLiteral("FALSE");
    const QString Z = QStringLiteral("0");
    QList<TableDef> t;
    // The extra index is one string with three columns, which makes a single index over all three
    // and not three separate ones.
    t << TableDef{QStringLiteral("Cps"),
                  {key(QStringLiteral("CpsID")), txt(QStringLiteral("CpsLname"), 50),
                   txt(QStringLiteral("CpsFname"), 50), txt(QStringLiteral("CpsY"), 20), txt(QStringLiteral("CpsB"), 4),
                   txt(QStringLiteral("CpsD"), 4), txt(QStringLiteral("CatAcr"), 10), lng(QStringLiteral("VRC")),
                   bit(QStringLiteral("wkl"), F), lng(QStringLiteral("LastState"), Z)},
                  {QStringLiteral("CpsLname, CpsFname, CpsY")}};
    t << TableDef{QStringLiteral("Pfr"),
                  {key(QStringLiteral("PfrID")), txt(QStringLiteral("PfrLname"), 50),
                   txt(QStringLiteral("PfrFname"), 50), txt(QStringLiteral("PfrB"), 4), txt(QStringLiteral("PfrD"), 4),
                   lng(QStringLiteral("VRC"), Z), lng(QStringLiteral("LastState"), Z)},
                  {QStringLiteral("PfrLname, PfrFname")}};
    // Text defaults carry their own single quotes because sqliteDefault passes them on unchanged,
    // straight into the DEFAULT clause.
    t << TableDef{QStringLiteral("Rec"),
                  {key(QStringLiteral("RecID")),
                   txt(QStringLiteral("RecTitle"), 200),
                   lng(QStringLiteral("LabelID")),
                   lng(QStringLiteral("SupportID")),
                   lng(QStringLiteral("SourceID")),
                   txt(QStringLiteral("Rating"), 10, QStringLiteral("'N/A'")),
                   txt(QStringLiteral("ProdNbr"), 20),
                   txt(QStringLiteral("Notes"), 50),
                   txt(QStringLiteral("RecSubTitle"), 250),
                   txt(QStringLiteral("Barcode"), 20),
                   txt(QStringLiteral("LocationCode"), 20),
                   lng(QStringLiteral("UnitsNbr"), QStringLiteral("1")),
                   txt(QStringLiteral("Spars"), 3, QStringLiteral("'N/A'")),
                   txt(QStringLiteral("RelDate"), 20),
                   txt(QStringLiteral("Price"), 10),
                   bit(QStringLiteral("RefRec"), F),
                   date(QStringLiteral("AddDate")),
                   date(QStringLiteral("ModDate")),
                   lng(QStringLiteral("LastState"), Z),
                   lng(QStringLiteral("LastStateRec"), Z),
                   lng(QStringLiteral("LastStateRecSplitterPos"), QStringLiteral("50"))},
                  {QStringLiteral("RecTitle, LabelID, SupportID")}};
    t << TableDef{QStringLiteral("UserDef"),
                  {key(QStringLiteral("UserDefID")), txt(QStringLiteral("UserDefTitle"), 100),
                   lng(QStringLiteral("LastState"), Z)},
                  {QStringLiteral("UserDefTitle")}};
    t << TableDef{QStringLiteral("Genres"), {key(QStringLiteral("GenreID")), txt(QStringLiteral("GenreName"), 50)}, {}};
    t << TableDef{
        QStringLiteral("Labels"),
        {key(QStringLiteral("LabelID")), txt(QStringLiteral("LabelName"), 50), txt(QStringLiteral("LabelUrl"), 250)},
        {}};
    t << TableDef{
        QStringLiteral("Sources"), {key(QStringLiteral("SourceID")), txt(QStringLiteral("SourceType"), 50)}, {}};
    t << TableDef{QStringLiteral("Supports"),
                  {key(QStringLiteral("SupportID")), txt(QStringLiteral("SupportType"), 20),
                   txt(QStringLiteral("IconName"), 50), bit(QStringLiteral("DefIcon"), F)},
                  {}};
    // Descr is a LONG column, but its name does not end in "ID", so it gets an index only by being
    // listed as an extra. KeyID and the other references are found by name.
    t << TableDef{QStringLiteral("Compositions"),
                  {key(QStringLiteral("CompID")), txt(QStringLiteral("CompTitle"), 250),
                   txt(QStringLiteral("CompSubTitle"), 250), txt(QStringLiteral("CompNbr"), 50),
                   txt(QStringLiteral("CompYear"), 10), lng(QStringLiteral("CpsID")), lng(QStringLiteral("MainWorkID")),
                   lng(QStringLiteral("CpsGenreID")), lng(QStringLiteral("GenreID")),
                   bit(QStringLiteral("InCollection")), lng(QStringLiteral("Descr")), bit(QStringLiteral("Pers")),
                   bit(QStringLiteral("wkl"), F), lng(QStringLiteral("KeyID"), Z)},
                  {QStringLiteral("Descr")}};
    t << TableDef{QStringLiteral("MainWorks"),
                  {key(QStringLiteral("MainWorkID")), lng(QStringLiteral("CpsID")),
                   txt(QStringLiteral("MainWorkName"), 250), bit(QStringLiteral("wkl"), F)},
                  {}};
    t << TableDef{QStringLiteral("CpsGenres"),
                  {key(QStringLiteral("CpsGenreID")), lng(QStringLiteral("CpsID")),
                   txt(QStringLiteral("CpsGenreName"), 100), bit(QStringLiteral("wkl"), F)},
                  {}};
    t << TableDef{
        QStringLiteral("Personages"),
        {key(QStringLiteral("PersonageID")), lng(QStringLiteral("CompID")), txt(QStringLiteral("PersonageName"), 100)},
        {}};
    // Nothing here makes the pair unique, so the database itself accepts the same composer twice
    // on one recording.
    t << TableDef{QStringLiteral("CpsOnRec"), {lng(QStringLiteral("RecID")), lng(QStringLiteral("CpsID"))}, {}};
    t << TableDef{QStringLiteral("PfrOnRec"),
                  {lng(QStringLiteral("RecID")), lng(QStringLiteral("PfrID")), lng(QStringLiteral("Pos"), Z)},
                  {}};
    // The key stands last to keep the stored order; it is recognised by its COUNTER type, not by
    // its position.
    t << TableDef{QStringLiteral("CompOnRec"),
                  {lng(QStringLiteral("CompID")), lng(QStringLiteral("RecID")), txt(QStringLiteral("ExtraitName"), 250),
                   lng(QStringLiteral("Pos")), lng(QStringLiteral("CpsID")), key(QStringLiteral("CompOnRecID"))},
                  {}};
    t << TableDef{
        QStringLiteral("CompOnRecPfr"),
        {lng(QStringLiteral("CompOnRecID")), lng(QStringLiteral("PfrID")), lng(QStringLiteral("PersonageID"))},
        {}};
    // RelatedID already qualifies by its name; indexedColumns drops the repeat, so it still gets
    // one index. The same goes for Cards, Media and Web. RelatedID has a meaning only together
    // with RelatedCat, as it can point to different kinds of items.
    t << TableDef{QStringLiteral("Images"),
                  {key(QStringLiteral("ImageID")), txt(QStringLiteral("ImageTitle"), 250),
                   lng(QStringLiteral("RelatedID")), txt(QStringLiteral("RelatedCat"), 10),
                   lng(QStringLiteral("OrderNbr"))},
                  {QStringLiteral("RelatedID")}};
    t << TableDef{QStringLiteral("Cards"),
                  {key(QStringLiteral("CardID")), txt(QStringLiteral("CardTitle"), 100),
                   lng(QStringLiteral("RelatedID")), txt(QStringLiteral("RelatedCat"), 10),
                   lng(QStringLiteral("OrderNbr"))},
                  {QStringLiteral("RelatedID")}};
    t << TableDef{QStringLiteral("Media"),
                  {key(QStringLiteral("MediaID")), lng(QStringLiteral("RelatedID")),
                   txt(QStringLiteral("RelatedCat"), 10), txt(QStringLiteral("MediaTitle"), 250),
                   txt(QStringLiteral("MediaFile"), 250), txt(QStringLiteral("MediaFolder"), 250),
                   lng(QStringLiteral("MediaSize"), Z), txt(QStringLiteral("MediaType"), 250),
                   txt(QStringLiteral("VolumeName"), 33), txt(QStringLiteral("VolumeType"), 20)},
                  {QStringLiteral("RelatedID")}};
    t << TableDef{QStringLiteral("Web"),
                  {key(QStringLiteral("WebID")), txt(QStringLiteral("WebAlias"), 100), lng(QStringLiteral("RelatedID")),
                   txt(QStringLiteral("RelatedCat"), 10), txt(QStringLiteral("WebUrl"), 250)},
                  {QStringLiteral("RelatedID")}};
    t << TableDef{QStringLiteral("Relations"),
                  {key(QStringLiteral("RelationID")), lng(QStringLiteral("UserDefID")), lng(QStringLiteral("ItemID")),
                   txt(QStringLiteral("ItemType"), 10)},
                  {}};
    t << classificationTables();
    // Tables that the upgrade creates when missing, exactly as it creates them.
    t << TableDef{QStringLiteral("DbUpgrades"),
                  {key(QStringLiteral("DbUpgradeID")), lng(QStringLiteral("DbUpgradeCode"), {}, true)},
                  {}};
    // These columns are NOT NULL and have no default, so an insert must supply every one of them
    // except TrackID.
    t << TableDef{QStringLiteral("Tracks"),
                  {key(QStringLiteral("TrackID")), lng(QStringLiteral("RecID"), {}, true),
                   lng(QStringLiteral("Disc"), {}, true), lng(QStringLiteral("TrackNbr"), {}, true),
                   txt(QStringLiteral("TrackName"), 250, {}, true), txt(QStringLiteral("TrackLen"), 5, {}, true)},
                  {}};
    t << TableDef{QStringLiteral("Catalogs"),
                  {key(QStringLiteral("CatalogID")), lng(QStringLiteral("CpsID"), {}, true),
                   txt(QStringLiteral("CpsName"), 250, {}, true), txt(QStringLiteral("FileName"), 250, {}, true),
                   date(QStringLiteral("DateAdded"), true)},
                  {}};
    t << TableDef{QStringLiteral("WKeys"),
                  {key(QStringLiteral("WKeysID")), lng(QStringLiteral("LangID"), {}, true),
                   lng(QStringLiteral("KeyID"), {}, true), txt(QStringLiteral("KeyName"), 50, {}, true)},
                  {}};
    // DiscId is text and ends in "Id", so the naming rule passes it over and the extra entry is
    // needed to index it.
    t << TableDef{QStringLiteral("DiscIds"),
                  {key(QStringLiteral("DiscIdID")), lng(QStringLiteral("RecID"), {}, true),
                   lng(QStringLiteral("DiscNbr"), {}, true), txt(QStringLiteral("DiscId"), 12, {}, true)},
                  {QStringLiteral("DiscId")}};
    return t;
}

} // namespace

// The list is built on the first call and never changed afterwards, so references to it and the
// pointers that table() returns stay valid until the program ends.
const QList<TableDef> &CatalogueSchema::tables()
{
    static const QList<TableDef> t = buildTables();
    return t;
}

// Case is ignored, as SQLite ignores it in table names. An unknown name gives null, which the
// caller must check for.
const TableDef *CatalogueSchema::table(const QString &name)
{
    for (const TableDef &t : tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// The names must match those in buildTables exactly, including case: ownTables compares them as
// they are, and a name spelled differently would turn an upgrade table into a required one.
const QStringList &CatalogueSchema::upgradeTables()
{
    static const QStringList names = {QStringLiteral("DbUpgrades"), QStringLiteral("Tracks"),
                                      QStringLiteral("Catalogs"), QStringLiteral("WKeys"), QStringLiteral("DiscIds")};
    return names;
}

// Whatever is not an upgrade table is required. A table added to buildTables therefore becomes a
// condition for recognising older catalogues too, unless its name is also added to upgradeTables.
QStringList CatalogueSchema::ownTables()
{
    QStringList names;
    for (const TableDef &t : tables())
        if (!upgradeTables().contains(t.name))
            names << t.name;
    return names;
}

// The order is not numeric: 236565 comes second, between 236543 and 236544. The list must not be
// sorted, since its order is the one in which upgrades are applied.
const QList<int> &CatalogueSchema::upgradeCodes()
{
    static const QList<int> codes = {236543, 236565, 236544, 236545, 236546, 236547, 236548, 236549, 236550,
                                     236551, 236552, 236553, 236554, 236555, 236556, 236557, 236558, 236559,
                                     236560, 236561, 236562, 236563, 236564, 236566, 236567, 236568, 236569};
    return codes;
}

// Trimming and upper-casing first lets the comparisons below ignore case and outer spaces. A type
// that none of them knows comes back in that cleaned form instead of being refused.
QString CatalogueSchema::sqliteType(const QString &jetType)
{
    QString t = jetType.trimmed().toUpper();
    // COUNTER has to become exactly INTEGER, because SQLite accepts AUTOINCREMENT on no other
    // declared type.
    if (t == QLatin1String("COUNTER") || t == QLatin1String("LONG") || t == QLatin1String("BIT")
        || t == QLatin1String("INTEGER") || t == QLatin1String("SHORT") || t == QLatin1String("BYTE"))
        return QStringLiteral("INTEGER");
    if (t == QLatin1String("DATE") || t == QLatin1String("DATETIME"))
        return QStringLiteral("DATE");
    if (t == QLatin1String("MEMO") || t == QLatin1String("TEXT") || t == QLatin1String("LONGTEXT"))
        return QStringLiteral("TEXT");
    if (t == QLatin1String("DOUBLE") || t == QLatin1String("SINGLE") || t == QLatin1String("CURRENCY"))
        return QStringLiteral("REAL");
    if (t == QLatin1String("VARCHAR"))
        return QStringLiteral("VARCHAR(255)"); // the engine's width of an unsized text column
    // Spaces around the brackets and the number are dropped, so "varchar ( 50 )" becomes
    // "VARCHAR(50)". SQLite does not enforce that width.
    static const QRegularExpression sized(QStringLiteral("^VARCHAR\\s*\\(\\s*(\\d+)\\s*\\)$"));
    const auto m = sized.match(t);
    if (m.hasMatch())
        return QStringLiteral("VARCHAR(%1)").arg(m.captured(1));
    return t;
}

// Turns a default of the original engine into an SQL literal for SQLite. Numbers such as "50" and
// text already in single quotes such as "'N/A'" pass through unchanged, and an empty default stays
// empty, which columnSql takes as none.
QString CatalogueSchema::sqliteDefault(const QString &jetDefault)
{
    QString d = jetDefault.trimmed();
    // BIT columns are stored as INTEGER, so the truth words become 0 and 1.
    if (d.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("0");
    if (d.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("1");
    // Double quotes mark names in SQLite, so text in them is quoted again with single quotes and
    // any inner ones are doubled: "it's" in double quotes becomes 'it''s'. The length check keeps
    // a lone quote mark from counting as both the opening and the closing one.
    if (d.startsWith(QLatin1Char('"')) && d.endsWith(QLatin1Char('"')) && d.size() >= 2) {
        QString inner = d.mid(1, d.size() - 2);
        inner.replace(QLatin1String("'"), QLatin1String("''"));
        return QLatin1Char('\'') + inner + QLatin1Char('\'');
    }
    return d;
}

// Expects a type and a default already translated for SQLite, and writes both into the statement
// as they are, without quoting. CpsLname gives the name, VARCHAR(50) and the collation; UnitsNbr
// gives "UnitsNbr INTEGER DEFAULT 1".
QString CatalogueSchema::columnSql(const QString &name, const QString &declaredType, bool notNull,
                                   const QString &sqliteDefaultValue, bool autoKey)
{
    QString sql = name + QLatin1Char(' ') + declaredType;
    if (notNull)
        sql += QStringLiteral(" NOT NULL");
    if (autoKey)
        sql += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
    if (!sqliteDefaultValue.isEmpty())
        sql += QStringLiteral(" DEFAULT ") + sqliteDefaultValue;
    const QString upper = declaredType.toUpper();
    // The collation becomes part of the column, so comparisons, sorting and indexes on it use the
    // same order by default. SQLite can work with such a column only on a connection where a
    // collation of that name is registered.
    if (upper.startsWith(QLatin1String("VARCHAR")) || upper == QLatin1String("TEXT"))
        sql += QStringLiteral(" COLLATE ") + QLatin1String(TextCollation::Name);
    return sql;
}

// The key is recognised from the original type, because after sqliteType a COUNTER is an INTEGER
// like any other.
QString CatalogueSchema::columnSql(const ColumnDef &c)
{
    const bool autoKey = c.type.compare(QLatin1String("COUNTER"), Qt::CaseInsensitive) == 0;
    return columnSql(c.name, sqliteType(c.type), c.notNull, sqliteDefault(c.defaultValue), autoKey);
}

// The primary key comes from the COUNTER column; a table without one, such as CpsOnRec, gets none.
// There is no IF NOT EXISTS, so creating a table that is already there fails.
QString CatalogueSchema::createTableSql(const TableDef &t)
{
    QStringList cols;
    for (const ColumnDef &c : t.columns)
        cols << columnSql(c);
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(t.name, cols.join(QStringLiteral(", ")));
}

// Compositions gives CpsID, MainWorkID, CpsGenreID, GenreID and KeyID in column order, then the
// extra Descr. CompID is left out because its type is COUNTER, and SQLite already finds rows by
// the primary key. The "ID" ending is matched with its case, so a new reference column has to be
// named that way to be indexed.
QStringList CatalogueSchema::indexedColumns(const TableDef &t)
{
    QStringList out;
    for (const ColumnDef &c : t.columns) {
        if (c.type.compare(QLatin1String("LONG"), Qt::CaseInsensitive) == 0 && c.name.endsWith(QLatin1String("ID")))
            out << c.name;
    }
    for (const QString &e : t.extraIndexes)
        if (!out.contains(e))
            out << e;
    return out;
}

QStringList CatalogueSchema::createIndexSql(const TableDef &t)
{
    QStringList out;
    for (const QString &c : indexedColumns(t))
        out << indexSql(t.name, c);
    return out;
}

// "CpsLname, CpsFname, CpsY" on Cps is named idx_Cps_CpsLname_CpsFname_CpsY. The columns must be
// separated by exactly a comma and one space, or the comma ends up in the name. An existing index
// is recognised by its name alone, so running the statement again changes nothing.
QString CatalogueSchema::indexSql(const QString &table, const QString &columns)
{
    QString name = columns;
    name.replace(QStringLiteral(", "), QStringLiteral("_"));
    return QStringLiteral("CREATE INDEX IF NOT EXISTS idx_%1_%2 ON %1 (%3)").arg(table, name, columns);
}

// The table has to exist before its indexes, so the statements run in this order.
void CatalogueSchema::createTable(Connection &cn, const TableDef &t)
{
    cn.exec(createTableSql(t));
    for (const QString &sql : createIndexSql(t))
        cn.exec(sql);
}

// Works on a connection that is already open and on a database without these tables. The commit is
// the last step, so an exception anywhere before it, also while the key names are imported, skips
// it.
void CatalogueSchema::fillNewCatalogue(Connection &cn, const QString &keyNamesFile)
{
    Transaction tx(cn);
    for (const TableDef &t : tables())
        createTable(cn, t);

    static const char *const firstEight[] = {"CD", "Cassette", "DAT", "DVD", "VHS", "Vinyl", "PCM", "Minidisc"};
    int id = 1;
    for (const char *name : firstEight) {
        // The first eight supports get the fixed numbers 1 to 8, and each uses its own name as its
        // icon name too.
        cn.exec(QStringLiteral("INSERT INTO Supports (SupportID, SupportType, IconName, DefIcon) VALUES (?, ?, ?, 1)"),
                {id++, QString::fromLatin1(name), QString::fromLatin1(name)});
    }
    for (const char *name : {"Sacd", "BluRay", "HdDvd"}) {
        // No number is given here: AUTOINCREMENT continues after the highest one, so these three
        // become 9, 10 and 11. They have to be inserted after the first eight.
        cn.exec(QStringLiteral("INSERT INTO Supports (SupportType, IconName, DefIcon) VALUES (?, ?, 1)"),
                {QString::fromLatin1(name), QString::fromLatin1(name)});
    }
    // The tables above already have the latest schema, so every upgrade is recorded as present.
    // DbUpgradeID follows the order of the list.
    for (int code : upgradeCodes())
        cn.exec(QStringLiteral("INSERT INTO DbUpgrades (DbUpgradeCode) VALUES (?)"), {code});
    ImportWKeys(cn, keyNamesFile);
    tx.commit();
}

void CatalogueSchema::createCatalogue(const QString &path, const QString &keyNamesFile)
{
    Connection cn;
    cn.create(path);
    fillNewCatalogue(cn, keyNamesFile);
    // SQLite refuses VACUUM inside a transaction, so it has to wait until fillNewCatalogue has
    // committed.
    cn.execScript(QStringLiteral("VACUUM"));
    cn.close();
}

} // namespace vl
