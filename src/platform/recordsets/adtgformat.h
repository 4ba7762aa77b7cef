#pragma once

#include "platform/recordsets/persistedtable.h"

#include <QString>
#include <QtGlobal>

namespace vl {

namespace adtg {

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

constexpr quint32 FlagFixed = 0x10;
constexpr quint32 FlagNullableBits = 0x60;
constexpr quint32 FlagLong = 0x80;
constexpr quint32 FlagChapter = 0x2000;

} // namespace adtg

struct AdtgColumn
{
    quint16 ordinal = 0;
    QString name;
    quint16 dbType = 0;
    quint32 maxLength = 0;
    quint32 flags = 0;
    bool visible = true;

    bool nullable() const { return (flags & adtg::FlagNullableBits) != 0; }
    bool isVariable() const
    {
        return (dbType == adtg::DbBstr || dbType == adtg::DbBytes || dbType == adtg::DbStr || dbType == adtg::DbWstr)
            && !(flags & adtg::FlagFixed);
    }
    int unit() const { return (dbType == adtg::DbWstr || dbType == adtg::DbBstr) ? 2 : 1; }
};

// The two readings of the length prefix of variable-length data.
enum class AdtgPrefixRule {
    ByteSize,  // 1 byte when the column's size in bytes fits 255 and the column is not long (real files)
    CharCount, // 1 byte when the column's declared size is at most 255 (the published wording)
};

namespace adtg {

bool isChildRowToken(quint8 t);
bool isRowToken(quint8 t);
bool shortPrefix(const AdtgColumn &c, AdtgPrefixRule rule);
// Bytes of a value of a fixed-size type; -1 for a type of no fixed size or unknown.
qint64 fixedSize(quint16 dbType);
bool isStringType(quint16 t);
FieldType fieldTypeOf(const AdtgColumn &c);
// A column's name for a message: the file's own text, so cut short and without control characters.
QString shownName(const AdtgColumn &c);
QString hex(quint32 v);

} // namespace adtg

} // namespace vl
