#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

namespace vl {

class Connection;

// The database clean-up: eleven fixed steps over orphaned, contradicting and duplicated rows.
namespace Cleanup {

constexpr int StepCount = 11;

struct StepTexts
{
    const char *progressLabel; // "Checking for orphan records : "
    const char *noneText;      // "No orphan records."
    const char *countText;     // " orphan records cleaned."
};
const StepTexts &stepTexts(int step); // step 0 to 10

// The result line's text of a step: its text for no rows, or the count and the text after it.
QString resultText(int step, qint64 count);

// A description file left behind after the commit, and why it was.
struct KeptFile
{
    enum class Cause {
        FolderName,   // the documents folder does not bear its fixed name
        NotOwnFolder, // the folder is not this catalogue's own; why says what it is
        NotRemoved,   // the removal failed; why is the system's reason
    };
    QString name;
    Cause cause = Cause::FolderName;
    QString why;
    bool operator==(const KeptFile &) const = default;
};

struct RunResult
{
    bool ok = false;
    QString error;                   // why nothing was changed
    QList<qint64> counts;            // rows changed per step; empty when not ok
    QList<KeptFile> filesNotRemoved; // description files left behind after the commit
    bool changed() const;
};

// Runs the steps in one transaction: all of them land or none. stepDone(step, count) is called after each
// step (inside the transaction). The files of the deleted work descriptions are removed from docsFolder
// only after the commit, and only when that folder bears its fixed name and is this catalogue's own.
RunResult run(Connection &cn, const QString &docsFolder, const std::function<void(int, qint64)> &stepDone = {});

// The report's lines for the files left behind: one for each cause (and reason), with its count.
QStringList keptFilesLines(const QList<KeptFile> &kept);

// The time stamp of a report line.
QString timeStamp(const QDateTime &when);
// The report text with the warning removed and blanks trimmed, then the separator line; what one run adds
// to the log.
QString logEntry(const QString &report);
// Appends the entry to the log file (created when missing); false when it cannot be written.
bool appendLog(const QString &logPath, const QString &entry);

} // namespace Cleanup

} // namespace vl
