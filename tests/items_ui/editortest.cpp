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

void EditorTest::type(QWidget &w, const QString &name, const QString &text)
{
    QLineEdit *b = box(w, name);
    b->setFocus();
    b->selectAll();
    if (text.isEmpty())
        QTest::keyClick(b, Qt::Key_Delete);
    else
        QTest::keyClicks(b, text);
}

void EditorTest::snapshot(QWidget &w, const QString &file)
{
    const QString dir = QStringLiteral(VL_BIN_DIR) + QStringLiteral("/../screenshots");
    QDir().mkpath(dir);
    w.grab().save(dir + QLatin1Char('/') + file);
}

} // namespace vl::test
