/*
 * Holds the rules for reading saved-recordset data: which bytes open a row, how wide a length
 * prefix is, how many bytes a fixed-size value takes and which field type a column gets. The
 * functions keep no state; the parser refuses a column that is neither a string type nor given a
 * size by fixedSize().
 */
#include "platform/recordsets/adtgformat.h"

namespace vl::adtg {

bool isChildRowToken(quint8 t)
{
    return t == 0x80 || t == 0x87 || t == 0x8A || t == 0x8C || t == 0x8D;
}

// The end mark and the child marks count too: the metadata loop stops at them, and the row loop
// then ends or refuses the file.
bool isRowToken(quint8 t)
{
    return t == TokUnchangedRow || t == TokChangedRow || t == TokDeletedRow || t == TokInsertedRow || t == TokDone
        || isChildRowToken(t);
}

// A wide column of 200 characters takes 400 bytes: a long prefix by ByteSize, a short one by
// CharCount, which also ignores the long flag.
bool shortPrefix(const AdtgColumn &c, AdtgPrefixRule rule)
{
    if (rule == AdtgPrefixRule::CharCount)
        return c.maxLength <= 255;
    return !(c.flags & FlagLong) && quint64(c.maxLength) * quint64(c.unit()) <= 255;
}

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

FieldType fieldTypeOf(const AdtgColumn &c)
{
    const bool fixed = c.flags & FlagFixed;
    const bool isLong = c.flags & FlagLong;
    switch (c.dbType) {
    case DbWstr:
        // The fixed flag wins over the long one.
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

QString shownName(const AdtgColumn &c)
{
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

} // namespace vl::adtg
