#pragma once

#include "platform/recordsets/persistedtable.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace vl {

// Reads a recordset saved in the Advanced Data TableGram format. The files come from other people and from
// the internet, so every length and count is checked against the bytes left; a file that is damaged,
// hierarchical or of another kind is refused as a whole with a reason, never read in part.
class AdtgReader
{
public:
    // Largest number of cells (rows x columns) a file may hold; keeps a hostile file from exhausting memory.
    static constexpr qint64 MaxCells = 4 * 1024 * 1024;

    // The table, or nothing with *reason set to a sentence about what is wrong (without the file name).
    static std::optional<PersistedTable> read(const QByteArray &bytes, QString *reason);
};

} // namespace vl
