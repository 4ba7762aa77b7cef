/*
 * Runs the catalogue clean-up and words its results. One transaction takes ten fixed statements in
 * order and then an eleventh step, which deletes the description rows of missing works, so a
 * failure anywhere leaves the database as it was. The ids of those rows are kept past the commit,
 * because each one names a file in the documents folder that may go only once its row is gone for
 * good. Files that have to stay are collected with a cause, and the run still counts as
 * successful. The text functions turn counts and causes into report lines and a finished report
 * into a log entry.
 */
#include "maintenance/cleanup.h"

#include "core/datafolderowner.h"
#include "maintenance/datafiles.h"
#include "platform/database/connection.h"
#include "platform/database/dberror.h"
#include "platform/database/recordset.h"
#include "platform/database/transaction.h"
#include "platform/files/savefile.h"

#include <QLocale>

#include <algorithm>
#include <array>

namespace vl::Cleanup {

namespace {

// Indexed by step from 0, so the order must match that of Statements, with the description step
// last. The count texts begin with a blank because the number is put directly before them.
const std::array<StepTexts, StepCount> Steps = {{
    {"Checking for orphan records : ", "No orphan records.", " orphan records cleaned."},
    {"Checking for bad records: ", "No bad records.", " bad records cleaned."},
    {"Cleaning duplicated performers: ", "No duplicate performers.", " duplicate performers cleaned."},
    {"Cleaning orphan tracks: ", "No orphan tracks.", " orphan tracks cleaned."},
    {"Cleaning orphan works: ", "No orphan works.", " orphan works cleaned."},
    {"Cleaning orphan mainworks: ", "No orphan mainworks.", " orphan mainworks cleaned."},
    {"Fixing bad mainworks: ", "No bad mainworks.", " bad mainworks fixed."},
    {"Cleaning orphan catalog genres: ", "No orphan catalog genres.", " orphan catalog genres cleaned."},
    {"Fixing bad catalog genres: ", "No bad catalog genres.", " bad catalog genres fixed."},
    {"Cleaning orphan personages: ", "No orphan personages.", " orphan personages cleaned."},
    {"Cleaning orphan descriptions: ", "No orphan descriptions.", " orphan descriptions cleaned."},
}};

// Each step is one statement over the indexes; the count is the rows it changed.
const std::array<const char *, StepCount - 1> Statements = {{
    // 1: performer rows of a missing work-on-recording
    "DELETE FROM CompOnRecPfr WHERE NOT EXISTS "
    "(SELECT 1 FROM CompOnRec c WHERE c.CompOnRecID = CompOnRecPfr.CompOnRecID)",
    // 2: a performer that is not among the performers of the work's recording
    "DELETE FROM CompOnRecPfr WHERE EXISTS "
    "(SELECT 1 FROM CompOnRec c WHERE c.CompOnRecID = CompOnRecPfr.CompOnRecID) AND NOT EXISTS "
    "(SELECT 1 FROM CompOnRec c JOIN PfrOnRec p ON p.RecID = c.RecID "
    "WHERE c.CompOnRecID = CompOnRecPfr.CompOnRecID AND p.PfrID = CompOnRecPfr.PfrID)",
    // 3: one row of each group of equal rows stays; GROUP BY puts empty personages together
    "DELETE FROM CompOnRecPfr WHERE rowid NOT IN "
    "(SELECT MIN(rowid) FROM CompOnRecPfr GROUP BY CompOnRecID, PfrID, PersonageID)",
    // 4
    "DELETE FROM Tracks WHERE NOT EXISTS (SELECT 1 FROM Rec r WHERE r.RecID = Tracks.RecID)",
    // 5: what step 1 left
    "DELETE FROM CompOnRecPfr WHERE NOT EXISTS "
    "(SELECT 1 FROM CompOnRec c WHERE c.CompOnRecID = CompOnRecPfr.CompOnRecID)",
    // 6
    "DELETE FROM MainWorks WHERE NOT EXISTS (SELECT 1 FROM Cps c WHERE c.CpsID = MainWorks.CpsID)",
    // 7
    "UPDATE Compositions SET MainWorkID = 0 WHERE MainWorkID <> 0 AND NOT EXISTS "
    "(SELECT 1 FROM MainWorks m WHERE m.MainWorkID = Compositions.MainWorkID)",
    // 8
    "DELETE FROM CpsGenres WHERE NOT EXISTS (SELECT 1 FROM Cps c WHERE c.CpsID = CpsGenres.CpsID)",
    // 9
    "UPDATE Compositions SET CpsGenreID = 0 WHERE CpsGenreID <> 0 AND NOT EXISTS "
    "(SELECT 1 FROM CpsGenres g WHERE g.CpsGenreID = Compositions.CpsGenreID)",
    // 10
    "DELETE FROM Personages WHERE NOT EXISTS "
    "(SELECT 1 FROM Compositions w WHERE w.CompID = Personages.CompID)",
}};

// Selected first instead of deleted outright, since the ids are needed after the commit as file
// names. LIKE without a wildcard compares the whole value, but without regard to ASCII case.
const char *OrphanDescriptions = "SELECT CardID FROM Cards WHERE RelatedCat LIKE 'Comp' AND NOT EXISTS "
                                 "(SELECT 1 FROM Compositions w WHERE w.CompID = Cards.RelatedID)";

// logEntry finds this text in the report and takes it out, so a report has to carry the same
// wording, in whatever case.
const QString Warning = QStringLiteral("WARNING: DO NOT PERFORM ANY OTHER OPERATIONS.");

} // namespace

// A step outside 0 to 10 makes at() throw std::out_of_range; a negative one becomes a huge index
// and ends the same way.
const StepTexts &stepTexts(int step)
{
    return Steps.at(size_t(step));
}

// For step 2, a count of 0 gives "No duplicate performers." and a count of 3 gives "3 duplicate
// performers cleaned."
QString resultText(int step, qint64 count)
{
    const StepTexts &t = stepTexts(step);
    if (count == 0)
        return QString::fromLatin1(t.noneText);
    return QString::number(count) + QString::fromLatin1(t.countText);
}

// A failed run has no counts and so reads as unchanged.
bool RunResult::changed() const
{
    for (qint64 c : counts)
        if (c > 0)
            return true;
    return false;
}

// stepDone gets its counts before the commit, so what it has shown is final only when the result's
// ok is true.
RunResult run(Connection &cn, const QString &docsFolder, const std::function<void(int, qint64)> &stepDone)
{
    RunResult r;
    QList<qint64> cardIds;
    try {
        Transaction tx(cn);
        QList<qint64> counts;
        // The order matters: step 6 may delete main work 12 of a missing composer, and step 7 then
        // sets the works that still point to 12 back to 0. The other way round, those references
        // would be left dangling. Steps 8 and 9 depend on each other in the same way.
        for (int s = 0; s < StepCount - 1; ++s) {
            counts << cn.exec(QString::fromLatin1(Statements.at(size_t(s))));
            if (stepDone)
                stepDone(s, counts.last());
        }
        Recordset rs = cn.query(QString::fromLatin1(OrphanDescriptions));
        // All ids are read before the first delete, so the query is not being stepped through
        // while its table changes.
        while (rs.next())
            cardIds << rs.integer(0);
        for (qint64 id : cardIds)
            cn.exec(QStringLiteral("DELETE FROM Cards WHERE CardID = ?"), {id});
        counts << cardIds.size();
        if (stepDone)
            stepDone(StepCount - 1, counts.last());
        tx.commit();
        // Handed over only after the commit, which keeps counts empty in a failed result.
        r.counts = counts;
        r.ok = true;
    } catch (const DbError &e) {
        // Returning here also protects the files: cardIds may already be filled, but its rows have
        // come back with the rollback.
        r.error = e.message();
        return r;
    }
    // The rows are gone for good now; their files follow.
    if (cardIds.isEmpty())
        return r;
    // The rows are already committed, so a wrongly named folder does not undo the run; each file
    // is listed as kept instead.
    if (!IsNamedDataFolder(docsFolder, DocsFolderName())) {
        for (qint64 id : cardIds)
            r.filesNotRemoved.append({QString::number(id), KeptFile::Cause::FolderName, {}});
        return r;
    }
    const DataFolderOwner::Look look = DataFolderOwner::look(cn, docsFolder);
    // An empty folder nobody claimed holds none of the files.
    if (look.standing == DataFolderOwner::Standing::Unclaimed)
        return r;
    // One file that fails does not stop the rest. A description that never had a file is not
    // listed, since RemoveDataFile counts a missing file as removed.
    for (qint64 id : cardIds) {
        const QString name = QString::number(id);
        QString why;
        if (look.standing != DataFolderOwner::Standing::Own)
            r.filesNotRemoved.append({name, KeptFile::Cause::NotOwnFolder, DataFolderOwner::phrase(look)});
        else if (!RemoveDataFile(docsFolder, name, &why))
            r.filesNotRemoved.append({name, KeptFile::Cause::NotRemoved, why});
    }
    return r;
}

// Groups by cause and reason together, in order of first appearance. Three files of which two
// failed with one system message and the third with another give two lines, with counts 2 and 1.
QStringList keptFilesLines(const QList<KeptFile> &kept)
{
    struct Reason
    {
        KeptFile::Cause cause;
        QString why;
        int count;
    };
    QList<Reason> reasons;
    for (const KeptFile &f : kept) {
        const auto same = std::find_if(reasons.begin(), reasons.end(),
                                       [&f](const Reason &r) { return r.cause == f.cause && r.why == f.why; });
        if (same != reasons.end())
            ++same->count;
        else
            reasons.append({f.cause, f.why, 1});
    }
    QStringList lines;
    for (const Reason &r : reasons) {
        QString because;
        switch (r.cause) {
        case KeptFile::Cause::FolderName:
            because = QStringLiteral("it must be named \"%1\"").arg(DocsFolderName());
            break;
        case KeptFile::Cause::NotOwnFolder:
            because = QStringLiteral("it ") + r.why;
            break;
        case KeptFile::Cause::NotRemoved:
            because = QStringLiteral("they could not be removed: ") + r.why;
            break;
        }
        // The count goes in first and the reason last, so a "%1" inside a system message is not
        // taken for a placeholder.
        lines
            << QStringLiteral("%1 description files were left in the documents folder (%2).").arg(r.count).arg(because);
    }
    return lines;
}

// Follows the default locale, so the format differs between set-ups and is not meant to be parsed
// back.
QString timeStamp(const QDateTime &when)
{
    const QLocale loc;
    return loc.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ')
         + loc.toString(when.time(), QLocale::LongFormat);
}

QString logEntry(const QString &report)
{
    QString text = report;
    text.remove(Warning, Qt::CaseInsensitive);
    // Blanks only: the line end that followed the warning stays, so the entry opens with an empty line.
    qsizetype b = 0;
    while (b < text.size() && text.at(b) == QLatin1Char(' '))
        ++b;
    qsizetype e = text.size();
    // Stopping at b keeps the length from going negative: a report of blanks alone gives an empty
    // body followed by the separator.
    while (e > b && text.at(e - 1) == QLatin1Char(' '))
        --e;
    return text.mid(b, e - b) + QStringLiteral("\r\n") + QString(54, QLatin1Char('-')) + QStringLiteral("\r\n");
}

// AppendToFile returns 0 for success.
bool appendLog(const QString &logPath, const QString &entry)
{
    return AppendToFile(logPath, entry.toUtf8()) == 0;
}

} // namespace vl::Cleanup
