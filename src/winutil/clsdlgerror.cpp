/*
 * Keeps the details of a dialog error and throws them: Raise fills the fields first, so they can
 * still be read after the DialogError is caught, until Clear resets them.
 */
#include "winutil/clsdlgerror.h"

#include "winutil/dialogerror.h"

namespace vl {

void clsDlgError::Raise(qint32 lngNumber, const QString &strSource, const QString &strDescription,
                        const QString &strHelpFile, qint32 lngHelpContext)
{
    Number = lngNumber;
    Source = strSource;
    Description = strDescription;
    HelpFile = strHelpFile;
    HelpContext = lngHelpContext;
    throw DialogError(lngNumber, strSource, strDescription);
}

void clsDlgError::Clear()
{
    Source.clear();
    HelpFile.clear();
    Description.clear();
    LastDllError = 0;
    HelpContext = 0;
    Number = 0;
}

} // namespace vl
