#pragma once

#include "core/iwindowfactory.h"
#include "items/ui/itemopeners.h"
#include "itemtestdata.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <deque>
#include <functional>
#include <map>

namespace vl::test {

// A fresh catalogue with the real item editors installed, and a modal runner that shows each dialog, makes it
// the active window and runs the next script queued for its window name.
class EditorTest : public ItemTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    using Script = std::function<void(QDialog &)>;
    void onModal(const QString &windowName, Script script) { m_scripts[windowName].push_back(std::move(script)); }
    int shownCount(const QString &windowName) const;

    template <typename T>
    static T *child(QWidget &w, const QString &name)
    {
        T *c = w.findChild<T *>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    static QLineEdit *box(QWidget &w, const QString &name) { return child<QLineEdit>(w, name); }
    static QPushButton *button(QWidget &w, const QString &name) { return child<QPushButton>(w, name); }
    static void click(QWidget &w, const QString &name) { QTest::mouseClick(button(w, name), Qt::LeftButton); }
    // Replaces the text of a box as typing would.
    static void type(QWidget &w, const QString &name, const QString &text);
    // Saves a picture of the window in the build folder for a look.
    static void snapshot(QWidget &w, const QString &file);

    // Opened card windows, as "id#kind", and character maps.
    struct Cards : IWindowFactory
    {
        bool openCardWindow(qint32 id, const QString &kind) override
        {
            opened << QStringLiteral("%1#%2").arg(id).arg(kind);
            return true;
        }
        void charMap() override { ++charMaps; }
        QStringList opened;
        int charMaps = 0;
    } cards;
    // The real editors, without an owner.
    struct Editors : IItemEditors
    {
        EditorResult EditCpsPfr(qint32 id, const QString &tipo, bool showCheck) override
        {
            return openCpsPfrEditor(nullptr, id, tipo, showCheck);
        }
        EditorResult EditUserDef(qint32 id, bool showCheck) override { return openUserDefEditor(nullptr, id, showCheck); }
        EditorResult EditLabel(qint32 id) override { return openLabelEditor(nullptr, id); }
    } editors;

private:
    std::map<QString, std::deque<Script>> m_scripts;
    QStringList m_shown;
};

} // namespace vl::test
