/*
 * Turns the bytes of a saved recordset into a PersistedTable, or into a reason for refusing them.
 * The header is checked first, then the column descriptions are collected up to the first row mark
 * and sorted by ordinal; that list steers the decoding of the rows, so it must be complete before
 * they are read. The rows may be read twice, since length prefixes have two readings. Faults are
 * thrown as AdtgFailure and caught either by the retry or in AdtgReader::read().
 */
#include "platform/recordsets/adtgreader.h"

#include "platform/recordsets/adtgbytes.h"
#include "platform/recordsets/adtgformat.h"
#include "platform/recordsets/adtgvalues.h"

#include <algorithm>
#include <cstring>

namespace vl {

namespace adtg {

namespace {

// Serves one run() only: columns and counters are added to, not reset. It refers to the caller's
// bytes without copying them, so they must outlive it.
class Parser
{
public:
    explicit Parser(const QByteArray &bytes) : m_bytes(bytes) {}

    PersistedTable run()
    {
        AdtgBytes c(m_bytes.constData(), m_bytes.size());
        readHeader(c);
        readMetadata(c);
        const qint64 rowsStart = c.pos();
        // Stays at the first row mark; each attempt below moves a copy, so a failed one leaves the
        // start unchanged.
        const AdtgBytes rowsCursor(m_bytes.constData() + rowsStart, m_bytes.size() - rowsStart);

        bool rulesDiffer = false;
        for (const AdtgColumn &col : m_columns)
            if (col.isVariable()
                && shortPrefix(col, AdtgPrefixRule::ByteSize) != shortPrefix(col, AdtgPrefixRule::CharCount))
                rulesDiffer = true;

        // The two readings differ only for wide columns of 128 to 255 characters; a file that does not end
        // exactly at its end mark under the first reading is tried under the other one.
        std::optional<QList<QVariantList>> first;
        QString firstReason;
        try {
            AdtgBytes rc = rowsCursor;
            first = readRows(rc, AdtgPrefixRule::ByteSize);
        } catch (const AdtgFailure &f) {
            firstReason = f.reason;
        }
        if (rulesDiffer) {
            // The announced count is compared with the rows left after deletions; 0 gives nothing
            // to compare. With 10 announced, a first reading of 9 rows leads to a second try.
            const bool firstCountFits = first && (m_rowCount == 0 || first->size() == qsizetype(m_rowCount));
            if (!first || !firstCountFits) {
                try {
                    AdtgBytes rc = rowsCursor;
                    auto second = readRows(rc, AdtgPrefixRule::CharCount);
                    // The second reading replaces a successful first one only when its own count
                    // fits; if neither fits, the first stands and the mismatch is no error.
                    if (!first || m_rowCount == 0 || second.size() == qsizetype(m_rowCount))
                        first = std::move(second);
                } catch (const AdtgFailure &) {
                }
            }
        }
        if (!first)
            fail(firstReason);
        return buildTable(std::move(*first));
    }

private:
    void readHeader(AdtgBytes &c)
    {
        if (c.left() < 5 || c.u8("the header") != TokHeader)
            fail(QStringLiteral("it is not a saved recordset (the header is missing)"));
        const quint8 size = c.u8("the header");
        // Signature 3, version 2, byte order 1 and string flag 1 make 7 bytes; the extra bytes of
        // a longer header are passed over.
        if (size < 7)
            fail(QStringLiteral("it is not a saved recordset (the header is missing)"));
        AdtgBytes h = c.sub(size, "the header");
        const char *sig = h.bytes(3, "the header");
        if (std::memcmp(sig, "TG!", 3) != 0)
            fail(QStringLiteral("it is not a saved recordset (the header is missing)"));
        h.skip(2, "the header"); // version
        if (h.u8("the header") != 0)
            fail(QStringLiteral("it uses big-endian byte order, which this program does not read"));
        m_unicodeStrings = h.u8("the header") != 0;
    }

    void readMetadata(AdtgBytes &c)
    {
        bool haveResult = false;
        quint16 totalColumns = 0;
        for (;;) {
            if (c.atEnd())
                fail(QStringLiteral("it ends before its end mark"));
            // Only a peek: the mark that ends this loop must still be there for readRows(). The
            // end mark stops it as well, so a recordset may have no rows.
            const quint8 token = c.peek();
            if (isRowToken(token))
                break;
            c.u8("an element");
            const quint16 size = c.u16("an element");
            // The body has a cursor of its own, so what a case leaves unread is dropped and no
            // read can run into the next element.
            AdtgBytes body = c.sub(size, "an element");
            switch (token) {
            case TokResultDescriptor: {
                if (haveResult)
                    fail(QStringLiteral("it holds nested (hierarchical) recordsets, which this program does not read"));
                haveResult = true;
                body.skip(16 + 3, "the result description");
                body.u16("the result description"); // visible columns
                totalColumns = body.u16("the result description");
                body.u16("the result description"); // computed columns
                body.u16("the result description"); // tables
                body.u16("the result description"); // order-by columns
                m_rowCount = body.u32("the result description");
                break;
            }
            case TokColumnDescriptor:
                if (!haveResult)
                    fail(QStringLiteral("it describes a column before its recordset"));
                m_columns.append(readColumn(body));
                break;
            case TokHandlerOptions:
            case TokContext:
            case TokTableDescriptor:
            default:
                // Nothing in these is needed to read the rows; unknown elements are skipped by their size.
                break;
            }
        }
        if (!haveResult)
            fail(QStringLiteral("it has no recordset description"));
        if (m_columns.isEmpty())
            fail(QStringLiteral("it has no columns"));
        if (m_columns.size() != totalColumns)
            fail(QStringLiteral("it describes %1 columns but announces %2").arg(m_columns.size()).arg(totalColumns));
        // Descriptions may come in any order, but row maps and values go by ordinal, so index i
        // must be column i + 1. After sorting, the check below also catches duplicates: 1, 2, 2
        // fails at the third.
        std::sort(m_columns.begin(), m_columns.end(),
                  [](const AdtgColumn &a, const AdtgColumn &b) { return a.ordinal < b.ordinal; });
        for (qsizetype i = 0; i < m_columns.size(); ++i)
            if (m_columns[i].ordinal != i + 1)
                fail(QStringLiteral("its column numbers are not 1 to %1").arg(m_columns.size()));
        for (const AdtgColumn &col : m_columns) {
            if (col.nullable())
                ++m_nullableCount;
            if (col.visible)
                ++m_visibleCount;
        }
        if (m_visibleCount == 0)
            fail(QStringLiteral("it has no visible columns"));
        // Hidden columns are checked too, as their values lie among the others and must be decoded
        // to get past them.
        for (const AdtgColumn &col : m_columns)
            if (col.dbType == DbStr && m_unicodeStrings)
                fail(QStringLiteral("column %1 uses a character encoding this program does not read")
                         .arg(shownName(col)));
    }

    AdtgColumn readColumn(AdtgBytes &b)
    {
        AdtgColumn col;
        const char *what = "a column description";
        const quint32 map = (quint32(b.u8(what)) << 16) | (quint32(b.u8(what)) << 8) | b.u8(what);
        col.ordinal = b.u16(what);
        // Fields whose bit is set must be read even when the value is dropped, or the type below
        // would be taken from the wrong bytes.
        if (map & 0x800000)
            col.name = b.lps(what);
        if (map & 0x400000)
            b.u16(what);
        if (map & 0x200000)
            b.u16(what);
        if (map & 0x100000)
            b.lps(what);
        col.dbType = b.u16(what);
        col.maxLength = b.u32(what);
        b.u32(what); // precision
        b.u32(what); // scale
        col.flags = b.u32(what);
        // The optional properties that follow are not needed; visibility is always the last two bytes.
        b.need(2, what);
        b.skip(b.left() - 2, what);
        col.visible = b.u16(what) != 0;

        // Tested before the type, since a chapter column has no fixed size and would otherwise be
        // refused as an unknown type.
        if (col.dbType == DbChapter || (col.flags & FlagChapter))
            fail(QStringLiteral("it holds nested (hierarchical) recordsets, which this program does not read"));
        if (!isStringType(col.dbType) && fixedSize(col.dbType) < 0)
            fail(QStringLiteral("column %1 has a data type this program does not read (%2)")
                     .arg(shownName(col), hex(col.dbType)));
        return col;
    }

    // Reads marks until the end mark, which must be the file's last byte. A changed or deleted
    // mark refers to the unchanged row just before it: lastOriginal holds that row's index, and is
    // -1 once it is used up or an inserted row comes between. A wrong prefix rule can show here as
    // a thrown failure.
    QList<QVariantList> readRows(AdtgBytes &c, AdtgPrefixRule rule)
    {
        QList<QVariantList> rows;
        QList<bool> deleted;
        qsizetype lastOriginal = -1;
        const qint64 columnCount = m_columns.size();
        for (;;) {
            if (c.atEnd())
                fail(QStringLiteral("it ends before its end mark"));
            const quint8 token = c.u8("a row");
            switch (token) {
            case TokUnchangedRow:
                rows.append(readOriginalRow(c, rule));
                deleted.append(false);
                lastOriginal = rows.size() - 1;
                break;
            case TokInsertedRow: {
                QVariantList row(columnCount);
                readUpdate(c, rule, row);
                rows.append(std::move(row));
                deleted.append(false);
                lastOriginal = -1;
                break;
            }
            case TokChangedRow:
                if (lastOriginal < 0)
                    fail(QStringLiteral("it holds a changed row without its original"));
                // Patches the original in place: columns without an update bit keep their old
                // values, and the row keeps its position.
                readUpdate(c, rule, rows[lastOriginal]);
                lastOriginal = -1;
                break;
            case TokDeletedRow:
                if (lastOriginal < 0)
                    fail(QStringLiteral("it holds a deleted row without its original"));
                // Only marked here and left out at the end mark, so `deleted` must stay as long as
                // `rows`.
                deleted[lastOriginal] = true;
                lastOriginal = -1;
                break;
            case TokDone:
                if (!c.atEnd())
                    fail(QStringLiteral("it has data after its end mark"));
                {
                    QList<QVariantList> kept;
                    kept.reserve(rows.size());
                    for (qsizetype i = 0; i < rows.size(); ++i)
                        if (!deleted[i])
                            kept.append(std::move(rows[i]));
                    return kept;
                }
            default:
                if (isChildRowToken(token))
                    fail(QStringLiteral("it holds nested (hierarchical) recordsets, which this program does not read"));
                // The cursor ends where the file ends, so the size less the bytes left gives a
                // file offset: 100 bytes with 40 left puts the mark at byte 59.
                fail(QStringLiteral("it holds an unknown row mark (%1) at byte %2")
                         .arg(hex(token))
                         .arg(m_bytes.size() - c.left() - 1));
            }
            // Deleted rows and hidden columns count too, since their cells are held during the
            // read.
            if (qint64(rows.size()) * columnCount > AdtgReader::MaxCells)
                fail(QStringLiteral("it holds more rows than this program can read"));
        }
    }

    // Highest bit first: i = 10 is byte 1, mask 0x20.
    static bool bit(const char *map, qint64 i) { return (static_cast<uchar>(map[i / 8]) & (0x80 >> (i % 8))) != 0; }

    // The presence map has bits for nullable columns only, so k moves on only for these. With A
    // not nullable and B and C nullable, the map is one byte, and 0x40 means B is null and C has
    // data.
    QVariantList readOriginalRow(AdtgBytes &c, AdtgPrefixRule rule)
    {
        const char *presence = c.bytes((m_nullableCount + 7) / 8, "a row");
        QVariantList row(m_columns.size());
        qint64 k = 0;
        for (qsizetype i = 0; i < m_columns.size(); ++i) {
            const AdtgColumn &col = m_columns[i];
            if (col.nullable() && !bit(presence, k++))
                continue;
            row[i] = readValue(c, col, rule);
        }
        return row;
    }

    // Update map and force-null map, then the data of the updated columns that are not forced to null.
    void readUpdate(AdtgBytes &c, AdtgPrefixRule rule, QVariantList &row)
    {
        // Unlike the presence map, these have a bit for each column, nullable or not: 9 columns
        // take 2 bytes.
        const qint64 mapBytes = (m_columns.size() + 7) / 8;
        const char *update = c.bytes(mapBytes, "a row");
        const char *forceNull = c.bytes(mapBytes, "a row");
        for (qsizetype i = 0; i < m_columns.size(); ++i) {
            if (!bit(update, i))
                continue;
            row[i] = bit(forceNull, i) ? QVariant() : readValue(c, m_columns[i], rule);
        }
    }

    // Leaves out hidden columns and keeps the order of the rest, so cell n of a row belongs to
    // field n.
    PersistedTable buildTable(QList<QVariantList> rows)
    {
        PersistedTable t;
        QList<qsizetype> shown;
        for (qsizetype i = 0; i < m_columns.size(); ++i) {
            const AdtgColumn &col = m_columns[i];
            if (!col.visible)
                continue;
            shown.append(i);
            PersistedField f;
            f.name = col.name;
            f.type = fieldTypeOf(col);
            f.definedSize = col.maxLength;
            f.attributes = col.flags;
            t.fields.append(f);
        }
        if (shown.size() == m_columns.size()) {
            t.rows = std::move(rows);
            return t;
        }
        t.rows.reserve(rows.size());
        for (const QVariantList &row : rows) {
            QVariantList r;
            r.reserve(shown.size());
            for (qsizetype i : shown)
                r.append(row[i]);
            t.rows.append(std::move(r));
        }
        return t;
    }

    const QByteArray &m_bytes;
    QList<AdtgColumn> m_columns;
    quint32 m_rowCount = 0;
    qint64 m_nullableCount = 0;
    qint64 m_visibleCount = 0;
    bool m_unicodeStrings = false;
};

} // namespace

} // namespace adtg

// A failure gives out no partly read table, only the reason, and that only when the caller passed
// a place for it. On success the reason is left untouched.
std::optional<PersistedTable> AdtgReader::read(const QByteArray &bytes, QString *reason)
{
    try {
        return adtg::Parser(bytes).run();
    } catch (const AdtgFailure &f) {
        if (reason)
            *reason = f.reason;
        return std::nullopt;
    }
}

} // namespace vl
