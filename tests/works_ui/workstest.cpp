#include "workstest.h"

#include "core/globals.h"
#include "core/iwindowregistry.h"
#include "core/ui/formregistry.h"
#include "works/ui/worksopeners.h"

#include <QDir>
#include <QLineEdit>

namespace vl::test {

WorkEditorResult WorksUiTest::Editors::EditWork(qint32 cpsId, qint32 workId)
{
    return openWorkEditor(nullptr, cpsId, workId);
}

void WorksUiTest::SetUp()
{
    ItemTest::SetUp();
    ConfigFile = programFile(QStringLiteral("vrc.cfg"));
    DataFolders.Images = folders().images;
    DataFolders.Documents = folders().documents;
    DataFolders.Labels = folders().labels;
    RuntimeSettings = {};
    WKeyNames = {QStringLiteral("C major"), QStringLiteral("C minor"), QStringLiteral("C-sharp major")};
    setWorkEditors(&editors);
    setWindowRegistry(&FormRegistry::instance());
    m_modals = std::make_unique<ModalScripts>(true);
    cps = addComposer("Verdi", "Giuseppe", "1813-1901");
}

void WorksUiTest::TearDown()
{
    m_modals.reset();
    setWindowRegistry(nullptr);
    setWorkEditors(nullptr);
    WKeyNames.clear();
    ConfigFile.clear();
    DataFolders = {};
    ItemTest::TearDown();
}

} // namespace vl::test
