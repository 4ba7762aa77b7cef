/*
 * Connects the program's windows to the seams the other modules call. The constructor installs the
 * members and functions, createMainWindow gives the members their owner, and the destructor takes
 * the installed entries out again. The online search calls programSiteAdapters later, through the
 * factory set here, to get its list of sites.
 */
#include "app/programwindows.h"

#include "attachments/ui/carddocs.h"
#include "attachments/ui/cardimages.h"
#include "attachments/ui/cardmedia.h"
#include "attachments/ui/cardweb.h"
#include "core/iwindowregistry.h"
#include "core/reports.h"
#include "html/clsreport.h"
#include "html/ui/cardreportpart.h"
#include "core/ui/formregistry.h"
#include "mainwin/ui/mdi.h"
#include "core/configfile.h"
#include "core/globals.h"
#include "online/adapters/clsabeille.h"
#include "online/adapters/clsallmusic.h"
#include "online/adapters/clsalpha.h"
#include "online/adapters/clsamazon.h"
#include "online/adapters/clsmedieval.h"
#include "online/adapters/clspresto.h"
#include "online/adapters/clstower.h"
#include "online/search/ui/querywebsearch.h"
#include "works/ui/workscardpart.h"

#include <QTimer>

namespace vl {

namespace {

// The sites the online search asks: the shops and the music guide whose host is set in section Misc
// (TowerHost, AbeilleHost, AlphaHost, PrestoHost, MedievalHost, AllmusicHost), and the product-search service
// once its host and keys are set; the others stay greyed in the search window.
std::vector<std::unique_ptr<SiteAdapter>> programSiteAdapters(SearchState &state)
{
    std::vector<std::unique_ptr<SiteAdapter>> adapters;
    // A null result adds nothing to the list.
    if (auto amazon = clsAmazon::fromSettings(state))
        adapters.push_back(std::move(amazon));
    // The host is trimmed, so one made of spaces counts as unset, and the adapter already built is
    // then destroyed on return.
    const auto add = [&](std::unique_ptr<HtmlSiteAdapter> adapter, const char *hostKey) {
        const QString host = ReadIni(QStringLiteral("Misc"), QLatin1String(hostKey), ConfigFile).trimmed();
        if (host.isEmpty())
            return;
        adapter->setHost(host);
        adapters.push_back(std::move(adapter));
    };
    add(std::make_unique<clsTower>(state), "TowerHost");
    add(std::make_unique<clsAbeille>(state), "AbeilleHost");
    add(std::make_unique<clsAlpha>(state), "AlphaHost");
    add(std::make_unique<clsPresto>(state), "PrestoHost");
    add(std::make_unique<clsAllmusic>(state), "AllmusicHost");
    add(std::make_unique<clsMedieval>(state), "MedievalHost");
    return adapters;
}

} // namespace

// The setters receive addresses of members, so this object must outlive their use. One
// WindowFactory serves as window factory, item editors and work editors.
ProgramWindows::ProgramWindows()
{
    setWindowRegistry(&FormRegistry::instance());
    setWindowFactory(&m_windows);
    setItemEditors(&m_windows);
    setWorkEditors(&m_windows);
    setFileProgress(&m_fileProgress);
    addCardPartFactory(makeWorksCardPart);
    addCardPartFactory(makeImagesCardPart);
    addCardPartFactory(makeDocsCardPart);
    addCardPartFactory(makeMediaCardPart);
    addCardPartFactory(makeWebCardPart);
    addCardPartFactory(makeCardReportPart);
    setReportDialogs(&m_reportDialogs);
    SetListReporter(RunListReport);
    QueryWebSearch::setAdapterFactory(programSiteAdapters);
}

// Runs before the members are destroyed, so the seams let go of their addresses while the objects
// still exist.
ProgramWindows::~ProgramWindows()
{
    QueryWebSearch::setAdapterFactory({});
    SetListReporter({});
    setReportDialogs(nullptr);
    clearCardPartFactories();
    setFileProgress(nullptr);
    setWorkEditors(nullptr);
    setItemEditors(nullptr);
    setWindowFactory(nullptr);
    setWindowRegistry(nullptr);
}

MDI *ProgramWindows::createMainWindow()
{
    auto *frame = new MDI;
    m_windows.setOwner(frame);
    m_fileProgress.setOwner(frame);
    m_reportDialogs.setOwner(frame);
    // A delay of 0 waits for the event loop. With the frame as context, finishLoad is dropped if
    // the frame is deleted before then.
    QTimer::singleShot(0, frame, &MDI::finishLoad);
    return frame;
}

} // namespace vl
