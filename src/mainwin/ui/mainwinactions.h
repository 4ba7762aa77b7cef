/*
 * Holds the pointers through which the main window's parts reach its menus, menu items and band
 * buttons. MDI's constructor makes one instance, has buildMdiMenus fill it, then runs
 * buildTopBand, which passes it on to buildMdiToolbarButtons. CardShowMenus, MainMenus, DiscRadar,
 * ToolboxPane and ToolboxDocking are created after both steps and take their actions from it, so
 * that order must stay. A member that no table row fills remains nullptr. In itemButtons the
 * button comes first and its item second; both have the same type, so a swapped pair still
 * compiles.
 */
#pragma once

#include <QList>
#include <QPair>
#include <QSet>

// Forward declarations are enough here because the struct stores only pointers, and QSet hashes
// those by address. Code that calls into an action or menu includes the Qt header itself.
class QAction;
class QMenu;

namespace vl {

// The main window's menus, menu items and top-band buttons, as its parts drive them. Filled where the menu
// bar and the top band are built: each row of their tables names the member it fills. A member is named after
// its item without the "mnu" of the object name; a menu's ends in "Menu". The objects belong to the window.
struct MainWinActions
{
    // File
    QMenu *fileMenu = nullptr;
    // MainMenus::MenuCommand names an item by pointer to member (QAction *MainWinActions::*), so a
    // row can be written before the action exists and is resolved against the filled struct. An
    // item therefore has to stay a plain QAction * member; changing its type or name breaks the
    // rows that name it.
    QAction *fileCps = nullptr;
    QAction *filePfr = nullptr;
    QAction *fileRec = nullptr;
    QAction *fileUser = nullptr;
    // The close behind File > Exit passes through MDI::closeEvent, which can refuse it: a No to
    // the exit question leaves the program running, unless ExitWithoutPrompt is set or an end was
    // asked for meanwhile.
    QAction *fileExit = nullptr;
    // Toolbox
    QMenu *toolboxMenu = nullptr;
    QAction *toolboxGoto = nullptr;
    QAction *toolboxRefresh = nullptr;
    QAction *toolboxAdd = nullptr;
    QAction *toolboxEdit = nullptr;
    QAction *toolboxDelete = nullptr;
    QAction *toolboxMigrate = nullptr;
    // Show
    QMenu *showMenu = nullptr;
    QAction *showDoc = nullptr;
    QAction *showComp = nullptr;
    QAction *showRec = nullptr;
    QAction *showWeb = nullptr;
    QAction *showMedia = nullptr;
    QAction *showRel = nullptr;
    QAction *showRecContents = nullptr;
    // Card
    QMenu *cardMenu = nullptr;
    // A submenu is a QMenu, not a QAction, so it fits neither the command table nor the two
    // collections at the end of the struct. To grey or hide its entry in the parent menu, use its
    // menuAction().
    QMenu *cardImagesMenu = nullptr;
    QMenu *cardImagesAddMenu = nullptr;
    QMenu *cardImagesReplaceMenu = nullptr;
    QMenu *cardDocMenu = nullptr;
    QMenu *cardCompMenu = nullptr;
    QMenu *cardRecMenu = nullptr;
    QMenu *cardMediaMenu = nullptr;
    // The suffix keeps this menu apart from the item cardMediaAdd, which is a QAction.
    QMenu *cardMediaAddMenu = nullptr;
    QMenu *cardWebMenu = nullptr;
    QMenu *cardRelMenu = nullptr;
    QMenu *cardRecContentsMenu = nullptr;
    QMenu *cardWorkCardMenu = nullptr;
    QAction *cardImagesBack = nullptr;
    QAction *cardImagesForward = nullptr;
    QAction *cardImagesAddFile = nullptr;
    QAction *cardImagesAddClip = nullptr;
    QAction *cardImagesRename = nullptr;
    QAction *cardImagesRemove = nullptr;
    QAction *cardImagesReplaceFile = nullptr;
    QAction *cardImagesReplaceClip = nullptr;
    QAction *cardImagesAll = nullptr;
    QAction *cardImagesSort = nullptr;
    QAction *cardImagesExport = nullptr;
    QAction *cardImagesCopy = nullptr;
    QAction *cardDocBack = nullptr;
    QAction *cardDocForward = nullptr;
    QAction *cardDocAdd = nullptr;
    QAction *cardDocEdit = nullptr;
    QAction *cardDocRename = nullptr;
    QAction *cardDocRemove = nullptr;
    QAction *cardDocList = nullptr;
    QAction *cardDocSort = nullptr;
    QAction *cardDocReport = nullptr;
    QAction *cardDocExport = nullptr;
    QAction *cardDocCopy = nullptr;
    // No menu member carries the cardCompManage prefix; the nearest one is cardCompMenu.
    QAction *cardCompManageAdd = nullptr;
    QAction *cardCompManageEdit = nullptr;
    QAction *cardCompManageRemove = nullptr;
    QAction *cardCompManageMassiveChanges = nullptr;
    QAction *cardCompManageShowAsCard = nullptr;
    QAction *cardCompManageCatalog = nullptr;
    QAction *cardCompManageOnRec = nullptr;
    QAction *cardCompManageRefresh = nullptr;
    QAction *cardCompManageReport = nullptr;
    QAction *cardRecGoto = nullptr;
    QAction *cardRecRefresh = nullptr;
    QAction *cardRecReport = nullptr;
    QAction *cardMediaAdd = nullptr;
    QAction *cardMediaAddFind = nullptr;
    QAction *cardMediaAddPaste = nullptr;
    QAction *cardMediaRename = nullptr;
    QAction *cardMediaRemove = nullptr;
    QAction *cardMediaUpdate = nullptr;
    QAction *cardMediaOpen = nullptr;
    QAction *cardMediaExplore = nullptr;
    QAction *cardMediaProperties = nullptr;
    QAction *cardMediaRefresh = nullptr;
    QAction *cardMediaReport = nullptr;
    QAction *cardWebAdd = nullptr;
    QAction *cardWebEdit = nullptr;
    QAction *cardWebRemove = nullptr;
    QAction *cardWebOpen = nullptr;
    QAction *cardWebReport = nullptr;
    QAction *cardRelManage = nullptr;
    // Spelled GoTo here and in cardRecContentsGoTo, but Goto in toolboxGoto, cardRecGoto and
    // cardWorkCardGoto.
    QAction *cardRelGoTo = nullptr;
    QAction *cardRelReport = nullptr;
    QAction *cardRecContentsManage = nullptr;
    QAction *cardRecContentsGoTo = nullptr;
    QAction *cardRecContentsRefresh = nullptr;
    QAction *cardRecContentsReport = nullptr;
    QAction *cardWorkCardEdit = nullptr;
    QAction *cardWorkCardExport = nullptr;
    QAction *cardWorkCardGoto = nullptr;
    // Manage
    QMenu *manageMenu = nullptr;
    QAction *manageGenres = nullptr;
    QAction *manageLabels = nullptr;
    QAction *manageSupports = nullptr;
    QAction *manageSources = nullptr;
    // Tools
    QMenu *toolsMenu = nullptr;
    QMenu *toolsBatchImportMenu = nullptr;
    QMenu *toolsCatalogsMenu = nullptr;
    QMenu *toolsWebImportMenu = nullptr;
    QMenu *toolsGoogleMenu = nullptr;
    QMenu *toolsZoomMenu = nullptr;
    // MainMenus::m_programs is keyed by the address of the Run item, so an action created anew in
    // place of an old one would have no program until it is entered there.
    QMenu *toolsRunMenu = nullptr;
    QMenu *toolsUtilityMenu = nullptr;
    QAction *toolsQuick = nullptr;
    QAction *toolsManageClass = nullptr;
    QAction *toolsBatchImportCps = nullptr;
    QAction *toolsBatchImportPfr = nullptr;
    QAction *toolsCatalogsUploads = nullptr;
    QAction *toolsCatalogsDownloads = nullptr;
    QAction *toolsCatalogsList = nullptr;
    QAction *toolsWebImportWorklist = nullptr;
    QAction *toolsWebImportRec = nullptr;
    QAction *toolsWebImportFreeDB = nullptr;
    QAction *toolsImport = nullptr;
    QAction *toolsWebBuilder = nullptr;
    QAction *toolsGoogleGeneric = nullptr;
    QAction *toolsGoogleImages = nullptr;
    QAction *toolsAmazon = nullptr;
    QAction *toolsQuery = nullptr;
    QAction *toolsGlobalStat = nullptr;
    QAction *toolsZoomIn = nullptr;
    QAction *toolsZoomOut = nullptr;
    QAction *toolsZoomNone = nullptr;
    QAction *toolsChar = nullptr;
    QAction *toolsVolume = nullptr;
    QAction *toolsNotepad = nullptr;
    QAction *toolsWordpad = nullptr;
    QAction *toolsBrowser = nullptr;
    QAction *toolsRecCheck = nullptr;
    QAction *toolsAlign = nullptr;
    QAction *toolsUpdateMedia = nullptr;
    QAction *toolsCleanup = nullptr;
    QAction *toolsSettings = nullptr;
    // Window
    QMenu *windowMenu = nullptr;
    // The entries for open child windows are not members, as their number varies; MainMenus keeps
    // them in m_windowList.
    QAction *windowFit = nullptr;
    QAction *windowCurrent = nullptr;
    QAction *windowPic = nullptr;
    QAction *windowCards = nullptr;
    QAction *windowWorks = nullptr;
    QAction *windowAll = nullptr;
    QAction *windowTileH = nullptr;
    QAction *windowTileV = nullptr;
    QAction *windowTileC = nullptr;
    // Help
    QMenu *helpMenu = nullptr;
    QAction *helpHelp = nullptr;
    QAction *helpWhatsNew = nullptr;
    QAction *helpAbout = nullptr;
    QAction *helpSite = nullptr;

    // The top band's buttons that the parts drive.
    QAction *imagesButton = nullptr;
    // The digits match the back1, forward1, back2 and forward2 flags of
    // MDI::ManageImagesDocsTextBox.
    QAction *back1Button = nullptr;
    QAction *forward1Button = nullptr;
    QAction *docsButton = nullptr;
    QAction *back2Button = nullptr;
    QAction *forward2Button = nullptr;
    // MDI passes this pointer itself to DiscRadar, and toolboxButton to ToolboxDocking, so both
    // must be filled before those parts are constructed.
    QAction *radarButton = nullptr;
    QAction *toolboxButton = nullptr;
    QAction *amazonButton = nullptr;

    // The items that start disabled: a menu whose window is gone puts them back so.
    QSet<QAction *> startDisabled;
    // The buttons that repeat a menu item, each with its item: they grey with it.
    QList<QPair<QAction *, QAction *>> itemButtons;
};

} // namespace vl
