#pragma once

#include <QString>
#include <stdexcept>

namespace vl {

// A run-time error raised by the dialog wrappers, carrying the number callers test (32755 for a cancel).
class DialogError : public std::runtime_error
{
public:
    DialogError(int number, QString source, QString description);

    int number() const { return m_number; }
    const QString &source() const { return m_source; }
    const QString &description() const { return m_description; }

    static constexpr int Cancel = 32755;

private:
    int m_number;
    QString m_source;
    QString m_description;
};

} // namespace vl
