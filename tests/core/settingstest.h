#pragma once

#include "platform/settings/registrystore.h"
#include "support/fakekeyring.h"
#include "support/programfoldertest.h"
#include "support/scriptedinteractive.h"

#include <memory>

namespace vl::test {

// A program folder with ConfigFile pointing into it, a registry and keyring of the test's own, the
// scripted seam installed and the settings records back at their initial values.
class SettingsTest : public ProgramFolderTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString configText() const;
    void writeConfig(const QByteArray &text) const { writeFile(QStringLiteral("vrc.cfg"), text); }

    QTemporaryDir registryDir;
    std::unique_ptr<RegistryStore> registry;
    FakeKeyring keys;
    ScriptedInteractive ui;
};

} // namespace vl::test
