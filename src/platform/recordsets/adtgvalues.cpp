/*
 * Decodes one column value from a byte cursor into a QVariant, choosing the route by the column's
 * type code. readValue takes string and binary columns first, because their length comes from the
 * column definition or from a prefix, and then switches over the other types, whose size follows
 * from the type itself. Bytes must be taken in file order, since the next value is read from
 * wherever the cursor stops. Bad input goes to fail and gives no value.
 */
#include "platform/recordsets/adtgvalues.h"

#include "platform/files/textfile.h"
#include "platform/recordsets/oledate.h"

#include <QUuid>
#include <cmath>

namespace vl::adtg {

namespace {

// The first three parts are little-endian and the last eight bytes keep their order, so a value
// starting 33 22 11 00 begins with 00112233. p must have 16 bytes behind it.
QVariant guid(const char *p)
{
    // Read as unsigned, since a negative char would spread its sign bit over the higher bytes when
    // widened.
    const auto *u = reinterpret_cast<const uchar *>(p);
    const uint d1 = uint(u[0]) | (uint(u[1]) << 8) | (uint(u[2]) << 16) | (uint(u[3]) << 24);
    const ushort d2 = ushort(u[4] | (u[5] << 8));
    const ushort d3 = ushort(u[6] | (u[7] << 8));
    return QUuid(d1, d2, d3, u[8], u[9], u[10], u[11], u[12], u[13], u[14], u[15]);
}

QDate readDate(AdtgBytes &c)
{
    const auto y = qint16(c.u16("a value"));
    const quint16 m = c.u16("a value"), d = c.u16("a value");
    const QDate date(y, m, d);
    // QDate does the calendar check, so 30 February is refused as well as month 13.
    if (!date.isValid())
        fail(QStringLiteral("a date is out of range"));
    return date;
}

QTime readTime(AdtgBytes &c, int ms)
{
    const quint16 h = c.u16("a value"), mi = c.u16("a value"), s = c.u16("a value");
    const QTime t(h, mi, s, ms);
    if (!t.isValid())
        fail(QStringLiteral("a time is out of range"));
    return t;
}

// The 96-bit magnitude is stored as high, low, middle, so the three reads must keep this sequence.
// Example: hi 0, lo 12345, mid 0, scale 2 and sign 0x80 give -123.45.
QVariant readDecimal(AdtgBytes &c, const AdtgColumn &col)
{
    c.u16("a value");
    const quint8 scale = c.u8("a value");
    const quint8 sign = c.u8("a value");
    const quint32 hi = c.u32("a value"), lo = c.u32("a value"), mid = c.u32("a value");
    if (scale > 28)
        fail(QStringLiteral("a number in column %1 is out of range").arg(shownName(col)));
    // A double holds about 15 to 17 digits, so a longer number is rounded here.
    double v = double(hi) * 18446744073709551616.0 + double(mid) * 4294967296.0 + double(lo);
    v /= std::pow(10.0, scale);
    return (sign & 0x80) ? -v : v;
}

// The sign byte works the other way round from readDecimal: nonzero means positive. A negative
// scale multiplies, so -2 turns 5 into 500.
QVariant readNumeric(AdtgBytes &c, const AdtgColumn &col)
{
    c.u8("a value"); // precision
    const auto scale = qint8(c.u8("a value"));
    const quint8 positive = c.u8("a value");
    const char *p = c.bytes(16, "a value");
    if (scale < -38 || scale > 38)
        fail(QStringLiteral("a number in column %1 is out of range").arg(shownName(col)));
    double v = 0;
    // The magnitude is little-endian, so the sum starts from the last byte.
    for (int i = 15; i >= 0; --i)
        v = v * 256.0 + static_cast<uchar>(p[i]);
    v /= std::pow(10.0, scale);
    return positive ? v : -v;
}

} // namespace

QVariant readValue(AdtgBytes &c, const AdtgColumn &col, AdtgPrefixRule rule)
{
    const char *what = "a value";
    if (isStringType(col.dbType)) {
        qint64 len;
        // A fixed-length column has no length in front. The product is taken in 64 bits so that a
        // large maxLength cannot wrap.
        if (!col.isVariable())
            len = qint64(col.maxLength) * col.unit();
        else if (shortPrefix(col, rule))
            len = c.u8(what);
        else
            len = c.u32(what);
        const char *p = c.bytes(len, what);
        if (col.dbType == DbBytes)
            return QByteArray(p, static_cast<qsizetype>(len));
        // fromRawData borrows the cursor's bytes, which is enough while they are decoded; the
        // binary value above is copied.
        if (col.dbType == DbStr)
            return TextFile::decodeWindows1252(QByteArray::fromRawData(p, static_cast<qsizetype>(len)));
        if (len % 2 != 0)
            fail(QStringLiteral("a text in column %1 has an odd number of bytes").arg(shownName(col)));
        return AdtgBytes::utf16(p, len);
    }
    switch (col.dbType) {
    case DbEmpty:
    case DbNull:
        return {};
    case DbI1:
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
        // An int could not hold the upper half of the range, such as 4294967295.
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
        // Currency is stored as a count of ten-thousandths: 12345 becomes 1.2345.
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
        // The fraction is in nanoseconds and is cut, not rounded, to milliseconds: 123999999
        // becomes 123.
        const QTime t(h, mi, s, int(ns / 1000000));
        if (!t.isValid() || ns >= 1000000000u)
            fail(QStringLiteral("a time in column %1 is out of range").arg(shownName(col)));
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
        fail(QStringLiteral("column %1 has a data type this program does not read (%2)")
                 .arg(shownName(col), hex(col.dbType)));
    }
}

} // namespace vl::adtg
