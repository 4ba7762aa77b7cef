#include "workstest.h"

#include "core/globals.h"
#include "core/iwindowregistry.h"
#include "core/ui/formregistry.h"
#include "works/ui/worksopeners.h"

#include <QDir>
#include <QLineEdit>

namespace vl::test {

WorkEditorResult WorksUiTest::Editors::EditWork(qint32 cpsId, qint32 workId)
{
    return openWorkEditor(nullptr, cpsId, workId);
}

void WorksUiTest::SetUp()
{
    ItemTest::SetUp();
    ConfigFile = programFile(QStringLiteral("vrc.cfg"));
    DataFolders.Images = folders().images;
    DataFolders.Documents = folders().documents;
    DataFolders.Labels = folders().labels;
    RuntimeSettings = {};
    WKeyNames = {QStringLiteral("C major"), QStringLiteral("C minor"), QStringLiteral("C-sharp major")};
    setWorkEditors(&editors);
    setWindowRegistry(&FormRegistry::instance());
    m_modals = std::make_unique<ModalScripts>(true);
    cps = addComposer("Verdi", "Giuseppe", "1813-1901");
}

void WorksUiTest::TearDown()
{
    m_modals.reset();
    setWindowRegistry(nullptr);
    setWorkEditors(nullptr);
    WKeyNames.clear();
    ConfigFile.clear();
    DataFolders = {};
    ItemTest::TearDown();
}

void WorksUiTest::type(QWidget &w, const QString &name, const QString &text)
{
    QLineEdit *b = box(w, name);
    b->setFocus();
    b->selectAll();
    if (text.isEmpty())
        QTest::keyClick(b, Qt::Key_Delete);
    else
        QTest::keyClicks(b, text);
}

void WorksUiTest::snapshot(QWidget &w, const QString &file)
{
    const QString dir = QStringLiteral(VL_BIN_DIR) + QStringLiteral("/../screenshots");
    QDir().mkpath(dir);
    w.grab().save(dir + QLatin1Char('/') + file);
}

} // namespace vl::test
