#include "mainwin/ui/mdimenus.h"

#include "core/iconregistry.h"
#include "core/ui/popmenu.h"

#include <QHash>
#include <QMenu>
#include <QMenuBar>

namespace vl {

const QList<MdiMenuItem> &mdiMenuItems()
{
    static const QList<MdiMenuItem> items{
        {u"mnuFile", u"", u"&File", u"", u"", false},
        {u"mnuFileCps", u"mnuFile", u"New composer", u"c", u"Add new composer to collection", false},
        {u"mnuFilePfr", u"mnuFile", u"New performer", u"p", u"Add new performer to collection", false},
        {u"mnuFileRec", u"mnuFile", u"New recording", u"Recordings", u"Add new recording to collection", false},
        {u"mnuFileUser", u"mnuFile", u"New custom", u"User", u"Add new custom item to collection", false},
        {u"mnuFileSep1", u"mnuFile", u"-", u"", u"", false},
        {u"mnuFileExit", u"mnuFile", u"Exit", u"Exit", u"Close the program", false},
        {u"mnuToolbox", u"", u"T&oolbox", u"", u"", false},
        {u"mnuToolboxGoto", u"mnuToolbox", u"Go to Card", u"GoToCard", u"Go to Card", false},
        {u"mnuToolboxRefresh", u"mnuToolbox", u"Refresh", u"Refresh", u"Refresh the list", false},
        {u"mnuToolboxAdd", u"mnuToolbox", u"Add new item", u"Add", u"Add a new item", false},
        {u"mnuToolboxEdit", u"mnuToolbox", u"Edit item", u"Edit", u"Edit the selected item", false},
        {u"mnuToolboxDelete", u"mnuToolbox", u"Delete item", u"Delete", u"Delete the selected item(s)", false},
        {u"mnuToolboxMigrate", u"mnuToolbox", u"Migrate item", u"AU", u"Migrate the selected item", false},
        {u"mnuShow", u"", u"&Show", u"", u"", false},
        {u"mnuShowDoc", u"mnuShow", u"Related documents", u"Doc", u"Show related documents", true},
        {u"mnuShowComp", u"mnuShow", u"Related works", u"Comp", u"Show related works", true},
        {u"mnuShowRec", u"mnuShow", u"Related recordings", u"Recordings", u"Show related recordings", true},
        {u"mnuShowWeb", u"mnuShow", u"Related web links", u"Web", u"Show related web links", true},
        {u"mnuShowMedia", u"mnuShow", u"Related media files", u"Media", u"Show related media files", true},
        {u"mnuShowRel", u"mnuShow", u"Relationships", u"Relations", u"Show related relationships", true},
        {u"mnuShowSep0", u"mnuShow", u"-", u"", u"", false},
        {u"mnuShowRecContents", u"mnuShow", u"Recording contents", u"RecContents", u"Show recording contents", true},
        {u"mnuCard", u"", u"&Card", u"", u"", false},
        {u"mnuCardImages", u"mnuCard", u"Related images", u"Images", u"Manage current card images", false},
        {u"mnuCardImagesBack", u"mnuCardImages", u"Previous image", u"Back", u"Show previous image", true},
        {u"mnuCardImagesForward", u"mnuCardImages", u"Next image", u"Forward", u"Show next image", true},
        {u"mnuCardImagesSep0", u"mnuCardImages", u"-", u"", u"", false},
        {u"mnuCardImagesAdd", u"mnuCardImages", u"Add new image", u"Add", u"Add a new image to the card", false},
        {u"mnuCardImagesAddFile", u"mnuCardImagesAdd", u"From file", u"Open",
         u"Add new image to current card from image file", true},
        {u"mnuCardImagesAddClip", u"mnuCardImagesAdd", u"From clipboard", u"Paste",
         u"Add new image to current card from clipboard", true},
        {u"mnuCardImagesRename", u"mnuCardImages", u"Rename current image", u"Rename", u"Rename current image", true},
        {u"mnuCardImagesRemove", u"mnuCardImages", u"Remove current image", u"Delete",
         u"Permanently remove current image", true},
        {u"mnuCardImagesReplace", u"mnuCardImages", u"Replace current image", u"",
         u"Replace current image with a new image", false},
        {u"mnuCardImagesReplaceFile", u"mnuCardImagesReplace", u"Load new image from file", u"Open",
         u"Replace current image with a new image from file", true},
        {u"mnuCardImagesReplaceClip", u"mnuCardImagesReplace", u"Paste new image from clipboard", u"Paste",
         u"Replace current image with a new image from clipboard", true},
        {u"mnuCardImagesSep1", u"mnuCardImages", u"-", u"", u"", false},
        {u"mnuCardImagesAll", u"mnuCardImages", u"Load all images", u"", u"Load all images of current card", true},
        {u"mnuCardImagesSort", u"mnuCardImages", u"Sort images", u"Sort", u"Sort current card images", true},
        {u"mnuCardImagesExport", u"mnuCardImages", u"Export current image to file", u"",
         u"Export current image to file", true},
        {u"mnuCardImagesCopy", u"mnuCardImages", u"Copy", u"Copy", u"Copy to clipboard", true},
        {u"mnuCardSep0", u"mnuCard", u"-", u"", u"", false},
        {u"mnuCardDoc", u"mnuCard", u"Related documents", u"Doc", u"", false},
        {u"mnuCardDocBack", u"mnuCardDoc", u"Previous document ", u"Back", u"Show previous document", true},
        {u"mnuCardDocForward", u"mnuCardDoc", u"Next document", u"Forward", u"Show next document", true},
        {u"mnuCardDocSep", u"mnuCardDoc", u"-", u"", u"", false},
        {u"mnuCardDocAdd", u"mnuCardDoc", u"Add new document", u"Add", u"Add new document to current card", true},
        {u"mnuCardDocEdit", u"mnuCardDoc", u"Edit current document", u"Edit", u"Edit current document", true},
        {u"mnuCardDocRename", u"mnuCardDoc", u"Rename current document", u"Rename", u"Rename current document", true},
        {u"mnuCardDocRemove", u"mnuCardDoc", u"Remove current document", u"Delete",
         u"Permanently remove current document", true},
        {u"mnuCardDocSep0", u"mnuCardDoc", u"-", u"", u"", false},
        {u"mnuCardDocList", u"mnuCardDoc", u"List documents", u"DocList", u"List all documents", true},
        {u"mnuCardDocSort", u"mnuCardDoc", u"Sort documents", u"Sort", u"Sort current card documents", true},
        {u"mnuCardDocReport", u"mnuCardDoc", u"Make report", u"Report", u"Make a report of current card document(s)",
         true},
        {u"mnuCardDocExport", u"mnuCardDoc", u"Export current document to file", u"",
         u"Export current document to rich text file", true},
        {u"mnuCardDocCopy", u"mnuCardDoc", u"Copy", u"Copy", u"Copy selected text to clipboard", true},
        {u"mnuCardSep1", u"mnuCard", u"-", u"", u"", false},
        {u"mnuCardComp", u"mnuCard", u"Composer works", u"Comp", u"", false},
        {u"mnuCardCompManageAdd", u"mnuCardComp", u"Add new work", u"Add", u"Add new work to current composer", true},
        {u"mnuCardCompManageEdit", u"mnuCardComp", u"Edit work", u"Edit", u"Edit selected work", true},
        {u"mnuCardCompManageRemove", u"mnuCardComp", u"Remove work", u"Delete", u"Remove current work from database",
         true},
        {u"mnuCardCompManageSepx", u"mnuCardComp", u"-", u"", u"", false},
        {u"mnuCardCompManageMassiveChanges", u"mnuCardComp", u"Massive changes", u"", u"", true},
        {u"mnuCardCompManageSepy", u"mnuCardComp", u"-", u"", u"", false},
        {u"mnuCardCompManageShowAsCard", u"mnuCardComp", u"Show as card", u"", u"", true},
        {u"mnuCardCompManageSepz", u"mnuCardComp", u"-", u"", u"", false},
        {u"mnuCardCompManageCatalog", u"mnuCardComp", u"Catalog", u"Catalog", u"Manage composer catalog", true},
        {u"mnuCardCompManageSep2", u"mnuCardComp", u"-", u"", u"", false},
        {u"mnuCardCompManageOnRec", u"mnuCardComp", u"On recording(s)", u"",
         u"List all recordings containing this work", true},
        {u"mnuCardCompManageSep3", u"mnuCardComp", u"-", u"", u"", false},
        {u"mnuCardCompManageRefresh", u"mnuCardComp", u"Refresh", u"Refresh", u"Refresh list", true},
        {u"mnuCardCompManageSep4", u"mnuCardComp", u"-", u"", u"", false},
        {u"mnuCardCompManageReport", u"mnuCardComp", u"Make report", u"Report", u"Make a report of works", true},
        {u"mnuCardSep2", u"mnuCard", u"-", u"", u"", false},
        {u"mnuCardRec", u"mnuCard", u"Related recordings", u"Recordings", u"", false},
        {u"mnuCardRecGoto", u"mnuCardRec", u"Go to card", u"GoToCard", u"Open selected recording card", true},
        {u"mnuCardRecRefresh", u"mnuCardRec", u"Refresh", u"Refresh", u"Refresh recording list", true},
        {u"mnuCardRecSep1", u"mnuCardRec", u"-", u"", u"", false},
        {u"mnuCardRecReport", u"mnuCardRec", u"Make report", u"Report", u"Make a report of current card recordings",
         true},
        {u"mnuCardSep3", u"mnuCard", u"-", u"", u"", false},
        {u"mnuCardMedia", u"mnuCard", u"Related media", u"Media", u"", false},
        {u"mnuCardMediaAdd", u"mnuCardMedia", u"Add new media", u"Add", u"", false},
        {u"mnuCardMediaAddFind", u"mnuCardMediaAdd", u"From file", u"Open", u"Load new media from file", true},
        {u"mnuCardMediaAddPaste", u"mnuCardMediaAdd", u"From clipboard", u"Paste", u"Paste new media from clipboard",
         true},
        {u"mnuCardMediaRename", u"mnuCardMedia", u"Rename selected media", u"Rename", u"Change selected media title",
         true},
        {u"mnuCardMediaRemove", u"mnuCardMedia", u"Remove selected media", u"Delete", u"Remove selected media", true},
        {u"mnuCardMediaSep0", u"mnuCardMedia", u"-", u"", u"", false},
        {u"mnuCardMediaUpdate", u"mnuCardMedia", u"Update location", u"Path", u"Update selected media path", true},
        {u"mnuCardMediaSep1", u"mnuCardMedia", u"-", u"", u"", false},
        {u"mnuCardMediaOpen", u"mnuCardMedia", u"Open", u"Run", u"Open selected media file with his associate program",
         true},
        {u"mnuCardMediaExplore", u"mnuCardMedia", u"Explore location (if available)", u"Explore",
         u"Explore file location folder", true},
        {u"mnuCardMediaProperties", u"mnuCardMedia", u"Media file properties", u"Properties",
         u"Show media file properties", true},
        {u"mnuCardMediaSep2", u"mnuCardMedia", u"-", u"", u"", false},
        {u"mnuCardMediaRefresh", u"mnuCardMedia", u"Refresh", u"Refresh", u"Refresh the list", true},
        {u"mnuCardMediaReport", u"mnuCardMedia", u"Make report", u"Report",
         u"Make a report of current card media files", true},
        {u"mnuCardSep4", u"mnuCard", u"-", u"", u"", false},
        {u"mnuCardWeb", u"mnuCard", u"Related web links", u"Web", u"", false},
        {u"mnuCardWebAdd", u"mnuCardWeb", u"Add new web link", u"Add", u"Add new web link", true},
        {u"mnuCardWebEdit", u"mnuCardWeb", u"Edit web link", u"Edit", u"Edit selected web link", true},
        {u"mnuCardWebRemove", u"mnuCardWeb", u"Remove web link", u"Delete", u"Remove selected web link from database",
         true},
        {u"mnuCardWebSep0", u"mnuCardWeb", u"-", u"", u"", false},
        {u"mnuCardWebOpen", u"mnuCardWeb", u"Open", u"Run", u"Go to web page", true},
        {u"mnuCardWebSep1", u"mnuCardWeb", u"-", u"", u"", false},
        {u"mnuCardWebReport", u"mnuCardWeb", u"Make report", u"Report", u"Make a report of web links", true},
        {u"mnuCardSep5", u"mnuCard", u"-", u"", u"", false},
        {u"mnuCardRel", u"mnuCard", u"Relationships", u"Relations", u"", false},
        {u"mnuCardRelManage", u"mnuCardRel", u"Manage relationships", u"Manage", u"Manage current card relationships",
         true},
        {u"mnuCardRelGoTo", u"mnuCardRel", u"Go to card", u"GoToCard", u"Open selected item card", true},
        {u"mnuCardRelSep0", u"mnuCardRel", u"-", u"", u"", false},
        {u"mnuCardRelReport", u"mnuCardRel", u"Make report", u"Report", u"Make a report of relationships", true},
        {u"mnuCardSep6", u"mnuCard", u"-", u"", u"", false},
        {u"mnuCardRecContents", u"mnuCard", u"Recording contents", u"RecContents", u"", false},
        {u"mnuCardRecContentsManage", u"mnuCardRecContents", u"Manage recording contents", u"Manage",
         u"Manage works on recording", true},
        {u"mnuCardSep7", u"mnuCardRecContents", u"-", u"", u"", false},
        {u"mnuCardRecContentsGoTo", u"mnuCardRecContents", u"Go to artist card", u"GoToCard",
         u"Open selected artist card", true},
        {u"mnuCardRecContentsRefresh", u"mnuCardRecContents", u"Refresh", u"Refresh",
         u"Refresh current recording specifications", true},
        {u"mnuCardSep8", u"mnuCardRecContents", u"-", u"", u"", false},
        {u"mnuCardRecContentsReport", u"mnuCardRecContents", u"Make report", u"Report",
         u"Make a report of recording specifications", true},
        {u"mnuCardSep9", u"mnuCard", u"-", u"", u"", false},
        {u"mnuCardWorkCard", u"mnuCard", u"Work card", u"", u"", false},
        {u"mnuCardWorkCardEdit", u"mnuCardWorkCard", u"Edit work", u"Edit", u"Edit the work", true},
        {u"mnuCardWorkCardSep0", u"mnuCardWorkCard", u"-", u"", u"", false},
        {u"mnuCardWorkCardExport", u"mnuCardWorkCard", u"Export to file", u"",
         u"Export current work card to rich text file", true},
        {u"mnuCardWorkCardSep1", u"mnuCardWorkCard", u"-", u"", u"", false},
        {u"mnuCardWorkCardGoto", u"mnuCardWorkCard", u"Go to card", u"GoToCard", u"Go to selected recording card",
         true},
        {u"mnuManage", u"", u"&Manage", u"", u"", false},
        {u"mnuManageGenres", u"mnuManage", u"Global Genres", u"Genre", u"Manage global genres", false},
        {u"mnuManageSep0", u"mnuManage", u"-", u"", u"", false},
        {u"mnuManageLabels", u"mnuManage", u"Labels", u"Label", u"Manage labels", false},
        {u"mnuManageSupports", u"mnuManage", u"Supports", u"Support", u"Manage supports", false},
        {u"mnuManageSources", u"mnuManage", u"Sources", u"Source", u"Manage sources", false},
        {u"mnuTools", u"", u"&Tools", u"", u"", false},
        {u"mnuToolsQuick", u"mnuTools", u"Quick search", u"Quick", u"Quick search in database", false},
        {u"mnuToolsManageClass", u"mnuTools", u"Manage classifications", u"Class", u"Manage classifications", false},
        {u"mnuToolsSep0", u"mnuTools", u"-", u"", u"", false},
        {u"mnuToolsBatchImport", u"mnuTools", u"Internal lists", u"cp", u"Internal lists import", false},
        {u"mnuToolsBatchImportCps", u"mnuToolsBatchImport", u"Batch import composers", u"BatchCps",
         u"Import multiple composers", false},
        {u"mnuToolsBatchImportPfr", u"mnuToolsBatchImport", u"Batch import performers", u"BatchPfr",
         u"Import multiple performers", false},
        {u"mnuToolsSep1", u"mnuTools", u"-", u"", u"", false},
        {u"mnuToolsCatalogs", u"mnuTools", u"Composers catalogs", u"Catalog", u"Upload / download composers catalogs",
         false},
        {u"mnuToolsCatalogsUploads", u"mnuToolsCatalogs", u"Uploads", u"UploadCatalog",
         u"Uploads composers catalogs to the Velloran website", false},
        {u"mnuToolsCatalogsDownloads", u"mnuToolsCatalogs", u"Downloads", u"DownloadCatalog",
         u"Downloads composers catalogs from the Velloran website", false},
        {u"mnuToolsCatalogsSep", u"mnuToolsCatalogs", u"-", u"", u"", false},
        {u"mnuToolsCatalogsList", u"mnuToolsCatalogs", u"List", u"Table", u"List imported composers catalogs", false},
        {u"mnuToolsSep2", u"mnuTools", u"-", u"", u"", false},
        {u"mnuToolsWebImport", u"mnuTools", u"Web import", u"WebImport", u"Web import", false},
        {u"mnuToolsWebImportWorklist", u"mnuToolsWebImport", u"Composers worklists", u"Comp",
         u"Import composers worklists from the web", false},
        {u"mnuToolsWebImportRec", u"mnuToolsWebImport", u"Recordings", u"Recordings", u"Import recordings from the web",
         false},
        {u"mnuToolsWebImportFreeDB", u"mnuToolsWebImport", u"FreeDB search", u"FreeDB", u"FreeDB search", false},
        {u"mnuToolsSep3", u"mnuTools", u"-", u"", u"", false},
        {u"mnuToolsImport", u"mnuTools", u"File import", u"Import", u"Import lists from file wizard", false},
        {u"mnuToolsSep4", u"mnuTools", u"-", u"", u"", false},
        {u"mnuToolsWebBuilder", u"mnuTools", u"Web pages builder", u"WebBuilder", u"Web pages builder", false},
        {u"mnuToolsSep5", u"mnuTools", u"-", u"", u"", false},
        {u"mnuToolsGoogle", u"mnuTools", u"Google search", u"Google", u"Google search", false},
        {u"mnuToolsGoogleGeneric", u"mnuToolsGoogle", u"Generic", u"GoogleGeneric", u"Generic search", true},
        {u"mnuToolsGoogleImages", u"mnuToolsGoogle", u"Images", u"GoogleImages", u"Images search", true},
        {u"mnuToolsAmazon", u"mnuTools", u"Amazon search", u"Amazon", u"Amazon search", false},
        {u"mnuToolsSep6", u"mnuTools", u"-", u"", u"", false},
        {u"mnuToolsQuery", u"mnuTools", u"Query and Reports", u"Report", u"Query and Reports", false},
        {u"mnuToolsGlobalStat", u"mnuTools", u"Global statistics", u"Stat", u"Show Velloran statistics", false},
        {u"mnuToolsSep7", u"mnuTools", u"-", u"", u"", false},
        {u"mnuToolsZoom", u"mnuTools", u"Zoom", u"ZoomMenu", u"Zoom", false},
        {u"mnuToolsZoomIn", u"mnuToolsZoom", u"Zoom in", u"ZoomInMenu", u"Zoom in", true},
        {u"mnuToolsZoomOut", u"mnuToolsZoom", u"Zoom out", u"ZoomOutMenu", u"Zoom out", true},
        {u"mnuToolsZoomNone", u"mnuToolsZoom", u"None", u"Pointer", u"None", true},
        {u"mnuToolsSep8", u"mnuTools", u"-", u"", u"", false},
        {u"mnuToolsChar", u"mnuTools", u"Special characters", u"Charmap", u"Special characters", false},
        {u"mnuToolsRun", u"mnuTools", u"Run", u"Run", u"Run external program", false},
        {u"mnuToolsVolume", u"mnuToolsRun", u"Volume control", u"Volume", u"Adjust volume (sound card required)",
         false},
        {u"mnuToolsNotepad", u"mnuToolsRun", u"Notepad", u"Notepad", u"Quick launch Notepad", false},
        {u"mnuToolsWordpad", u"mnuToolsRun", u"Wordpad", u"rtf", u"Quick launch Wordpad", false},
        {u"mnuToolsBrowser", u"mnuToolsRun", u"Browser", u"Browser", u"Quick launch default web browser", false},
        {u"mnuToolsSep9", u"mnuTools", u"-", u"", u"", false},
        {u"mnuToolsUtility", u"mnuTools", u"Utility", u"Utility", u"", false},
        {u"mnuToolsRecCheck", u"mnuToolsUtility", u"Incomplete recordings", u"MissedRec",
         u"Show the incomplete parts in recordings", false},
        {u"mnuToolsAlign", u"mnuToolsUtility", u"Align files / records", u"Align",
         u"Align database records with relative files", false},
        {u"mnuToolsUpdateMedia", u"mnuToolsUtility", u"Media files locations update", u"Rename",
         u"Update the locations of the recorded media files", false},
        {u"mnuToolsCleanup", u"mnuToolsUtility", u"Database cleanup", u"Cleanup", u"Database cleanup", false},
        {u"mnuToolsSep12", u"mnuTools", u"-", u"", u"", false},
        {u"mnuToolsSettings", u"mnuTools", u"Settings", u"Settings", u"Program settings", false},
        {u"mnuWindow", u"", u"&Window", u"", u"", false},
        {u"mnuWindowFit", u"mnuWindow", u"Fit current card", u"FitCard", u"Fit current card", true},
        {u"mnuWindowCurrent", u"mnuWindow", u"Close current card", u"CloseCard", u"Close current card", true},
        {u"mnuWindowSep0", u"mnuWindow", u"-", u"", u"", false},
        {u"mnuWindowPic", u"mnuWindow", u"Close all pictures", u"CloseAllPic", u"Close all pictures", true},
        {u"mnuWindowCards", u"mnuWindow", u"Close all cards", u"CloseAllCards", u"Close all cards", true},
        {u"mnuWindowWorks", u"mnuWindow", u"Close all works", u"Comp", u"Close all works", true},
        {u"mnuWindowAll", u"mnuWindow", u"Close all", u"CloseAll", u"Close all forms", true},
        {u"mnuWindowSep1", u"mnuWindow", u"-", u"", u"", false},
        {u"mnuWindowTileH", u"mnuWindow", u"Tile horizontally", u"TileH", u"Tile child forms horizontally", true},
        {u"mnuWindowTileV", u"mnuWindow", u"Tile vertically", u"TileV", u"Tile child forms vertically", true},
        {u"mnuWindowTileC", u"mnuWindow", u"Cascade", u"Cascade", u"Tile child forms cascade", true},
        {u"mnuHelp", u"", u"&Help", u"", u"", false},
        {u"mnuHelpHelp", u"mnuHelp", u"Help", u"Help", u"Show help", false},
        {u"mnuHelpWhatsNew", u"mnuHelp", u"What's new", u"", u"", false},
        {u"mnuHelpSep0", u"mnuHelp", u"-", u"", u"", false},
        {u"mnuHelpAbout", u"mnuHelp", u"About Velloran", u"Violin", u"About Velloran", false},
        {u"mnuHelpSite", u"mnuHelp", u"Velloran web site", u"Browser", u"Go to Velloran Cantavest website", false},
    };
    return items;
}

const QList<MdiToolbar> &mdiToolbars()
{
    static const QList<MdiToolbar> bars{
        {u"tbrFiles", u"New", 1}, {u"tbrManage", u"Manage", 1}, {u"tbrImages", u"Card", 2},
        {u"tbrDoc", u"", 2},      {u"tbrPic", u"Pic Size", 1},  {u"tbrTools", u"Tools", 2},
        {u"tbrRadar", u"", 2},    {u"tbrWindow", u"Window", 1}, {u"tbrPicToolbox", u"", 1},
    };
    return bars;
}

const QList<MdiToolbarButton> &mdiToolbarButtons()
{
    using S = MdiButtonStyle;
    static const QList<MdiToolbarButton> buttons{
        {u"tbrFiles", u"NewCps", S::Normal, u"c", u"New Composer", u"", false, u"mnuFileCps"},
        {u"tbrFiles", u"NewPfr", S::Normal, u"p", u"New Performer", u"", false, u"mnuFilePfr"},
        {u"tbrFiles", u"NewRec", S::Normal, u"Recordings", u"New Recording", u"", false, u"mnuFileRec"},
        {u"tbrFiles", u"NewUser", S::Normal, u"User", u"New Custom", u"", false, u"mnuFileUser"},
        {u"tbrFiles", u"", S::Separator, u"", u"", u"", false, u""},
        {u"tbrManage", u"ManageGenre", S::Normal, u"Genre", u"Manage Genres", u"", false, u"mnuManageGenres"},
        {u"tbrManage", u"", S::Separator, u"", u"", u"", false, u""},
        {u"tbrManage", u"ManageLabel", S::Normal, u"Label", u"Manage Labels", u"", false, u"mnuManageLabels"},
        {u"tbrManage", u"ManageSupport", S::Normal, u"Support", u"Manage Supports", u"", false, u"mnuManageSupports"},
        {u"tbrManage", u"ManageSource", S::Normal, u"Source", u"Manage Sources", u"", false, u"mnuManageSources"},
        {u"tbrManage", u"", S::Separator, u"", u"", u"", false, u""},
        {u"tbrImages", u"Images", S::DropDown, u"Images", u"Images", u"", false, u"mnuCardImages"},
        {u"tbrImages", u"Back1", S::Normal, u"Back", u"Back", u"", true, u"mnuCardImagesBack"},
        {u"tbrImages", u"txtImage", S::Placeholder, u"", u"", u"", false, u""},
        {u"tbrImages", u"Forward1", S::Normal, u"Forward", u"Forward", u"", true, u"mnuCardImagesForward"},
        {u"tbrImages", u"", S::Separator, u"", u"", u"", false, u""},
        {u"tbrDoc", u"Docs", S::DropDown, u"Doc", u"Documents", u"", false, u"mnuCardDoc"},
        {u"tbrDoc", u"Back2", S::Normal, u"Back", u"Back", u"", true, u"mnuCardDocBack"},
        {u"tbrDoc", u"txtDoc", S::Placeholder, u"", u"", u"", false, u""},
        {u"tbrDoc", u"Forward2", S::Normal, u"Forward", u"Forward", u"", true, u"mnuCardDocForward"},
        {u"tbrDoc", u"", S::Separator, u"", u"", u"", false, u""},
        {u"tbrPic", u"cboPic", S::Placeholder, u"", u"", u"", false, u""},
        {u"tbrPic", u"", S::Separator, u"", u"", u"", false, u""},
        {u"tbrTools", u"ToolsQuick", S::Normal, u"Quick", u"Quick search", u"", false, u"mnuToolsQuick"},
        {u"tbrTools", u"ToolsManageClass", S::Normal, u"Class", u"Manage Classifications", u"", false,
         u"mnuToolsManageClass"},
        {u"tbrTools", u"ToolsLists", S::DropDown, u"cp", u"Internal lists import", u"", false, u"mnuToolsBatchImport"},
        {u"tbrTools", u"ToolsCatalogs", S::DropDown, u"Catalog", u"Upload / download composers catalogs", u"", false,
         u"mnuToolsCatalogs"},
        {u"tbrTools", u"ToolsWeb", S::DropDown, u"WebImport", u"Web import", u"", false, u"mnuToolsWebImport"},
        {u"tbrTools", u"ToolsImport", S::Normal, u"Import", u"File import", u"", false, u"mnuToolsImport"},
        {u"tbrTools", u"ToolsWebBuilder", S::Normal, u"WebBuilder", u"Web pages builder", u"", false,
         u"mnuToolsWebBuilder"},
        {u"tbrTools", u"ToolsGoogle", S::DropDown, u"Google", u"Google search", u"", false, u"mnuToolsGoogle"},
        {u"tbrTools", u"ToolsAmazon", S::Normal, u"Amazon", u"Amazon search", u"", false, u"mnuToolsAmazon"},
        {u"tbrTools", u"ToolsQuery", S::Normal, u"Report", u"Query and Reports", u"", false, u"mnuToolsQuery"},
        {u"tbrTools", u"ToolsStat", S::Normal, u"Stat", u"Global statistics", u"", false, u"mnuToolsGlobalStat"},
        {u"tbrTools", u"ToolsChar", S::Normal, u"Charmap", u"Special characters", u"", false, u"mnuToolsChar"},
        {u"tbrTools", u"ToolsVolume", S::Normal, u"Volume", u"Volume control", u"", false, u"mnuToolsVolume"},
        {u"tbrTools", u"ToolsPreferences", S::Normal, u"Settings", u"Settings", u"", false, u"mnuToolsSettings"},
        {u"tbrTools", u"", S::Separator, u"", u"", u"", false, u""},
        {u"tbrRadar", u"Radar", S::Check, u"Radar1", u"Radar", u"RADAR", false, u""},
        {u"tbrWindow", u"WinCloseAllCards", S::Normal, u"CloseAllCards", u"Close all cards", u"", false,
         u"mnuWindowCards"},
        {u"tbrWindow", u"WinCloseAllPic", S::Normal, u"CloseAllPic", u"Close all pictures", u"", false,
         u"mnuWindowPic"},
        {u"tbrWindow", u"WinCloseAll", S::Normal, u"CloseAll", u"Close all forms", u"", false, u"mnuWindowAll"},
        {u"tbrWindow", u"", S::Separator, u"", u"", u"", false, u""},
        {u"tbrPicToolbox", u"PicToolboxHideShow", S::Check, u"Toolbox", u"", u"Toolbox", false, u""},
    };
    return buttons;
}

void buildMdiMenus(QMenuBar *bar, PopMenu *popMenu)
{
    const QList<MdiMenuItem> &items = mdiMenuItems();
    QSet<QString> parents;
    for (const MdiMenuItem &i : items)
        parents.insert(QString::fromUtf16(i.parent));
    QHash<QString, QMenu *> menus;
    for (const MdiMenuItem &i : items) {
        const QString name = QString::fromUtf16(i.name);
        const QString parentName = QString::fromUtf16(i.parent);
        const QString caption = QString::fromUtf16(i.caption);
        if (parentName.isEmpty()) {
            QMenu *m = bar->addMenu(caption);
            m->setObjectName(name);
            m->menuAction()->setObjectName(name);
            menus.insert(name, m);
            continue;
        }
        QMenu *parent = menus.value(parentName);
        if (!parent)
            continue;
        if (caption == QLatin1String("-")) {
            parent->addSeparator()->setObjectName(name);
            continue;
        }
        QAction *a = nullptr;
        if (parents.contains(name)) {
            QMenu *sub = parent->addMenu(caption);
            sub->setObjectName(name + QStringLiteral("Menu"));
            a = sub->menuAction();
            menus.insert(name, sub);
        } else {
            a = parent->addAction(caption);
        }
        a->setObjectName(name);
        a->setEnabled(!i.disabled);
    }
    if (!popMenu)
        return;
    for (const MdiMenuItem &i : items) {
        const QString name = QString::fromUtf16(i.name);
        const QString image = QString::fromUtf16(i.image);
        if (!image.isEmpty())
            popMenu->setItemImage(name, IconRegistry::index(ImageList::IL16, image) - 1);
        const QString help = QString::fromUtf16(i.help);
        if (!help.isEmpty())
            popMenu->setItemHelpText(name, help);
    }
}

} // namespace vl
