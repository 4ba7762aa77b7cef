#pragma once

// The main window with fake child windows, as the card-protocol tests drive it.

#include "mainwin/ui/mdi.h"
#include "mainwin/ui/cardtoolbars.h"
#include "mainwin/ui/discradar.h"

#include "core/cardcommands.h"
#include "core/configfile.h"
#include "core/globals.h"
#include "core/iconregistry.h"
#include "core/iwindowregistry.h"
#include "core/ui/itemlistview.h"
#include "mainwin/cdradar.h"
#include "mainwin/ui/mdimenus.h"
#include "platform/ui/modalrunner.h"
#include "support/fakecdrom.h"
#include "support/fakedesktop.h"
#include "support/mainwindowtest.h"
#include "support/qtprinters.h"
#include "support/recordingwindowfactory.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace vl::test {

// A card, work or picture window as the main window sees it: it answers every member, logs each call, and
// shows the panel its loaders bring forward.
class MdiCardChild : public IFormWindow, public ICardCommandTarget
{
public:
    MdiCardChild(QString name, QString tag) : m_name(std::move(name)), m_tag(std::move(tag)) {}
    QString formName() const override { return m_name; }
    QString formTag() const override { return m_tag; }
    void bringToFront() override { log << QStringLiteral("front"); }
    bool isMinimized() const override { return false; }
    void restoreNormal() override {}
    void setUpdatesSuspended(bool) override {}
    // The child is its own target, so a command sent to the window lands in runCardCommand() below
    // and in the same log as bringToFront().
    ICardCommandTarget *commandTarget() override { return this; }

    // Writes one log entry per call, made of the command name and only those arguments that matter
    // for that command, then moves the reported panel as a real loader would. A Zoom call with
    // zoom -1 logs "Zoom -1".
    bool runCardCommand(const CardCommandCall &call) override
    {
        using C = CardCommand;
        QString entry = cardCommandName(call.command);
        // The index follows the name without a space, whereas the zoom value further down is set
        // off by one; expected strings in the tests must match this exactly.
        if (call.command == C::InvertiColoriLinguette || call.command == C::SetStatus)
            entry += QString::number(call.index);
        if (call.replace)
            entry += QStringLiteral(" replace");
        if (call.command == C::Zoom || call.command == C::Image1 || call.command == C::ResizeForm)
            entry += QStringLiteral(" ") + QString::number(call.zoom);
        log << entry;
        // Only the commands that bring a panel forward change Status, so a later cardState()
        // reports the new panel. Every other command leaves the state as the test set it.
        switch (call.command) {
        case C::SetStatus:
            state.Status = cardPanelKey(CardPanel(call.index));
            break;
        case C::SwitchToCompositions:
            state.Status = QStringLiteral("Comp");
            break;
        case C::LoadRecordings:
            state.Status = QStringLiteral("Rec");
            break;
        case C::LoadMedia:
            state.Status = QStringLiteral("Media");
            break;
        case C::LoadWeb:
            state.Status = QStringLiteral("Web");
            break;
        case C::LoadRelations:
            state.Status = QStringLiteral("Rel");
            break;
        default:
            break;
        }
        return true;
    }
    CardState cardState() const override { return state; }

    // Public so that a test can prepare the state before the frame asks; cardState() hands out a
    // copy.
    CardState state;
    QStringList log;

private:
    QString m_name;
    QString m_tag;
};

// The loaded windows are the test's fakes.
class MdiCardRegistry : public IWindowRegistry
{
public:
    // Installs itself as the process-wide registry for as long as it lives. The destructor clears
    // that pointer whatever it holds, so two of these must not overlap.
    MdiCardRegistry() { setWindowRegistry(this); }
    ~MdiCardRegistry() override { setWindowRegistry(nullptr); }
    QList<IFormWindow *> loadedWindows() const override { return windows; }
    // Plain pointers to windows the test owns; nothing here deletes them.
    QList<IFormWindow *> windows;
};

// The factory that records every tool window asked for and opens those it is told it can.
class MdiToolFactory : public RecordingWindowFactory
{
public:
    // Answers with whatever the test put in quick beforehand, standing in for the user's choice.
    QuickSearchResult quickSearch() override
    {
        tools << QStringLiteral("frmQuick");
        return quick;
    }
    void manageClass() override { tools << QStringLiteral("frmClass"); }
    void searchAllCps(const QString &tipo) override { tools << QStringLiteral("frmSearchAllCps ") + tipo; }
    void catalogUploads() override { tools << QStringLiteral("frmUpload"); }
    void catalogDownloads() override { tools << QStringLiteral("frmDownload"); }
    void catalogList() override { tools << QStringLiteral("frmCatList"); }
    void allmusic() override { tools << QStringLiteral("frmAllmusic"); }
    void queryWeb() override { tools << QStringLiteral("frmQueryWeb"); }
    void freeDb() override { tools << QStringLiteral("frmFreeDB"); }
    void importWizard() override { tools << QStringLiteral("frmImportWiz"); }
    void query() override { tools << QStringLiteral("frmQuery"); }
    void webBuilder() override { tools << QStringLiteral("frmWeb"); }
    void statistics() override
    {
        // The request is noted before the throw, so a test can check both that the window was
        // asked for and that the frame survives the failure.
        tools << QStringLiteral("frmStat");
        throw std::runtime_error("cannot open");
    }
    void recCheck() override { tools << QStringLiteral("frmRecCheck"); }
    void align() override { tools << QStringLiteral("frmAlign"); }
    bool mediaPath(const QList<qint32> &, const QStringList &) override
    {
        tools << QStringLiteral("frmMediaPath");
        return false;
    }
    bool cleanup() override
    {
        tools << QStringLiteral("frmCleanup");
        return false;
    }
    void settings(qint32) override { tools << QStringLiteral("frmSettings"); }
    void massChanges(const QString &tipo, qint32 id) override
    {
        tools << QStringLiteral("frmMassChanges %1 %2").arg(tipo).arg(id);
    }
    qint32 recList(qint32 workId, const QString &title) override
    {
        tools << QStringLiteral("frmRecList %1 %2").arg(workId).arg(title);
        return recListAnswer;
    }

    QStringList tools;
    QuickSearchResult quick;
    qint32 recListAnswer = 0;
};

// The frame uses the registry and factory held here, so it has to be gone before these members are
// destroyed; TearDown() sees to that, because QPointer does not own what it points to.
class MdiCardTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        // Goes first, while registry, factory and the base fixture are still in place. If the
        // frame was already destroyed, the QPointer is null and the delete does nothing.
        delete frame.data();
        // A runner set by a test may capture that test's locals by reference, so it must not
        // outlive the test.
        setModalRunner({});
        CardPopupActive = false;
        PendingCommand.reset();
        QGuiApplication::clipboard()->clear();
        MainWindowTest::TearDown();
    }
    void open()
    {
        // Call this once per test: a second call would overwrite the pointer, and TearDown() would
        // delete only the later frame.
        frame = new MDI;
        frame->show();
    }
    QAction *action(const QString &name) const { return frame->findChild<QAction *>(name); }
    bool enabled(const QString &name) const
    {
        // A missing action is reported as a failure but does not end the test, hence the null
        // check in the return.
        QAction *a = action(name);
        EXPECT_TRUE(a) << name.toStdString();
        return a && a->isEnabled();
    }
    void activate(MdiCardChild &child)
    {
        // The child is listed before the frame hears of it, so code run by the activation already
        // finds it among the loaded windows. Repeated calls list the same child again.
        registry.windows << &child;
        frame->childActivated(child);
    }
    // The Card items (not the submenu headings but "Add new media", which a rule sets) that are enabled now.
    QSet<QString> enabledCardItems() const
    {
        QSet<QString> out;
        QSet<QString> parents;
        // An item that another item names as its parent is a submenu heading, which is how
        // headings are told apart below.
        for (const MdiMenuItem &i : mdiMenuItems())
            parents << QString::fromUtf16(i.parent);
        for (const MdiMenuItem &i : mdiMenuItems()) {
            const QString name = QString::fromUtf16(i.name);
            if (!name.startsWith(QLatin1String("mnuCard")) || QString::fromUtf16(i.caption) == QLatin1String("-"))
                continue;
            if (parents.contains(name) && name != QLatin1String("mnuCardMediaAdd"))
                continue;
            // An item without an action is left out silently here, unlike in enabled(), which
            // would record a failure.
            if (QAction *a = action(name); a && a->isEnabled())
                out << name;
        }
        return out;
    }

    MdiCardRegistry registry;
    MdiToolFactory factory;
    QPointer<MDI> frame;
};

} // namespace vl::test
