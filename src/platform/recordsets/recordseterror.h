#pragma once

#include <QString>
#include <stdexcept>

namespace vl {

// A recordset file that cannot be read or written, or a filter that cannot be evaluated. The message is a
// sentence for the user and names the file where there is one.
class RecordsetError : public std::runtime_error
{
public:
    explicit RecordsetError(const QString &message);

    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace vl
