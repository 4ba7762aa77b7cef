#pragma once

// The program's own start (Main, the splash's hand-over, the real window factory) on a new catalogue in a
// program folder of the test's own, run until its event loop ends, and the ways a person or the system asks it
// to end.

#include "app/desktopscreen.h"
#include "app/programwindows.h"
#include "core/globals.h"
#include "core/launchers.h"
#include "core/ui/frmsplash.h"
#include "core/ui/startup.h"
#include "mainwin/ui/mdi.h"
#include "platform/database/connection.h"
#include "platform/desktop/idesktop.h"
#include "support/fakedesktop.h"
#include "support/startupfoldertest.h"
#include "support/windowinput.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

namespace vl::test {

enum class ProgramEndRequest { Sigterm, Sighup, Sigint, CloseMainWindow };

// The program started on a new catalogue whose exit copies it into a backup folder: the sign that the exit
// work ran.
class ProgramEndFixture : public StartupFolderTest
{
protected:
    void SetUp() override
    {
        StartupFolderTest::SetUp();
        setDesktop(&desktop);
        createCatalogue(programFile(QStringLiteral("Velloran.vlb")));
        for (const char *folder :
             {"Velloran_Images", "Velloran_Docs", "Velloran_Labels", "Velloran_Media", "Velloran_Html"})
            QDir().mkpath(programFile(QString::fromLatin1(folder)));
        writeConfig({});
        program = std::make_unique<ProgramWindows>();
        options.createMainWindow = [this] {
            frame = program->createMainWindow();
            return frame.data();
        };
    }
    void TearDown() override
    {
        // A failed case may leave a modal window; one that refuses its close is hidden.
        while (QWidget *modal = QApplication::activeModalWidget())
            if (!modal->close())
                modal->hide();
        delete frame.data();
        program.reset();
        ExitWithoutPrompt = false;
        setDesktop(nullptr);
        StartupFolderTest::TearDown();
    }

    void writeConfig(const QByteArray &more) const
    {
        const auto folder = [this](const char *name) {
            return QFile::encodeName(programFile(QString::fromLatin1(name)));
        };
        writeFile(QStringLiteral("vrc.cfg"),
                  "[Data folders]\r\nImages=" + folder("Velloran_Images") + "\r\nDocuments=" + folder("Velloran_Docs")
                      + "\r\nLabels=" + folder("Velloran_Labels") + "\r\nMedia=" + folder("Velloran_Media")
                      + "\r\n[Maintenance]\r\nCompact=0\r\nBackup=0\r\nCopyDb=1\r\nDestFolder="
                      + QFile::encodeName(backup.path()) + "\r\n" + more);
    }

    // The program from its start to the end of its event loop: the splash hands over to the main window at the
    // loop's first turn, then the person gives the command, whose modal window runs its own loop inside this
    // one; watch looks at the program every 5 ms meanwhile, from the start on. False when it did not end.
    bool runProgram(const std::function<void()> &command, const std::function<void()> &watch)
    {
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, watch);
        ticks.start(5);
        if (Main(options).has_value())
            return false;
        QEventLoop programLoop;
        QTimer::singleShot(0, [] { startupSplash()->Timer1_Timer(); });
        QTimer::singleShot(0, [&] {
            if (!frame)
                return;
            QObject::connect(frame, &QObject::destroyed, &programLoop, &QEventLoop::quit);
            if (command)
                command();
            commandReturned = true;
        });
        // A program that does not end may be held in a nested loop this one cannot leave: the run ends here.
        QTimer::singleShot(60000, &programLoop, [] {
            const QWidget *modal = QApplication::activeModalWidget();
            const auto *box = qobject_cast<const QMessageBox *>(modal);
            std::fprintf(stderr, "the program did not end within 60 s; modal window: %s\n",
                         !modal ? "none"
                         : box  ? qPrintable(box->text())
                                : qPrintable(modal->objectName()));
            std::_Exit(1);
        });
        programLoop.exec();
        ticks.stop();
        EndStartup(); // what the program does once its loop has returned
        return frame.isNull();
    }
    // The menu command, on an open card of the kind with the Show menu's panel shown when they are given.
    bool runProgram(const char *menuItem, const std::function<void()> &watch, const char *card = nullptr,
                    const char *panel = nullptr)
    {
        return runProgram([&] { chooseCommand(menuItem, card, panel); }, watch);
    }
    void chooseCommand(const char *menuItem, const char *card = nullptr, const char *panel = nullptr)
    {
        if (card) {
            OpenCard(cardItem(QString::fromLatin1(card)), QString::fromLatin1(card));
            QApplication::processEvents(); // the card's checks at the end of its load
        }
        for (const char *item : {panel, menuItem})
            if (QAction *action = item ? frame->findChild<QAction *>(QString::fromLatin1(item)) : nullptr) {
                WindowInput::openMenusOf(action);
                if (action->isEnabled())
                    action->trigger();
            }
    }

    // An item of the kind in the catalogue, for its card (the program is not started yet, or runs on Cn).
    qint32 cardItem(const QString &kind)
    {
        const auto add = [&kind](Connection &cn) {
            if (kind == QLatin1String("Cps"))
                cn.exec(QStringLiteral("INSERT INTO Cps (CpsLname, CpsFname) VALUES ('Bach', 'Johann Sebastian')"));
            else
                cn.exec(QStringLiteral("INSERT INTO Rec (RecTitle) VALUES ('Goldberg Variations')"));
            return qint32(cn.lastInsertId());
        };
        return add(*Cn);
    }

    // copied: the exit maintenance could copy the catalogue (its folder exists).
    void expectAnOrdinaryEnd(bool copied = true) const
    {
        EXPECT_TRUE(commandReturned);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(Cn, nullptr) << "the catalogue was not closed";
        if (copied) {
            EXPECT_TRUE(QFileInfo(backup.filePath(QStringLiteral("Velloran.vlb"))).isFile()) << "no exit maintenance";
        }
        EXPECT_FALSE(QFileInfo::exists(lockDir.filePath(QStringLiteral("velloran.lock"))));
    }
    QString configText() const
    {
        QFile f(programFile(QStringLiteral("vrc.cfg")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // The catalogue as the ended program left it.
    qint64 countInSaved(const QString &sql) const
    {
        Connection saved;
        saved.open(programFile(QStringLiteral("Velloran.vlb")));
        EXPECT_EQ(saved.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        return saved.scalar(sql).toLongLong();
    }

    static void askToEnd(ProgramEndRequest end, QWidget *mainWindow)
    {
        switch (end) {
        case ProgramEndRequest::Sigterm:
            ::raise(SIGTERM);
            break;
        case ProgramEndRequest::Sighup:
            ::raise(SIGHUP);
            break;
        case ProgramEndRequest::Sigint:
            ::raise(SIGINT);
            break;
        case ProgramEndRequest::CloseMainWindow:
            // The program's own close without the question (the clean-up command's), asked from within the
            // modal window's loop.
            ExitWithoutPrompt = true;
            QTimer::singleShot(0, mainWindow, [mainWindow] { mainWindow->close(); });
            break;
        }
    }

    QTemporaryDir backup;
    RecordingDesktop desktop;
    std::unique_ptr<ProgramWindows> program;
    QPointer<MDI> frame;
    bool commandReturned = false;
};

} // namespace vl::test
