/*
 * Tells text columns from others by an explicit list, so a type not named there counts as not
 * text.
 */
#include "platform/recordsets/persistedfield.h"

namespace vl {

bool PersistedField::isText() const
{
    switch (type) {
    case FieldType::BSTR:
    case FieldType::Char:
    case FieldType::WChar:
    case FieldType::VarChar:
    case FieldType::LongVarChar:
    case FieldType::VarWChar:
    case FieldType::LongVarWChar:
        return true;
    default:
        return false;
    }
}

} // namespace vl
