/*
 * Builds the exception, keeping its text as UTF-8 for what() and unchanged for message().
 */
#include "core/resliberror.h"

namespace vl {

ResLibError::ResLibError(int code, const QString &message)
    : std::runtime_error(message.toStdString()), m_code(code), m_message(message)
{}

} // namespace vl
