/*
 * Brings an older catalogue database up to the present schema. UpgradeDatabase first creates
 * missing tables, then walks the list of numbered steps, then runs the media step, which also
 * looks at files on disk, and last adds the indexes. DbUpgrades carries the state from one start
 * to the next: a step whose code is found there is skipped, one whose code is not there is tried
 * again. Each table, each step and the media step has a transaction of its own, and the column
 * helpers open another inside it, so this code depends on transactions that nest.
 */
#include "core/schemaupgrade.h"

#include "core/catalogueschema.h"
#include "core/startupdata.h"
#include "core/windowplacement.h"
#include "platform/database/connection.h"
#include "platform/database/dberror.h"
#include "platform/database/recordset.h"
#include "platform/database/transaction.h"
#include "platform/desktop/iinteractive.h"
#include "platform/devices/drives.h"
#include "platform/files/filefolders.h"
#include "winutil/fileicons.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace vl {

namespace {

// One upgrade step. The schema change runs before the data fixes, because the fixes may write to
// the column it has just added.
struct Step
{
    // Identity of the step in DbUpgrades. Renumbering a step that databases have already recorded
    // would make it run on them again.
    int code;
    // False means the change was not made: the step is then left unrecorded and its data fixes are
    // not run.
    std::function<bool(Connection &)> schemaChange;
    QStringList dataFixes; // "?" stands for the time of the upgrade
};

// Defers AddColumn until the step's turn comes. The lambda copies the bare pointers, not the text,
// so the arguments must outlive the static step list, as string literals do.
std::function<bool(Connection &)> add(const char *table, const char *column, const char *type, const char *def = "")
{
    return [=](Connection &cn) {
        return AddColumn(cn, QString::fromLatin1(table), QString::fromLatin1(column), QString::fromLatin1(type),
                         QString::fromLatin1(def));
    };
}

// Builds the statement that fills the gaps in one column; the value is pasted in as SQL, so text
// needs its own quotes. For Rec, UnitsNbr and 1 it gives UPDATE Rec SET UnitsNbr = 1 WHERE
// UnitsNbr IS NULL. Passing ? leaves a placeholder that runFix binds.
QString nullFix(const char *table, const char *column, const char *value)
{
    return QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IS NULL")
        .arg(QLatin1String(table), QLatin1String(column), QLatin1String(value));
}

const QList<Step> &steps()
{
    // Steps run in the order listed, not by number: 236565 comes second. Since each code is looked
    // up by itself, a step added anywhere in the list still reaches databases that have recorded
    // higher codes. The inserts into Supports would make duplicates if repeated; they are
    // committed together with the step's record, which prevents that.
    static const QList<Step> s = {
        {236543, add("Compositions", "wkl", "BIT", "FALSE"), {}},
        {236565, add("Compositions", "KeyID", "LONG", "0"), {nullFix("Compositions", "KeyID", "0")}},
        {236544, add("CpsGenres", "wkl", "BIT", "FALSE"), {}},
        {236545, add("MainWorks", "wkl", "BIT", "FALSE"), {}},
        {236546, add("Cps", "wkl", "BIT", "FALSE"), {}},
        {236547, add("Pfr", "VRC", "LONG", "0"), {nullFix("Pfr", "VRC", "0")}},
        {236548, add("PfrOnRec", "Pos", "LONG", "0"), {nullFix("PfrOnRec", "Pos", "0")}},
        {236549, add("Rec", "RecSubTitle", "VARCHAR(250)"), {nullFix("Rec", "RecSubTitle", "''")}},
        {236550, add("Rec", "Barcode", "VARCHAR(20)"), {nullFix("Rec", "Barcode", "''")}},
        {236551, add("Rec", "LocationCode", "VARCHAR(20)"), {nullFix("Rec", "LocationCode", "''")}},
        {236552, add("Rec", "UnitsNbr", "LONG", "1"), {nullFix("Rec", "UnitsNbr", "1")}},
        {236553, add("Rec", "Spars", "VARCHAR(3)", "'N/A'"), {nullFix("Rec", "Spars", "'N/A'")}},
        {236554, add("Rec", "RelDate", "VARCHAR(20)"), {nullFix("Rec", "RelDate", "''")}},
        {236555, add("Rec", "Price", "VARCHAR(10)"), {nullFix("Rec", "Price", "''")}},
        {236556, add("Rec", "RefRec", "BIT", "FALSE"), {}},
        {236557, add("Rec", "AddDate", "DATE"), {nullFix("Rec", "AddDate", "?")}},
        {236558, add("Rec", "ModDate", "DATE"), {}},
        {236559,
         [](Connection &cn) {
             // Ratings change from digits to words along with the new default: '3' becomes 'Good',
             // and null or empty text becomes 'N/A'. No fix writes a value that a later one looks
             // for, so none of them can convert a row twice.
             return AlterColumnDefault(cn, QStringLiteral("Rec"), QStringLiteral("Rating"),
                                       QStringLiteral("VARCHAR(10)"), QStringLiteral("'N/A'"));
         },
         {nullFix("Rec", "Rating", "'N/A'"), QStringLiteral("UPDATE Rec SET Rating = 'N/A' WHERE Rating = ''"),
          QStringLiteral("UPDATE Rec SET Rating = 'Poor' WHERE Rating = '1'"),
          QStringLiteral("UPDATE Rec SET Rating = 'Fair' WHERE Rating = '2'"),
          QStringLiteral("UPDATE Rec SET Rating = 'Good' WHERE Rating = '3'"),
          QStringLiteral("UPDATE Rec SET Rating = 'Very good' WHERE Rating = '4'"),
          QStringLiteral("UPDATE Rec SET Rating = 'Excellent' WHERE Rating = '5'")}},
        {236560, add("Cps", "LastState", "LONG", "0"), {nullFix("Cps", "LastState", "0")}},
        {236561, add("Pfr", "LastState", "LONG", "0"), {nullFix("Pfr", "LastState", "0")}},
        {236562, add("Rec", "LastState", "LONG", "0"), {nullFix("Rec", "LastState", "0")}},
        {236563, add("UserDef", "LastState", "LONG", "0"), {nullFix("UserDef", "LastState", "0")}},
        {236564, add("Rec", "LastStateRec", "LONG", "0"), {nullFix("Rec", "LastStateRec", "0")}},
        {236566, add("Rec", "LastStateRecSplitterPos", "LONG", "50"), {nullFix("Rec", "LastStateRecSplitterPos", "50")}},
        {236567,
         add("Supports", "DefIcon", "BIT", "FALSE"),
         {QStringLiteral("UPDATE Supports SET DefIcon = 1 WHERE SupportID <= 8"),
          QStringLiteral("INSERT INTO Supports (SupportType, IconName, DefIcon) VALUES('Sacd', 'Sacd', 1)"),
          QStringLiteral("INSERT INTO Supports (SupportType, IconName, DefIcon) VALUES('BluRay', 'BluRay', 1)"),
          QStringLiteral("INSERT INTO Supports (SupportType, IconName, DefIcon) VALUES('HdDvd', 'HdDvd', 1)")}},
        {236568,
         [](Connection &cn) {
             // The rebuild copies the existing values across, so this step has no data fixes.
             return AlterColumnType(cn, QStringLiteral("Compositions"), QStringLiteral("CompNbr"),
                                    QStringLiteral("VARCHAR"), 50);
         },
         {}},
    };
    return s;
}

// Kept out of steps() because a Step is handed just the connection, while this one needs the
// UpgradeEnv, can wait for a readable folder and can end the program.
constexpr int MediaStepCode = 236569;

bool isRecorded(Connection &cn, int code)
{
    return cn.scalar(QStringLiteral("SELECT count(*) FROM DbUpgrades WHERE DbUpgradeCode = ?"), {code}).toLongLong()
         > 0;
}

// Call it inside the step's own transaction; committed separately, it could mark a step as done
// whose changes were rolled back.
void record(Connection &cn, int code)
{
    cn.exec(QStringLiteral("INSERT INTO DbUpgrades (DbUpgradeCode) VALUES (?)"), {code});
}

// A question mark anywhere in the statement counts as the placeholder for the current time, and
// one value is bound. A fix must therefore hold at most one, and none inside quoted text.
void runFix(Connection &cn, const QString &sql)
{
    if (sql.contains(QLatin1Char('?')))
        cn.exec(sql, {Connection::now()});
    else
        cn.exec(sql);
}

// Rebuilds a table with one column's declared type and default changed: SQLite cannot alter a column in
// place. Data, ids, indexes and the id counter carry over.
bool rebuildColumn(Connection &cn, const QString &table, const QString &column, const QString &newType,
                   const std::optional<QString> &newDefault)
{
    // The table is rebuilt from what the database itself reports, so columns added by earlier
    // steps are kept whatever their order.
    const QList<ColumnInfo> cols = cn.columns(table);
    const auto found = std::find_if(cols.begin(), cols.end(), [&](const ColumnInfo &c) {
        return c.name.compare(column, Qt::CaseInsensitive) == 0;
    });
    // Nothing has been changed at this point, so the caller can simply report that the change was
    // not made.
    if (found == cols.end())
        return false;

    QStringList defs, names;
    for (const ColumnInfo &c : cols) {
        const bool target = c.name.compare(column, Qt::CaseInsensitive) == 0;
        const QString type = target ? newType : c.declaredType;
        // Without a new default the target column keeps its present one, which is how
        // AlterColumnType leaves defaults alone.
        const QString def = target && newDefault ? *newDefault : c.defaultValue;
        // A primary key declared INTEGER has to be written as an automatic key again, or new rows
        // would no longer be numbered the same way.
        const bool autoKey = c.primaryKey && c.declaredType.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        defs << CatalogueSchema::columnSql(c.name, type, c.notNull, def, autoKey);
        names << c.name;
    }
    // DROP TABLE removes the table's indexes too, so their SQL is saved beforehand. Indexes that
    // SQLite makes itself for constraints have null SQL and cannot be recreated by a statement,
    // hence the filter. The inner block ends the recordset before the table is dropped, which
    // SQLite refuses while a query is still reading.
    QStringList indexes;
    {
        Recordset rs = cn.query(
            QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL"),
            {table});
        while (rs.next())
            indexes << rs.text(0);
    }
    // SQLite creates sqlite_sequence when the first AUTOINCREMENT table is made, so it may not
    // exist. The counter is read now because dropping the table deletes its entry.
    const QVariant seq = cn.tableExists(QStringLiteral("sqlite_sequence"))
                           ? cn.scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {table})
                           : QVariant();

    const QString tmp = table + QStringLiteral("_vlrebuild");
    const QString list = names.join(QStringLiteral(", "));
    // The order is fixed: copy into the new table before dropping the old one, and free the old
    // name before the rename. Naming the columns on both sides of the copy keeps values matched by
    // name.
    cn.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(tmp, defs.join(QStringLiteral(", "))));
    cn.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(tmp, list, table));
    cn.exec(QStringLiteral("DROP TABLE %1").arg(table));
    cn.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(tmp, table));
    for (const QString &sql : indexes)
        cn.exec(sql);
    // The copy sets the counter from the ids still present. If it stood at 12 and the highest
    // remaining id is 9, max(9, 12) puts it back to 12.
    if (seq.isValid()) {
        // Ids name files on disk: the counter must never fall back to an id that was used before.
        cn.exec(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"), {seq, table});
    }
    return true;
}

// Runs one schema change in its own transaction and turns a DbError into false. Leaving without
// the commit, by return or by exception, drops the change. Exceptions of other types pass through
// to the caller.
template <typename F>
bool guarded(Connection &cn, F &&change)
{
    // A schema change is all or nothing, so a failure leaves the table as it was.
    try {
        Transaction tx(cn);
        const bool ok = change();
        if (!ok)
            return false;
        tx.commit();
        return true;
    } catch (const DbError &) {
        return false;
    }
}

} // namespace

UpgradeEnv UpgradeEnv::standard(const QString &mediaFolder, const QString &keyNamesFile)
{
    UpgradeEnv env;
    env.mediaFolder = mediaFolder;
    env.keyNamesFile = keyNamesFile;
    env.reportMissingPath = [](const QString &folder) {
        return ReportMissingPath(folder, false, QStringLiteral("Velloran_Media"));
    };
    env.reportUnreadableMedia = [](const QString &path, const QString &reason) {
        msgBox(QStringLiteral("Unable to read %1: %2\nThe media records are brought up to date at a later start, "
                              "once it can be read.")
                   .arg(QDir::toNativeSeparators(path), reason),
               MsgButtons::Ok, MsgIcon::Exclamation);
    };
    // Cut to 33 characters to fit the VolumeName column, which the media step declares as
    // VARCHAR(33).
    env.volumeName = [](const QString &path) { return GetVolumeName(path).left(33); };
    env.driveTypeName = [](const QString &path) { return GetDriveTypeName(path); };
    env.fileTypeName = [](const QString &file) { return GetFileTypeName(file); };
    return env;
}

bool AddColumn(Connection &cn, const QString &table, const QString &column, const QString &type,
               const QString &defaultValue)
{
    return guarded(cn, [&] {
        // The new column is nullable, so rows already in the table need no value; the data fixes
        // fill them afterwards where the step wants one.
        ColumnDef c{column, type, defaultValue, false};
        cn.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, CatalogueSchema::columnSql(c)));
        return true;
    });
}

bool AlterColumnDefault(Connection &cn, const QString &table, const QString &column, const QString &type,
                        const QString &defaultValue)
{
    return guarded(cn, [&] {
        // Type and default are translated to SQLite's form first, because rebuildColumn puts them
        // beside the declarations it reads back from the database.
        return rebuildColumn(cn, table, column, CatalogueSchema::sqliteType(type),
                             CatalogueSchema::sqliteDefault(defaultValue));
    });
}

bool AlterColumnType(Connection &cn, const QString &table, const QString &column, const QString &type, qint32 size)
{
    return guarded(cn, [&] {
        // Type and size are joined before translation, so VARCHAR and 50 become VARCHAR(50).
        return rebuildColumn(cn, table, column,
                             CatalogueSchema::sqliteType(QStringLiteral("%1(%2)").arg(type).arg(size)), std::nullopt);
    });
}

bool UpgradeMediaTable(Connection &cn, const UpgradeEnv &env, std::pair<QString, QString> *unreadable)
{
    // Cleaning removes a trailing separator, so joining with a slash below does not double it, and
    // the cleaned form is what goes into MediaFolder.
    const QString folder = QDir::cleanPath(env.mediaFolder);
    const QString volume = env.volumeName ? env.volumeName(folder) : QString();
    const QString drive = env.driveTypeName ? env.driveTypeName(folder) : QString();

    struct Row
    {
        qint64 id;
        QString file;
    };
    // All rows are read before any is changed, so the loop does not update or delete in a table it
    // is still reading.
    QList<Row> rows;
    {
        Recordset rs = cn.query(QStringLiteral("SELECT MediaID, MediaFile FROM Media ORDER BY MediaID"));
        while (rs.next())
            rows.append({rs.integer(0), rs.text(1)});
    }
    for (const Row &r : rows) {
        const QFileInfo fi(folder + QLatin1Char('/') + r.file);
        struct stat st
        {};
        // Only a file known to be gone takes its row along; one that cannot be looked at may well be there.
        if (!r.file.isEmpty() && ::stat(QFile::encodeName(fi.filePath()).constData(), &st) != 0 && errno != ENOENT
            && errno != ENOTDIR) {
            if (unreadable)
                *unreadable = {fi.filePath(), QString::fromLocal8Bit(std::strerror(errno))};
            return false;
        }
        // An empty file name would resolve to the folder itself, so such a row is deleted without
        // a look at the disk. A name that now belongs to a directory loses its row as well.
        if (!r.file.isEmpty() && fi.isFile()) {
            cn.exec(QStringLiteral("UPDATE Media SET MediaFolder = ?, MediaSize = ?, MediaType = ?, VolumeName = ?, "
                                   "VolumeType = ? WHERE MediaID = ?"),
                    {folder, fi.size(), env.fileTypeName ? env.fileTypeName(fi.filePath()) : QString(), volume, drive,
                     r.id});
        } else {
            cn.exec(QStringLiteral("DELETE FROM Media WHERE MediaID = ?"), {r.id});
        }
    }
    return true;
}

UpgradeOutcome UpgradeDatabase(Connection &cn, const UpgradeEnv &env)
{
    try {
        // This comes first because the steps below query DbUpgrades, which has to exist by then.
        for (const QString &table : CatalogueSchema::upgradeTables()) {
            if (cn.tableExists(table))
                continue;
            Transaction tx(cn);
            CatalogueSchema::createTable(cn, *CatalogueSchema::table(table));
            // Imported in the transaction that creates the table: an import that throws takes the
            // new table back with it, and the next start tries both again.
            if (table == QLatin1String("WKeys"))
                ImportWKeys(cn, env.keyNamesFile);
            tx.commit();
        }

        for (const Step &step : steps()) {
            if (isRecorded(cn, step.code))
                continue;
            // A false schema change skips just this step and the loop goes on. A DbError from a
            // data fix instead leaves the loop and ends the upgrade, undoing this step but none of
            // those already committed.
            Transaction tx(cn);
            if (!step.schemaChange(cn))
                continue; // left for the next start; the transaction rolls back nothing of substance
            record(cn, step.code);
            for (const QString &fix : step.dataFixes)
                runFix(cn, fix);
            tx.commit();
        }

        // Over a media folder that cannot be read every row would look gone: the step waits for a start that can.
        const FolderLook media = LookAtFolder(env.mediaFolder);
        // Path and reason of what could not be read; an empty path means no obstacle so far. It is
        // filled here for the folder or by UpgradeMediaTable for a single file.
        std::pair<QString, QString> unreadable;
        if (media.state == FolderLook::State::Unreadable)
            unreadable = {env.mediaFolder, media.reason()};
        if (!isRecorded(cn, MediaStepCode) && unreadable.first.isEmpty()) {
            // Asked before the transaction opens, so ending the program here leaves the media
            // table untouched.
            if (env.reportMissingPath && env.reportMissingPath(env.mediaFolder))
                return UpgradeOutcome::EndProgram;
            Transaction tx(cn);
            // The chain stops at the first change that fails. Changes already made in it are
            // undone too, since the outer transaction is then not committed.
            const bool ok = AlterColumnType(cn, QStringLiteral("Media"), QStringLiteral("MediaTitle"),
                                            QStringLiteral("VARCHAR"), 250)
                         && AddColumn(cn, QStringLiteral("Media"), QStringLiteral("MediaFolder"),
                                      QStringLiteral("VARCHAR(250)"), {})
                         && AddColumn(cn, QStringLiteral("Media"), QStringLiteral("MediaSize"), QStringLiteral("LONG"),
                                      QStringLiteral("0"))
                         && AddColumn(cn, QStringLiteral("Media"), QStringLiteral("MediaType"),
                                      QStringLiteral("VARCHAR(250)"), {})
                         && AddColumn(cn, QStringLiteral("Media"), QStringLiteral("VolumeName"),
                                      QStringLiteral("VARCHAR(33)"), {})
                         && AddColumn(cn, QStringLiteral("Media"), QStringLiteral("VolumeType"),
                                      QStringLiteral("VARCHAR(20)"), {});
            if (ok) {
                record(cn, MediaStepCode);
                // When a file cannot be looked at, the commit is skipped, and the new columns, the
                // step's record and the rows already updated or deleted all go back.
                if (UpgradeMediaTable(cn, env, &unreadable))
                    tx.commit();
            }
        }
        // Placed after the block so that no transaction stays open while a message waits for an
        // answer. Asking for the record again keeps a database that finished the media step
        // earlier from being troubled about an unreadable folder.
        if (!isRecorded(cn, MediaStepCode) && !unreadable.first.isEmpty() && env.reportUnreadableMedia)
            env.reportUnreadableMedia(unreadable.first, unreadable.second);
        // Indexes the catalogue keeps beyond the upgrade steps (name orders of the lists); cheap when present.
        // A column a failed step has not added yet gets its index when the step succeeds.
        for (const TableDef &t : CatalogueSchema::tables()) {
            // Names are compared in lower case because SQLite ignores case in column names. An
            // index is made when every column of its list, split at comma and space, is in the
            // table.
            QSet<QString> present;
            for (const ColumnInfo &c : cn.columns(t.name))
                present.insert(c.name.toLower());
            for (const QString &columns : CatalogueSchema::indexedColumns(t)) {
                const QStringList needed = columns.toLower().split(QStringLiteral(", "));
                if (std::all_of(needed.begin(), needed.end(), [&](const QString &c) { return present.contains(c); }))
                    cn.exec(CatalogueSchema::indexSql(t.name, columns));
            }
        }
    } catch (const DbError &e) {
        qWarning().noquote() << "Schema upgrade stopped:" << e.message();
        return UpgradeOutcome::Interrupted;
    }
    return UpgradeOutcome::Completed;
}

} // namespace vl
