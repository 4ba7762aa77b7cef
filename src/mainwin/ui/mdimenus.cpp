/*
 * Defines the main window's menus, toolbars and toolbar buttons as static tables and builds the Qt
 * objects from them. Table rows point at members of MainWinActions, and the builders store the
 * created actions and menus through those pointers, so other code can reach them by member.
 * buildMdiMenus has to run first with the same MainWinActions: buildMdiToolbarButtons reads the
 * menus and menu items it stored, to hang menus on drop-down buttons and to let plain buttons
 * trigger menu items. Rows are tied together by name, so parent names and toolbar names must match
 * exactly.
 */
#include "mainwin/ui/mdimenus.h"

#include "core/iconregistry.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QToolBar>
#include <QToolButton>

namespace vl {

// Each row gives a name, the parent's name, a caption, two texts that buildMdiMenus does not read,
// the start-disabled flag and two member pointers: first the one that receives the action, then
// the one that receives the menu. Either pointer may be null or left off, as on separator rows.
// mnuCardMediaAdd fills both, so its action and its submenu can each be reached.
const QList<MdiMenuItem> &mdiMenuItems()
{
    using A = MainWinActions;
    // Row order matters. Siblings appear in the order listed, and a parent must come before its
    // children, since a row whose parent has no menu yet is dropped without a message. The parent
    // field alone decides the place, not the name: mnuToolsVolume sits under mnuToolsRun and
    // mnuCardSep7 under mnuCardRecContents. Nesting can go deeper, as mnuCard, mnuCardImages,
    // mnuCardImagesAdd and mnuCardImagesAddFile show. In the top-level captions the ampersand
    // marks the access key; Toolbox uses its first o because Tools takes the T.
    static const QList<MdiMenuItem> items{
        {u"mnuFile", u"", u"&File", u"", u"", false, nullptr, &A::fileMenu},
        {u"mnuFileCps", u"mnuFile", u"New composer", u"c", u"Add new composer to collection", false, &A::fileCps},
        {u"mnuFilePfr", u"mnuFile", u"New performer", u"p", u"Add new performer to collection", false, &A::filePfr},
        {u"mnuFileRec", u"mnuFile", u"New recording", u"Recordings", u"Add new recording to collection", false,
         &A::fileRec},
        {u"mnuFileUser", u"mnuFile", u"New custom", u"User", u"Add new custom item to collection", false, &A::fileUser},
        {u"mnuFileSep1", u"mnuFile", u"-", u"", u"", false},
        {u"mnuFileExit", u"mnuFile", u"Exit", u"Exit", u"Close the program", false, &A::fileExit},
        {u"mnuToolbox", u"", u"T&oolbox", u"", u"", false, nullptr, &A::toolboxMenu},
        {u"mnuToolboxGoto", u"mnuToolbox", u"Go to Card", u"GoToCard", u"Go to Card", false, &A::toolboxGoto},
        {u"mnuToolboxRefresh", u"mnuToolbox", u"Refresh", u"Refresh", u"Refresh the list", false, &A::toolboxRefresh},
        {u"mnuToolboxAdd", u"mnuToolbox", u"Add new item", u"Add", u"Add a new item", false, &A::toolboxAdd},
        {u"mnuToolboxEdit", u"mnuToolbox", u"Edit item", u"Edit", u"Edit the selected item", false, &A::toolboxEdit},
        {u"mnuToolboxDelete", u"mnuToolbox", u"Delete item", u"Delete", u"Delete the selected item(s)", false,
         &A::toolboxDelete},
        {u"mnuToolboxMigrate", u"mnuToolbox", u"Migrate item", u"AU", u"Migrate the selected item", false,
         &A::toolboxMigrate},
        {u"mnuShow", u"", u"&Show", u"", u"", false, nullptr, &A::showMenu},
        {u"mnuShowDoc", u"mnuShow", u"Related documents", u"Doc", u"Show related documents", true, &A::showDoc},
        {u"mnuShowComp", u"mnuShow", u"Related works", u"Comp", u"Show related works", true, &A::showComp},
        {u"mnuShowRec", u"mnuShow", u"Related recordings", u"Recordings", u"Show related recordings", true,
         &A::showRec},
        {u"mnuShowWeb", u"mnuShow", u"Related web links", u"Web", u"Show related web links", true, &A::showWeb},
        {u"mnuShowMedia", u"mnuShow", u"Related media files", u"Media", u"Show related media files", true,
         &A::showMedia},
        {u"mnuShowRel", u"mnuShow", u"Relationships", u"Relations", u"Show related relationships", true, &A::showRel},
        {u"mnuShowSep0", u"mnuShow", u"-", u"", u"", false},
        {u"mnuShowRecContents", u"mnuShow", u"Recording contents", u"RecContents", u"Show recording contents", true,
         &A::showRecContents},
        {u"mnuCard", u"", u"&Card", u"", u"", false, nullptr, &A::cardMenu},
        {u"mnuCardImages", u"mnuCard", u"Related images", u"Images", u"Manage current card images", false, nullptr,
         &A::cardImagesMenu},
        {u"mnuCardImagesBack", u"mnuCardImages", u"Previous image", u"Back", u"Show previous image", true,
         &A::cardImagesBack},
        {u"mnuCardImagesForward", u"mnuCardImages", u"Next image", u"Forward", u"Show next image", true,
         &A::cardImagesForward},
        {u"mnuCardImagesSep0", u"mnuCardImages", u"-", u"", u"", false},
        {u"mnuCardImagesAdd", u"mnuCardImages", u"Add new image", u"Add", u"Add a new image to the card", false,
         nullptr, &A::cardImagesAddMenu},
        {u"mnuCardImagesAddFile", u"mnuCardImagesAdd", u"From file", u"Open",
         u"Add new image to current card from image file", true, &A::cardImagesAddFile},
        {u"mnuCardImagesAddClip", u"mnuCardImagesAdd", u"From clipboard", u"Paste",
         u"Add new image to current card from clipboard", true, &A::cardImagesAddClip},
        {u"mnuCardImagesRename", u"mnuCardImages", u"Rename current image", u"Rename", u"Rename current image", true,
         &A::cardImagesRename},
        {u"mnuCardImagesRemove", u"mnuCardImages", u"Remove current image", u"Delete",
         u"Permanently remove current image", true, &A::cardImagesRemove},
        {u"mnuCardImagesReplace", u"mnuCardImages", u"Replace current image", u"",
         u"Replace current image with a new image", false, nullptr, &A::cardImagesReplaceMenu},
        {u"mnuCardImagesReplaceFile", u"mnuCardImagesReplace", u"Load new image from file", u"Open",
         u"Replace current image with a new image from file", true, &A::cardImagesReplaceFile},
        {u"mnuCardImagesReplaceClip", u"mnuCardImagesReplace", u"Paste new image from clipboard", u"Paste",
         u"Replace current image with a new image from clipboard", true, &A::cardImagesReplaceClip},
        {u"mnuCardImagesSep1", u"mnuCardImages", u"-", u"", u"", false},
        {u"mnuCardImagesAll", u"mnuCardImages", u"Load all images", u"", u"Load all images of current card", true,
         &A::cardImagesAll},
        {u"mnuCardImagesSort", u"mnuCardImages", u"Sort images", u"Sort", u"Sort current card images", true,
         &A::cardImagesSort},
        {u"mnuCardImagesExport", u"mnuCardImages", u"Export current image to file", u"",
         u"Export current image to file", true, &A::cardImagesExport},
        {u"mnuCardImagesCopy", u"mnuCardImages", u"Copy", u"Copy", u"Copy to clipboard", true, &A::cardImagesCopy},
        {u"mnuCardSep0", u"mnuCard", u"-", u"", u"", false},
        {u"mnuCardDoc", u"mnuCard", u"Related documents", u"Doc", u"", false, nullptr, &A::cardDocMenu},
        {u"mnuCardDocBack", u"mnuCardDoc", u"Previous document ", u"Back", u"Show previous document", true,
         &A::cardDocBack},
        {u"mnuCardDocForward", u"mnuCardDoc", u"Next document", u"Forward", u"Show next document", true,
         &A::cardDocForward},
        {u"mnuCardDocSep", u"mnuCardDoc", u"-", u"", u"", false},
        {u"mnuCardDocAdd", u"mnuCardDoc", u"Add new document", u"Add", u"Add new document to current card", true,
         &A::cardDocAdd},
        {u"mnuCardDocEdit", u"mnuCardDoc", u"Edit current document", u"Edit", u"Edit current document", true,
         &A::cardDocEdit},
        {u"mnuCardDocRename", u"mnuCardDoc", u"Rename current document", u"Rename", u"Rename current document", true,
         &A::cardDocRename},
        {u"mnuCardDocRemove", u"mnuCardDoc", u"Remove current document", u"Delete",
         u"Permanently remove current document", true, &A::cardDocRemove},
        {u"mnuCardDocSep0", u"mnuCardDoc", u"-", u"", u"", false},
        {u"mnuCardDocList", u"mnuCardDoc", u"List documents", u"DocList", u"List all documents", true, &A::cardDocList},
        {u"mnuCardDocSort", u"mnuCardDoc", u"Sort documents", u"Sort", u"Sort current card documents", true,
         &A::cardDocSort},
        {u"mnuCardDocReport", u"mnuCardDoc", u"Make report", u"Report", u"Make a report of current card document(s)",
         true, &A::cardDocReport},
        {u"mnuCardDocExport", u"mnuCardDoc", u"Export current document to file", u"",
         u"Export current document to rich text file", true, &A::cardDocExport},
        {u"mnuCardDocCopy", u"mnuCardDoc", u"Copy", u"Copy", u"Copy selected text to clipboard", true, &A::cardDocCopy},
        {u"mnuCardSep1", u"mnuCard", u"-", u"", u"", false},
        {u"mnuCardComp", u"mnuCard", u"Composer works", u"Comp", u"", false, nullptr, &A::cardCompMenu},
        {u"mnuCardCompManageAdd", u"mnuCardComp", u"Add new work", u"Add", u"Add new work to current composer", true,
         &A::cardCompManageAdd},
        {u"mnuCardCompManageEdit", u"mnuCardComp", u"Edit work", u"Edit", u"Edit selected work", true,
         &A::cardCompManageEdit},
        {u"mnuCardCompManageRemove", u"mnuCardComp", u"Remove work", u"Delete", u"Remove current work from database",
         true, &A::cardCompManageRemove},
        {u"mnuCardCompManageSepx", u"mnuCardComp", u"-", u"", u"", false},
        {u"mnuCardCompManageMassiveChanges", u"mnuCardComp", u"Massive changes", u"", u"", true,
         &A::cardCompManageMassiveChanges},
        {u"mnuCardCompManageSepy", u"mnuCardComp", u"-", u"", u"", false},
        {u"mnuCardCompManageShowAsCard", u"mnuCardComp", u"Show as card", u"", u"", true, &A::cardCompManageShowAsCard},
        {u"mnuCardCompManageSepz", u"mnuCardComp", u"-", u"", u"", false},
        {u"mnuCardCompManageCatalog", u"mnuCardComp", u"Catalog", u"Catalog", u"Manage composer catalog", true,
         &A::cardCompManageCatalog},
        {u"mnuCardCompManageSep2", u"mnuCardComp", u"-", u"", u"", false},
        {u"mnuCardCompManageOnRec", u"mnuCardComp", u"On recording(s)", u"",
         u"List all recordings containing this work", true, &A::cardCompManageOnRec},
        {u"mnuCardCompManageSep3", u"mnuCardComp", u"-", u"", u"", false},
        {u"mnuCardCompManageRefresh", u"mnuCardComp", u"Refresh", u"Refresh", u"Refresh list", true,
         &A::cardCompManageRefresh},
        {u"mnuCardCompManageSep4", u"mnuCardComp", u"-", u"", u"", false},
        {u"mnuCardCompManageReport", u"mnuCardComp", u"Make report", u"Report", u"Make a report of works", true,
         &A::cardCompManageReport},
        {u"mnuCardSep2", u"mnuCard", u"-", u"", u"", false},
        {u"mnuCardRec", u"mnuCard", u"Related recordings", u"Recordings", u"", false, nullptr, &A::cardRecMenu},
        {u"mnuCardRecGoto", u"mnuCardRec", u"Go to card", u"GoToCard", u"Open selected recording card", true,
         &A::cardRecGoto},
        {u"mnuCardRecRefresh", u"mnuCardRec", u"Refresh", u"Refresh", u"Refresh recording list", true,
         &A::cardRecRefresh},
        {u"mnuCardRecSep1", u"mnuCardRec", u"-", u"", u"", false},
        {u"mnuCardRecReport", u"mnuCardRec", u"Make report", u"Report", u"Make a report of current card recordings",
         true, &A::cardRecReport},
        {u"mnuCardSep3", u"mnuCard", u"-", u"", u"", false},
        {u"mnuCardMedia", u"mnuCard", u"Related media", u"Media", u"", false, nullptr, &A::cardMediaMenu},
        {u"mnuCardMediaAdd", u"mnuCardMedia", u"Add new media", u"Add", u"", false, &A::cardMediaAdd,
         &A::cardMediaAddMenu},
        {u"mnuCardMediaAddFind", u"mnuCardMediaAdd", u"From file", u"Open", u"Load new media from file", true,
         &A::cardMediaAddFind},
        {u"mnuCardMediaAddPaste", u"mnuCardMediaAdd", u"From clipboard", u"Paste", u"Paste new media from clipboard",
         true, &A::cardMediaAddPaste},
        {u"mnuCardMediaRename", u"mnuCardMedia", u"Rename selected media", u"Rename", u"Change selected media title",
         true, &A::cardMediaRename},
        {u"mnuCardMediaRemove", u"mnuCardMedia", u"Remove selected media", u"Delete", u"Remove selected media", true,
         &A::cardMediaRemove},
        {u"mnuCardMediaSep0", u"mnuCardMedia", u"-", u"", u"", false},
        {u"mnuCardMediaUpdate", u"mnuCardMedia", u"Update location", u"Path", u"Update selected media path", true,
         &A::cardMediaUpdate},
        {u"mnuCardMediaSep1", u"mnuCardMedia", u"-", u"", u"", false},
        {u"mnuCardMediaOpen", u"mnuCardMedia", u"Open", u"Run", u"Open selected media file with his associate program",
         true, &A::cardMediaOpen},
        {u"mnuCardMediaExplore", u"mnuCardMedia", u"Explore location (if available)", u"Explore",
         u"Explore file location folder", true, &A::cardMediaExplore},
        {u"mnuCardMediaProperties", u"mnuCardMedia", u"Media file properties", u"Properties",
         u"Show media file properties", true, &A::cardMediaProperties},
        {u"mnuCardMediaSep2", u"mnuCardMedia", u"-", u"", u"", false},
        {u"mnuCardMediaRefresh", u"mnuCardMedia", u"Refresh", u"Refresh", u"Refresh the list", true,
         &A::cardMediaRefresh},
        {u"mnuCardMediaReport", u"mnuCardMedia", u"Make report", u"Report",
         u"Make a report of current card media files", true, &A::cardMediaReport},
        {u"mnuCardSep4", u"mnuCard", u"-", u"", u"", false},
        {u"mnuCardWeb", u"mnuCard", u"Related web links", u"Web", u"", false, nullptr, &A::cardWebMenu},
        {u"mnuCardWebAdd", u"mnuCardWeb", u"Add new web link", u"Add", u"Add new web link", true, &A::cardWebAdd},
        {u"mnuCardWebEdit", u"mnuCardWeb", u"Edit web link", u"Edit", u"Edit selected web link", true, &A::cardWebEdit},
        {u"mnuCardWebRemove", u"mnuCardWeb", u"Remove web link", u"Delete", u"Remove selected web link from database",
         true, &A::cardWebRemove},
        {u"mnuCardWebSep0", u"mnuCardWeb", u"-", u"", u"", false},
        {u"mnuCardWebOpen", u"mnuCardWeb", u"Open", u"Run", u"Go to web page", true, &A::cardWebOpen},
        {u"mnuCardWebSep1", u"mnuCardWeb", u"-", u"", u"", false},
        {u"mnuCardWebReport", u"mnuCardWeb", u"Make report", u"Report", u"Make a report of web links", true,
         &A::cardWebReport},
        {u"mnuCardSep5", u"mnuCard", u"-", u"", u"", false},
        {u"mnuCardRel", u"mnuCard", u"Relationships", u"Relations", u"", false, nullptr, &A::cardRelMenu},
        {u"mnuCardRelManage", u"mnuCardRel", u"Manage relationships", u"Manage", u"Manage current card relationships",
         true, &A::cardRelManage},
        {u"mnuCardRelGoTo", u"mnuCardRel", u"Go to card", u"GoToCard", u"Open selected item card", true,
         &A::cardRelGoTo},
        {u"mnuCardRelSep0", u"mnuCardRel", u"-", u"", u"", false},
        {u"mnuCardRelReport", u"mnuCardRel", u"Make report", u"Report", u"Make a report of relationships", true,
         &A::cardRelReport},
        {u"mnuCardSep6", u"mnuCard", u"-", u"", u"", false},
        {u"mnuCardRecContents", u"mnuCard", u"Recording contents", u"RecContents", u"", false, nullptr,
         &A::cardRecContentsMenu},
        {u"mnuCardRecContentsManage", u"mnuCardRecContents", u"Manage recording contents", u"Manage",
         u"Manage works on recording", true, &A::cardRecContentsManage},
        {u"mnuCardSep7", u"mnuCardRecContents", u"-", u"", u"", false},
        {u"mnuCardRecContentsGoTo", u"mnuCardRecContents", u"Go to artist card", u"GoToCard",
         u"Open selected artist card", true, &A::cardRecContentsGoTo},
        {u"mnuCardRecContentsRefresh", u"mnuCardRecContents", u"Refresh", u"Refresh",
         u"Refresh current recording specifications", true, &A::cardRecContentsRefresh},
        {u"mnuCardSep8", u"mnuCardRecContents", u"-", u"", u"", false},
        {u"mnuCardRecContentsReport", u"mnuCardRecContents", u"Make report", u"Report",
         u"Make a report of recording specifications", true, &A::cardRecContentsReport},
        {u"mnuCardSep9", u"mnuCard", u"-", u"", u"", false},
        {u"mnuCardWorkCard", u"mnuCard", u"Work card", u"", u"", false, nullptr, &A::cardWorkCardMenu},
        {u"mnuCardWorkCardEdit", u"mnuCardWorkCard", u"Edit work", u"Edit", u"Edit the work", true,
         &A::cardWorkCardEdit},
        {u"mnuCardWorkCardSep0", u"mnuCardWorkCard", u"-", u"", u"", false},
        {u"mnuCardWorkCardExport", u"mnuCardWorkCard", u"Export to file", u"",
         u"Export current work card to rich text file", true, &A::cardWorkCardExport},
        {u"mnuCardWorkCardSep1", u"mnuCardWorkCard", u"-", u"", u"", false},
        {u"mnuCardWorkCardGoto", u"mnuCardWorkCard", u"Go to card", u"GoToCard", u"Go to selected recording card", true,
         &A::cardWorkCardGoto},
        {u"mnuManage", u"", u"&Manage", u"", u"", false, nullptr, &A::manageMenu},
        {u"mnuManageGenres", u"mnuManage", u"Global Genres", u"Genre", u"Manage global genres", false,
         &A::manageGenres},
        {u"mnuManageSep0", u"mnuManage", u"-", u"", u"", false},
        {u"mnuManageLabels", u"mnuManage", u"Labels", u"Label", u"Manage labels", false, &A::manageLabels},
        {u"mnuManageSupports", u"mnuManage", u"Supports", u"Support", u"Manage supports", false, &A::manageSupports},
        {u"mnuManageSources", u"mnuManage", u"Sources", u"Source", u"Manage sources", false, &A::manageSources},
        {u"mnuTools", u"", u"&Tools", u"", u"", false, nullptr, &A::toolsMenu},
        {u"mnuToolsQuick", u"mnuTools", u"Quick search", u"Quick", u"Quick search in database", false, &A::toolsQuick},
        {u"mnuToolsManageClass", u"mnuTools", u"Manage classifications", u"Class", u"Manage classifications", false,
         &A::toolsManageClass},
        {u"mnuToolsSep0", u"mnuTools", u"-", u"", u"", false},
        {u"mnuToolsBatchImport", u"mnuTools", u"Internal lists", u"cp", u"Internal lists import", false, nullptr,
         &A::toolsBatchImportMenu},
        {u"mnuToolsBatchImportCps", u"mnuToolsBatchImport", u"Batch import composers", u"BatchCps",
         u"Import multiple composers", false, &A::toolsBatchImportCps},
        {u"mnuToolsBatchImportPfr", u"mnuToolsBatchImport", u"Batch import performers", u"BatchPfr",
         u"Import multiple performers", false, &A::toolsBatchImportPfr},
        {u"mnuToolsSep1", u"mnuTools", u"-", u"", u"", false},
        {u"mnuToolsCatalogs", u"mnuTools", u"Composers catalogs", u"Catalog", u"Upload / download composers catalogs",
         false, nullptr, &A::toolsCatalogsMenu},
        {u"mnuToolsCatalogsUploads", u"mnuToolsCatalogs", u"Uploads", u"UploadCatalog",
         u"Uploads composers catalogs to the Velloran website", false, &A::toolsCatalogsUploads},
        {u"mnuToolsCatalogsDownloads", u"mnuToolsCatalogs", u"Downloads", u"DownloadCatalog",
         u"Downloads composers catalogs from the Velloran website", false, &A::toolsCatalogsDownloads},
        {u"mnuToolsCatalogsSep", u"mnuToolsCatalogs", u"-", u"", u"", false},
        {u"mnuToolsCatalogsList", u"mnuToolsCatalogs", u"List", u"Table", u"List imported composers catalogs", false,
         &A::toolsCatalogsList},
        {u"mnuToolsSep2", u"mnuTools", u"-", u"", u"", false},
        {u"mnuToolsWebImport", u"mnuTools", u"Web import", u"WebImport", u"Web import", false, nullptr,
         &A::toolsWebImportMenu},
        {u"mnuToolsWebImportWorklist", u"mnuToolsWebImport", u"Composers worklists", u"Comp",
         u"Import composers worklists from the web", false, &A::toolsWebImportWorklist},
        {u"mnuToolsWebImportRec", u"mnuToolsWebImport", u"Recordings", u"Recordings", u"Import recordings from the web",
         false, &A::toolsWebImportRec},
        {u"mnuToolsWebImportFreeDB", u"mnuToolsWebImport", u"FreeDB search", u"FreeDB", u"FreeDB search", false,
         &A::toolsWebImportFreeDB},
        {u"mnuToolsSep3", u"mnuTools", u"-", u"", u"", false},
        {u"mnuToolsImport", u"mnuTools", u"File import", u"Import", u"Import lists from file wizard", false,
         &A::toolsImport},
        {u"mnuToolsSep4", u"mnuTools", u"-", u"", u"", false},
        {u"mnuToolsWebBuilder", u"mnuTools", u"Web pages builder", u"WebBuilder", u"Web pages builder", false,
         &A::toolsWebBuilder},
        {u"mnuToolsSep5", u"mnuTools", u"-", u"", u"", false},
        {u"mnuToolsGoogle", u"mnuTools", u"Google search", u"Google", u"Google search", false, nullptr,
         &A::toolsGoogleMenu},
        {u"mnuToolsGoogleGeneric", u"mnuToolsGoogle", u"Generic", u"GoogleGeneric", u"Generic search", true,
         &A::toolsGoogleGeneric},
        {u"mnuToolsGoogleImages", u"mnuToolsGoogle", u"Images", u"GoogleImages", u"Images search", true,
         &A::toolsGoogleImages},
        {u"mnuToolsAmazon", u"mnuTools", u"Amazon search", u"Amazon", u"Amazon search", false, &A::toolsAmazon},
        {u"mnuToolsSep6", u"mnuTools", u"-", u"", u"", false},
        {u"mnuToolsQuery", u"mnuTools", u"Query and Reports", u"Report", u"Query and Reports", false, &A::toolsQuery},
        {u"mnuToolsGlobalStat", u"mnuTools", u"Global statistics", u"Stat", u"Show Velloran statistics", false,
         &A::toolsGlobalStat},
        {u"mnuToolsSep7", u"mnuTools", u"-", u"", u"", false},
        {u"mnuToolsZoom", u"mnuTools", u"Zoom", u"ZoomMenu", u"Zoom", false, nullptr, &A::toolsZoomMenu},
        {u"mnuToolsZoomIn", u"mnuToolsZoom", u"Zoom in", u"ZoomInMenu", u"Zoom in", true, &A::toolsZoomIn},
        {u"mnuToolsZoomOut", u"mnuToolsZoom", u"Zoom out", u"ZoomOutMenu", u"Zoom out", true, &A::toolsZoomOut},
        {u"mnuToolsZoomNone", u"mnuToolsZoom", u"None", u"Pointer", u"None", true, &A::toolsZoomNone},
        {u"mnuToolsSep8", u"mnuTools", u"-", u"", u"", false},
        {u"mnuToolsChar", u"mnuTools", u"Special characters", u"Charmap", u"Special characters", false, &A::toolsChar},
        {u"mnuToolsRun", u"mnuTools", u"Run", u"Run", u"Run external program", false, nullptr, &A::toolsRunMenu},
        {u"mnuToolsVolume", u"mnuToolsRun", u"Volume control", u"Volume", u"Adjust volume (sound card required)", false,
         &A::toolsVolume},
        {u"mnuToolsNotepad", u"mnuToolsRun", u"Notepad", u"Notepad", u"Quick launch Notepad", false, &A::toolsNotepad},
        {u"mnuToolsWordpad", u"mnuToolsRun", u"Wordpad", u"rtf", u"Quick launch Wordpad", false, &A::toolsWordpad},
        {u"mnuToolsBrowser", u"mnuToolsRun", u"Browser", u"Browser", u"Quick launch default web browser", false,
         &A::toolsBrowser},
        {u"mnuToolsSep9", u"mnuTools", u"-", u"", u"", false},
        {u"mnuToolsUtility", u"mnuTools", u"Utility", u"Utility", u"", false, nullptr, &A::toolsUtilityMenu},
        {u"mnuToolsRecCheck", u"mnuToolsUtility", u"Incomplete recordings", u"MissedRec",
         u"Show the incomplete parts in recordings", false, &A::toolsRecCheck},
        {u"mnuToolsAlign", u"mnuToolsUtility", u"Align files / records", u"Align",
         u"Align database records with relative files", false, &A::toolsAlign},
        {u"mnuToolsUpdateMedia", u"mnuToolsUtility", u"Media files locations update", u"Rename",
         u"Update the locations of the recorded media files", false, &A::toolsUpdateMedia},
        {u"mnuToolsCleanup", u"mnuToolsUtility", u"Database cleanup", u"Cleanup", u"Database cleanup", false,
         &A::toolsCleanup},
        {u"mnuToolsSep12", u"mnuTools", u"-", u"", u"", false},
        {u"mnuToolsSettings", u"mnuTools", u"Settings", u"Settings", u"Program settings", false, &A::toolsSettings},
        {u"mnuWindow", u"", u"&Window", u"", u"", false, nullptr, &A::windowMenu},
        {u"mnuWindowFit", u"mnuWindow", u"Fit current card", u"FitCard", u"Fit current card", true, &A::windowFit},
        {u"mnuWindowCurrent", u"mnuWindow", u"Close current card", u"CloseCard", u"Close current card", true,
         &A::windowCurrent},
        {u"mnuWindowSep0", u"mnuWindow", u"-", u"", u"", false},
        {u"mnuWindowPic", u"mnuWindow", u"Close all pictures", u"CloseAllPic", u"Close all pictures", true,
         &A::windowPic},
        {u"mnuWindowCards", u"mnuWindow", u"Close all cards", u"CloseAllCards", u"Close all cards", true,
         &A::windowCards},
        {u"mnuWindowWorks", u"mnuWindow", u"Close all works", u"Comp", u"Close all works", true, &A::windowWorks},
        {u"mnuWindowAll", u"mnuWindow", u"Close all", u"CloseAll", u"Close all forms", true, &A::windowAll},
        {u"mnuWindowSep1", u"mnuWindow", u"-", u"", u"", false},
        {u"mnuWindowTileH", u"mnuWindow", u"Tile horizontally", u"TileH", u"Tile child forms horizontally", true,
         &A::windowTileH},
        {u"mnuWindowTileV", u"mnuWindow", u"Tile vertically", u"TileV", u"Tile child forms vertically", true,
         &A::windowTileV},
        {u"mnuWindowTileC", u"mnuWindow", u"Cascade", u"Cascade", u"Tile child forms cascade", true, &A::windowTileC},
        {u"mnuHelp", u"", u"&Help", u"", u"", false, nullptr, &A::helpMenu},
        {u"mnuHelpHelp", u"mnuHelp", u"Help", u"Help", u"Show help", false, &A::helpHelp},
        {u"mnuHelpWhatsNew", u"mnuHelp", u"What's new", u"", u"", false, &A::helpWhatsNew},
        {u"mnuHelpSep0", u"mnuHelp", u"-", u"", u"", false},
        {u"mnuHelpAbout", u"mnuHelp", u"About Velloran", u"Violin", u"About Velloran", false, &A::helpAbout},
        {u"mnuHelpSite", u"mnuHelp", u"Velloran web site", u"Browser", u"Go to Velloran Cantavest website", false,
         &A::helpSite},
    };
    // The list is built on the first call and lives until the program ends, so references to its
    // rows stay valid; its texts are pointers to string literals, which live as long.
    return items;
}

// The first field is the name that ties a bar to its buttons: mdiToolbarButtons repeats it in the
// toolbar field of its rows. A name changed here has to change there too, and tbrRadar also in the
// image list choice of buildMdiToolbarButtons, which compares the bar's object name.
const QList<MdiToolbar> &mdiToolbars()
{
    static const QList<MdiToolbar> bars{
        {u"tbrFiles", u"New", 1}, {u"tbrManage", u"Manage", 1}, {u"tbrImages", u"Card", 2},
        {u"tbrDoc", u"", 2},      {u"tbrPic", u"Pic Size", 1},  {u"tbrTools", u"Tools", 2},
        {u"tbrRadar", u"", 2},    {u"tbrWindow", u"Window", 1}, {u"tbrPicToolbox", u"", 1},
    };
    return bars;
}

// Each row names its toolbar and key, then the style, the image and texts, the start-disabled flag
// and up to three member pointers: the menu item the button triggers, the menu it drops down and
// the member that receives the button's own action. What the builder reads depends on the style:
// Separator uses none of the later fields, Placeholder only the key, DropDown the menu, Normal the
// item. The third pointer is honoured for Normal, DropDown and Check alike.
const QList<MdiToolbarButton> &mdiToolbarButtons()
{
    using S = MdiButtonStyle;
    using A = MainWinActions;
    // Within one bar the buttons appear in row order. Some keys carry meaning outside the table:
    // Images and Docs are compared by name in the builder, and txtImage, txtDoc and cboPic are
    // passed to the caller's editor function. ToolsAmazon is a Normal row without a menu item, so
    // the builder connects nothing to it and only stores its action in amazonButton. The docking
    // code takes the first action on its toolbox bar as the toggle, so PicToolboxHideShow should
    // stay the first row of tbrPicToolbox.
    static const QList<MdiToolbarButton> buttons{
        {u"tbrFiles", u"NewCps", S::Normal, u"c", u"New Composer", u"", false, &A::fileCps},
        {u"tbrFiles", u"NewPfr", S::Normal, u"p", u"New Performer", u"", false, &A::filePfr},
        {u"tbrFiles", u"NewRec", S::Normal, u"Recordings", u"New Recording", u"", false, &A::fileRec},
        {u"tbrFiles", u"NewUser", S::Normal, u"User", u"New Custom", u"", false, &A::fileUser},
        {u"tbrFiles", u"", S::Separator, u"", u"", u"", false},
        {u"tbrManage", u"ManageGenre", S::Normal, u"Genre", u"Manage Genres", u"", false, &A::manageGenres},
        {u"tbrManage", u"", S::Separator, u"", u"", u"", false},
        {u"tbrManage", u"ManageLabel", S::Normal, u"Label", u"Manage Labels", u"", false, &A::manageLabels},
        {u"tbrManage", u"ManageSupport", S::Normal, u"Support", u"Manage Supports", u"", false, &A::manageSupports},
        {u"tbrManage", u"ManageSource", S::Normal, u"Source", u"Manage Sources", u"", false, &A::manageSources},
        {u"tbrManage", u"", S::Separator, u"", u"", u"", false},
        {u"tbrImages", u"Images", S::DropDown, u"Images", u"Images", u"", false, nullptr, &A::cardImagesMenu,
         &A::imagesButton},
        {u"tbrImages", u"Back1", S::Normal, u"Back", u"Back", u"", true, &A::cardImagesBack, nullptr, &A::back1Button},
        {u"tbrImages", u"txtImage", S::Placeholder, u"", u"", u"", false},
        {u"tbrImages", u"Forward1", S::Normal, u"Forward", u"Forward", u"", true, &A::cardImagesForward, nullptr,
         &A::forward1Button},
        {u"tbrImages", u"", S::Separator, u"", u"", u"", false},
        {u"tbrDoc", u"Docs", S::DropDown, u"Doc", u"Documents", u"", false, nullptr, &A::cardDocMenu, &A::docsButton},
        {u"tbrDoc", u"Back2", S::Normal, u"Back", u"Back", u"", true, &A::cardDocBack, nullptr, &A::back2Button},
        {u"tbrDoc", u"txtDoc", S::Placeholder, u"", u"", u"", false},
        {u"tbrDoc", u"Forward2", S::Normal, u"Forward", u"Forward", u"", true, &A::cardDocForward, nullptr,
         &A::forward2Button},
        {u"tbrDoc", u"", S::Separator, u"", u"", u"", false},
        {u"tbrPic", u"cboPic", S::Placeholder, u"", u"", u"", false},
        {u"tbrPic", u"", S::Separator, u"", u"", u"", false},
        {u"tbrTools", u"ToolsQuick", S::Normal, u"Quick", u"Quick search", u"", false, &A::toolsQuick},
        {u"tbrTools", u"ToolsManageClass", S::Normal, u"Class", u"Manage Classifications", u"", false,
         &A::toolsManageClass},
        {u"tbrTools", u"ToolsLists", S::DropDown, u"cp", u"Internal lists import", u"", false, nullptr,
         &A::toolsBatchImportMenu},
        {u"tbrTools", u"ToolsCatalogs", S::DropDown, u"Catalog", u"Upload / download composers catalogs", u"", false,
         nullptr, &A::toolsCatalogsMenu},
        {u"tbrTools", u"ToolsWeb", S::DropDown, u"WebImport", u"Web import", u"", false, nullptr,
         &A::toolsWebImportMenu},
        {u"tbrTools", u"ToolsImport", S::Normal, u"Import", u"File import", u"", false, &A::toolsImport},
        {u"tbrTools", u"ToolsWebBuilder", S::Normal, u"WebBuilder", u"Web pages builder", u"", false,
         &A::toolsWebBuilder},
        {u"tbrTools", u"ToolsGoogle", S::DropDown, u"Google", u"Google search", u"", false, nullptr,
         &A::toolsGoogleMenu},
        {u"tbrTools", u"ToolsAmazon", S::Normal, u"Amazon", u"Amazon search", u"", false, nullptr, nullptr,
         &A::amazonButton},
        {u"tbrTools", u"ToolsQuery", S::Normal, u"Report", u"Query and Reports", u"", false, &A::toolsQuery},
        {u"tbrTools", u"ToolsStat", S::Normal, u"Stat", u"Global statistics", u"", false, &A::toolsGlobalStat},
        {u"tbrTools", u"ToolsChar", S::Normal, u"Charmap", u"Special characters", u"", false, &A::toolsChar},
        {u"tbrTools", u"ToolsVolume", S::Normal, u"Volume", u"Volume control", u"", false, &A::toolsVolume},
        {u"tbrTools", u"ToolsPreferences", S::Normal, u"Settings", u"Settings", u"", false, &A::toolsSettings},
        {u"tbrTools", u"", S::Separator, u"", u"", u"", false},
        {u"tbrRadar", u"Radar", S::Check, u"Radar1", u"Radar", u"RADAR", false, nullptr, nullptr, &A::radarButton},
        {u"tbrWindow", u"WinCloseAllCards", S::Normal, u"CloseAllCards", u"Close all cards", u"", false,
         &A::windowCards},
        {u"tbrWindow", u"WinCloseAllPic", S::Normal, u"CloseAllPic", u"Close all pictures", u"", false, &A::windowPic},
        {u"tbrWindow", u"WinCloseAll", S::Normal, u"CloseAll", u"Close all forms", u"", false, &A::windowAll},
        {u"tbrWindow", u"", S::Separator, u"", u"", u"", false},
        {u"tbrPicToolbox", u"PicToolboxHideShow", S::Check, u"Toolbox", u"", u"Toolbox", false, nullptr, nullptr,
         &A::toolboxButton},
    };
    // The disabled flag of a button is independent of the one on its menu item: WinCloseAllCards
    // starts enabled although mnuWindowCards starts disabled.
    return buttons;
}

// Walks the menu table twice: once to learn which names occur as a parent, and once to create the
// objects. A row becomes a top-level menu when its parent is empty, a separator when its caption
// is a dash, a submenu when another row names it as parent, and a plain action otherwise, tested
// in that order. Existing entries of the bar are not removed, so a second call on the same bar
// would add all the menus again.
void buildMdiMenus(QMenuBar &bar, MainWinActions &actions)
{
    const QList<MdiMenuItem> &items = mdiMenuItems();
    // Submenus have to be known before their first child is read, because a QMenu and a plain
    // action are created differently. The empty parent of the top-level rows goes in as well but
    // matches nothing, as no row has an empty name.
    QSet<QString> parents;
    for (const MdiMenuItem &i : items)
        parents.insert(QString::fromUtf16(i.parent));
    // Menus created so far, by row name. Filling it during the walk is what makes the table order
    // binding: mnuCardImagesAdd enters here before mnuCardImagesAddFile looks it up.
    QHash<QString, QMenu *> menus;
    for (const MdiMenuItem &i : items) {
        const QString name = QString::fromUtf16(i.name);
        const QString parentName = QString::fromUtf16(i.parent);
        const QString caption = QString::fromUtf16(i.caption);
        // Top-level rows end in this block, so their disabled flag and action pointer are not
        // looked at; a value set there in the table would have no effect.
        if (parentName.isEmpty()) {
            QMenu *m = bar.addMenu(caption);
            m->setObjectName(name);
            m->menuAction()->setObjectName(name);
            menus.insert(name, m);
            if (i.menu)
                actions.*i.menu = m;
            continue;
        }
        // Null for an unknown or misspelt parent, or one listed further down. The row is then
        // skipped, and with it its whole subtree, because a skipped submenu never enters the hash.
        QMenu *parent = menus.value(parentName);
        if (!parent)
            continue;
        // Only the caption marks a separator. It gets its name for lookups but skips everything
        // below, so it never lands in startDisabled or in a member of MainWinActions.
        if (caption == QLatin1String("-")) {
            parent->addSeparator()->setObjectName(name);
            continue;
        }
        QAction *a = nullptr;
        // True when some row gives this name as its parent. mnuCardImages takes this branch
        // because of mnuCardImagesBack; mnuCardImagesBack itself is no row's parent and becomes a
        // plain action.
        if (parents.contains(name)) {
            QMenu *sub = parent->addMenu(caption);
            // The suffix keeps the submenu apart from its action, which receives the bare name
            // further down: mnuCardDoc yields a menu called mnuCardDocMenu and an action called
            // mnuCardDoc.
            sub->setObjectName(name + QStringLiteral("Menu"));
            // The submenu opens from its parent through this action, so disabling it would put the
            // whole submenu out of reach. The submenu rows in the table all start enabled.
            a = sub->menuAction();
            menus.insert(name, sub);
            if (i.menu)
                actions.*i.menu = sub;
        } else {
            // The parent menu owns the new action, so a pointer kept in MainWinActions is valid
            // only as long as that menu exists.
            a = parent->addAction(caption);
        }
        a->setObjectName(name);
        a->setEnabled(!i.disabled);
        // Records which actions began greyed, which could not be told later from their enabled
        // state once that has changed. Of the entries under mnuWindow, for example, all but the
        // separators go in.
        if (i.disabled)
            actions.startDisabled.insert(a);
        // Submenu rows can reach this too: for mnuCardMediaAdd the submenu's action is stored in
        // cardMediaAdd after the submenu itself went into cardMediaAddMenu.
        if (i.action)
            actions.*i.action = a;
    }
}

namespace {

// Opens the menu from the button's lower left corner, for a click on the main part of the Images
// and Docs buttons. The call returns only when the menu has closed, because exec runs its own
// event loop. Without a menu it does nothing.
void showDropDown(QToolButton *button, QMenu *menu)
{
    // exec wants screen coordinates: for a button 24 pixels high whose top left corner is at (300,
    // 60) on the screen, the point passed is (300, 84).
    if (menu)
        menu->exec(button->mapToGlobal(QPoint(0, button->height())));
}

} // namespace

// Fills the existing toolbars from the button table. bars maps toolbar names to toolbars, and
// editor supplies the widget for a Placeholder row from the row's key, so it must be callable
// whenever a bar with such a row is present. Menus and menu items are read from actions, therefore
// buildMdiMenus must have filled it first; in return actions receives the button actions and, in
// itemButtons, the pairs of button action and menu item.
void buildMdiToolbarButtons(const QHash<QString, QToolBar *> &bars,
                            const std::function<QWidget *(const QString &)> &editor, MainWinActions &actions)
{
    for (const MdiToolbarButton &b : mdiToolbarButtons()) {
        // A name that is not in the hash gives null, so a caller can pass some of the bars and
        // just those are filled.
        QToolBar *bar = bars.value(QString::fromUtf16(b.toolbar));
        if (!bar)
            continue;
        const QString key = QString::fromUtf16(b.key);
        // The bar's object name is compared here, not the table's toolbar field, so the caller
        // must have named the radar bar tbrRadar before this call; under another name its image
        // would be looked up in IL16.
        const ImageList list = bar->objectName() == QLatin1String("tbrRadar") ? ImageList::ILRadar : ImageList::IL16;
        // Separators and placeholders need no action from the table, so both are finished before
        // one is created. The continue statements belong to the loop, not to the switch.
        switch (b.style) {
        case MdiButtonStyle::Separator:
            bar->addSeparator();
            continue;
        case MdiButtonStyle::Placeholder:
            // addWidget returns the action that wraps the widget, and it is this action that is
            // named, txtImageHolder for txtImage. Showing or hiding the widget on a toolbar goes
            // through that action. The toolbar takes over the widget.
            bar->addWidget(editor(key))->setObjectName(key + QStringLiteral("Holder"));
            continue;
        default:
            break;
        }
        auto *a =
            new QAction(IconRegistry::icon(list, QString::fromUtf16(b.image)), QString::fromUtf16(b.caption), bar);
        a->setObjectName(key);
        a->setToolTip(QString::fromUtf16(b.tooltip));
        // Unlike a disabled menu row, a disabled button is not entered in startDisabled; only
        // itemButtons and the button member keep hold of it.
        a->setEnabled(!b.disabled);
        // Done before the styles part ways, so a drop-down such as Images and a toggle such as
        // Radar are stored in their members just like a Normal button.
        if (b.button)
            actions.*b.button = a;
        if (b.style == MdiButtonStyle::DropDown) {
            auto *button = new QToolButton(bar);
            // The button takes icon, text, tooltip and enabled state from the action and follows
            // later changes, so code that disables the stored action greys the button as well.
            button->setDefaultAction(a);
            // This mode splits the button: the arrow opens the menu through Qt, while the main
            // part triggers the default action and leaves the rest to the handler below.
            button->setPopupMode(QToolButton::MenuButtonPopup);
            button->setAutoRaise(true);
            button->setObjectName(key + QStringLiteral("Button"));
            // Fetched once and captured by value in the handler, so the menu has to exist by now;
            // filling the member of actions later would not reach this button.
            QMenu *menu = b.menu ? actions.*b.menu : nullptr;
            // Qt's own drop-down would not run the family's enabling first; ours does, below the band.
            QObject::connect(button, &QToolButton::triggered, button, [button, menu, a, key](QAction *chosen) {
                // The signal also arrives for entries picked from the menu. The comparison with
                // the button's own action sorts those out, otherwise choosing an entry would open
                // the menu again. The key test limits this to Images and Docs; on the other
                // drop-downs, such as ToolsGoogle, a click on the main part does nothing here.
                if (chosen == a && (key == QLatin1String("Images") || key == QLatin1String("Docs")))
                    showDropDown(button, menu);
            });
            // The tool button does not take ownership: the same QMenu hangs in the menu bar and on
            // this button, so an entry enabled or disabled for one shows that state in both.
            button->setMenu(menu);
            bar->addWidget(button);
            continue;
        }
        if (b.style == MdiButtonStyle::Check) {
            // Toggle rows get no connection here. Their actions are handed out through radarButton
            // and toolboxButton, and the response to a toggle has to be attached to those.
            a->setCheckable(true);
            bar->addAction(a);
            // The toolbar creates the widget for an action when the action is added, so this
            // lookup works only after addAction. The style applies to this one button and puts its
            // text next to the icon.
            if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(a)))
                button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            continue;
        }
        bar->addAction(a);
        // ToolsAmazon is the one Normal row that stops here, since it names no item.
        if (QAction *menuItem = b.item ? actions.*b.item : nullptr) {
            actions.itemButtons.append(qMakePair(a, menuItem));
            // The button runs its item's command even while the item waits for its menu's enabling.
            QObject::connect(a, &QAction::triggered, menuItem, [menuItem] {
                // QAction::trigger does nothing on a disabled action, so the item is enabled for
                // the length of the call and then given back the state found here.
                // WinCloseAllCards shows it: while mnuWindowCards is still disabled, a click
                // enables it, runs its command and disables it again. The menu item is the context
                // object of the connection, so the connection ends with the item.
                const bool was = menuItem->isEnabled();
                menuItem->setEnabled(true);
                menuItem->trigger();
                menuItem->setEnabled(was);
            });
        }
    }
    // The size depends on the contents, so this waits until all rows are placed. It runs over
    // every bar passed in, even one without rows in the table.
    for (QToolBar *bar : bars)
        bar->adjustSize();
}

} // namespace vl
