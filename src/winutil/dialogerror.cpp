/*
 * Builds the exception's text, so what() shows number, source and description together.
 */
#include "winutil/dialogerror.h"

namespace vl {

// The base is initialised first, while source and description still hold their text; the moves
// follow.
DialogError::DialogError(int number, QString source, QString description)
    : std::runtime_error(QStringLiteral("%1 (%2): %3").arg(number).arg(source, description).toStdString()),
      m_number(number), m_source(std::move(source)), m_description(std::move(description))
{}

} // namespace vl
