#pragma once

#include "items/referencesearch.h"

#include <QList>
#include <QString>

namespace vl {

class Connection;

// The entries of one reference list ("Cps" or "Pfr") whose last name begins with letter (letter case
// ignored), in file order. Throws RecordsetError when the file cannot be read.
QList<ReferenceEntry> ReferenceLetterEntries(const QString &path, const QString &tipo, QChar letter);

// The list ids (VRC) of the catalogue's composers or performers whose own last name begins with letter, one
// per catalogue row.
QList<qint32> ArchivedListIds(Connection &cn, const QString &tipo, QChar letter);

struct ArchivedMarks
{
    QList<bool> marked; // per entry: the catalogue holds it
    int count = 0;      // catalogue rows that matched an entry
};

// Marks, for every catalogue row, the first entry whose id is its VRC; a VRC of 0 matches nothing.
ArchivedMarks MarkArchived(const QList<ReferenceEntry> &entries, const QList<qint32> &listIds);

// Adds the entries to Cps or Pfr, carrying their ids in VRC, all in one transaction. An entry whose last and
// first name the catalogue already holds is not added again; a row of that name not yet taken from the list
// gets the entry's id. Returns the number of rows added. Throws DbError, having added nothing.
int BatchImportEntries(Connection &cn, const QString &tipo, const QList<ReferenceEntry> &entries);

} // namespace vl
