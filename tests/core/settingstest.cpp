/*
 * Gives each settings test its own registry files, keyring and message seam, and sets the global
 * settings records back to their defaults. The global hooks point at members of the fixture, so
 * TearDown clears them while those members still exist and leaves the base class for last.
 */
#include "core/settingstest.h"

#include "core/globals.h"
#include "platform/desktop/iinteractive.h"

#include <QFile>

namespace vl::test {

void SettingsTest::SetUp()
{
    ProgramFolderTest::SetUp();
    registry = std::make_unique<RegistryStore>(registryDir.filePath(QStringLiteral("user.ini")),
                                               registryDir.filePath(QStringLiteral("machine.ini")));
    setRegistryStore(registry.get());
    setKeyring(&keys);
    setInteractive(&ui);
    ConfigFile = programFile(QStringLiteral("vrc.cfg"));
    ColorSettings = {};
    ToolboxSettings = {};
    DataFolders = {};
    MaintenanceSettings = {};
    MiscSettings = {};
    ReportSettings = {};
    RuntimeSettings = {};
    ProxySettings = {};
}

void SettingsTest::TearDown()
{
    setInteractive(nullptr);
    setKeyring(nullptr);
    setRegistryStore(nullptr);
    ConfigFile.clear();
    ProgramFolderTest::TearDown();
}

QString SettingsTest::configText() const
{
    QFile f(programFile(QStringLiteral("vrc.cfg")));
    // A file that cannot be opened reads the same as an empty one.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace vl::test
