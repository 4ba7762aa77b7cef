#pragma once

#include <QString>

namespace vl {

// The error object of the multiple-file dialog: the caller inspects it instead of catching an error.
class clsDlgError
{
public:
    // Stores the values and throws them as a DialogError.
    [[noreturn]] void Raise(qint32 lngNumber, const QString &strSource, const QString &strDescription,
                            const QString &strHelpFile = {}, qint32 lngHelpContext = 0);
    void Clear();

    QString Source;
    qint32 LastDllError = 0;
    QString HelpFile;
    qint32 HelpContext = 0;
    QString Description;
    qint32 Number = 0;
};

} // namespace vl
