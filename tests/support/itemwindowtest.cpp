/*
 * Points the program's global settings at the test's own folder and installs the modal scripts,
 * then clears the globals again so that the next test does not inherit them.
 */
#include "support/itemwindowtest.h"

#include "core/globals.h"

namespace vl::test {

void ItemWindowTest::SetUp()
{
    ItemTest::SetUp();
    ConfigFile = programFile(QStringLiteral("vrc.cfg"));
    DataFolders.Images = folders().images;
    DataFolders.Documents = folders().documents;
    DataFolders.Labels = folders().labels;
    RuntimeSettings = {};
    m_modals = std::make_unique<ModalScripts>(true);
}

void ItemWindowTest::TearDown()
{
    // Goes first, so the check for unused scripts runs while the catalogue is still open.
    m_modals.reset();
    ConfigFile.clear();
    DataFolders = {};
    ItemTest::TearDown();
}

} // namespace vl::test
