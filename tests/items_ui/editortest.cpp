#include "editortest.h"

#include "core/globals.h"

#include <QApplication>
#include <QDir>

namespace vl::test {

void EditorTest::SetUp()
{
    ItemTest::SetUp();
    ConfigFile = programFile(QStringLiteral("vrc.cfg"));
    DataFolders.Images = folders().images;
    DataFolders.Documents = folders().documents;
    DataFolders.Labels = folders().labels;
    RuntimeSettings = {};
    setItemEditors(&editors);
    m_modals = std::make_unique<ModalScripts>(true);
}

void EditorTest::TearDown()
{
    m_modals.reset();
    setItemEditors(nullptr);
    ConfigFile.clear();
    DataFolders = {};
    ItemTest::TearDown();
}

} // namespace vl::test
