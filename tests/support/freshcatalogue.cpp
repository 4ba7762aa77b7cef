#include "support/freshcatalogue.h"

#include "core/catalogueschema.h"

namespace vl::test {

void FreshCatalogueTest::SetUp()
{
    ProgramFolderTest::SetUp();
    ui = std::make_unique<ScriptedInteractive>();
    CatalogueSchema::createCatalogue(cataloguePath(), programFile(QStringLiteral("WKeys.dat")));
    cn.open(cataloguePath());
}

void FreshCatalogueTest::TearDown()
{
    cn.close();
    ui.reset();
    ProgramFolderTest::TearDown();
}

} // namespace vl::test
