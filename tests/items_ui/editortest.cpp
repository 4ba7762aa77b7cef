/*
 * Installs the real editors after the base start, removing them before its teardown.
 */
#include "editortest.h"

namespace vl::test {

void EditorTest::SetUp()
{
    ItemWindowTest::SetUp();
    setItemEditors(&editors);
}

void EditorTest::TearDown()
{
    setItemEditors(nullptr);
    ItemWindowTest::TearDown();
}

} // namespace vl::test
