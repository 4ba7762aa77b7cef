#pragma once

#include <QString>
#include <stdexcept>

namespace vl {

// A failed call into the resource library: the library file could not be loaded, or it holds no resource
// of the kind and id asked for. code() is the library's status (0 when the library itself did not load).
class ResLibError : public std::runtime_error
{
public:
    ResLibError(int code, const QString &message);

    int code() const { return m_code; }
    QString message() const { return m_message; }

private:
    int m_code;
    QString m_message;
};

} // namespace vl
