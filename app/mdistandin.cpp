/*
 * Builds the main frame and runs the program's exit. The constructor makes the MDI area, the menus
 * and the geometry; finishLoad comes later. The Exit action ends in closeEvent as the window's own
 * close button does, and that handler may refuse. Once it goes ahead, it saves the settings, runs
 * the maintenance and closes the database last.
 */
#include "mdistandin.h"

#include "core/clsdb.h"
#include "core/configfile.h"
#include "core/databasestartup.h"
#include "core/globals.h"
#include "core/ui/frmsplash.h"
#include "core/windowplacement.h"
#include "maintenance/ui/frmfloat.h"
#include "platform/iinteractive.h"
#include "platform/ui/modalrunner.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

namespace vl {

namespace {

// Red sits in the lowest byte: 0x00FF8040 gives red 64, green 128 and blue 255. The masks drop the
// top byte, so a negative value still yields channels from 0 to 255.
QColor fromColorRef(qint32 ref)
{
    return QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
}

} // namespace

MdiStandIn::MdiStandIn(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MDI"));
    setWindowTitle(QStringLiteral("  ") + ProgramTitle());
    // Qt deletes the frame after an accepted close, so it must be made with new.
    setAttribute(Qt::WA_DeleteOnClose);
    m_area = new QMdiArea(this);
    m_area->setBackground(fromColorRef(ColorSettings.MdiBack));
    setCentralWidget(m_area);

    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    QAction *exit = file->addAction(QStringLiteral("E&xit"), this, &QWidget::close);
    exit->setObjectName(QStringLiteral("mnuExit"));
    QMenu *window = menuBar()->addMenu(QStringLiteral("&Window"));
    window->setObjectName(QStringLiteral("mnuWindow"));
    window->addAction(QStringLiteral("&Cascade"), m_area, &QMdiArea::cascadeSubWindows);
    window->addAction(QStringLiteral("&Tile"), m_area, &QMdiArea::tileSubWindows);
    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    QAction *about = help->addAction(QStringLiteral("&About ") + ProgramTitle(), this, &MdiStandIn::showAbout);
    about->setObjectName(QStringLiteral("mnuAbout"));
    statusBar()->showMessage(ProgramTitle());

    // No splitter here yet; the stored position stays for the full window.
    LoadSplitters(this);
    // Maximised at every start; the size covers desktops whose window manager does not maximise.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);
}

void MdiStandIn::finishLoad()
{
    CheckDataFolders();
}

void MdiStandIn::showAbout()
{
    // Raised before the splash is built and lowered after the modal run, so the flag holds for
    // both.
    SplashAsAbout = true;
    frmSplash about(this);
    execModal(about);
    SplashAsAbout = false;
}

void MdiStandIn::closeEvent(QCloseEvent *event)
{
    if (m_closed) {
        event->accept();
        return;
    }
    if (!ExitWithoutPrompt &&
        msgBox(QStringLiteral("Exit the program?"), MsgButtons::YesNo, MsgIcon::Question) != MsgResult::Yes) {
        event->ignore();
        return;
    }
    // Set before processEvents below, which can deliver another close event; that one is then
    // accepted without a second question or a second maintenance.
    m_closed = true;
    SaveSplitters(this);
    WriteToolboxSettings(ToolboxSettings.Width, ToolboxSettings.Visible, ToolboxSettings.Position);
    SaveRuntimeSettings();
    for (QMdiSubWindow *w : m_area->subWindowList())
        w->close();
    auto *maintenance = new frmFloat;
    maintenance->setAttribute(Qt::WA_DeleteOnClose);
    maintenance->show();
    // Lets the new window paint before the maintenance starts.
    QApplication::processEvents();
    maintenance->DoMaintenance();
    Db.reset();
    CloseDatabase();
    event->accept();
}

} // namespace vl
