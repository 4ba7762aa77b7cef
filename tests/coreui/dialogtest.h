#pragma once

#include "support/programfoldertest.h"
#include "support/scriptedinteractive.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

namespace vl::test {

// A program folder with its own settings file, the scripted seam, and a modal runner that shows each dialog
// and hands it to the test's script instead of blocking.
class DialogTest : public ProgramFolderTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The script run on the next modal dialog; the dialog is shown first.
    void onModal(std::function<void(QDialog &)> script) { m_script = std::move(script); }

    template <typename T>
    static T *child(QWidget &w, const QString &name)
    {
        T *c = w.findChild<T *>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    static void click(QWidget &w, const QString &button) { QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton); }

    std::unique_ptr<ScriptedInteractive> ui;
    int modalRuns = 0;

private:
    std::function<void(QDialog &)> m_script;
};

} // namespace vl::test
