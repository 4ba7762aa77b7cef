#include "platform/commitsavefile.h"

#include <QSaveFile>

namespace vl {

bool CommitSaveFile(QSaveFile &file, QString *why)
{
    if (file.isOpen() && file.flush()) {
        if (file.commit())
            return true;
        if (why)
            *why = file.errorString();
        return false;
    }
    if (why)
        *why = file.errorString();
    // Dropping the new file sets the device's error text of its own.
    file.cancelWriting();
    file.commit();
    return false;
}

} // namespace vl
