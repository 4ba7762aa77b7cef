#pragma once

#include "core/iformwindow.h"

#include <QList>
#include <QString>

namespace vl {

// Every loaded window, in the order in which they were loaded. The user interface registers its windows;
// until it does, the registry is empty.
class IWindowRegistry
{
public:
    virtual ~IWindowRegistry() = default;
    virtual QList<IFormWindow *> loadedWindows() const = 0;
};

IWindowRegistry &windowRegistry();
void setWindowRegistry(IWindowRegistry *registry); // nullptr: back to the empty one

// Lookups by window name.
// Trimmed and compared without regard to case; restores the first match from minimised when asked.
bool IsFormLoaded(const QString &name, bool restoreIfMinimized = false);
// Windows whose name equals name without regard to case.
qint32 CountFormInstances(const QString &name);
// First window whose name equals name exactly; nullptr when none.
IFormWindow *GetFormByName(const QString &name);
// First window with the given name and exactly the given tag; nullptr when none.
IFormWindow *FindFormByTag(const QString &name, const QString &tag);

} // namespace vl
