#pragma once

#include "query/querycriteria.h"

#include <QHash>
#include <QString>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

namespace vl {

class Connection;
class Recordset;

// The result loaders of the value criteria: the items that match the chosen value, in the query's order.
// Each throws DbError when the catalogue cannot be read.
QueryResults LoadCpsByClass(Connection &cn, qint32 categoryId, qint32 subCategoryId);
QueryResults LoadCpsByPfr(Connection &cn, qint32 pfrId);
QueryResults LoadCpsOnRec(Connection &cn, qint32 recId);
QueryResults LoadCpsOnLabel(Connection &cn, qint32 labelId);
QueryResults LoadPfrByClass(Connection &cn, qint32 categoryId, qint32 subCategoryId);
QueryResults LoadPfrByCps(Connection &cn, qint32 cpsId);
// Every other performer of the performer's recordings, once, with the first recording they share.
QueryResults LoadPfrTogether(Connection &cn, qint32 pfrId);
QueryResults LoadPfrOnRec(Connection &cn, qint32 recId);
QueryResults LoadPfrOnLabel(Connection &cn, qint32 labelId);
QueryResults LoadPfrOnPersonage(Connection &cn, qint32 personageId);
QueryResults LoadRecByClass(Connection &cn, qint32 categoryId, qint32 subCategoryId);
QueryResults LoadRecByLabel(Connection &cn, qint32 labelId);
QueryResults LoadRecByCps(Connection &cn, qint32 cpsId);
QueryResults LoadRecByPfr(Connection &cn, qint32 pfrId);
QueryResults LoadRecBySupport(Connection &cn, qint32 supportId);
QueryResults LoadRecBySource(Connection &cn, qint32 sourceId);
QueryResults LoadUserDefByClass(Connection &cn, qint32 categoryId);
QueryResults LoadUserDefBySubCat(Connection &cn, qint32 categoryId, qint32 subCategoryId);
// The cards related to the custom item, in the order of its relations; a relation whose card is gone is
// left out.
QueryResults LoadUserDefRelations(Connection &cn, qint32 userDefId);
QueryResults LoadWorksByComposer(Connection &cn, qint32 cpsId);
QueryResults LoadWorksOnRecordingsByComposer(Connection &cn, qint32 cpsId);
QueryResults LoadWorksByPerformer(Connection &cn, qint32 pfrId);
QueryResults LoadWorksByRecording(Connection &cn, qint32 recId);
QueryResults LoadWorksByGenre(Connection &cn, qint32 genreId);
QueryResults LoadWorksByKey(Connection &cn, qint32 keyId);
QueryResults LoadGenresByComposer(Connection &cn, qint32 cpsId);
QueryResults LoadPersonagesByPerformer(Connection &cn, qint32 pfrId);
QueryResults LoadPersonagesByWork(Connection &cn, qint32 compId);
QueryResults LoadTracksByRecording(Connection &cn, qint32 recId);
// kind: "Cps", "Pfr", "Rec" or "UserDef".
QueryResults LoadMediaByCard(Connection &cn, qint32 id, const QString &kind);

// Shared cell rules of the query lists.
QString SearchPattern(const QString &search);                  // "%" + trimmed text + "%"
QString PersonName(const QString &last, const QString &first); // "last first", trimmed
QString CatalogueNumber(const QString &catAcr, const QString &number);
// Appends the row of the recordset's current place: a reader that writes into the list does so, any other
// hands its row back.
template <typename MakeRow>
void AppendQueryRow(const Recordset &rs, MakeRow &makeRow, ItemListBytes &rows)
{
    if constexpr (std::is_invocable_v<MakeRow &, const Recordset &, ItemListBytes &>)
        makeRow(rs, rows);
    else
        rows.append(makeRow(rs));
}

// Recording rows read by column name: title, label, production number, support (its icon on the cell),
// source, rating, notes. One reader serves one query: it finds the columns at its first row, and rows that
// repeat a label, support, source or rating share one copy of that text, and rows of one support icon one
// list of cells. Each row goes straight into the list's bytes.
class RecordingRowReader
{
public:
    void operator()(const Recordset &rs, ItemListBytes &rows);

private:
    // A text seen before, and for a support icon the row's cells that carry it (empty until first used so).
    struct SharedRecordingText
    {
        ItemListBytes::Span text;
        QList<ListCell> cells;
    };
    SharedRecordingText &shared(const Recordset &rs, int field, ItemListBytes &rows);
    QByteArray m_scratch;

    // Keyed by the bytes SQLite holds: a lookup costs no conversion and a cheap hash.
    struct RecordingTextKeyHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };

    std::array<int, 9> m_fields{};
    bool m_found = false;
    std::unordered_map<std::string, SharedRecordingText, RecordingTextKeyHash, std::equal_to<>> m_texts;
};

} // namespace vl
