#pragma once

#include "core/ui/startup.h"
#include "platform/settings/registrystore.h"
#include "support/fakekeyring.h"
#include "support/programfoldertest.h"
#include "support/scriptedinteractive.h"

#include <QTemporaryDir>

#include <memory>

namespace vl::test {

// A program folder the program's own start (Main) can run on: the required program files (stand-ins where the
// build has none), a registry, a keyring and a lock folder of the test's own, the scripted seam answering every
// question. The start is taken down as the program takes it down.
class StartupFolderTest : public ProgramFolderTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A new empty catalogue at the latest schema.
    void createCatalogue(const QString &path) const;

    QTemporaryDir lockDir;
    std::unique_ptr<RegistryStore> registry;
    FakeKeyring keys;
    ScriptedInteractive ui;
    StartupOptions options;
};

} // namespace vl::test
