/*
 * Decodes a saved recordset held in memory into a table of fields and rows, or gives a reason why
 * it cannot. Control runs one way: header, then the descriptive elements, which fill the column
 * list, then the row marks up to the end mark, and last the removal of hidden columns. The columns
 * have to be complete, sorted and counted before a row is read, because they alone tell how many
 * bytes each value takes. Reads go through a bounds-checked cursor, and a problem with the content
 * is thrown as a Failure, which the public entry point turns into text.
 */
#include "platform/adtgreader.h"

#include "platform/oledate.h"
#include "platform/textfile.h"

#include <QUuid>
#include <cmath>
#include <cstring>

namespace vl {

namespace {

// Tokens of the format.
enum : quint8 {
    TokHeader = 0x01,
    TokHandlerOptions = 0x02,
    TokResultDescriptor = 0x03,
    TokTableDescriptor = 0x05,
    TokColumnDescriptor = 0x06,
    TokUnchangedRow = 0x07,
    TokChangedRow = 0x0A,
    TokDeletedRow = 0x0C,
    TokInsertedRow = 0x0D,
    TokDone = 0x0F,
    TokContext = 0x10,
};

// Data types of the column descriptors.
enum : quint16 {
    DbEmpty = 0x00,
    DbNull = 0x01,
    DbI2 = 0x02,
    DbI4 = 0x03,
    DbR4 = 0x04,
    DbR8 = 0x05,
    DbCy = 0x06,
    DbDate = 0x07,
    DbBstr = 0x08,
    DbError = 0x0A,
    DbBool = 0x0B,
    DbDecimal = 0x0E,
    DbI1 = 0x10,
    DbUi1 = 0x11,
    DbUi2 = 0x12,
    DbUi4 = 0x13,
    DbI8 = 0x14,
    DbUi8 = 0x15,
    DbGuid = 0x48,
    DbBytes = 0x80,
    DbStr = 0x81,
    DbWstr = 0x82,
    DbNumeric = 0x83,
    DbDbDate = 0x85,
    DbDbTime = 0x86,
    DbDbTimeStamp = 0x87,
    DbChapter = 0x88,
};

// On a text or binary column this bit means the value fills the declared length and has no length
// prefix.
constexpr quint32 FlagFixed = 0x10;
// Either of the two bits makes a column nullable and so gives it a bit in the presence map of
// original rows.
constexpr quint32 FlagNullableBits = 0x60;
// Selects the LongVar field types and, under PrefixRule::ByteSize, forces the four-byte length
// prefix.
constexpr quint32 FlagLong = 0x80;
constexpr quint32 FlagChapter = 0x2000;

// The marks for rows of nested recordsets: apart from 0x80 itself they are the plain row marks
// with the high bit set, so 0x87 pairs with 0x07. They are recognised only to be refused with a
// fitting reason.
bool isChildRowToken(quint8 t)
{
    return t == 0x80 || t == 0x87 || t == 0x8A || t == 0x8C || t == 0x8D;
}

// Tells readMetadata where the descriptive elements stop. The end mark counts too, so a recordset
// without rows ends its metadata properly, and so do child marks, which would otherwise be taken
// for an element with a size after it.
bool isRowToken(quint8 t)
{
    return t == TokUnchangedRow || t == TokChangedRow || t == TokDeletedRow || t == TokInsertedRow
        || t == TokDone || isChildRowToken(t);
}

// The exception used inside the parser. It is caught in Parser::run, where a second reading may
// still succeed, and in AdtgReader::read.
struct Failure
{
    QString reason;
};

[[noreturn]] void fail(const QString &reason)
{
    throw Failure{reason};
}

// Little-endian reads over a byte range; every read checks the bytes left first.
class Cursor
{
public:
    Cursor(const char *data, qint64 size) : m_p(reinterpret_cast<const uchar *>(data)), m_size(size) {}

    qint64 pos() const { return m_pos; }
    qint64 left() const { return m_size - m_pos; }
    bool atEnd() const { return m_pos >= m_size; }

    // Throws unless n more bytes are there. Negative counts are refused as well, so a bad length
    // can't move the cursor backwards.
    void need(qint64 n, const char *what) const
    {
        if (n < 0 || n > left())
            fail(QStringLiteral("it ends in the middle of %1").arg(QLatin1String(what)));
    }
    // Does no bounds check of its own; the caller has to test atEnd first, as readMetadata does.
    quint8 peek() const { return m_p[m_pos]; }
    quint8 u8(const char *what)
    {
        need(1, what);
        return m_p[m_pos++];
    }
    quint16 u16(const char *what) { return quint16(le(2, what)); }
    quint32 u32(const char *what) { return quint32(le(4, what)); }
    quint64 u64(const char *what) { return le(8, what); }
    double f64(const char *what)
    {
        const quint64 bits = u64(what);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    float f32(const char *what)
    {
        const quint32 bits = u32(what);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    // Returns a pointer into the parsed buffer, not a copy, so it holds only as long as that
    // buffer does.
    const char *bytes(qint64 n, const char *what)
    {
        need(n, what);
        const char *p = reinterpret_cast<const char *>(m_p + m_pos);
        m_pos += n;
        return p;
    }
    void skip(qint64 n, const char *what) { bytes(n, what); }
    // A sub-range of n bytes; this cursor moves past it.
    Cursor sub(qint64 n, const char *what)
    {
        // The new cursor can't read beyond its n bytes, and this one already stands behind them,
        // so whatever the reader of the sub-range leaves unread is skipped.
        const char *p = bytes(n, what);
        return Cursor(p, n);
    }
    // Count of UTF-16 characters, then the characters.
    QString lps(const char *what)
    {
        // The prefix counts characters, while the bounds check works in bytes, hence the doubling:
        // a count of 5 takes 10 bytes.
        const quint16 n = u16(what);
        const char *p = bytes(qint64(n) * 2, what);
        return utf16(p, qint64(n) * 2);
    }

    // An unsigned little-endian number of n bytes.
    quint64 le(int n, const char *what)
    {
        // The check for all n bytes comes before the loop, which starts at the last, most
        // significant byte: 34 12 becomes 0x12, then 0x1234. Building the number this way doesn't
        // depend on the machine's byte order or on alignment.
        need(n, what);
        quint64 v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = (v << 8) | m_p[m_pos + i];
        m_pos += n;
        return v;
    }

    // Joins the bytes in pairs, low byte first, so p needs no alignment. An odd last byte would be
    // dropped silently, which is why readValue refuses odd lengths beforehand.
    static QString utf16(const char *p, qint64 byteCount)
    {
        QString s(static_cast<qsizetype>(byteCount / 2), Qt::Uninitialized);
        auto *out = reinterpret_cast<char16_t *>(s.data());
        const auto *in = reinterpret_cast<const uchar *>(p);
        for (qint64 i = 0; i < byteCount / 2; ++i)
            out[i] = char16_t(in[2 * i] | (in[2 * i + 1] << 8));
        return s;
    }

private:
    const uchar *m_p;
    qint64 m_size;
    qint64 m_pos = 0;
};

// What is kept of a column description: enough to find the length of its values in a row and to
// fill the field handed to the caller. Hidden columns are kept too, because their values still lie
// in the rows.
struct Column
{
    quint16 ordinal = 0;
    QString name;
    quint16 dbType = 0;
    quint32 maxLength = 0;
    quint32 flags = 0;
    bool visible = true;

    bool nullable() const { return (flags & FlagNullableBits) != 0; }
    bool isVariable() const
    {
        return (dbType == DbBstr || dbType == DbBytes || dbType == DbStr || dbType == DbWstr) && !(flags & FlagFixed);
    }
    // Bytes per unit of maxLength: two for wide text, one for everything else.
    int unit() const { return (dbType == DbWstr || dbType == DbBstr) ? 2 : 1; }
};

// The two readings of the length prefix of variable-length data.
enum class PrefixRule {
    ByteSize,  // 1 byte when the column's size in bytes fits 255 and the column is not long (real files)
    CharCount, // 1 byte when the column's declared size is at most 255 (the published wording)
};

// True for a one-byte length prefix, false for a four-byte one. A DbWstr column of 200 characters
// shows the difference: ByteSize sees 400 bytes and expects four bytes, CharCount sees 200 and
// expects one. The product is taken in 64 bits because maxLength may be near the 32-bit limit and
// would wrap.
bool shortPrefix(const Column &c, PrefixRule rule)
{
    if (rule == PrefixRule::CharCount)
        return c.maxLength <= 255;
    return !(c.flags & FlagLong) && quint64(c.maxLength) * quint64(c.unit()) <= 255;
}

// Only the sign of the result is used here: readColumn refuses a type that gives -1. The string
// types give -1 as well, so isStringType has to be asked first. A type added here also needs its
// case in readValue.
qint64 fixedSize(quint16 dbType)
{
    switch (dbType) {
    case DbEmpty:
    case DbNull:
        return 0;
    case DbI1:
    case DbUi1:
        return 1;
    case DbI2:
    case DbUi2:
    case DbBool:
        return 2;
    case DbI4:
    case DbUi4:
    case DbR4:
    case DbError:
        return 4;
    case DbR8:
    case DbCy:
    case DbDate:
    case DbI8:
    case DbUi8:
        return 8;
    case DbDbDate:
    case DbDbTime:
        return 6;
    case DbDecimal:
    case DbGuid:
    case DbDbTimeStamp:
        return 16;
    case DbNumeric:
        return 19;
    default:
        return -1;
    }
}

bool isStringType(quint16 t)
{
    return t == DbBstr || t == DbBytes || t == DbStr || t == DbWstr;
}

// The fixed flag wins over the long flag when both are set. DbBstr has no case of its own and
// keeps its number whatever its flags.
FieldType fieldTypeOf(const Column &c)
{
    const bool fixed = c.flags & FlagFixed;
    const bool isLong = c.flags & FlagLong;
    switch (c.dbType) {
    case DbWstr:
        return fixed ? FieldType::WChar : (isLong ? FieldType::LongVarWChar : FieldType::VarWChar);
    case DbStr:
        return fixed ? FieldType::Char : (isLong ? FieldType::LongVarChar : FieldType::VarChar);
    case DbBytes:
        return fixed ? FieldType::Binary : (isLong ? FieldType::LongVarBinary : FieldType::VarBinary);
    case DbNull:
        return FieldType::Empty;
    default:
        // Every other type number is the ADO number of the same type.
        return static_cast<FieldType>(c.dbType);
    }
}

// A column's name for a message: the file's own text, so cut short and without control characters.
QString shownName(const Column &c)
{
    // A column without a name is shown by its 1-based number instead.
    if (c.name.isEmpty())
        return QString::number(c.ordinal);
    QString n = c.name.left(40);
    for (QChar &ch : n)
        if (!ch.isPrint())
            ch = QLatin1Char('?');
    return QLatin1Char('"') + n + (c.name.size() > 40 ? QStringLiteral("...\"") : QStringLiteral("\""));
}

QString hex(quint32 v)
{
    return QStringLiteral("0x") + QString::number(v, 16).toUpper();
}

// Holds the state of one parse. readHeader and readMetadata fill the members, and the row readers
// then only read them, which is what allows the rows to be read twice. An object serves for one
// run, since the column list and the counters are added to and never reset.
class Parser
{
public:
    explicit Parser(const QByteArray &bytes) : m_bytes(bytes) {}

    PersistedTable run()
    {
        Cursor c(m_bytes.constData(), m_bytes.size());
        readHeader(c);
        readMetadata(c);
        const qint64 rowsStart = c.pos();
        // Kept as the starting point: each attempt below works on its own copy, so the second one
        // begins at the first row mark again.
        const Cursor rowsCursor(m_bytes.constData() + rowsStart, m_bytes.size() - rowsStart);

        bool rulesDiffer = false;
        // When no column's prefix length changes with the rule, a second reading would only repeat
        // the first, so it is not tried.
        for (const Column &col : m_columns)
            if (col.isVariable() && shortPrefix(col, PrefixRule::ByteSize) != shortPrefix(col, PrefixRule::CharCount))
                rulesDiffer = true;

        // The two readings differ only for wide columns of 128 to 255 characters; a file that does not end
        // exactly at its end mark under the first reading is tried under the other one.
        std::optional<QList<QVariantList>> first;
        QString firstReason;
        try {
            Cursor rc = rowsCursor;
            first = readRows(rc, PrefixRule::ByteSize);
        } catch (const Failure &f) {
            firstReason = f.reason;
        }
        if (rulesDiffer) {
            // An announced count of 0 is taken as no statement about the rows. Otherwise the rows
            // left after deletions have to match it, because a wrong prefix rule may by chance
            // still reach the end mark.
            const bool firstCountFits = first && (m_rowCount == 0 || first->size() == qsizetype(m_rowCount));
            if (!first || !firstCountFits) {
                try {
                    Cursor rc = rowsCursor;
                    auto second = readRows(rc, PrefixRule::CharCount);
                    // The second reading replaces a failed first one whatever its count, but a
                    // completed first one only when its own count fits. With 10 rows announced, 9
                    // from the first and 10 from the second, the second is taken; with 8 from the
                    // second, the first stays.
                    if (!first || m_rowCount == 0 || second.size() == qsizetype(m_rowCount))
                        first = std::move(second);
                } catch (const Failure &) {
                }
            }
        }
        // When both readings fail, the reason of the first is the one reported.
        if (!first)
            fail(firstReason);
        return buildTable(std::move(*first));
    }

private:
    void readHeader(Cursor &c)
    {
        if (c.left() < 5 || c.u8("the header") != TokHeader)
            fail(QStringLiteral("it is not a saved recordset (the header is missing)"));
        const quint8 size = c.u8("the header");
        // Seven bytes are read below: three of signature, two of version, one for the byte order
        // and one for the string flag. A longer header is accepted and its rest skipped, as the
        // sub-cursor takes the whole announced size.
        if (size < 7)
            fail(QStringLiteral("it is not a saved recordset (the header is missing)"));
        Cursor h = c.sub(size, "the header");
        const char *sig = h.bytes(3, "the header");
        if (std::memcmp(sig, "TG!", 3) != 0)
            fail(QStringLiteral("it is not a saved recordset (the header is missing)"));
        h.skip(2, "the header"); // version
        if (h.u8("the header") != 0)
            fail(QStringLiteral("it uses big-endian byte order, which this program does not read"));
        m_unicodeStrings = h.u8("the header") != 0;
    }

    // Reads elements until a row mark comes up, then checks that the columns form a usable set.
    // The mark is only peeked at and stays unread, so the position left in c is where the rows
    // start.
    void readMetadata(Cursor &c)
    {
        bool haveResult = false;
        quint16 totalColumns = 0;
        for (;;) {
            if (c.atEnd())
                fail(QStringLiteral("it ends before its end mark"));
            const quint8 token = c.peek();
            if (isRowToken(token))
                break;
            c.u8("an element");
            const quint16 size = c.u16("an element");
            // An element is a mark, a two-byte size and that many bytes. Reading its fields
            // through a cursor of its own keeps a wrong field from running into the next element.
            Cursor body = c.sub(size, "an element");
            switch (token) {
            case TokResultDescriptor: {
                // A second result description is how a nested recordset shows at this stage.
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
        // Values and map bits are found by position in this list, so the order must be that of the
        // ordinals, not that of the descriptions in the file. The check after it refuses gaps and
        // duplicates: 1, 2, 2 fails at the third column.
        std::sort(m_columns.begin(), m_columns.end(),
                  [](const Column &a, const Column &b) { return a.ordinal < b.ordinal; });
        for (qsizetype i = 0; i < m_columns.size(); ++i)
            if (m_columns[i].ordinal != i + 1)
                fail(QStringLiteral("its column numbers are not 1 to %1").arg(m_columns.size()));
        for (const Column &col : m_columns) {
            // Hidden columns are counted as well, because the presence map of a row has bits for
            // them too.
            if (col.nullable())
                ++m_nullableCount;
            if (col.visible)
                ++m_visibleCount;
        }
        if (m_visibleCount == 0)
            fail(QStringLiteral("it has no visible columns"));
        // Only DbStr is affected by the header's flag: its bytes are decoded as Windows-1252,
        // which would give wrong text here. Wide text is read as UTF-16 either way.
        for (const Column &col : m_columns)
            if (col.dbType == DbStr && m_unicodeStrings)
                fail(QStringLiteral("column %1 uses a character encoding this program does not read").arg(shownName(col)));
    }

    Column readColumn(Cursor &b)
    {
        Column col;
        const char *what = "a column description";
        const quint32 map = (quint32(b.u8(what)) << 16) | (quint32(b.u8(what)) << 8) | b.u8(what);
        col.ordinal = b.u16(what);
        // The map bits tell which optional fields are there. Even those whose value isn't used
        // have to be read, in this order, or the type and length after them would be taken from
        // the wrong bytes.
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
        // The need call before this keeps the count from going negative; with exactly two bytes
        // left nothing is skipped.
        b.skip(b.left() - 2, what);
        col.visible = b.u16(what) != 0;

        if (col.dbType == DbChapter || (col.flags & FlagChapter))
            fail(QStringLiteral("it holds nested (hierarchical) recordsets, which this program does not read"));
        // Refusing an unknown type here, before any row, matters because without its size the
        // start of the next value could not be found.
        if (!isStringType(col.dbType) && fixedSize(col.dbType) < 0)
            fail(QStringLiteral("column %1 has a data type this program does not read (%2)")
                     .arg(shownName(col), hex(col.dbType)));
        return col;
    }

    // Turns row marks into rows, in file order. A change or deletion carries no row number: it
    // applies to the original row read just before it, and lastOriginal holds that index, or -1
    // when there is none to act on. Rows come back only when the end mark is the last byte.
    QList<QVariantList> readRows(Cursor &c, PrefixRule rule)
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
                // Starts with null in every column, so those the update map leaves out stay null.
                QVariantList row(columnCount);
                readUpdate(c, rule, row);
                rows.append(std::move(row));
                deleted.append(false);
                // An inserted row is no original, so a change or deletion mark right after it is
                // refused.
                lastOriginal = -1;
                break;
            }
            case TokChangedRow:
                if (lastOriginal < 0)
                    fail(QStringLiteral("it holds a changed row without its original"));
                // Writes over the original in place: columns outside the update map keep their
                // original values, and the row keeps its place.
                readUpdate(c, rule, rows[lastOriginal]);
                lastOriginal = -1;
                break;
            case TokDeletedRow:
                if (lastOriginal < 0)
                    fail(QStringLiteral("it holds a deleted row without its original"));
                // Only marked here and left out at the end mark, so indexes into rows stay valid
                // meanwhile.
                deleted[lastOriginal] = true;
                lastOriginal = -1;
                break;
            case TokDone:
                // Bytes after the end mark are also a sign that the lengths were read with the
                // wrong prefix rule, so run may try the other one after this.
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
                // The row cursor runs to the end of the file, so the bytes left give the absolute
                // position, counted from 0: in a file of 100 bytes with 39 left after the mark,
                // the mark is at byte 60.
                fail(QStringLiteral("it holds an unknown row mark (%1) at byte %2").arg(hex(token)).arg(m_bytes.size() - c.left() - 1));
            }
            // Null values take no data bytes, so a small file can announce a great many cells;
            // this bounds the memory. Deleted rows count too, as they are still held.
            if (qint64(rows.size()) * columnCount > AdtgReader::MaxCells)
                fail(QStringLiteral("it holds more rows than this program can read"));
        }
    }

    static bool bit(const char *map, qint64 i)
    {
        // Bits run from the highest down: column 0 is 0x80 of the first byte, column 9 is 0x40 of
        // the second.
        return (static_cast<uchar>(map[i / 8]) & (0x80 >> (i % 8))) != 0;
    }

    QVariantList readOriginalRow(Cursor &c, PrefixRule rule)
    {
        // One bit per nullable column, rounded up to whole bytes: 9 nullable columns take 2 bytes,
        // none take 0.
        const char *presence = c.bytes((m_nullableCount + 7) / 8, "a row");
        QVariantList row(m_columns.size());
        qint64 k = 0;
        for (qsizetype i = 0; i < m_columns.size(); ++i) {
            const Column &col = m_columns[i];
            // k moves on only for nullable columns, so it differs from i as soon as one column
            // isn't nullable. A clear bit means null with no data in the file, so nothing may be
            // read for it.
            if (col.nullable() && !bit(presence, k++))
                continue;
            row[i] = readValue(c, col, rule);
        }
        return row;
    }

    // Update map and force-null map, then the data of the updated columns that are not forced to null.
    void readUpdate(Cursor &c, PrefixRule rule, QVariantList &row)
    {
        // Unlike the presence map, both maps here have a bit for each column, nullable or not, so
        // i indexes them directly.
        const qint64 mapBytes = (m_columns.size() + 7) / 8;
        const char *update = c.bytes(mapBytes, "a row");
        const char *forceNull = c.bytes(mapBytes, "a row");
        for (qsizetype i = 0; i < m_columns.size(); ++i) {
            if (!bit(update, i))
                continue;
            row[i] = bit(forceNull, i) ? QVariant() : readValue(c, m_columns[i], rule);
        }
    }

    QVariant readValue(Cursor &c, const Column &col, PrefixRule rule)
    {
        const char *what = "a value";
        if (isStringType(col.dbType)) {
            qint64 len;
            // A fixed column has no prefix and fills its declared size: 10 wide characters are 20
            // bytes. A prefix, in contrast, already counts bytes and is not multiplied.
            if (!col.isVariable())
                len = qint64(col.maxLength) * col.unit();
            else if (shortPrefix(col, rule))
                len = c.u8(what);
            else
                len = c.u32(what);
            const char *p = c.bytes(len, what);
            if (col.dbType == DbBytes)
                return QByteArray(p, static_cast<qsizetype>(len));
            if (col.dbType == DbStr)
                return TextFile::decodeWindows1252(QByteArray::fromRawData(p, static_cast<qsizetype>(len)));
            if (len % 2 != 0)
                fail(QStringLiteral("a text in column %1 has an odd number of bytes").arg(shownName(col)));
            return Cursor::utf16(p, len);
        }
        switch (col.dbType) {
        case DbEmpty:
        case DbNull:
            return {};
        case DbI1:
            // The cast to the signed type of the same width comes before widening, so that 0xFF
            // gives -1 and not 255.
            return int(qint8(c.u8(what)));
        case DbUi1:
            return int(c.u8(what));
        case DbI2:
            return int(qint16(c.u16(what)));
        case DbUi2:
            return int(c.u16(what));
        case DbBool:
            return c.u16(what) != 0;
        case DbI4:
            return int(qint32(c.u32(what)));
        case DbUi4:
        case DbError:
            // Widened to 64 bits, since the upper half of the unsigned range doesn't fit an int.
            return qint64(c.u32(what));
        case DbI8:
            return qint64(c.u64(what));
        case DbUi8:
            return quint64(c.u64(what));
        case DbR4:
            return double(c.f32(what));
        case DbR8:
            return c.f64(what);
        case DbCy:
            // Stored as a whole number of ten-thousandths: 123456 becomes 12.3456. A double holds
            // about 15 digits, so very large amounts are rounded.
            return double(qint64(c.u64(what))) / 10000.0;
        case DbDate: {
            const auto dt = OleDate::toDateTime(c.f64(what));
            if (!dt)
                fail(QStringLiteral("a date in column %1 is out of range").arg(shownName(col)));
            return *dt;
        }
        case DbDbDate: {
            const QDate d = readDate(c);
            return d;
        }
        case DbDbTime:
            return readTime(c, 0);
        case DbDbTimeStamp: {
            const QDate d = readDate(c);
            const quint16 h = c.u16(what), mi = c.u16(what), s = c.u16(what);
            const quint32 ns = c.u32(what);
            // The fraction is cut to whole milliseconds, not rounded: 1999999 ns gives 1 ms.
            const QTime t(h, mi, s, int(ns / 1000000));
            if (!t.isValid() || ns >= 1000000000u)
                fail(QStringLiteral("a time in column %1 is out of range").arg(shownName(col)));
            // The stored fields carry no time zone; marking them as UTC keeps the clock time from
            // being shifted or falling into a daylight-saving gap.
            return QDateTime(d, t, Qt::UTC);
        }
        case DbGuid: {
            const char *p = c.bytes(16, what);
            return guid(p);
        }
        case DbDecimal:
            return readDecimal(c, col);
        case DbNumeric:
            return readNumeric(c, col);
        default:
            fail(QStringLiteral("column %1 has a data type this program does not read (%2)").arg(shownName(col), hex(col.dbType)));
        }
    }

    static QVariant guid(const char *p)
    {
        // The first three parts are little-endian numbers, the last eight bytes stand in their
        // written order.
        const auto *u = reinterpret_cast<const uchar *>(p);
        const uint d1 = uint(u[0]) | (uint(u[1]) << 8) | (uint(u[2]) << 16) | (uint(u[3]) << 24);
        const ushort d2 = ushort(u[4] | (u[5] << 8));
        const ushort d3 = ushort(u[6] | (u[7] << 8));
        return QUuid(d1, d2, d3, u[8], u[9], u[10], u[11], u[12], u[13], u[14], u[15]);
    }

    QDate readDate(Cursor &c)
    {
        const auto y = qint16(c.u16("a value"));
        const quint16 m = c.u16("a value"), d = c.u16("a value");
        const QDate date(y, m, d);
        if (!date.isValid())
            fail(QStringLiteral("a date is out of range"));
        return date;
    }

    QTime readTime(Cursor &c, int ms)
    {
        const quint16 h = c.u16("a value"), mi = c.u16("a value"), s = c.u16("a value");
        const QTime t(h, mi, s, ms);
        if (!t.isValid())
            fail(QStringLiteral("a time is out of range"));
        return t;
    }

    // A 96-bit whole number in three parts, divided by a power of ten: low part 12345 with scale 2
    // gives 123.45. The result is a double, so digits beyond its precision are lost.
    QVariant readDecimal(Cursor &c, const Column &col)
    {
        c.u16("a value");
        const quint8 scale = c.u8("a value");
        const quint8 sign = c.u8("a value");
        // The parts lie in the order high, low, middle, and the declarators are evaluated from
        // left to right, so their order must not be changed.
        const quint32 hi = c.u32("a value"), lo = c.u32("a value"), mid = c.u32("a value");
        if (scale > 28)
            fail(QStringLiteral("a number in column %1 is out of range").arg(shownName(col)));
        double v = double(hi) * 18446744073709551616.0 + double(mid) * 4294967296.0 + double(lo);
        v /= std::pow(10.0, scale);
        return (sign & 0x80) ? -v : v;
    }

    // The sign byte works the other way round from readDecimal: nonzero means positive. The 16
    // bytes are one number, lowest byte first, so 39 30 (hex) followed by zeros is 12345. A
    // negative scale multiplies: -2 means times 100.
    QVariant readNumeric(Cursor &c, const Column &col)
    {
        c.u8("a value"); // precision
        const auto scale = qint8(c.u8("a value"));
        const quint8 positive = c.u8("a value");
        const char *p = c.bytes(16, "a value");
        if (scale < -38 || scale > 38)
            fail(QStringLiteral("a number in column %1 is out of range").arg(shownName(col)));
        double v = 0;
        for (int i = 15; i >= 0; --i)
            v = v * 256.0 + static_cast<uchar>(p[i]);
        v /= std::pow(10.0, scale);
        return positive ? v : -v;
    }

    // Drops the hidden columns, which had to be read with the rest to keep the row positions
    // right. Fields and row values are picked by the same index list, so they stay aligned; when
    // nothing is hidden the rows are moved over whole.
    PersistedTable buildTable(QList<QVariantList> rows)
    {
        PersistedTable t;
        QList<qsizetype> shown;
        for (qsizetype i = 0; i < m_columns.size(); ++i) {
            const Column &col = m_columns[i];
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

    // A reference, so the caller's array has to outlive the parser; in AdtgReader::read the parser
    // is a temporary within the call.
    const QByteArray &m_bytes;
    QList<Column> m_columns;
    quint32 m_rowCount = 0;
    qint64 m_nullableCount = 0;
    qint64 m_visibleCount = 0;
    bool m_unicodeStrings = false;
};

} // namespace

// Gives the table, or nullopt with the reason stored when a place for it was passed. On success
// reason is left untouched, so the caller goes by the return value and not by the text.
std::optional<PersistedTable> AdtgReader::read(const QByteArray &bytes, QString *reason)
{
    try {
        return Parser(bytes).run();
    } catch (const Failure &f) {
        if (reason)
            *reason = f.reason;
        return std::nullopt;
    }
}

} // namespace vl
