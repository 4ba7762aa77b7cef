#include "editortest.h"

#include "core/globals.h"
#include "platform/ui/modalrunner.h"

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
    setWindowFactory(&cards);
    setItemEditors(&editors);
    setModalRunner([this](QDialog &d) {
        m_shown << d.objectName();
        d.show();
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        auto &queue = m_scripts[d.objectName()];
        if (!queue.empty()) {
            Script script = std::move(queue.front());
            queue.pop_front();
            script(d);
        }
        if (d.isVisible())
            d.close();
        return d.result();
    });
}

void EditorTest::TearDown()
{
    for (const auto &[name, queue] : m_scripts)
        EXPECT_TRUE(queue.empty()) << "no window " << name.toStdString() << " was shown for a script";
    setModalRunner({});
    setItemEditors(nullptr);
    setWindowFactory(nullptr);
    ConfigFile.clear();
    DataFolders = {};
    ItemTest::TearDown();
}

int EditorTest::shownCount(const QString &windowName) const { return int(m_shown.count(windowName)); }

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
