#pragma once

#include <QString>
#include <QtGlobal>
#include <span>

namespace vl {

// Help context ids that windows give themselves; each opens one page of the help folder.
namespace HelpContext {
inline constexpr qint32 MainWindow = 1000;
inline constexpr qint32 WhatsNew = 1003;
inline constexpr qint32 CardWindow = 2001;
inline constexpr qint32 MediaPathUpdater = 2201;
inline constexpr qint32 FileProperties = 2202;
inline constexpr qint32 LinkEditor = 2203;
inline constexpr qint32 SortImages = 3001;
inline constexpr qint32 SortDocuments = 3002;
inline constexpr qint32 DocumentEditor = 3003;
inline constexpr qint32 DocumentList = 3004;
inline constexpr qint32 PictureViewer = 3005;
inline constexpr qint32 RelationsEditor = 3008;
inline constexpr qint32 Composer = 4001;
inline constexpr qint32 Performer = 5001;
// The recording editor's window; 6001 to 6005 are its five tabs.
inline constexpr qint32 RecordingEditor = 6000;
inline constexpr qint32 Supports = 6006;
inline constexpr qint32 Sources = 6007;
inline constexpr qint32 Labels = 6008;
inline constexpr qint32 LabelEditor = 6009;
inline constexpr qint32 RecordingsOfWork = 6010;
inline constexpr qint32 IncompleteRecordings = 6011;
inline constexpr qint32 CustomItemEditor = 7001;
inline constexpr qint32 Genres = 8003;
inline constexpr qint32 Classification = 10040;
inline constexpr qint32 ClassifyItem = 10041;
inline constexpr qint32 QuickSearch = 10020;
// The item picker names no topic of its own.
inline constexpr qint32 ItemPicker = 10025;
inline constexpr qint32 WorkEditor = 9001;
inline constexpr qint32 WorkWindow = 9002;
inline constexpr qint32 KeysEditor = 9003;
inline constexpr qint32 FreeDbSearch = 13001;
inline constexpr qint32 WorklistImport = 14001;
inline constexpr qint32 ReplaceGenre = 14002;
inline constexpr qint32 ImportRecording = 15001;
inline constexpr qint32 QueryWindow = 10080;
// The report's columns-and-rows dialog, which was given the query window's id.
inline constexpr qint32 ReportSettings = 10081;
inline constexpr qint32 QueryWeb = 10160;
inline constexpr qint32 QueryWebTransfer = 10161;
inline constexpr qint32 HtmlColorPicker = 10147;
// The settings dialog, one per tab.
inline constexpr qint32 SettingsColors = 10141;
inline constexpr qint32 SettingsFolders = 10142;
inline constexpr qint32 SettingsMaintenance = 10143;
inline constexpr qint32 SettingsProxy = 10144;
inline constexpr qint32 SettingsMisc = 10145;
inline constexpr qint32 SettingsHtml = 10146;
inline constexpr qint32 WebPagesBuilder = 10148;
inline constexpr qint32 WebPagesBuild = 10149;
inline constexpr qint32 CatalogWindow = 9004;
inline constexpr qint32 CatalogPreview = 9005;
inline constexpr qint32 CatalogList = 9006;
inline constexpr qint32 CatalogDownload = 9007;
inline constexpr qint32 CatalogUpload = 9008;
inline constexpr qint32 MigrateCard = 10130;
inline constexpr qint32 AlignFiles = 10131;
inline constexpr qint32 MassChanges = 10132;
inline constexpr qint32 DatabaseCleanup = 10133;
inline constexpr qint32 Statistics = 10134;
inline constexpr qint32 BatchImportComposers = 10010;
inline constexpr qint32 BatchImportPerformers = 10150;
inline constexpr qint32 ImportWizard = 10170;
inline constexpr qint32 ImportEditor = 10171;
} // namespace HelpContext

struct HelpTopic
{
    qint32 contextId;
    const char *page;   // file name in the help folder
    const char *anchor; // section of the page, or "" for its top
};

// Every context id with its page, the one place that ties them together.
std::span<const HelpTopic> helpTopics();

inline constexpr char HelpContentsPage[] = "contents.html";
inline constexpr char HelpIndexPage[] = "index.html";

// The page of a context id, "#" and its section when it has one; the contents page for 0 or an unknown id.
QString helpPage(qint32 contextId);

} // namespace vl
