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
#include "works/ui/workscardpart.h"

#include <QTimer>

namespace vl {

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
}

ProgramWindows::~ProgramWindows()
{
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
    QTimer::singleShot(0, frame, &MDI::finishLoad);
    return frame;
}

} // namespace vl
