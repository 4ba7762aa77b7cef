/*
 * Extends the program folder fixture with a registry, keyring, lock folder and scripted dialogs
 * owned by the test, installed through global seams for the length of that test.
 */
#include "support/startupfoldertest.h"

#include "core/catalogueschema.h"
#include "core/configfile.h"
#include "core/databasestartup.h"
#include "core/globals.h"
#include "platform/desktop/iinteractive.h"
#include "platform/desktop/ikeyring.h"

#include <QFileInfo>

namespace vl::test {

void StartupFolderTest::SetUp()
{
    ProgramFolderTest::SetUp();
    registry = std::make_unique<RegistryStore>(lockDir.filePath(QStringLiteral("user.ini")),
                                               lockDir.filePath(QStringLiteral("machine.ini")));
    setRegistryStore(registry.get());
    setKeyring(&keys);
    setInteractive(&ui);
    // Runs after the base set-up has copied the shipped files, so only names still missing get
    // filler content.
    for (const QString &name : RequiredProgramFiles())
        if (!QFileInfo::exists(programFile(name)))
            writeFile(name, "stand-in");
    options.lockFolder = lockDir.path();
}

void StartupFolderTest::TearDown()
{
    // The database and the start are closed while the registry, keyring and dialogs are still
    // installed; those seams are then nulled before the members they point to are destroyed.
    CloseDatabase();
    EndStartup();
    setInteractive(nullptr);
    setKeyring(nullptr);
    setRegistryStore(nullptr);
    ConfigFile.clear();
    DataFolders = {};
    ProgramFolderTest::TearDown();
}

void StartupFolderTest::createCatalogue(const QString &path) const
{
    CatalogueSchema::createCatalogue(path, programFile(QStringLiteral("WKeys.dat")));
}

} // namespace vl::test
