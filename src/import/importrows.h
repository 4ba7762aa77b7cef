#pragma once

#include "import/rowprogress.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace vl {

class Connection;
class TextGrid;

// One of the shared lists a work or a recording refers to by id.
enum class ImportList { MainWorks, CpsGenres, Genres, Labels, Sources, Supports };

// The find-or-add routines of one run over its shared lists. Names compare as the catalogue compares them
// (letter case ignored); each list is read once, on first use, so a long run costs no query per row. The last
// name looked up in each list is remembered with its id and compared letter for letter, so that a run of
// equal names skips even the in-memory lookup. An empty name gives 0 and adds nothing. Database failures
// throw DbError.
class ImportLookups
{
public:
    ImportLookups(Connection &cn, qint32 composerId);
    ~ImportLookups();
    ImportLookups(const ImportLookups &) = delete;
    ImportLookups &operator=(const ImportLookups &) = delete;

    qint32 FindOrAddMainWork(const QString &name) { return findOrAdd(ImportList::MainWorks, name); }
    qint32 FindOrAddCpsGenre(const QString &name) { return findOrAdd(ImportList::CpsGenres, name); }
    qint32 FindOrAddGenre(const QString &name) { return findOrAdd(ImportList::Genres, name); }
    qint32 FindOrAddLabel(const QString &name) { return findOrAdd(ImportList::Labels, name); }
    qint32 FindOrAddSource(const QString &name) { return findOrAdd(ImportList::Sources, name); }
    qint32 FindOrAddSupport(const QString &name) { return findOrAdd(ImportList::Supports, name); }

    // The id of the list row with that name, 0 when there is none (or the name is empty).
    qint32 find(ImportList list, const QString &name);
    // Adds a row of that name (and, for labels, that address) without looking first; returns its id.
    qint32 add(ImportList list, const QString &name, const QString &url = {});

    // How many lookups reached the list rather than the remembered last name.
    qint32 lookups() const { return m_lookups; }

private:
    struct List;
    qint32 findOrAdd(ImportList list, const QString &name);
    List &loaded(ImportList list);

    Connection &m_cn;
    qint32 m_composerId;
    std::unique_ptr<List[]> m_lists;
    qint32 m_lookups = 0;
};

// The number of units a "Units" text gives: its leading number rounded to a whole number (halves to the even
// one), 1 for 0 or no number. Nothing when the number does not fit 16 bits.
std::optional<qint16> UnitsNumber(const QString &text);

// What an import is asked to do.
struct ImportRequest
{
    qint16 tipo = 0;
    qint32 composerId = 0; // the composer whose works a works import adds
    QString logPath;       // Import.log, replaced by every run
    QDateTime when;        // the run's time (the log's header, a recording's added and changed dates)
    // "Progress " and the whole percentage of rows done, each time the percentage changes.
    RowProgressSink progress;
};

// How a run ended.
struct ImportOutcome
{
    qint32 rows = 0;     // rows of the grid
    qint32 imported = 0; // rows written
    qint32 refused = 0;  // rows not written because the catalogue already held them
    bool committed = false;
    bool stopped = false; // carryOn said no: rolled back, no error
    // 1-based grid row at which the run failed, 0 when it failed before any row or did not fail.
    qint32 failedRow = 0;
    // "Error# n; description" after a failure, else empty.
    QString error;
    // The log could not be created (nothing was imported) or written after the rows were stored.
    bool logFailed = false;
    QString logError;
};

// "Imported: n of m rows.", the last line of the log of a run that committed.
QString ImportedRowsLine(const ImportOutcome &outcome);

// Imports the grid's rows in grid order as rows of the data type: all of them, with the list rows they
// need, or none. A performer (last and first name), label or genre that the catalogue already holds, or an
// earlier row of the run added, is refused and logged as such. Import.log is created before any row is
// written (a log that cannot be created stops the run) and replaced whole once the run ends. carryOn is asked
// after every row; false stops the run, which then imports nothing.
ImportOutcome ImportRows(Connection &cn, const TextGrid &grid, const ImportRequest &request,
                         const std::function<bool()> &carryOn = {});

} // namespace vl
