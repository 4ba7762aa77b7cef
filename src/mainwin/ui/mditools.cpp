/*
 * Carries out commands of the main window: closing, tiling and listing its MDI windows, starting
 * outside programs, opening web and shop searches, and watching the drives for audio discs. While
 * the radar is on, radarPollTick starts a poll on a worker thread, the result comes back to the
 * window's thread, and each new disc has its recording looked up and its card opened. m_radarOn
 * and m_radarThread tie these steps together: the first decides whether a result counts, the
 * second keeps polls from overlapping.
 */
#include "mainwin/ui/mdi.h"

#include "core/configfile.h"
#include "core/globals.h"
#include "core/iconregistry.h"
#include "core/iwindowregistry.h"
#include "core/launchers.h"
#include "core/ui/formregistry.h"
#include "mainwin/cdradar.h"
#include "mainwin/ui/mdiparts.h"
#include "mainwin/websearch.h"
#include "platform/shell.h"
#include "platform/ui/modalrunner.h"
#include "core/ui/frmdisclaimer.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QThread>
#include <QTimer>

// The Tools and Window menus' own steps, the web searches and their notice, and the CD radar.

namespace vl {

// ---- Window menu ----

void MDI::CloseWindowsNamed(const QString &formName)
{
    for (IFormWindow *w : windowRegistry().loadedWindows()) {
        if (w->formName().compare(formName, Qt::CaseInsensitive) != 0)
            continue;
        if (QWidget *widget = FormRegistry::widgetOf(w))
            widget->close();
    }
}

void MDI::tile(Qt::Orientation orientation)
{
    // Side by side (vertical tiling) or one under the other (horizontal), each the area's whole other side.
    QList<QMdiSubWindow *> shown;
    for (QMdiSubWindow *w : m_area->subWindowList())
        if (w->isVisible() && !w->isMinimized())
            shown << w;
    if (shown.isEmpty())
        return;
    const QRect area = m_area->viewport()->rect();
    const int n = int(shown.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow *w = shown.at(i);
        // Geometry is set on a normal window, so a maximized one is restored first.
        if (w->isMaximized())
            w->showNormal();
        if (orientation == Qt::Horizontal) {
            const int h = area.height() / n;
            w->setGeometry(0, i * h, area.width(), i == n - 1 ? area.height() - i * h : h);
        } else {
            // Whole pixels only, so the last window takes the remainder: three windows across 1000
            // px become 333, 333 and 334 wide.
            const int wd = area.width() / n;
            w->setGeometry(i * wd, 0, i == n - 1 ? area.width() - i * wd : wd, area.height());
        }
    }
}

void MDI::fillWindowList(QMenu *menu)
{
    if (!menu)
        return;
    // The entries of the last fill go first, so refilling leaves the menu's other items alone and
    // no entry appears twice.
    for (QAction *a : std::as_const(m_windowList)) {
        menu->removeAction(a);
        delete a;
    }
    m_windowList.clear();
    const QList<QMdiSubWindow *> subs = m_area->subWindowList();
    if (subs.isEmpty())
        return;
    m_windowList << menu->addSeparator();
    int n = 0;
    for (QMdiSubWindow *sub : subs) {
        QString title = sub->windowTitle();
        // Qt takes a single & as the mnemonic mark; doubled, a title such as "R&B" shows as
        // written.
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        ++n;
        // Windows 1 to 9 get their digit as mnemonic; from the tenth on the entry is the bare
        // title. The number is filled in before the title, so a %1 inside a title stays as it is.
        QAction *a = menu->addAction(n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(title) : title);
        a->setCheckable(true);
        a->setChecked(sub == m_area->activeSubWindow());
        // The menu entry can outlive the window it lists; the QPointer turns null then and the
        // entry does nothing.
        connect(a, &QAction::triggered, this, [this, target = QPointer<QMdiSubWindow>(sub)] {
            if (target)
                m_area->setActiveSubWindow(target);
        });
        m_windowList << a;
    }
}

// ---- Tools menu ----

void MDI::runProgram(const QString &item)
{
    const QString program = m_programs.value(item);
    if (program.isEmpty())
        return;
    if (item == QLatin1String("mnuToolsVolume")) {
        // Not started again while the one we started runs.
        auto *running = findChild<QProcess *>(QStringLiteral("VolumeControl"));
        if (running && running->state() != QProcess::NotRunning)
            return;
        // Removed before the new process takes the same object name, so findChild can meet only
        // one.
        delete running;
        auto *p = new QProcess(this);
        p->setObjectName(QStringLiteral("VolumeControl"));
        p->start(program, {});
        return;
    }
    QStringList args;
    if (item == QLatin1String("mnuToolsBrowser"))
        args << QStringLiteral("about:blank");
    QProcess::startDetached(program, args);
}

void MDI::cleanupDatabase()
{
    if (!OpenNewFormCleanup())
        return;
    // The flags are set before close(), which delivers the close event at once.
    MaintenanceSettings.Compact = 1;
    MaintenanceSettings.Backup = 1;
    ExitWithoutPrompt = true;
    close();
}

// ---- Web searches and their notice ----

namespace {

// Opens the address made of the search words of the card key; an item that cannot be read opens nothing.
void openSearch(const IFormWindow *child, const std::function<QString(const QString &)> &address)
{
    if (!child || !Cn)
        return;
    try {
        const QString words = SearchWords(*Cn, child->formTag());
        if (!words.isEmpty())
            ShellOpen(address(words));
    } catch (const std::exception &) {
    }
}

} // namespace

void MDI::SearchItemOnWeb(bool images)
{
    openSearch(activeChild(), [images](const QString &words) { return WebSearchAddress(words, images); });
}

void MDI::SearchItemInShop()
{
    openSearch(activeChild(), &ShopSearchAddress);
}

void MDI::ShowWebDisclaimer(const QString &which)
{
    const QString key =
        which == QLatin1String("QueryWeb") ? QStringLiteral("QueryWebDisc") : QStringLiteral("Allmusic");
    const QString value = ReadIni(QStringLiteral("Checks"), key, ConfigFile);
    // "1" and any other text but "0" mean: not again.
    if (!value.isEmpty() && value != QLatin1String("0"))
        return;
    frmDisclaimer notice(this);
    notice.Message = QStringLiteral("We are not responsible of the accuracy of the information.\n"
                                    "Moreover, layout modifications on remote websites could cause wrong feedback.\n"
                                    "If this happens, we cannot offer 100% guarantee for the full functionality "
                                    "restoration.\n"
                                    "Users remain solely responsible for the use of the information.");
    notice.fIcon = QStringLiteral("Info");
    notice.ShowCheck = value == QLatin1String("0");
    execModal(notice);
    // A first showing has an empty value and no check box; left unchecked it stores "0", so the
    // next showing offers the box, and ticking it then stores "1", which ends the notice.
    QString stored = value;
    if (notice.Checked && value == QLatin1String("0"))
        stored = QStringLiteral("1");
    else if (!notice.Checked)
        stored = QStringLiteral("0");
    WriteIni(QStringLiteral("Checks"), key, stored, ConfigFile);
}

// ---- CD radar ----

void MDI::setRadarOn(bool on)
{
    if (m_radarButton && m_radarButton->isChecked() != on)
        m_radarButton->setChecked(on);
    if (on) {
        m_radarOn = true;
        m_timerIds->start();
        m_timerRadar->start();
        return;
    }
    m_radar->forgetAtNextPoll();
    // With this cleared, the result of a poll still running is dropped when it arrives.
    m_radarOn = false;
    m_timerIds->stop();
    m_timerRadar->stop();
    if (m_radarButton) {
        m_radarButton->setIcon(IconRegistry::icon(ImageList::ILRadar, QStringLiteral("Radar1")));
        m_radarButton->setToolTip(QStringLiteral("Enable RADAR"));
    }
}

void MDI::radarAnimationTick()
{
    if (m_radarFrame == 0)
        m_radarFrame = 1;
    if (m_radarButton)
        m_radarButton->setIcon(IconRegistry::icon(ImageList::ILRadar, QStringLiteral("Radar%1").arg(m_radarFrame)));
    // Frames run 1, 2, 3, 4 and back to 1; a 0 is raised to 1 above.
    if (++m_radarFrame == 5)
        m_radarFrame = 1;
}

void MDI::radarPollTick()
{
    // A table of contents can take seconds to read: the drives are read off this thread, one poll at a time.
    if (!m_radarOn || m_radarThread)
        return;
    // Shared by the worker and the finish handler, so the result lives until both are done with
    // it; it is read only after the thread has finished.
    auto found = std::make_shared<std::optional<QStringList>>();
    m_radarThread = QThread::create([found] {
        try {
            *found = ReadAudioDiscIds();
        } catch (const std::exception &) {
            *found = QStringList();
        }
    });
    // With this as context the handler runs on the window's thread, so m_radarThread needs no
    // lock. It is cleared before the result is handled, which lets the next tick start a new poll.
    connect(m_radarThread, &QThread::finished, this, [this, found] {
        m_radarThread->deleteLater();
        m_radarThread = nullptr;
        radarPollFinished(*found);
    });
    m_radarThread->start();
}

void MDI::radarPollFinished(const std::optional<QStringList> &found)
{
    // A poll that ends after the radar was switched off opens nothing; the next one starts afresh.
    if (m_radarOn) {
        for (const QString &id : m_radar->newDiscs(found)) {
            openRecordingOfDisc(id);
            // Lets the card just opened paint before the next one, while clicks and keys wait.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }
    emit radarPollDone();
}

void MDI::openRecordingOfDisc(const QString &discId)
{
    if (!Cn)
        return;
    try {
        if (const qint32 rec = RecordingOfDisc(*Cn, discId); rec > 0)
            OpenCard(rec, QStringLiteral("Rec"));
    } catch (const std::exception &) {
        // a failing query opens no card
    }
}

} // namespace vl
