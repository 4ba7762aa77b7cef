#include "app/programwindows.h"

#include "attachments/ui/carddocs.h"
#include "attachments/ui/cardimages.h"
#include "core/iwindowregistry.h"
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
}

ProgramWindows::~ProgramWindows()
{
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
    QTimer::singleShot(0, frame, &MDI::finishLoad);
    return frame;
}

} // namespace vl
