#pragma once

#include <QString>
#include <QtGlobal>

namespace vl {

// Field types by their ADO numbers, which the callers' formats name (adBSTR = 8, adVarWChar = 202 ...).
enum class FieldType : int {
    Empty = 0,
    SmallInt = 2,
    Integer = 3,
    Single = 4,
    Double = 5,
    Currency = 6,
    Date = 7,
    BSTR = 8,
    Error = 10,
    Boolean = 11,
    Decimal = 14,
    TinyInt = 16,
    UnsignedTinyInt = 17,
    UnsignedSmallInt = 18,
    UnsignedInt = 19,
    BigInt = 20,
    UnsignedBigInt = 21,
    Guid = 72,
    Binary = 128,
    Char = 129,
    WChar = 130,
    Numeric = 131,
    DBDate = 133,
    DBTime = 134,
    DBTimeStamp = 135,
    VarChar = 200,
    LongVarChar = 201,
    VarWChar = 202,
    LongVarWChar = 203,
    VarBinary = 204,
    LongVarBinary = 205,
};

// One column of a persisted recordset.
struct PersistedField
{
    // Column flags as the file stores them (the same bits as ADO's field attributes).
    enum Attribute : quint32 {
        Updatable = 0x04,
        UnknownUpdatable = 0x08,
        Fixed = 0x10,
        IsNullable = 0x20,
        MayBeNull = 0x40,
        Long = 0x80,
        IsChapter = 0x2000,
        KeyColumn = 0x8000,
    };
    // Defined size of a text column without a maximum.
    static constexpr quint32 NoMaximum = 0xFFFFFFFFu;

    QString name;
    FieldType type = FieldType::VarWChar;
    quint32 definedSize = 0; // characters for text, bytes for binary, the value's size for fixed types
    quint32 attributes = Updatable | IsNullable | MayBeNull;

    bool nullable() const { return (attributes & (IsNullable | MayBeNull)) != 0; }
    bool isText() const;
};

} // namespace vl
