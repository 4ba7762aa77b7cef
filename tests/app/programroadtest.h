#pragma once

// The assembled program over a fresh catalogue for the road tests: the real window factory and main window,
// the data folders and the private work folder an installation holds, the dialogs scripted and the
// desktop's browser recorded.

#include "app/programwindows.h"
#include "core/globals.h"
#include "mainwin/ui/mdi.h"
#include "mainwin/ui/toolboxpane.h"
#include "platform/ui/qtinteractive.h"
#include "support/fakedesktop.h"
#include "app/desktopscreen.h"
#include "support/mainwindowtest.h"
#include "support/modalscripts.h"
#include "support/widgetfinder.h"
#include "support/windowinput.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace vl::test {

class ProgramRoadTest : public MainWindowTest, protected WidgetFinder
{
protected:
    // A person's clicks and typing reach a window's controls through the window.
    static void click(QWidget &w, const QString &name) { WindowInput::clickButton(w, name); }
    static void type(QWidget &w, const QString &name, const QString &text) { WindowInput::typeInto(w, name, text); }

    void SetUp() override
    {
        MainWindowTest::SetUp();
        for (const QString &dir : {DataFolders.Images, DataFolders.Documents, DataFolders.Labels, DataFolders.Media,
                                   programFile(QStringLiteral("work"))})
            QDir().mkpath(dir);
        WorkFolder = programFile(QStringLiteral("work"));
        setDesktop(&desktopShell);
        modals = std::make_unique<ModalScripts>(true);
        program = std::make_unique<ProgramWindows>();
    }
    void TearDown() override
    {
        if (frame) {
            ExitWithoutPrompt = true;
            frame->close();
        }
        delete frame.data();
        program.reset();
        modals.reset();
        setDesktop(nullptr);
        WorkFolder.clear();
        MainWindowTest::TearDown();
    }

    void openMainWindow()
    {
        frame = program->createMainWindow();
        frame->show();
        QApplication::processEvents(); // the checks at the end of the load
    }

    // A main-window menu item as the user picks it: its menus open first, so their enabling runs.
    void pick(const QString &item)
    {
        auto *a = frame->findChild<QAction *>(item);
        ASSERT_TRUE(a) << item.toStdString();
        WindowInput::openMenusOf(a);
        ASSERT_TRUE(a->isEnabled()) << item.toStdString();
        a->trigger();
    }

    // Manage > Labels, then the manager's "Add new": the label editor opens over the manager (its script queued
    // by the caller), and the manager closes after it.
    void pickNewLabel()
    {
        modals->on(QStringLiteral("frmManageFull"), [](QDialog &manager) {
            QAction *add = manager.findChild<QAction *>(QStringLiteral("mnuManageNew"));
            ASSERT_TRUE(add);
            WindowInput::openMenusOf(add);
            add->trigger();
            manager.reject();
        });
        pick(QStringLiteral("mnuManageLabels"));
    }

    // Report settings as Make Report of the statistics window opens it; inIt runs there, then Cancel is clicked.
    void openReportSettings(const std::function<void(QDialog &)> &inIt)
    {
        modals->on(QStringLiteral("frmStat"), [&](QDialog &stat) {
            modals->on(QStringLiteral("frmReportChecks"), [&](QDialog &d) {
                inIt(d);
                click(d, QStringLiteral("cmdArr(1)"));
            });
            QAction *report = stat.findChild<QAction *>(QStringLiteral("mnuStatReport"));
            ASSERT_TRUE(report);
            WindowInput::openMenusOf(report);
            report->trigger();
        });
        pick(QStringLiteral("mnuToolsGlobalStat"));
    }

    // The main window's Find box over a list of composers long enough for it to be on.
    void inFind(const std::function<void(QWidget &, QLineEdit *)> &check)
    {
        for (const char *name : {"Bach", "Brahms"})
            cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname) VALUES (?)"), {QString::fromLatin1(name)});
        frame->toolboxPane()->chooseKind(1);
        auto *find = frame->findChild<QLineEdit *>(QStringLiteral("txtList"));
        ASSERT_TRUE(find);
        ASSERT_TRUE(QTest::qWaitFor([&] { return find->isEnabled(); })) << "the Find box is off";
        check(*frame, find);
    }

    // Card > Images > Add new image > From file, a card open: the check runs in Qt's file dialog, which the
    // program shows, with its name box; then the dialog is cancelled.
    void inFileDialogsNameBox(const std::function<void(QDialog &, QLineEdit *)> &check)
    {
        QAction *fromFile = frame->findChild<QAction *>(QStringLiteral("mnuCardImagesAddFile"));
        ASSERT_TRUE(fromFile);
        WindowInput::openMenusOf(fromFile);
        ASSERT_TRUE(fromFile->isEnabled());
        QtInteractive dialogs(QStringLiteral("Velloran"));
        setInteractive(&dialogs);
        bool ran = false;
        const QTemporaryDir empty;
        // The dialog runs a loop of its own: it is looked for from a timer.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (ran || !dialog || !dialog->isVisible())
                return;
            ran = true;
            // In a folder with nothing to complete: a name the box completes is selected, and a selection is the
            // X selection, which the box would then take from its owner.
            dialog->setDirectory(empty.path());
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (name && QTest::qWaitForWindowExposed(dialog))
                check(*dialog, name);
            else
                ADD_FAILURE() << "the dialog has no name box";
            dialog->reject();
        });
        watch.start(50);
        fromFile->trigger();
        setInteractive(ui.get());
        EXPECT_TRUE(ran) << "the file dialog did not open";
    }

    static QString fileText(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    RecordingDesktop desktopShell; // the desktop's browser: the reports and the site are handed to it
    std::unique_ptr<ModalScripts> modals;
    std::unique_ptr<ProgramWindows> program;
    QPointer<MDI> frame;
};

} // namespace vl::test
