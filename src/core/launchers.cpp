/*
 * Opens windows through whichever factory is set at the time of the call. The plain launchers only
 * pack their arguments, forward them and hand back the result. The launchers of single windows
 * first ask the window registry: cards and works are found by tag, the character map, import
 * wizard, query and settings windows by form name. When a window is found there, the factory is
 * not called.
 */
#include "core/launchers.h"

#include "core/cardkeys.h"
#include "core/iwindowregistry.h"

namespace vl {

namespace {
// A window found by its tag is only brought forward; its minimised state stays.
bool activateTagged(const QString &tag)
{
    // The empty name searches by tag alone, so the keys of cards and works must differ from each
    // other and from the tags of other windows.
    if (IFormWindow *w = FindFormByTag(QString(), tag)) {
        w->bringToFront();
        return true;
    }
    return false;
}
} // namespace

void OpenCard(qint32 id, const QString &kind)
{
    if (id == 0)
        return;
    try {
        // The key is made from both id and kind, as the card's tag must be for the window to be
        // found again. The factory's false, for a window it cannot make, is dropped here, so the
        // caller does not learn of it.
        if (!activateTagged(CardKey(id, kind)))
            windowFactory().openCardWindow(id, kind);
    } catch (const std::exception &) {
        // A card that cannot be opened leaves the caller where it was; the window reports its own failures.
    }
}

void OpenWorkCard(qint32 workId)
{
    if (workId == 0)
        return;
    // Failures are swallowed as in OpenCard; only exceptions derived from std::exception are
    // stopped here.
    try {
        if (!activateTagged(WorkKey(workId)))
            windowFactory().openWorkWindow(workId);
    } catch (const std::exception &) {
    }
}

bool OpenNewFormNewWeb(qint32 cardId, const QString &cardKind, const QString &cardTitle, qint32 webId)
{
    // The factory answers with a number; anything but 0 counts as saved.
    return windowFactory().newWeb(cardId, cardKind, cardTitle, webId) != 0;
}

QString OpenNewFormInputBox(const QString &icon, const QString &title, const QString &message, qint16 length,
                            const QString &initialText, const QString &symbol, const QString &symbolText,
                            bool okEnabled)
{
    // Filled by member name because five of the members are strings: two of them swapped in a
    // positional list would still compile.
    InputBoxArgs a;
    a.icon = icon;
    a.title = title;
    a.message = message;
    a.length = length;
    a.initialText = initialText;
    a.symbol = symbol;
    a.symbolText = symbolText;
    a.okEnabled = okEnabled;
    return windowFactory().inputBox(a);
}

void OpenNewFormRtb(const QString &key, const QString &title, quintptr callerHandle, bool editExisting,
                    const QString &mode)
{
    // Positional, so the order must follow the members of RtbArgs; key and title are both strings
    // and the compiler would not notice a swap.
    windowFactory().rtb(RtbArgs{key, title, callerHandle, editExisting, mode});
}

qint32 OpenNewFormRecList(qint32 workId, const QString &workTitle)
{
    return windowFactory().recList(workId, workTitle);
}

void OpenNewFormChar()
{
    // The second argument restores a minimised window as a side effect of the check. It is not
    // brought to the front.
    if (IsFormLoaded(QStringLiteral("frmChar"), true))
        return;
    windowFactory().charMap();
}

bool OpenNewFormCatMainWks(qint32 cpsId, const QString &cpsName)
{
    return windowFactory().catMainWks(cpsId, cpsName);
}

void OpenNewFormManageFull(const QString &listKind)
{
    windowFactory().manageFull(listKind);
}

QuickSearchResult OpenNewFormQuick()
{
    return windowFactory().quickSearch();
}

void OpenNewFormClass()
{
    windowFactory().manageClass();
}

bool OpenNewFormKeys(qint32 language)
{
    return windowFactory().keys(language);
}

void OpenNewFormSearchAllCps(const QString &tipo)
{
    windowFactory().searchAllCps(tipo);
}

void OpenNewFormUpload()
{
    windowFactory().catalogUploads();
}

void OpenNewFormDownload()
{
    windowFactory().catalogDownloads();
}

void OpenNewFormCatList()
{
    windowFactory().catalogList();
}

void OpenNewFormAllmusic()
{
    windowFactory().allmusic();
}

void OpenNewFormQueryWeb()
{
    windowFactory().queryWeb();
}

void OpenNewFormFreeDB()
{
    windowFactory().freeDb();
}

ImportRecWebResult OpenNewFormImportRecWeb(bool discSet, const QString &title)
{
    return windowFactory().importRecWeb(discSet, title);
}

void OpenFormImportWiz()
{
    if (IsFormLoaded(QStringLiteral("frmImportWiz"), true))
        return;
    windowFactory().importWizard();
}

void OpenFormQuery()
{
    // Walks the registry itself instead of calling IsFormLoaded, because it needs the window in
    // order to bring it forward. Here the window's own name is trimmed and case is ignored.
    for (IFormWindow *w : windowRegistry().loadedWindows()) {
        if (w->formName().trimmed().compare(QLatin1String("frmQuery"), Qt::CaseInsensitive) != 0)
            continue;
        if (w->isMinimized())
            w->restoreNormal();
        w->bringToFront();
        // Leaves after the first match, so no second query window is made.
        return;
    }
    windowFactory().query();
}

void OpenNewFormWeb()
{
    windowFactory().webBuilder();
}

void OpenNewFormStat()
{
    windowFactory().statistics();
}

void OpenNewFormRecCheck()
{
    windowFactory().recCheck();
}

void OpenNewFormAlign()
{
    windowFactory().align();
}

bool OpenNewFormMediaPath(const QList<qint32> &ids, const QStringList &folders)
{
    // An empty ids list is passed on as it is and means every row, so a caller with nothing
    // selected must not call this expecting no effect.
    return windowFactory().mediaPath(ids, folders);
}

bool OpenNewFormCleanup()
{
    return windowFactory().cleanup();
}

void OpenFormSettings(qint32 tabToShow)
{
    // A settings window already loaded is kept as it is: tabToShow is not passed on to it.
    if (IsFormLoaded(QStringLiteral("frmSettings"), true))
        return;
    windowFactory().settings(tabToShow);
}

ChooseItemResult OpenNewFormChooseItem(const QString &tipo, qint32 id, bool onlyRecTitle)
{
    return windowFactory().chooseItem(ChooseItemArgs{tipo, id, onlyRecTitle});
}

void OpenNewFormMassChanges(const QString &tipo, qint32 id)
{
    windowFactory().massChanges(tipo, id);
}

void OpenNewFormPic(const QString &text1, const QString &text2, const QString &text3, float number1, float number2)
{
    windowFactory().pic(PicArgs{text1, text2, text3, number1, number2});
}

} // namespace vl

#include "platform/files/filefolders.h"

namespace vl {

void ShowFileProperties(const QString &path)
{
    // The check comes first so that the factory is not asked to show a missing file.
    if (FileExists(path))
        windowFactory().fileInfo(path);
}

} // namespace vl
