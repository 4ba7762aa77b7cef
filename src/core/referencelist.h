#pragma once

#include "platform/recordsets/persistedrecordset.h"

#include <QString>

namespace vl {

// The two reference lists the program ships in its program folder, composers and performers: read-only
// recordset files whose fields are read by position. Their content is kept in data/ as tab-separated
// UTF-8 tables, one entry per line; the build turns each table into its file with fromSource().
class ReferenceList
{
public:
    enum class Kind { Composers, Performers };

    // "vlrcps.dll" or "vlrpfr.dll".
    static QString fileName(Kind kind);
    // The list's file in the program folder.
    static QString path(Kind kind);

    // Field positions of the composer list.
    enum CpsField { CpsId = 0, CpsLname = 1, CpsFname = 2, CpsBorn = 3, CpsDeath = 4, CpsDateNote = 5, CpsCatAcr = 6 };
    // Field positions of the performer list.
    enum PfrField { PfrId = 0, PfrBorn = 1, PfrDeath = 2, PfrFname = 3, PfrLname = 4 };

    // The list's recordset from its source table. The table starts with a header line naming its columns
    // (composers: ID, LastName, FirstName, Born, Death, DateNote, Catalogue; performers: ID, LastName,
    // FirstName, Born, Death); blank lines and lines starting with "#" are skipped. Every entry needs a
    // unique id above 0 and a last name, years of at most four digits, and texts that fit the catalogue's
    // columns. Throws RecordsetError naming the line at fault.
    static PersistedRecordset fromSource(Kind kind, const QString &text);
};

} // namespace vl
