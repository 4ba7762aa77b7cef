/*
 * Answers requests for windows by calling the open function of the module concerned. What the
 * methods share is m_owner, read anew at each call. Some pass it on as it is; those for windows in
 * the main window's child area first cast it to MDI and pass that area, or null. Results go back
 * to the caller unchanged. canOpen works from a fixed list of names and opens nothing.
 */
#include "app/windowfactory.h"

#include "attachments/ui/frmpic.h"
#include "attachments/ui/frmrtb.h"
#include "attachments/ui/mediaopeners.h"
#include "card/ui/cardopeners.h"
#include "cdlookup/ui/frmfreedb.h"
#include "classification/ui/classificationopeners.h"
#include "core/ui/coreopeners.h"
#include "html/ui/frmweb.h"
#include "import/ui/importopeners.h"
#include "items/ui/itemopeners.h"
#include "maintenance/ui/frmsettings.h"
#include "maintenance/ui/maintenanceopeners.h"
#include "mainwin/ui/mainwinopeners.h"
#include "mainwin/ui/mdi.h"
#include "online/adapters/ui/frmallmusic.h"
#include "online/search/ui/frmimportrecweb.h"
#include "query/ui/frmquery.h"
#include "online/search/ui/frmqueryweb.h"
#include "query/ui/frmchooseitem.h"
#include "query/ui/frmquick.h"
#include "recording/ui/recordingopeners.h"
#include "works/ui/frmcatlist.h"
#include "works/ui/frmcatmainwks.h"
#include "works/ui/frmexchange.h"
#include "works/ui/frmkeys.h"
#include "works/ui/frmwork.h"
#include "works/ui/worksopeners.h"

#include <QMdiArea>

namespace vl {

bool WindowFactory::openCardWindow(qint32 id, const QString &kind)
{
    // Cards open in the main window's child area; before there is one, as windows of their own.
    auto *mdi = qobject_cast<MDI *>(m_owner.data());
    // The vl:: prefix is needed: without it the name would find this member, which has the same
    // name, and not the free function.
    return vl::openCardWindow(mdi ? mdi->mdiArea() : nullptr, id, kind);
}

// The list is built at the first call and shared by later ones, so the returned reference stays
// valid. A window added to the factory needs its name here too, or canOpen denies it.
const QStringList &WindowFactory::openableForms()
{
    // The windows the members below open.
    static const QStringList made{
        QStringLiteral("frmInputBox"),     QStringLiteral("frmChar"),      QStringLiteral("frmManageFull"),
        QStringLiteral("frmClass"),        QStringLiteral("frmKeys"),      QStringLiteral("frmFreeDB"),
        QStringLiteral("frmImportRecWeb"), QStringLiteral("frmRecList"),   QStringLiteral("frmRecCheck"),
        QStringLiteral("frmNewWeb"),       QStringLiteral("frmFileInfo"),  QStringLiteral("frmMediaPath"),
        QStringLiteral("frmCatMainWks"),   QStringLiteral("frmCatList"),   QStringLiteral("frmDownload"),
        QStringLiteral("frmUpload"),       QStringLiteral("frmRTB"),       QStringLiteral("frmPic"),
        QStringLiteral("frmSettings"),     QStringLiteral("frmQuery"),     QStringLiteral("frmStat"),
        QStringLiteral("frmAlign"),        QStringLiteral("frmCleanup"),   QStringLiteral("frmMassChanges"),
        QStringLiteral("frmMigrate"),      QStringLiteral("frmImportWiz"), QStringLiteral("frmSearchAllCps"),
        QStringLiteral("frmWeb"),          QStringLiteral("frmQueryWeb"),  QStringLiteral("frmChooseItem"),
        QStringLiteral("frmQuick"),        QStringLiteral("frmAllmusic")};
    return made;
}

bool WindowFactory::canOpen(const QString &formName) const
{
    // The comparison is exact and heeds case: frmStat is found, frmstat is not.
    return openableForms().contains(formName);
}

void WindowFactory::importWizard()
{
    // The cast gives null both without an owner and with one that is not an MDI, so either case
    // passes a null area.
    auto *mdi = qobject_cast<MDI *>(m_owner.data());
    openImportWizard(mdi ? mdi->mdiArea() : nullptr);
}

void WindowFactory::searchAllCps(const QString &tipo)
{
    openSearchAllCps(m_owner, tipo);
}

QString WindowFactory::inputBox(const InputBoxArgs &args)
{
    return openInputBox(m_owner, args);
}

// relatedId and webId are both qint32, so a call that swaps them still compiles.
qint32 WindowFactory::newWeb(qint32 relatedId, const QString &kind, const QString &title, qint32 webId)
{
    return openNewWeb(m_owner, relatedId, kind, title, webId);
}

void WindowFactory::fileInfo(const QString &path)
{
    openFileInfo(m_owner, path);
}

bool WindowFactory::mediaPath(const QList<qint32> &ids, const QStringList &folders)
{
    return openMediaPath(m_owner, ids, folders);
}

void WindowFactory::settings(qint32 tabToShow)
{
    openSettings(m_owner, tabToShow);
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

void WindowFactory::query()
{
    // Needs the child area, not the owner itself, hence the cast that most methods here do
    // without.
    auto *mdi = qobject_cast<MDI *>(m_owner.data());
    openQueryWindow(mdi ? mdi->mdiArea() : nullptr);
}

// Here id comes before tipo; massChanges takes them the other way round.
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

// kind has 16 bits and idFrom 32. A call with the two swapped still compiles and narrows the id:
// 70000 would arrive as 4464.
bool WindowFactory::Migra(qint16 kind, qint32 idFrom, const QString &name)
{
    return openMigrate(m_owner, kind, idFrom, name);
}

void WindowFactory::statistics()
{
    openStat(m_owner);
}

void WindowFactory::align()
{
    openAlign(m_owner);
}

bool WindowFactory::cleanup()
{
    return openCleanup(m_owner);
}

void WindowFactory::massChanges(const QString &tipo, qint32 id)
{
    openMassChanges(m_owner, tipo, id);
}

bool WindowFactory::openWorkWindow(qint32 workId)
{
    auto *mdi = qobject_cast<MDI *>(m_owner.data());
    // The prefix picks the free function over this member, as in openCardWindow, but here the id
    // comes first and the area second.
    return vl::openWorkWindow(workId, mdi ? mdi->mdiArea() : nullptr);
}

bool WindowFactory::keys(qint32 language)
{
    return openKeysEditor(m_owner, language);
}

// The number that comes back is openRecList's own result, passed on without a check.
qint32 WindowFactory::recList(qint32 workId, const QString &workTitle)
{
    return openRecList(m_owner, workId, workTitle);
}

void WindowFactory::recCheck()
{
    openRecCheck(m_owner);
}

bool WindowFactory::catMainWks(qint32 cpsId, const QString &cpsName)
{
    return openCatMainWks(m_owner, cpsId, cpsName);
}

void WindowFactory::catalogUploads()
{
    openCatalogUploads(m_owner);
}

void WindowFactory::catalogDownloads()
{
    openCatalogDownloads(m_owner);
}

void WindowFactory::catalogList()
{
    openCatList(m_owner);
}

void WindowFactory::rtb(const RtbArgs &args)
{
    openRtb(m_owner, args);
}

void WindowFactory::webBuilder()
{
    openWebBuilder(m_owner);
}

void WindowFactory::pic(const PicArgs &args)
{
    auto *mdi = qobject_cast<MDI *>(m_owner.data());
    // Takes the child area first and the arguments second; a null area is passed when the owner is
    // not an MDI.
    openPicture(mdi ? mdi->mdiArea() : nullptr, args);
}

// Both ids are qint32, so their order is not checked by the compiler: cpsId first, then workId.
WorkEditorResult WindowFactory::EditWork(qint32 cpsId, qint32 workId)
{
    return openWorkEditor(m_owner, cpsId, workId);
}

// Works on the window it is given and does not consult m_owner, so it does not depend on an owner
// being set.
void WindowFactory::Unload(IFormWindow *window)
{
    closeFormWindow(window);
}

void WindowFactory::freeDb()
{
    openFreeDB(m_owner);
}

void WindowFactory::queryWeb()
{
    openQueryWeb(m_owner);
}

ChooseItemResult WindowFactory::chooseItem(const ChooseItemArgs &args)
{
    return openChooseItem(m_owner, args);
}

QuickSearchResult WindowFactory::quickSearch()
{
    return openQuickSearch(m_owner);
}

void WindowFactory::allmusic()
{
    openAllmusic(m_owner);
}

// discSet and title go through untouched, and the whole result structure is returned to the
// caller.
ImportRecWebResult WindowFactory::importRecWeb(bool discSet, const QString &title)
{
    return openImportRecWeb(m_owner, discSet, title);
}

} // namespace vl
