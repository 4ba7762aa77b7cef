#pragma once

#include "recording/recfields.h"

#include <optional>

namespace vl {

class Connection;

// The Rec row of the recording editor. Writers take the caller's transaction: they run inside it and throw
// DbError, so the caller decides what lands.
class RecRowData
{
public:
    // The row and its names; nothing when there is no such row. A stored unit count of 0 becomes 1 in the row
    // at once (a count of NULL or below 0 is left as stored).
    static std::optional<StoredRec> Load(Connection &cn, qint32 recId);
    // The row as stored, writing nothing; nothing when there is no such row.
    static std::optional<RecFields> Read(Connection &cn, qint32 recId);
    // Updates the row of recId, or inserts a new one (AddDate now) when recId is 0; returns the row's id.
    // UnitsNbr must hold a value.
    static qint32 Save(Connection &cn, qint32 recId, const RecFields &f);
    // ModDate now.
    static void TouchModDate(Connection &cn, qint32 recId);
    // True when a whole number from 1 to 999 (the width of the units box).
    static bool UnitsValid(const QString &text);
};

} // namespace vl
