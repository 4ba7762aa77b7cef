#pragma once

#include "platform/database/connection.h"
#include "support/programfoldertest.h"
#include "support/scriptedinteractive.h"

#include <memory>

namespace vl::test {

// A program folder with a new empty catalogue at the latest schema, open on `cn`, and the scripted seam
// answering every question.
class FreshCatalogueTest : public ProgramFolderTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString cataloguePath() const { return programFile(QStringLiteral("Velloran.vlb")); }

    Connection cn;
    std::unique_ptr<ScriptedInteractive> ui;
};

} // namespace vl::test
