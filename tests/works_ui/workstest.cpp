/*
 * Surrounds each test with the real work editor, the window registry, three key names and one
 * composer, and undoes the global settings in reverse order.
 */
#include "workstest.h"

#include "core/globals.h"
#include "core/iwindowregistry.h"
#include "core/ui/formregistry.h"
#include "works/ui/worksopeners.h"

#include <QDir>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace vl::test {

WorkEditorResult WorksUiTest::Editors::EditWork(qint32 cpsId, qint32 workId)
{
    return openWorkEditor(nullptr, cpsId, workId);
}

void WorksUiTest::SetUp()
{
    ItemWindowTest::SetUp();
    WKeyNames = {QStringLiteral("C major"), QStringLiteral("C minor"), QStringLiteral("C-sharp major")};
    setWorkEditors(&editors);
    setWindowRegistry(&FormRegistry::instance());
    cps = addComposer(u"Verdi"_s, u"Giuseppe"_s, u"1813-1901"_s);
}

void WorksUiTest::TearDown()
{
    setWindowRegistry(nullptr);
    // The global pointer refers to a member of this fixture and must not outlive it.
    setWorkEditors(nullptr);
    WKeyNames.clear();
    ItemWindowTest::TearDown();
}

} // namespace vl::test
