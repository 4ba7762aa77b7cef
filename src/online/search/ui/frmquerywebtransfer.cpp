/*
 * Shows the progress of one online search and ends it. The constructor builds the controls, onLoad
 * marks the chosen sites as running and starts the timer, and showEvent then has the search window
 * start the sites. From there the dialog polls: on each tick Timer1_Timer reads the sites' states
 * from the shared SearchState, redraws the rows and the bar, and declares the search done once no
 * site is running. Stopping is a request to the search window, backed by a forced finish if sites
 * do not end in time.
 */
#include "online/search/ui/frmquerywebtransfer.h"

#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/texthelpers.h"
#include "core/ui/headerband.h"
#include "online/adapters/searchstate.h"
#include "online/search/searchrules.h"
#include "online/search/ui/frmqueryweb.h"
#include "online/search/ui/querywebsearch.h"
#include "platform/values/twips.h"
#include "core/ui/cprogressbar.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace vl {

namespace {

constexpr qint64 kButtonFace = 0x8000000F;
// These values keep red in the lowest byte and blue in the highest, the reverse of the usual web
// notation, so 0xFF0000 is blue.
constexpr qint64 kMagenta = 0xC000C0;  // RGB(192, 0, 192)
constexpr qint64 kBlueText = 0xFF0000; // RGB(0, 0, 255)
constexpr int kRowTop = 960;
constexpr int kRowHeight = 285;

void place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(twipsToPx(left), twipsToPx(top), twipsToPx(width), twipsToPx(height));
}

} // namespace

frmQueryWebTransfer::frmQueryWebTransfer(frmQueryWeb *callingForm, SearchState &state, QWidget *owner)
    : PlacedDialog(owner, QStringLiteral("frmQueryWebTransfer"), true), m_callingForm(callingForm), m_state(state)
{
    const int width = 6000;
    // In twips: 960 + 12 * 285 + 180 = 4560, which makes the window 5580 high.
    const int barTop = kRowTop + 12 * kRowHeight + 180;
    makeFixed(width, barTop + 1020);
    setWindowTitle(QStringLiteral(" Search status"));
    setHelpTopic(HelpContext::QueryWebTransfer);

    m_band = new HeaderBand(this);
    m_band->setObjectName(QStringLiteral("PicForm"));
    place(m_band, 0, 0, width, 700);

    const auto sites = QueryWebSearch::siteCaptions();
    for (int n = 0; n < 12; ++n) {
        m_imgArr[n] = new QLabel(this);
        m_imgArr[n]->setObjectName(QStringLiteral("imgArr(%1)").arg(n + 1));
        place(m_imgArr[n], 240, kRowTop + n * kRowHeight, 240, 240);
        // A row beyond the list of sites gets an empty caption. Object names count from 1, the
        // arrays from 0.
        m_labelArr[n] = new QLabel(n < sites.size() ? sites[n].caption : QString(), this);
        m_labelArr[n]->setObjectName(QStringLiteral("LabelArr(%1)").arg(n + 1));
        place(m_labelArr[n], 600, kRowTop + n * kRowHeight, width - 720, 240);
    }
    // At 840, 2640, 4470 and 4980 twips: above the first site, between the sixth and the seventh,
    // and on either side of the progress bar.
    const int lines[4] = {kRowTop - 120, kRowTop + 6 * kRowHeight - 30, barTop - 90, barTop + 420};
    for (int i = 0; i < 4; ++i) {
        auto *line = OnePixelLine(this, QStringLiteral("LineSep(%1)").arg(i), QPalette::Mid);
        line->setGeometry(twipsToPx(60), twipsToPx(lines[i]), twipsToPx(width - 180), 1);
    }

    m_bar = new cProgressBar(this);
    m_bar->setObjectName(QStringLiteral("picProgress"));
    place(m_bar, 120, barTop, width - 240, 300);

    m_cmdDoneStop = new QPushButton(QStringLiteral("Stop"), this);
    m_cmdDoneStop->setObjectName(QStringLiteral("cmdDoneStop"));
    // Otherwise Enter could press Stop, as a dialog's push buttons are auto-default in Qt.
    m_cmdDoneStop->setAutoDefault(false);
    place(m_cmdDoneStop, width - 1260, barTop + 540, 1140, 375);
    connect(m_cmdDoneStop, &QPushButton::clicked, this, [this] { cmdDoneStop_Click(); });

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    connect(m_timer, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

// Reads the checked sites and the criteria, so both setters have to be called before this runs. A
// checked list shorter than twelve leaves the remaining sites out.
void frmQueryWebTransfer::onLoad()
{
    setWindowTitle(QStringLiteral(" Search status for: ") + m_criteria);
    m_band->setIconKey(QStringLiteral("Proxy"));

    for (int n = 0; n < 12; ++n) {
        const bool taking = n < m_checkedSites.size() && m_checkedSites[n];
        m_imgArr[n]->hide();
        // The icon's enabled state doubles as the record of which sites take part; Timer1_Timer
        // skips the disabled ones.
        m_imgArr[n]->setEnabled(taking);
        m_labelArr[n]->setEnabled(taking);
        if (taking) {
            // Marked before the timer starts and before the sites do. Otherwise the first tick
            // could find no site running and declare the search done.
            m_state.setSiteState(n, kSiteRunning);
            ++m_checkedCount;
        }
    }

    m_bar->setMin(0);
    m_bar->setMax(100);
    m_bar->setBackColor(kButtonFace);
    m_bar->setBarColor(kMagenta);
    m_bar->setShowText(true);
    QFont f = font();
    f.setPointSizeF(8);
    m_bar->setFont(f);
    m_bar->setXpStyle(true);
    m_bar->setAppearance(1);
    m_bar->setBorderStyle(1);
    m_bar->setSegments(false);

    m_searchStartTime = QDateTime::currentDateTime();
    m_timer->setInterval(50);
    m_timer->start();

    if (m_callingForm)
        m_callingForm->setLogText(QString());
    m_state.clearSearchLog();
    m_state.AddToSearchLog(QStringLiteral("Search started"));
    m_band->setTitle(QStringLiteral("Retrieving..."));
}

void frmQueryWebTransfer::showEvent(QShowEvent *event)
{
    PlacedDialog::showEvent(event);
    // A window can be shown more than once, but the search must start just once. m_closed covers a
    // dialog closed before the queued call gets its turn.
    if (m_started)
        return;
    m_started = true;
    // The sites start once the window is up, so their first status lines show at once.
    QTimer::singleShot(0, this, [this] {
        if (m_callingForm && !m_closed)
            m_callingForm->Web_StartSearch();
    });
}

void frmQueryWebTransfer::Timer1_Timer()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QString elapsed = TimeStamp(m_searchStartTime, now);
    // Sites that do not end by themselves after Stop are set to finished here, once
    // ForcedFinishDue accepts the time passed since the request. The loop below then sees no
    // running site and ends the search.
    if (m_stopRequested && ForcedFinishDue(m_stopTime, now))
        m_forceFinish = true;
    if (m_forceFinish)
        for (int i = 0; i < 12; ++i)
            m_state.setSiteState(i, kSiteFinished);

    int finished = 0;
    for (int i = 0; i < 12; ++i) {
        if (!m_imgArr[i]->isEnabled())
            continue;
        const qint32 p = m_state.SiteFound(i);
        m_labelArr[i]->setText(m_state.SiteStatus(i) + QLatin1Char(' ') + QString::number(p) + QLatin1Char('%'));
        // A finished site gets its icon and counts towards the bar at 0 percent (red) or 100
        // percent (green). With any other percentage it does neither, yet the search can still
        // end, because the test further down looks at the states alone.
        if (m_state.SiteState(i) != kSiteFinished) {
            m_imgArr[i]->hide();
        } else if (p == 0 || p == 100) {
            m_imgArr[i]->setPixmap(IconRegistry::picture(ImageList::IL16, p == 0 ? QStringLiteral("CheckRed")
                                                                                 : QStringLiteral("CheckGreen")));
            m_imgArr[i]->setProperty("IconKey", p == 0 ? QStringLiteral("CheckRed") : QStringLiteral("CheckGreen"));
            m_imgArr[i]->show();
            ++finished;
        }
    }
    const qint32 value = FinishedPercent(finished, m_checkedCount);
    m_bar->setValue(value);
    m_bar->setText(QStringLiteral("Progress:  %1%").arg(value));
    const int found = m_callingForm ? m_callingForm->FoundNodeCount() : 0;
    m_band->setHint(QStringLiteral("Found: %1 items / Elapsed time: %2").arg(found).arg(elapsed));

    bool running = false;
    for (int i = 0; i < 12; ++i)
        running = running || m_state.SiteState(i) == kSiteRunning;
    m_searchDone = !running;
    if (m_searchDone) {
        m_timer->stop();
        m_band->setTitle(QStringLiteral("Done"));
        // The caption is also the button's mode: cmdDoneStop_Click compares it with this text to
        // tell closing from stopping, so both places must change together.
        m_cmdDoneStop->setText(QStringLiteral("Close"));
        m_bar->setValue(100);
        m_bar->setText(QStringLiteral("Progress:  100%. Done"));
        m_bar->setBarColor(kButtonFace);
        m_bar->setBarForeColor(kBlueText);
        m_bar->setBorderStyle(2);
        m_state.AddToSearchLog(QStringLiteral("Search completed."));
        m_state.AddToSearchLog(QStringLiteral("Elapsed time: ") + elapsed);
    }
}

// Stop leaves the dialog open and the timer running; the ticks go on until the sites have finished
// or are forced to.
void frmQueryWebTransfer::cmdDoneStop_Click()
{
    if (m_cmdDoneStop->text() == QLatin1String("Close")) {
        accept();
        return;
    }
    if (m_callingForm)
        m_callingForm->Web_StopSearch();
    m_bar->setText(QStringLiteral("Search stopped"));
    m_stopRequested = true;
    m_stopTime = QDateTime::currentDateTime();
}

void frmQueryWebTransfer::keyPressEvent(QKeyEvent *event)
{
    // Esc acts as Stop and never closes the window by itself.
    if (event->key() == Qt::Key_Escape) {
        // Once the search is done the key is swallowed without effect. Passing it on would let
        // QDialog reject the dialog.
        if (!m_searchDone)
            cmdDoneStop_Click();
        event->accept();
        return;
    }
    PlacedDialog::keyPressEvent(event);
}

// The Close button, the title bar and a reject all end up here in Qt, which makes it the one place
// to stop the sites and hand over the log. The flag is set first so that a start still queued in
// showEvent does nothing.
void frmQueryWebTransfer::done(int result)
{
    m_closed = true;
    m_timer->stop();
    // Sites still running stop with the window; they would go on unwatched.
    if (!m_searchDone && m_callingForm)
        m_callingForm->Web_StopSearch();
    if (m_callingForm)
        m_callingForm->setLogText(m_state.SearchLog());
    PlacedDialog::done(result);
}

} // namespace vl
