#include "import/importrows.h"

#include "import/importfields.h"
#include "import/importvalidation.h"
#include "import/textgrid.h"
#include "items/cpspfrdata.h"
#include "platform/database/connection.h"
#include "platform/database/dberror.h"
#include "platform/database/recordset.h"
#include "platform/database/transaction.h"
#include "platform/files/commitsavefile.h"
#include "platform/files/savefile.h"
#include "platform/values/textcollation.h"
#include "platform/values/vbhelpers.h"

#include <memory>

#include <cmath>
#include <map>

namespace vl {

namespace {

struct ListTable
{
    const char *table;
    const char *key;
    const char *name;
    bool perComposer;
};

const ListTable &listTable(ImportList list)
{
    static const ListTable tables[] = {
        {"MainWorks", "MainWorkID", "MainWorkName", true}, {"CpsGenres", "CpsGenreID", "CpsGenreName", true},
        {"Genres", "GenreID", "GenreName", false},         {"Labels", "LabelID", "LabelName", false},
        {"Sources", "SourceID", "SourceType", false},      {"Supports", "SupportID", "SupportType", false},
    };
    return tables[int(list)];
}

constexpr int ListCount = 6;

// A failure that ends the run, with the number and text the log gives it.
struct RunFailure
{
    qint64 number;
    QString description;
};

// The caller asked the run to stop.
struct RunStopped
{};

QString cellAt(const TextGrid &grid, int row, int column)
{
    return vb::Trim(grid.cell(row, column));
}

// The name last looked up in a list, compared letter for letter, and the id it gave.
struct LastLookup
{
    QString name;
    qint32 id = 0;
    bool set = false;
};

} // namespace

// What a run knows of one list: the ids by the collation key of their names, read once.
struct ImportLookups::List
{
    bool loaded = false;
    QHash<QByteArray, qint32> ids;
    LastLookup last;
    std::optional<Recordset> insert; // prepared once, run again for every row added
};

ImportLookups::ImportLookups(Connection &cn, qint32 composerId)
    : m_cn(cn), m_composerId(composerId), m_lists(new List[ListCount])
{}

ImportLookups::~ImportLookups() = default;

ImportLookups::List &ImportLookups::loaded(ImportList list)
{
    List &l = m_lists[int(list)];
    if (l.loaded)
        return l;
    const ListTable &t = listTable(list);
    QString sql =
        QStringLiteral("SELECT %1, %2 FROM %3").arg(QLatin1String(t.key), QLatin1String(t.name), QLatin1String(t.table));
    QVariantList params;
    if (t.perComposer) {
        sql += QStringLiteral(" WHERE CpsID = ?");
        params << m_composerId;
    }
    // The lowest id wins among names the catalogue holds twice, as a lookup by name would find it.
    sql += QStringLiteral(" ORDER BY %1").arg(QLatin1String(t.key));
    Recordset rs = m_cn.query(sql, params);
    while (rs.next()) {
        const QString name = rs.text(1);
        if (!name.isEmpty())
            l.ids.insert(TextCollation::sortKey(name), qint32(rs.integer(0)));
    }
    l.loaded = true;
    return l;
}

qint32 ImportLookups::find(ImportList list, const QString &name)
{
    if (name.isEmpty())
        return 0;
    ++m_lookups;
    return loaded(list).ids.value(TextCollation::sortKey(name), 0);
}

qint32 ImportLookups::add(ImportList list, const QString &name, const QString &url)
{
    List &l = loaded(list);
    const ListTable &t = listTable(list);
    QVariantList params{name};
    if (list == ImportList::Labels)
        params << url;
    else if (t.perComposer)
        params << m_composerId;
    if (!l.insert) {
        QString sql;
        if (list == ImportList::Labels)
            sql = QStringLiteral("INSERT INTO Labels (LabelName, LabelUrl) VALUES (?, ?)");
        else if (t.perComposer)
            sql = QStringLiteral("INSERT INTO %1 (%2, CpsID) VALUES (?, ?)")
                      .arg(QLatin1String(t.table), QLatin1String(t.name));
        else
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(QLatin1String(t.table), QLatin1String(t.name));
        l.insert = m_cn.query(sql, params);
    } else {
        l.insert->requery(params);
    }
    while (l.insert->next()) {
    }
    const auto id = qint32(m_cn.lastInsertId());
    l.ids.insert(TextCollation::sortKey(name), id);
    return id;
}

qint32 ImportLookups::findOrAdd(ImportList list, const QString &name)
{
    if (name.isEmpty())
        return 0;
    LastLookup &last = m_lists[int(list)].last;
    if (last.set && last.name == name)
        return last.id;
    qint32 id = find(list, name);
    if (id == 0)
        id = add(list, name);
    last = {name, id, true};
    return id;
}

std::optional<qint16> UnitsNumber(const QString &text)
{
    const double n = vb::RoundHalfEven(vb::Val(text));
    if (!std::isfinite(n) || n < -32768.0 || n > 32767.0)
        return std::nullopt;
    return n == 0 ? qint16(1) : qint16(n);
}

namespace {

// The statements of a run, each prepared on first use and run again with the next row's values: preparing
// one per row cost more than writing the row.
class RunStatements
{
public:
    explicit RunStatements(Connection &cn) : m_cn(cn) {}

    // The statement with these values bound, before its first row.
    Recordset &bind(const QString &sql, const QVariantList &params)
    {
        auto it = m_prepared.find(sql);
        if (it == m_prepared.end())
            return m_prepared.emplace(sql, m_cn.query(sql, params)).first->second;
        it->second.requery(params);
        return it->second;
    }
    void exec(const QString &sql, const QVariantList &params)
    {
        Recordset &rs = bind(sql, params);
        while (rs.next()) {
        }
    }

private:
    Connection &m_cn;
    std::map<QString, Recordset> m_prepared;
};

// The performers the catalogue holds and the run adds, by a digest of their names' collation keys: the test
// of every row against the table was a scan of the whole table per row. A digest found is confirmed on the
// row it names, and a digest that names another person falls back to the catalogue's own test.
class PerformerNames
{
public:
    PerformerNames(Connection &cn, RunStatements &statements) : m_cn(cn), m_statements(statements) {}

    // The new performer's id, 0 when a performer of that last and first name is already there.
    qint32 insert(const CpsPfrValues &values)
    {
        const CpsPfrValues v = CpsPfrData::Trimmed(values);
        if (!m_loaded)
            load();
        const quint64 d = digest(v.lastName, v.firstName);
        const auto found = m_ids.constFind(d);
        if (found != m_ids.cend()) {
            Recordset &rs =
                m_statements.bind(QStringLiteral("SELECT PfrLname, PfrFname FROM Pfr WHERE PfrID = ?"), {*found});
            const bool same = rs.next() && TextCollation::compare(rs.text(0), v.lastName) == 0
                           && TextCollation::compare(rs.text(1), v.firstName) == 0;
            while (rs.next()) {
            }
            return same ? 0 : CpsPfrData::InsertPerformer(m_cn, values);
        }
        m_statements.exec(
            QStringLiteral("INSERT INTO Pfr (PfrLname, PfrFname, PfrB, PfrD, VRC) VALUES (?, ?, ?, ?, ?)"),
            {v.lastName, v.firstName, v.born, v.dead, v.vrc});
        const auto id = qint32(m_cn.lastInsertId());
        m_ids.insert(d, id);
        return id;
    }

private:
    static quint64 digest(const QString &last, const QString &first)
    {
        QByteArray key = TextCollation::sortKey(last);
        key += '\0';
        key += TextCollation::sortKey(first);
        return quint64(qHash(key, 0x5eed));
    }
    void load()
    {
        Recordset rs = m_cn.query(QStringLiteral("SELECT PfrID, PfrLname, PfrFname FROM Pfr ORDER BY PfrID"));
        while (rs.next())
            m_ids.insert(digest(rs.text(1), rs.text(2)), qint32(rs.integer(0)));
        m_loaded = true;
    }

    Connection &m_cn;
    RunStatements &m_statements;
    QHash<quint64, qint32> m_ids;
    bool m_loaded = false;
};

// One run: the grid's rows through the writer of the data type, inside the caller's transaction.
class RowImporter
{
public:
    RowImporter(Connection &cn, const ImportRequest &request)
        : m_request(request), m_lookups(cn, request.composerId), m_statements(cn), m_performers(cn, m_statements),
          m_stamp(Connection::timestamp(request.when))
    {}

    // The row's log line, empty for none; sets refused when the catalogue already held the row.
    QString importRow(const TextGrid &grid, int r, bool &refused)
    {
        refused = false;
        switch (m_request.tipo) {
        case ImportTipo::Works:
            writeWork(grid, r);
            return {};
        case ImportTipo::Performers: {
            CpsPfrValues v;
            v.lastName = cellAt(grid, r, 0);
            v.firstName = cellAt(grid, r, 1);
            v.born = cellAt(grid, r, 2);
            v.dead = cellAt(grid, r, 3);
            refused = m_performers.insert(v) == 0;
            return v.lastName + QLatin1Char('\t') + v.firstName;
        }
        case ImportTipo::Recordings:
            return writeRecording(grid, r);
        case ImportTipo::Labels:
            return addNamed(ImportList::Labels, cellAt(grid, r, 0), cellAt(grid, r, 1), refused);
        case ImportTipo::Genres:
            return addNamed(ImportList::Genres, cellAt(grid, r, 0), {}, refused);
        default:
            return {};
        }
    }

private:
    void writeWork(const TextGrid &grid, int r)
    {
        const QString title = cellAt(grid, r, 0);
        const QString number = vb::RTrim(grid.cell(r, 1));
        const QString subTitle = cellAt(grid, r, 2);
        const QString year = cellAt(grid, r, 3);
        const qint32 mainWork = m_lookups.FindOrAddMainWork(cellAt(grid, r, 4));
        const qint32 cpsGenre = m_lookups.FindOrAddCpsGenre(cellAt(grid, r, 5));
        const qint32 genre = m_lookups.FindOrAddGenre(cellAt(grid, r, 6));
        m_statements.exec(
            QStringLiteral("INSERT INTO Compositions (CompTitle, CompNbr, CompSubTitle, CompYear, CpsID, MainWorkID, "
                           "CpsGenreID, GenreID, InCollection, Descr, Pers) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0)"),
            {title, number, subTitle, year, m_request.composerId, mainWork, cpsGenre, genre});
    }

    QString writeRecording(const TextGrid &grid, int r)
    {
        QString title = cellAt(grid, r, 0);
        const std::optional<qint16> units = UnitsNumber(cellAt(grid, r, 6));
        if (!units)
            throw RunFailure{6, QStringLiteral("Overflow")};
        const qint32 label = m_lookups.FindOrAddLabel(cellAt(grid, r, 2));
        const qint32 source = m_lookups.FindOrAddSource(cellAt(grid, r, 9));
        const qint32 support = m_lookups.FindOrAddSupport(cellAt(grid, r, 7));
        const QString spars = cellAt(grid, r, 8);
        QVariantList values{title,
                            cellAt(grid, r, 1),
                            label,
                            cellAt(grid, r, 3),
                            cellAt(grid, r, 4),
                            cellAt(grid, r, 5),
                            *units,
                            support,
                            source,
                            cellAt(grid, r, 10),
                            cellAt(grid, r, 11),
                            m_stamp,
                            m_stamp};
        // An empty "Spars" leaves the column its own "N/A".
        QString columns =
            QStringLiteral("RecTitle, RecSubTitle, LabelID, ProdNbr, RelDate, Barcode, UnitsNbr, SupportID, "
                           "SourceID, Price, Notes, AddDate, ModDate");
        QString marks = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?");
        if (!spars.isEmpty()) {
            columns += QStringLiteral(", Spars");
            marks += QStringLiteral(", ?");
            values << spars;
        }
        m_statements.exec(QStringLiteral("INSERT INTO Rec (%1) VALUES (%2)").arg(columns, marks), values);
        return title;
    }

    QString addNamed(ImportList list, const QString &name, const QString &url, bool &refused)
    {
        refused = m_lookups.find(list, name) != 0;
        if (!refused)
            m_lookups.add(list, name, url);
        return name;
    }

    const ImportRequest &m_request;
    ImportLookups m_lookups;
    RunStatements m_statements;
    PerformerNames m_performers;
    QString m_stamp;
};

QString entry(const QString &text)
{
    return text + QStringLiteral("\r\n");
}

} // namespace

QString ImportedRowsLine(const ImportOutcome &outcome)
{
    return QStringLiteral("Imported: %1 of %2 rows.").arg(outcome.imported).arg(outcome.rows);
}

ImportOutcome ImportRows(Connection &cn, const TextGrid &grid, const ImportRequest &request,
                         const std::function<bool()> &carryOn)
{
    ImportOutcome out;
    out.rows = grid.rowCount();
    if (request.tipo < ImportTipo::Works || request.tipo > ImportTipo::Genres)
        return out;
    // The row lines go to the file as the run goes, so the run's memory does not grow with its rows; a run
    // that imports nothing drops them and the log is written anew.
    auto log = std::make_unique<SaveFile>(request.logPath);
    if (!log->open(QIODevice::WriteOnly)) {
        out.logFailed = true;
        out.logError = log->errorString();
        return out;
    }
    const QByteArray header = entry(ImportLogHeader(request.when)).toUtf8();
    log->write(header);
    const auto logLine = [&log](const QString &line) { log->write(entry(line).toUtf8()); };
    int r = -1;
    try {
        Transaction tx(cn);
        // The wizard is modeless: the composer chosen at its first step may have been deleted since, and works
        // must not be written for a composer the catalogue no longer holds.
        if (request.tipo == ImportTipo::Works
            && !cn.query(QStringLiteral("SELECT CpsID FROM Cps WHERE CpsID = ?"), {request.composerId}).next())
            throw RunFailure{3021, QStringLiteral("The composer is no longer in the catalogue.")};
        RowImporter importer(cn, request);
        RowProgress progress(request.progress, QStringLiteral("Progress "), out.rows);
        for (r = 0; r < grid.rowCount(); ++r) {
            bool refused = false;
            const QString line = importer.importRow(grid, r, refused);
            if (refused) {
                ++out.refused;
                logLine(line + QStringLiteral("\trefused: already in the catalogue"));
            } else {
                ++out.imported;
                if (request.tipo != ImportTipo::Works)
                    logLine(line);
            }
            progress.step(r + 1);
            if (carryOn && !carryOn())
                throw RunStopped{};
        }
        r = -1;
        tx.commit();
        out.committed = true;
    } catch (const DbError &e) {
        out.error = QStringLiteral("Error# %1; %2").arg(e.code()).arg(e.message());
    } catch (const RunFailure &f) {
        out.error = QStringLiteral("Error# %1; %2").arg(f.number).arg(f.description);
    } catch (const RunStopped &) {
        out.stopped = true;
    }
    if (out.committed) {
        logLine(ImportedRowsLine(out));
    } else {
        log->cancelWriting();
        log = std::make_unique<SaveFile>(request.logPath);
        if (!log->open(QIODevice::WriteOnly)) {
            out.logFailed = true;
            out.logError = log->errorString();
        }
        log->write(header);
        if (out.stopped) {
            logLine(QStringLiteral("Stopped after row %1 of %2.").arg(r + 1).arg(out.rows));
        } else {
            out.failedRow = r + 1;
            const QString where = r >= 0 ? QStringLiteral(" (row %1)").arg(r + 1) : QString();
            logLine(out.error + where);
        }
        logLine(QStringLiteral("Nothing was imported."));
        out.imported = 0;
        out.refused = 0;
    }
    // A write that failed on the way (a full disk) is kept by the file and fails the commit.
    if (!out.logFailed) {
        const FileCommit commit = CommitSaveFile(*log);
        out.logFailed = !commit.inPlace();
        if (out.logFailed)
            out.logError = commit.why;
    }
    return out;
}

} // namespace vl
