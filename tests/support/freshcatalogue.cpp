/*
 * Builds the catalogue file, opens it and publishes it through the global Cn, then undoes these
 * steps in reverse order.
 */
#include "support/freshcatalogue.h"

#include "core/catalogueschema.h"
#include "core/globals.h"

namespace vl::test {

void FreshCatalogueTest::SetUp()
{
    ProgramFolderTest::SetUp();
    ui = std::make_unique<ScriptedInteractive>();
    CatalogueSchema::createCatalogue(cataloguePath(), programFile(QStringLiteral("WKeys.dat")));
    cn.open(cataloguePath());
    Cn = &cn;
}

void FreshCatalogueTest::TearDown()
{
    // Cleared before the close, so Cn is not left pointing to a closed connection.
    Cn = nullptr;
    cn.close();
    ui.reset();
    ProgramFolderTest::TearDown();
}

} // namespace vl::test
