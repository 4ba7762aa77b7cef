/*
 * Finds the help page for a window's context id. One constant table pairs ids with a page and a
 * section; helpPage searches it from the top and builds the page address, while helpTopics hands
 * out the same table to be read as a whole. Both work on data fixed at compile time, so there is
 * nothing to load first and no order of calls to keep.
 */
#include "core/helpcontexts.h"

#include <array>

namespace vl {

namespace {

// An id must stand here once: helpPage stops at the first match, so a second row for it would not
// be reached. The rows are not sorted by id (KeysEditor, 9003, comes after ReportSettings, 10081),
// so a binary search would miss some. An anchor must be "" and not null, because helpPage reads
// its first character. RecordingEditor + 1 to + 5 are 6001 to 6005; + 6 would be 6006, which is
// already Supports. The array takes its size from the rows, so a new one needs no count changed.
constexpr std::array topics = {
    HelpTopic{HelpContext::MainWindow, "mainwindow.html", ""},
    HelpTopic{HelpContext::WhatsNew, "whatsnew.html", ""},
    HelpTopic{HelpContext::CardWindow, "card.html", ""},
    HelpTopic{HelpContext::MediaPathUpdater, "mediapath.html", ""},
    HelpTopic{HelpContext::FileProperties, "fileproperties.html", ""},
    HelpTopic{HelpContext::LinkEditor, "linkeditor.html", ""},
    HelpTopic{HelpContext::SortImages, "sort.html", "images"},
    HelpTopic{HelpContext::SortDocuments, "sort.html", "documents"},
    HelpTopic{HelpContext::DocumentEditor, "documenteditor.html", ""},
    HelpTopic{HelpContext::DocumentList, "documentlist.html", ""},
    HelpTopic{HelpContext::PictureViewer, "pictureviewer.html", ""},
    HelpTopic{HelpContext::RelationsEditor, "relations.html", ""},
    HelpTopic{HelpContext::Composer, "personeditor.html", "composer"},
    HelpTopic{HelpContext::Performer, "personeditor.html", "performer"},
    HelpTopic{HelpContext::RecordingEditor, "recordingeditor.html", ""},
    HelpTopic{HelpContext::RecordingEditor + 1, "recordingeditor.html", "specifications"},
    HelpTopic{HelpContext::RecordingEditor + 2, "recordingeditor.html", "artists"},
    HelpTopic{HelpContext::RecordingEditor + 3, "recordingeditor.html", "works"},
    HelpTopic{HelpContext::RecordingEditor + 4, "recordingeditor.html", "workdetails"},
    HelpTopic{HelpContext::RecordingEditor + 5, "recordingeditor.html", "tracks"},
    HelpTopic{HelpContext::Supports, "sharedlists.html", "supports"},
    HelpTopic{HelpContext::Sources, "sharedlists.html", "sources"},
    HelpTopic{HelpContext::Labels, "sharedlists.html", "labels"},
    HelpTopic{HelpContext::LabelEditor, "labeleditor.html", ""},
    HelpTopic{HelpContext::RecordingsOfWork, "recordingslist.html", ""},
    HelpTopic{HelpContext::IncompleteRecordings, "recordingscheck.html", ""},
    HelpTopic{HelpContext::CustomItemEditor, "customitem.html", ""},
    HelpTopic{HelpContext::Genres, "sharedlists.html", "genres"},
    HelpTopic{HelpContext::Classification, "classification.html", ""},
    HelpTopic{HelpContext::ClassifyItem, "classification.html", "classify"},
    HelpTopic{HelpContext::QueryWindow, "query.html", ""},
    HelpTopic{HelpContext::ReportSettings, "reports.html", "settings"},
    HelpTopic{HelpContext::QuickSearch, "quicksearch.html", ""},
    HelpTopic{HelpContext::ItemPicker, "itempicker.html", ""},
    HelpTopic{HelpContext::WorkEditor, "workeditor.html", ""},
    HelpTopic{HelpContext::WorkWindow, "workwindow.html", ""},
    HelpTopic{HelpContext::KeysEditor, "keys.html", ""},
    HelpTopic{HelpContext::FreeDbSearch, "freedbsearch.html", ""},
    HelpTopic{HelpContext::WorklistImport, "worklists.html", ""},
    HelpTopic{HelpContext::ReplaceGenre, "worklists.html", "replace"},
    HelpTopic{HelpContext::ImportRecording, "importrecording.html", ""},
    HelpTopic{HelpContext::QueryWeb, "queryweb.html", ""},
    HelpTopic{HelpContext::QueryWebTransfer, "querywebtransfer.html", ""},
    HelpTopic{HelpContext::HtmlColorPicker, "colorpicker.html", ""},
    HelpTopic{HelpContext::SettingsColors, "settings.html", "colors"},
    HelpTopic{HelpContext::SettingsFolders, "settings.html", "folders"},
    HelpTopic{HelpContext::SettingsMaintenance, "settings.html", "maintenance"},
    HelpTopic{HelpContext::SettingsProxy, "settings.html", "proxy"},
    HelpTopic{HelpContext::SettingsMisc, "settings.html", "misc"},
    HelpTopic{HelpContext::SettingsHtml, "settings.html", "html"},
    HelpTopic{HelpContext::WebPagesBuilder, "website.html", ""},
    HelpTopic{HelpContext::WebPagesBuild, "website.html", "build"},
    HelpTopic{HelpContext::CatalogWindow, "catalogue.html", ""},
    HelpTopic{HelpContext::CatalogPreview, "catalogue.html", "preview"},
    HelpTopic{HelpContext::CatalogList, "catalogue.html", "imported"},
    HelpTopic{HelpContext::CatalogDownload, "exchange.html", "download"},
    HelpTopic{HelpContext::CatalogUpload, "exchange.html", "upload"},
    HelpTopic{HelpContext::MigrateCard, "migrate.html", ""},
    HelpTopic{HelpContext::AlignFiles, "align.html", ""},
    HelpTopic{HelpContext::MassChanges, "masschanges.html", ""},
    HelpTopic{HelpContext::DatabaseCleanup, "cleanup.html", ""},
    HelpTopic{HelpContext::Statistics, "statistics.html", ""},
    HelpTopic{HelpContext::BatchImportComposers, "batchimport.html", ""},
    HelpTopic{HelpContext::BatchImportPerformers, "batchimport.html", "performers"},
    HelpTopic{HelpContext::ImportWizard, "importwizard.html", ""},
    HelpTopic{HelpContext::ImportEditor, "importwizard.html", "editor"},
};

} // namespace

std::span<const HelpTopic> helpTopics()
{
    // The span points into the static table, so it stays valid as long as the program runs and
    // nothing is copied.
    return topics;
}

// For example, 3001 gives "sort.html#images", 6002 (RecordingEditor + 2) gives
// "recordingeditor.html#artists" and 10130 gives "migrate.html" with no section.
QString helpPage(qint32 contextId)
{
    for (const HelpTopic &t : topics) {
        if (t.contextId != contextId)
            continue;
        QString page = QString::fromLatin1(t.page);
        // Tests the first character of the anchor: an empty one adds no "#", so the page opens at
        // its top.
        if (*t.anchor)
            page += QLatin1Char('#') + QString::fromLatin1(t.anchor);
        return page;
    }
    // Reached only when no row has the id, 0 included, so a window without a topic still opens
    // some help and the caller gets a usable name.
    return QString::fromLatin1(HelpContentsPage);
}

} // namespace vl
