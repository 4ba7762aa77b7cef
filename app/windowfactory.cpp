#include "app/windowfactory.h"

#include "core/ui/coreopeners.h"
#include "items/ui/itemopeners.h"
#include "mainwin/ui/mainwinopeners.h"

namespace vl {

bool WindowFactory::canOpen(const QString &formName) const
{
    // The windows the members below open.
    static const QStringList made{QStringLiteral("frmInputBox"), QStringLiteral("frmChar"),
                                  QStringLiteral("frmManageFull")};
    return made.contains(formName);
}

QString WindowFactory::inputBox(const InputBoxArgs &args)
{
    return openInputBox(m_owner, args);
}

void WindowFactory::charMap()
{
    openCharMap(m_owner);
}

void WindowFactory::manageFull(const QString &listKind)
{
    openManageFull(m_owner, listKind);
}

EditorResult WindowFactory::EditCpsPfr(qint32 id, const QString &tipo, bool showCheck)
{
    return openCpsPfrEditor(m_owner, id, tipo, showCheck);
}

EditorResult WindowFactory::EditUserDef(qint32 id, bool showCheck)
{
    return openUserDefEditor(m_owner, id, showCheck);
}

EditorResult WindowFactory::EditLabel(qint32 id)
{
    return openLabelEditor(m_owner, id);
}

void WindowFactory::Unload(IFormWindow *window)
{
    closeFormWindow(window);
}

} // namespace vl
