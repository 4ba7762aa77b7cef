#pragma once

#include "core/ui/startup.h"
#include "support/startupfoldertest.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace vl::test {

// The program's own start (Main) on a program folder of the test's, a plain window standing for the main window.
class StartupTest : public StartupFolderTest
{
protected:
    void SetUp() override
    {
        StartupFolderTest::SetUp();
        options.createMainWindow = [this] {
            mainWindow = new QWidget;
            mainWindow->setObjectName(QStringLiteral("MDI"));
            return mainWindow.data();
        };
    }
    void TearDown() override
    {
        delete mainWindow.data();
        StartupFolderTest::TearDown();
    }
    QString fatal(const QString &name) const
    {
        return QStringLiteral("Unable to locate ") + name
             + QStringLiteral("!\nPlease correct the problem. Velloran cannot start.");
    }

    QPointer<QWidget> mainWindow;
};

} // namespace vl::test
