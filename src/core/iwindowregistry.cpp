/*
 * Keeps an unowned pointer to the registry of windows and answers lookups by name or tag. Each
 * lookup asks for the list of loaded windows afresh and walks it in order, so the first match
 * wins. While no registry is set, an empty one stands in and the lookups find nothing.
 */
#include "core/iwindowregistry.h"

namespace vl {

namespace {

class EmptyRegistry final : public IWindowRegistry
{
public:
    QList<IFormWindow *> loadedWindows() const override { return {}; }
};

EmptyRegistry g_empty;
IWindowRegistry *g_registry = nullptr;

} // namespace

IWindowRegistry &windowRegistry()
{
    return g_registry ? *g_registry : g_empty;
}

void setWindowRegistry(IWindowRegistry *registry)
{
    g_registry = registry;
}

bool IsFormLoaded(const QString &name, bool restoreIfMinimized)
{
    // Only the name asked for is trimmed, not the window's own: " frmchar " finds "frmChar".
    const QString wanted = name.trimmed().toUpper();
    for (IFormWindow *w : windowRegistry().loadedWindows()) {
        if (w->formName().toUpper() != wanted)
            continue;
        // Later windows of the same name are not looked at, so they stay minimised.
        if (restoreIfMinimized && w->isMinimized())
            w->restoreNormal();
        return true;
    }
    return false;
}

qint32 CountFormInstances(const QString &name)
{
    qint32 n = 0;
    for (IFormWindow *w : windowRegistry().loadedWindows())
        if (w->formName().compare(name, Qt::CaseInsensitive) == 0)
            ++n;
    return n;
}

IFormWindow *GetFormByName(const QString &name)
{
    for (IFormWindow *w : windowRegistry().loadedWindows())
        if (w->formName() == name)
            return w;
    return nullptr;
}

IFormWindow *FindFormByTag(const QString &name, const QString &tag)
{
    // An empty name matches every window, which leaves the tag alone to decide.
    for (IFormWindow *w : windowRegistry().loadedWindows())
        if ((name.isEmpty() || w->formName() == name) && w->formTag() == tag)
            return w;
    return nullptr;
}

} // namespace vl
