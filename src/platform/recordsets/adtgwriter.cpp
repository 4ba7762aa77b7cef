/*
 * Turns a field list and its rows into one byte array, or into a reason when something does not
 * fit. write first works out a Layout per field, then emits the header elements, a descriptor per
 * field, the rows and an end token, in that order. The same Layout drives the descriptor and the
 * encoding of the values, so the two agree on type, size and length prefix. Helpers report trouble
 * by throwing Failure, which write catches, and the output built up to then is dropped.
 */
#include "platform/recordsets/adtgwriter.h"

#include "platform/recordsets/oledate.h"

#include <cstring>
#include <limits>

namespace vl {

namespace {

// Thrown by fail and caught in write, so callers of the class see a reason string and not an
// exception of this type.
struct Failure
{
    QString reason;
};

[[noreturn]] void fail(const QString &reason)
{
    throw Failure{reason};
}

// A growing byte buffer in little-endian order. Wider writes are built from narrower ones, low
// half first, so 0x1234 goes out as 34 12 whatever the byte order of the machine.
class Out
{
public:
    void u8(quint8 v) { m_b.append(char(v)); }
    void u16(quint16 v)
    {
        u8(quint8(v));
        u8(quint8(v >> 8));
    }
    void u32(quint32 v)
    {
        u16(quint16(v));
        u16(quint16(v >> 16));
    }
    void u64(quint64 v)
    {
        u32(quint32(v));
        u32(quint32(v >> 32));
    }
    void raw(const char *p, qsizetype n) { m_b.append(p, n); }
    void raw(std::initializer_list<quint8> bytes)
    {
        for (quint8 b : bytes)
            u8(b);
    }
    // Writes UTF-16 code units with no count and no terminator, so the caller must put a length in
    // front.
    void utf16(const QString &s)
    {
        for (QChar ch : s)
            u16(ch.unicode());
    }
    // Character count, then the characters.
    void lps(const QString &s)
    {
        // The count has 16 bits; write refuses longer field names before it gets here.
        u16(quint16(s.size()));
        utf16(s);
    }
    // Token and a 16-bit size in front of an element's body.
    void element(quint8 token, const QByteArray &body)
    {
        u8(token);
        // A body above 65535 bytes would get a wrong size here. write checks the descriptors
        // first, and the other bodies it passes are short and fixed.
        u16(quint16(body.size()));
        m_b.append(body);
    }
    const QByteArray &bytes() const { return m_b; }

private:
    QByteArray m_b;
};

// How one column goes into the file.
struct Layout
{
    quint16 dbType;
    quint32 maxLength;
    quint32 precision;
    quint32 flags;
    bool text = false;
    bool shortPrefix = false;
};

constexpr quint32 FlagWrite = 0x04;
constexpr quint32 FlagFixed = 0x10;
// Both null bits together, IsNullable (0x20) and MayBeNull (0x40), even if the field has just one
// of them set.
constexpr quint32 FlagNullable = 0x60;
constexpr quint32 FlagLong = 0x80;

// Maps a field to its stored type, size, precision and flags. The flags are built anew, and
// nullability is what is taken over from f.attributes. Numbers, dates and Booleans get the size of
// their type, whatever definedSize says. Types not listed, such as Currency, Guid and Binary, are
// refused.
Layout layoutOf(const PersistedField &f)
{
    const quint32 nullable = f.nullable() ? FlagNullable : 0;
    auto fixed = [&](quint16 dbType, quint32 size, quint32 precision) {
        return Layout{dbType, size, precision, FlagWrite | FlagFixed | nullable};
    };
    switch (f.type) {
    case FieldType::BSTR:
    case FieldType::Char:
    case FieldType::WChar:
    case FieldType::VarChar:
    case FieldType::VarWChar:
    case FieldType::LongVarChar:
    case FieldType::LongVarWChar: {
        // A text column is a wide string; a long one, or one without a defined size, has no maximum and a
        // 4-byte length in front of each value under either reading of the format.
        const bool isLong = f.type == FieldType::LongVarChar || f.type == FieldType::LongVarWChar || f.definedSize == 0
                         || f.definedSize > 0x7FFFFFFFu;
        Layout l{0x82, isLong ? PersistedField::NoMaximum : f.definedSize, 0xFF,
                 FlagWrite | nullable | (isLong ? FlagLong : 0)};
        l.text = true;
        // Real files use a 1-byte length when the column's size in bytes fits in 255.
        l.shortPrefix = !isLong && quint64(l.maxLength) * 2 <= 255;
        // So a definedSize of 127 makes 254 bytes and gets a 1-byte length, while 128 makes 256
        // bytes and gets a 4-byte one.
        return l;
    }
    case FieldType::SmallInt:
        return fixed(0x02, 2, 5);
    case FieldType::Integer:
        return fixed(0x03, 4, 10);
    case FieldType::Single:
        return fixed(0x04, 4, 7);
    case FieldType::Double:
        return fixed(0x05, 8, 16);
    case FieldType::Date:
        return fixed(0x07, 8, 0xFF);
    case FieldType::Boolean:
        return fixed(0x0B, 2, 0xFF);
    case FieldType::TinyInt:
        return fixed(0x10, 1, 3);
    case FieldType::UnsignedTinyInt:
        return fixed(0x11, 1, 3);
    case FieldType::UnsignedSmallInt:
        return fixed(0x12, 2, 5);
    case FieldType::UnsignedInt:
        return fixed(0x13, 4, 10);
    case FieldType::BigInt:
        return fixed(0x14, 8, 19);
    default:
        fail(QStringLiteral("field \"%1\" has a type that cannot be saved (%2)").arg(f.name).arg(int(f.type)));
    }
}

// Refuses a value that does not convert or lies outside lo to hi, both ends included. The
// narrowing casts in writeValue rely on this: 300 for an unsigned byte is an error and does not
// become 44.
qint64 integerIn(const QVariant &v, const PersistedField &f, qint64 lo, qint64 hi)
{
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (!ok || n < lo || n > hi)
        fail(QStringLiteral("the value \"%1\" does not fit field \"%2\"").arg(v.toString(), f.name));
    return n;
}

// Encodes one value that is not null; write leaves nulls out and marks them in the presence bits.
// The cases follow the type codes that layoutOf hands out, so a type added there needs a case here
// too.
void writeValue(Out &o, const PersistedField &f, const Layout &l, const QVariant &v)
{
    if (l.text) {
        const QString s = v.toString();
        // Both sides count UTF-16 units. The check also keeps the byte count inside a 1-byte
        // prefix, because shortPrefix implies a maximum of 127 units, or 254 bytes.
        if (l.maxLength != PersistedField::NoMaximum && quint64(s.size()) > l.maxLength)
            fail(QStringLiteral("a value of %1 characters is longer than field \"%2\" allows (%3)")
                     .arg(s.size())
                     .arg(f.name)
                     .arg(l.maxLength));
        const quint64 bytes = quint64(s.size()) * 2;
        if (l.shortPrefix)
            o.u8(quint8(bytes));
        else
            o.u32(quint32(bytes));
        o.utf16(s);
        return;
    }
    switch (l.dbType) {
    case 0x02:
        // The cast keeps the two's complement bits, so -1 is written as FF FF.
        o.u16(quint16(integerIn(v, f, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max())));
        return;
    case 0x03:
        o.u32(quint32(integerIn(v, f, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max())));
        return;
    case 0x10:
        o.u8(quint8(integerIn(v, f, -128, 127)));
        return;
    case 0x11:
        o.u8(quint8(integerIn(v, f, 0, 255)));
        return;
    case 0x12:
        o.u16(quint16(integerIn(v, f, 0, 65535)));
        return;
    case 0x13:
        o.u32(quint32(integerIn(v, f, 0, 0xFFFFFFFFll)));
        return;
    case 0x14:
        o.u64(quint64(integerIn(v, f, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max())));
        return;
    case 0x0B:
        // True has all 16 bits set, not just the lowest.
        o.u16(v.toBool() ? 0xFFFF : 0);
        return;
    case 0x04: {
        const float x = v.toFloat();
        quint32 bits;
        // memcpy takes over the bit pattern without breaking the aliasing rules; u32 then puts it
        // in file order.
        std::memcpy(&bits, &x, sizeof bits);
        o.u32(bits);
        return;
    }
    case 0x05: {
        bool ok = false;
        const double x = v.toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("the value \"%1\" does not fit field \"%2\"").arg(v.toString(), f.name));
        quint64 bits;
        std::memcpy(&bits, &x, sizeof bits);
        o.u64(bits);
        return;
    }
    case 0x07: {
        QDateTime dt = v.toDateTime();
        // A plain date is rebuilt as midnight UTC, so the local time zone plays no part in it.
        if (v.typeId() == QMetaType::QDate)
            dt = QDateTime(v.toDate(), QTime(0, 0), Qt::UTC);
        if (!dt.isValid())
            fail(QStringLiteral("the value \"%1\" is not a date for field \"%2\"").arg(v.toString(), f.name));
        const double x = OleDate::fromDateTime(dt);
        quint64 bits;
        std::memcpy(&bits, &x, sizeof bits);
        o.u64(bits);
        return;
    }
    default:
        fail(QStringLiteral("field \"%1\" has a type that cannot be saved").arg(f.name));
    }
}

// The column description Windows writes for a column appended in code: name and "not auto-increment"
// present, nothing of a base table.
QByteArray columnDescriptor(const PersistedField &f, const Layout &l, quint16 ordinal)
{
    // The body comes to 29 bytes plus two for each UTF-16 unit of the name, which is what the size
    // check in write measures.
    Out b;
    b.raw({0x80, 0x01, 0x00});
    b.u16(ordinal);
    b.lps(f.name);
    b.u16(l.dbType);
    b.u32(l.maxLength);
    b.u32(l.precision);
    b.u32(0xFF); // scale
    b.u32(l.flags);
    b.u16(0x0000); // not auto-increment
    b.u16(0xFFFF); // visible
    return b.bytes();
}

} // namespace

std::optional<QByteArray> AdtgWriter::write(const QList<PersistedField> &fields, const QList<QVariantList> &rows,
                                            QString *reason)
{
    try {
        if (fields.isEmpty())
            fail(QStringLiteral("a recordset without fields cannot be saved"));
        // The field count and the ordinals are stored in 16 bits.
        if (fields.size() > 0xFFFF)
            fail(QStringLiteral("too many fields"));
        for (const PersistedField &f : fields)
            if (f.name.size() > 0xFFFF)
                fail(QStringLiteral("a field name is too long"));
        // Kept in step with fields by index. An unsupported type fails here, even when there are
        // no rows to write.
        QList<Layout> layouts;
        for (const PersistedField &f : fields)
            layouts.append(layoutOf(f));

        Out o;
        o.raw({0x01, 0x07, 'T', 'G', '!', 0x00, 0x00, 0x00, 0x00});

        // An element is built in its own buffer, because its size has to go out before its body.
        Out handler;
        handler.raw({0xB6, 0x92, 0xF2, 0x3F, 0x04, 0xB2, 0xCF, 0x11, 0x8D, 0x23, 0x00, 0xAA, 0x00, 0x5F, 0xFE, 0x58});
        handler.u8(0x01);  // update type
        handler.u16(0);    // original URL
        handler.u16(0);    // update URL
        handler.u16(0);    // friendly name
        handler.u16(0x03); // async option, as Windows writes it
        o.element(0x02, handler.bytes());

        Out result;
        result.raw({0xD2, 0xAD, 0x63, 0xF6, 0x02, 0xEB, 0xCF, 0x11, 0xB0, 0xE3, 0x00, 0xAA, 0x00, 0x3F, 0x00, 0x0F});
        result.raw({0x00, 0x00, 0x00}); // reserved, snapshot cursor, not normalized
        result.u16(quint16(fields.size()));
        result.u16(quint16(fields.size()));
        result.u16(0); // computed columns
        result.u16(0); // base tables
        result.u16(0); // order-by columns
        // The count has 32 bits; a larger number is capped instead of wrapping round to a small
        // one.
        result.u32(quint32(std::min<qint64>(rows.size(), 0xFFFFFFFFll)));
        o.element(0x03, result.bytes());
        // An empty element still carries its size, so this writes 10 00 00.
        o.element(0x10, {});

        for (qsizetype i = 0; i < fields.size(); ++i) {
            const QByteArray d = columnDescriptor(fields[i], layouts[i], quint16(i + 1));
            // The earlier limit on the name's length is not enough for the descriptor: 29 + 2 x
            // 32753 is exactly 65535 bytes, so a name one unit longer is refused here.
            if (d.size() > 0xFFFF)
                fail(QStringLiteral("a field name is too long"));
            o.element(0x06, d);
        }

        // Counted from the fields and not from the values, so the presence map has the same length
        // in every row, and no bytes at all when no field is nullable.
        qsizetype nullable = 0;
        for (const PersistedField &f : fields)
            if (f.nullable())
                ++nullable;
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const QVariantList &row = rows[r];
            if (row.size() != fields.size())
                fail(
                    QStringLiteral("row %1 has %2 values for %3 fields").arg(r + 1).arg(row.size()).arg(fields.size()));
            o.u8(0x07);
            // One bit per nullable field, rounded up to whole bytes, so 10 such fields take 2
            // bytes. A bit left at zero means null.
            QByteArray presence((nullable + 7) / 8, '\0');
            qsizetype k = 0;
            for (qsizetype i = 0; i < fields.size(); ++i) {
                const bool isNull = row[i].isNull();
                if (fields[i].nullable()) {
                    // k numbers the nullable fields alone, and the highest bit of a byte comes
                    // first: k = 9 sets 0x40 in the second byte.
                    if (!isNull)
                        presence[k / 8] = char(presence[k / 8] | (0x80 >> (k % 8)));
                    // Must advance for a null too, or the later bits would slide to the wrong
                    // fields.
                    ++k;
                } else if (isNull) {
                    fail(QStringLiteral("field \"%1\" allows no empty value (row %2)").arg(fields[i].name).arg(r + 1));
                }
            }
            o.raw(presence.constData(), presence.size());
            // Values follow in field order with no gaps. A null leaves no bytes, so the presence
            // bits, written first, are what tells which column a value belongs to.
            for (qsizetype i = 0; i < fields.size(); ++i)
                if (!row[i].isNull())
                    writeValue(o, fields[i], layouts[i], row[i]);
        }
        // The end token is written even when there are no rows.
        o.u8(0x0F);
        return o.bytes();
    } catch (const Failure &f) {
        // The caller may pass a null reason if it does not need the text.
        if (reason)
            *reason = f.reason;
        return std::nullopt;
    }
}

} // namespace vl
