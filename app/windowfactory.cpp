#include "app/windowfactory.h"

#include "attachments/ui/frmpic.h"
#include "attachments/ui/frmrtb.h"
#include "card/ui/cardopeners.h"
#include "classification/ui/classificationopeners.h"
#include "core/ui/coreopeners.h"
#include "items/ui/itemopeners.h"
#include "mainwin/ui/mainwinopeners.h"
#include "mainwin/ui/mdi.h"
#include "recording/ui/recordingopeners.h"
#include "works/ui/frmkeys.h"
#include "works/ui/frmwork.h"
#include "works/ui/worksopeners.h"

#include <QMdiArea>

namespace vl {

bool WindowFactory::openCardWindow(qint32 id, const QString &kind)
{
    // Cards open in the main window's child area; before there is one, as windows of their own.
    auto *mdi = qobject_cast<MDI *>(m_owner.data());
    return vl::openCardWindow(mdi ? mdi->mdiArea() : nullptr, id, kind);
}

bool WindowFactory::canOpen(const QString &formName) const
{
    // The windows the members below open.
    static const QStringList made{QStringLiteral("frmInputBox"), QStringLiteral("frmChar"),
                                  QStringLiteral("frmManageFull"), QStringLiteral("frmClass"),
                                  QStringLiteral("frmKeys"), QStringLiteral("frmRTB"), QStringLiteral("frmPic")};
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

void WindowFactory::manageClass()
{
    openClass(m_owner);
}

EditorResult WindowFactory::EditCpsPfr(qint32 id, const QString &tipo, bool showCheck)
{
    return openCpsPfrEditor(m_owner, id, tipo, showCheck);
}

EditorResult WindowFactory::EditRec(qint32 id, bool showCheck)
{
    return openRecEditor(m_owner, id, showCheck);
}

EditorResult WindowFactory::EditUserDef(qint32 id, bool showCheck)
{
    return openUserDefEditor(m_owner, id, showCheck);
}

EditorResult WindowFactory::EditLabel(qint32 id)
{
    return openLabelEditor(m_owner, id);
}

bool WindowFactory::openWorkWindow(qint32 workId)
{
    auto *mdi = qobject_cast<MDI *>(m_owner.data());
    return vl::openWorkWindow(workId, mdi ? mdi->mdiArea() : nullptr);
}

bool WindowFactory::keys(qint32 language)
{
    return openKeysEditor(m_owner, language);
}

void WindowFactory::rtb(const RtbArgs &args)
{
    openRtb(m_owner, args);
}

void WindowFactory::pic(const PicArgs &args)
{
    auto *mdi = qobject_cast<MDI *>(m_owner.data());
    openPicture(mdi ? mdi->mdiArea() : nullptr, args);
}

WorkEditorResult WindowFactory::EditWork(qint32 cpsId, qint32 workId)
{
    return openWorkEditor(m_owner, cpsId, workId);
}

void WindowFactory::Unload(IFormWindow *window)
{
    closeFormWindow(window);
}

} // namespace vl
