#pragma once

#include <QString>
#include <optional>

namespace vl {

class Connection;

// The fields of a composer or a performer as the editor shows them. A performer has no date note and no
// catalogue acronym.
struct CpsPfrValues
{
    QString lastName;
    QString firstName;
    QString born;
    QString dead;
    QString dateNote;
    QString catAcr;
    qint32 vrc = 0; // id of the reference-list entry the person was taken from, 0 for none
};

// Reads and writes the composer and performer rows for their editor. Database failures throw DbError.
class CpsPfrData
{
public:
    // The stored values; nothing when there is no such row.
    static std::optional<CpsPfrValues> LoadComposer(Connection &cn, qint32 id);
    static std::optional<CpsPfrValues> LoadPerformer(Connection &cn, qint32 id);

    // Inserts the values, blanks trimmed (an empty date note stored as "?-?"). Returns the new id, or 0 when
    // a person with the same last and first name is already there (letter case ignored).
    static qint32 InsertComposer(Connection &cn, const CpsPfrValues &values);
    static qint32 InsertPerformer(Connection &cn, const CpsPfrValues &values);

    // Writes the values over the row; a vrc of 0 keeps the stored reference-list id. No duplicate test.
    // False when the row is gone.
    static bool UpdateComposer(Connection &cn, qint32 id, const CpsPfrValues &values);
    static bool UpdatePerformer(Connection &cn, qint32 id, const CpsPfrValues &values);

    // The person as the duplicate message names it: first name, a blank and last name.
    static QString DuplicateMessage(const CpsPfrValues &values);

    // The values as they are stored: trimmed, "?-?" for an empty date note.
    static CpsPfrValues Trimmed(const CpsPfrValues &values);
};

} // namespace vl
