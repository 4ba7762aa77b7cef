#pragma once

#include "core/configfile.h"
#include "core/globals.h"
#include "platform/settings/registrystore.h"
#include "support/fakekeyring.h"
#include "support/freshcatalogue.h"

#include <QFile>

namespace vl::test {

// A fresh catalogue with the settings of a first start: vrc.cfg in the program folder, a registry and a
// keyring of the test's own, and the scripted seam answering every question.
class MainWindowTest : public FreshCatalogueTest
{
protected:
    void SetUp() override
    {
        FreshCatalogueTest::SetUp();
        registry =
            std::make_unique<RegistryStore>(programFile(QStringLiteral("u.ini")), programFile(QStringLiteral("m.ini")));
        setRegistryStore(registry.get());
        setKeyring(&keys);
        setInteractive(ui.get());
        ConfigFile = programFile(QStringLiteral("vrc.cfg"));
        DataFolders.Database = cataloguePath();
        LoadSettings();
    }
    void TearDown() override
    {
        ExitWithoutPrompt = false;
        setInteractive(nullptr);
        setKeyring(nullptr);
        setRegistryStore(nullptr);
        ConfigFile.clear();
        DataFolders = {};
        ToolboxSettings = {};
        FreshCatalogueTest::TearDown();
    }
    QByteArray config() const
    {
        QFile f(ConfigFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::unique_ptr<RegistryStore> registry;
    FakeKeyring keys;
};

} // namespace vl::test
