/*
 * Keeps the message twice: as UTF-8 bytes for what() and unchanged for message().
 */
#include "platform/recordsets/recordseterror.h"

namespace vl {

RecordsetError::RecordsetError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message)
{}

} // namespace vl
