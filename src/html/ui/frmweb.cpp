/*
 * Two windows carry out the building of a web site from the collection. frmWeb collects eight
 * check boxes, loads them from the ini file when it opens and saves them when it closes, and hands
 * them to frmWebPages as WebSiteOptions. That window waits two timer ticks, then runs a
 * WebSiteBuilder on a thread of its own, while a poll timer on the window's thread copies the
 * builder's counters to the bar and labels. finish() turns the outcome into texts and messages.
 * The thread must be joined before the builder or the window goes, which stopRun() sees to.
 */
#include "html/ui/frmweb.h"

#include "core/configfile.h"
#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/launchers.h"
#include "core/ui/buttonseparator.h"
#include "core/ui/headerband.h"
#include "platform/files/filefolders.h"
#include "platform/desktop/iinteractive.h"
#include "platform/desktop/shell.h"
#include "platform/values/twips.h"
#include "core/ui/cprogressbar.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace vl {

namespace {

// No button of the builder's windows answers Esc.
bool swallowedEscape(QKeyEvent *event)
{
    // QDialog takes an Esc that reaches it as reject(), so both windows ask here first and pass on
    // just the keys this leaves alone.
    if (event->key() != Qt::Key_Escape)
        return false;
    event->accept();
    return true;
}

// The position of a caption is the meaning of its box: CheckDefaults, m_checks, the field list in
// options() and the saved ini list all use the same order. Moving an entry means moving it in each
// of them, and it would also give settings already saved another meaning.
constexpr const char *CheckCaptions[] = {"Include Composers",
                                         "Include Performers",
                                         "Include Recordings",
                                         "Include Custom",
                                         "Include related recordings in Composer and Performer pages",
                                         "Skip pages having no image",
                                         "Skip pages having no document",
                                         "Include only the first document"};
// These values stand for a box until the ini file holds a 0 or 1 at its position.
constexpr bool CheckDefaults[] = {true, true, true, true, true, false, false, false};

const QString WaitCaption = QStringLiteral("Deleting existing files......");

} // namespace

void openWebBuilder(QWidget *owner)
{
    frmWeb dlg(owner);
    dlg.runModal();
}

// Gathers the folders that StartBuild() hands to the builder as off limits. Database and
// ConfigFile are file paths, so the folder around each is added, and an empty path is passed over
// because it has no folder. The other entries go in as they are, so an unset one is an empty
// string in the list.
QStringList WebSiteKeptFolders()
{
    QStringList kept{AppPath(),          WorkFolder,       QDir::homePath(), DataFolders.Images, DataFolders.Documents,
                     DataFolders.Labels, DataFolders.Media};
    if (!DataFolders.Database.isEmpty())
        kept << QFileInfo(DataFolders.Database).absolutePath();
    if (!ConfigFile.isEmpty())
        kept << QFileInfo(ConfigFile).absolutePath();
    return kept;
}

// ---------------------------------------------------------------------------------------------------------

frmWeb::frmWeb(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmWeb"), true)
{
    makeFixed(6300, 4560);
    setWindowTitle(QStringLiteral(" Web pages builder"));
    setHelpTopic(HelpContext::WebPagesBuilder);
    m_band = new HeaderBand(this);
    for (int i = 0; i < 8; ++i) {
        auto *box = new QCheckBox(QString::fromLatin1(CheckCaptions[i]), this);
        box->setObjectName(QStringLiteral("CheckArr(%1)").arg(i));
        box->setGeometry(twipsToPx(240), twipsToPx(840 + i * 330), twipsToPx(5900), twipsToPx(285));
        box->setChecked(CheckDefaults[i]);
        // clicked comes from the user alone, not from setChecked(), so code that sets boxes has to
        // call checkClicked() itself, as ReadWebChecks() does.
        connect(box, &QCheckBox::clicked, this, [this] { checkClicked(); });
        m_checks[size_t(i)] = box;
    }
    m_settings = new QPushButton(QStringLiteral("Settings"), this);
    m_settings->setObjectName(QStringLiteral("cmdSettings"));
    m_start = new QPushButton(QStringLiteral("Start"), this);
    m_start->setObjectName(QStringLiteral("cmdStart"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_help = new QPushButton(QStringLiteral("Help"), this);
    m_help->setObjectName(QStringLiteral("cmdHelp"));
    m_settings->setGeometry(twipsToPx(120), twipsToPx(4090), twipsToPx(1500), twipsToPx(345));
    const std::array<QPushButton *, 3> right = {m_start, m_cancel, m_help};
    for (int i = 0; i < 3; ++i)
        right[size_t(i)]->setGeometry(twipsToPx(2520 + i * 1230), twipsToPx(4090), twipsToPx(1125), twipsToPx(345));
    // An auto-default button becomes the default one when it gets the focus. With that off for all
    // four, Enter stays with Start.
    for (QPushButton *b : {m_settings, m_start, m_cancel, m_help})
        b->setAutoDefault(false);
    m_start->setDefault(true);
    connect(m_start, &QPushButton::clicked, this, [this] { cmdStart_Click(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_help, &QPushButton::clicked, this, [this] { sendHelpKey(); });
    connect(m_settings, &QPushButton::clicked, this, [] { OpenFormSettings(6); });
    m_sep = new ButtonSeparator(this);
}

frmWeb::~frmWeb()
{
    delete m_sep;
}

void frmWeb::onLoad()
{
    setWindowIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("WebBuilder")));
    m_band->setIconKey(QStringLiteral("WebBuilder"));
    m_band->setTitle(QStringLiteral("Build an entire web site from your collection"));
    m_band->setHint(QStringLiteral("Check/Uncheck the elements you want include/exclude."));
    m_sep->place();
    ReadWebChecks();
    UpdateStartButton();
}

void frmWeb::resizeEvent(QResizeEvent *event)
{
    PlacedDialog::resizeEvent(event);
    m_sep->place();
}

// Reads a list such as "1,0,x,1": boxes 0, 1 and 3 are set, box 2 keeps its default because x is
// no number, and boxes 4 to 7 keep theirs because the list ends early. Items past the eighth are
// ignored, and an empty setting changes nothing.
void frmWeb::ReadWebChecks()
{
    const QStringList items =
        ReadIni(QStringLiteral("Checks"), QStringLiteral("Web"), ConfigFile).split(QLatin1Char(','));
    for (qsizetype i = 0; i < items.size() && i < 8; ++i) {
        bool ok = false;
        const int v = items[i].trimmed().toInt(&ok);
        // An item that is no box value leaves its box at the default.
        if (ok && (v == 0 || v == 1))
            m_checks[size_t(i)]->setChecked(v == 1);
    }
    // The stored values may contradict each other, and setChecked() sent no click, so the
    // dependent box and the Start button are brought in line here.
    checkClicked();
}

// Writes one digit per box in box order; the defaults come out as "1,1,1,1,1,0,0,0".
// ReadWebChecks() relies on that order.
void frmWeb::SaveWebChecks()
{
    QStringList values;
    for (QCheckBox *box : m_checks)
        values << (box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    WriteIni(QStringLiteral("Checks"), QStringLiteral("Web"), values.join(QLatin1Char(',')), ConfigFile);
}

// Box 4, related recordings, has a use only with recordings (box 2) and at least one of composers
// (0) or performers (1). When that fails the box is cleared as well as disabled, because options()
// and SaveWebChecks() look at the check mark and not at the enabled state. Turning recordings back
// on enables the box again but does not bring its mark back.
void frmWeb::checkClicked()
{
    const bool related = m_checks[2]->isChecked() && (m_checks[0]->isChecked() || m_checks[1]->isChecked());
    m_checks[4]->setEnabled(related);
    if (!related)
        m_checks[4]->setChecked(false);
    UpdateStartButton();
}

void frmWeb::UpdateStartButton()
{
    // Only the first four boxes choose a kind of page; the other four refine them, so they can't
    // start a build alone.
    m_start->setEnabled(
        std::any_of(m_checks.begin(), m_checks.begin() + 4, [](QCheckBox *b) { return b->isChecked(); }));
}

WebSiteOptions frmWeb::options() const
{
    WebSiteOptions o;
    // The pointers follow the order of CheckCaptions, so box i fills field i; a new box needs its
    // field at the same position.
    bool *fields[] = {&o.BuildCps,     &o.BuildPfr,    &o.BuildRec,  &o.BuildCus,
                      &o.BuildRecList, &o.SkipNoImage, &o.SkipNoDoc, &o.OnlyFirstDoc};
    for (int i = 0; i < 8; ++i)
        *fields[i] = m_checks[size_t(i)]->isChecked();
    return o;
}

void frmWeb::cmdStart_Click()
{
    if (!m_start->isEnabled())
        return;
    // The second window hangs on this window's parent, since this window is hidden while the build
    // runs. Options must be filled before runModal(), as the build starts by itself from the
    // timer. accept() follows whatever the outcome was, and its way through done() saves the
    // boxes.
    frmWebPages pages(parentWidget());
    pages.Options = options();
    hide();
    pages.runModal();
    accept();
}

// Both accept() and reject() end here, so the boxes are saved after Cancel too.
void frmWeb::done(int result)
{
    SaveWebChecks();
    PlacedDialog::done(result);
}

void frmWeb::keyPressEvent(QKeyEvent *event)
{
    if (!swallowedEscape(event))
        PlacedDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------------------

frmWebPages::frmWebPages(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmWebPages"), true)
{
    makeFixed(6600, 2400);
    // Without a close button in the title bar the user leaves through Close or Cancel. The flags
    // are set before the window is shown because setWindowFlags() hides a visible one.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
                   & ~(Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint));
    setWindowTitle(WaitCaption);
    setHelpTopic(HelpContext::WebPagesBuild);
    for (int i = 0; i < 2; ++i) {
        m_label[size_t(i)] = new QLabel(this);
        m_label[size_t(i)]->setObjectName(QStringLiteral("Label(%1)").arg(i));
    }
    m_label[0]->setGeometry(twipsToPx(180), twipsToPx(180), twipsToPx(6240), twipsToPx(285));
    m_bar = new cProgressBar(this);
    m_bar->setObjectName(QStringLiteral("pic"));
    m_bar->setGeometry(twipsToPx(180), twipsToPx(520), twipsToPx(6240), twipsToPx(360));
    m_label[1]->setGeometry(twipsToPx(180), twipsToPx(960), twipsToPx(6240), twipsToPx(285));
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_close->setGeometry(twipsToPx(4020), twipsToPx(1930), twipsToPx(1125), twipsToPx(345));
    m_cancel->setGeometry(twipsToPx(5250), twipsToPx(1930), twipsToPx(1125), twipsToPx(345));
    m_close->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    m_close->setDefault(true);
    connect(m_close, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    m_sep = new ButtonSeparator(this);

    // No interval is given yet: TickMs is public and may be changed after construction, so
    // showEvent() reads it.
    m_timer1 = new QTimer(this);
    connect(m_timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    m_timer2 = new QTimer(this);
    m_timer2->setInterval(500);
    // Blinks both labels in step after a complete build: every 500 ms a filled label is emptied
    // and an empty one gets its text back. The page count comes from m_pagesCreatedText, which
    // finish() must set before it starts this timer.
    connect(m_timer2, &QTimer::timeout, this, [this] {
        m_label[0]->setText(m_label[0]->text().isEmpty() ? m_pagesCreatedText : QString());
        m_label[1]->setText(m_label[1]->text().isEmpty() ? QStringLiteral("Done") : QString());
    });
    // Widgets may be touched only on the window's thread, so the worker never reports by itself;
    // this timer fetches its state ten times a second.
    m_poll = new QTimer(this);
    m_poll->setInterval(100);
    connect(m_poll, &QTimer::timeout, this, [this] { poll(); });
}

frmWebPages::~frmWebPages()
{
    // Destroying a std::thread that is still joinable ends the program, and the worker uses
    // m_builder and this window's members, so the run is stopped before anything is released.
    stopRun();
    delete m_sep;
}

void frmWebPages::onLoad()
{
    setWindowIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("WebBuilder")));
    m_sep->place();
    m_bar->setMin(0);
    m_bar->setBackColor(qint64(0x8000000F));
    m_bar->setBarColor(0xFF0000);
    m_bar->setShowText(true);
    m_bar->setXpStyle(true);
    m_bar->setAppearance(0);
    m_bar->setBorderStyle(2);
}

void frmWebPages::resizeEvent(QResizeEvent *event)
{
    PlacedDialog::resizeEvent(event);
    m_sep->place();
}

void frmWebPages::showEvent(QShowEvent *event)
{
    PlacedDialog::showEvent(event);
    // A window can be shown more than once. These tests arm the timer for the first run only, and
    // not after a Cancel, which can leave m_ticks at 0.
    if (m_ticks == 0 && !m_timer1->isActive() && !m_builder && !m_cancelled) {
        m_timer1->setInterval(TickMs);
        m_timer1->start();
    }
}

void frmWebPages::Timer1_Timer()
{
    // The first tick only repeats the waiting caption and the second starts the build, about two
    // seconds after showing with the default TickMs. Until then Cancel can end the run without a
    // thread ever existing.
    if (++m_ticks == 2)
        StartBuild();
    else
        setWindowTitle(WaitCaption);
}

void frmWebPages::StartBuild()
{
    m_timer1->stop();
    // A Cancel during the start delay stands.
    if (m_cancelled) {
        m_outcome = WebSiteOutcome::Cancelled;
        finish();
        return;
    }
    // The environment is put together from the program's globals here, on the window's thread,
    // before the worker exists.
    WebSiteEnvironment env;
    env.settings = ReportSettings;
    env.folders = DataFolders;
    env.makerSite = MiscSettings.MakerSite;
    env.keptFolders = WebSiteKeptFolders();
    m_builder = std::make_unique<WebSiteBuilder>(*Cn, Options, env);
    if (BuilderHook)
        BuilderHook(*m_builder);
    setWindowTitle(QStringLiteral(" Building web pages........please wait"));
    // The flag is cleared before the thread starts; clearing it afterwards could wipe out the end
    // of a very short run and leave poll() waiting forever.
    m_finished = false;
    m_thread = std::thread([this] {
        // The outcome is written before the atomic flag, so whoever sees m_finished as true also
        // sees the final m_outcome.
        m_outcome = m_builder->run();
        m_finished = true;
    });
    m_poll->start();
}

void frmWebPages::poll()
{
    if (!m_builder)
        return;
    const int total = m_builder->totalPages();
    // The total is 0 until the builder knows it; until then the bar keeps its old maximum.
    if (total > 0 && m_bar->Max() != total)
        m_bar->setMax(total);
    const int written = m_builder->pagesWritten();
    if (m_bar->Value() != written) {
        m_bar->setValue(written);
        // nearbyint() rounds halves to the even number in the default rounding mode, so 22.5 shows
        // as 22%.
        m_bar->setText(QStringLiteral("Progress ") + QString::number(qint64(std::nearbyint(m_bar->Percent())))
                       + QStringLiteral("%"));
        m_label[0]->setText(QStringLiteral("Page %1 of %2").arg(written).arg(m_bar->Max()));
        m_label[1]->setText(QStringLiteral("Building:  ") + m_builder->currentPage());
    }
    if (m_finished) {
        // The timer stops before finish(), whose message boxes can let timer events in and would
        // bring poll() back here. The join makes running() false and lets m_outcome be read
        // without a race.
        m_poll->stop();
        if (m_thread.joinable())
            m_thread.join();
        finish();
    }
}

// Ends a run on screen, called by poll() after the join, or by StartBuild() and cmdCancel_Click()
// when no builder was made. In those two cases the outcome is Cancelled, so the branches that use
// m_builder directly are reached only after a real run.
void frmWebPages::finish()
{
    // A site that is in place is built, even when the folder holding it could not be flushed to disk.
    m_buildOk = m_outcome == WebSiteOutcome::Done || m_outcome == WebSiteOutcome::Unflushed;
    setWindowTitle(m_buildOk ? QStringLiteral(" Web pages built") : QStringLiteral(" Web pages not built"));
    const QString why = m_builder ? m_builder->message() : QString();
    switch (m_outcome) {
    case WebSiteOutcome::Done:
    case WebSiteOutcome::Unflushed:
        // The bar is filled to its maximum because the last poll may have shown a lower count.
        m_bar->setValue(m_bar->Max());
        m_bar->setText(QStringLiteral("Progress 100%"));
        m_pagesCreatedText = QString::number(m_builder->pagesWritten()) + QStringLiteral(" pages created");
        m_label[0]->setText(m_pagesCreatedText);
        if (m_outcome == WebSiteOutcome::Unflushed) {
            m_label[1]->clear();
            msgBox(why, MsgButtons::Ok, MsgIcon::Exclamation);
            break;
        }
        m_label[1]->setText(QStringLiteral("Done"));
        m_timer2->start();
        break;
    case WebSiteOutcome::Refused:
    case WebSiteOutcome::NoSpace:
        m_label[0]->clear();
        m_label[1]->clear();
        msgBox(why, MsgButtons::Ok, MsgIcon::Exclamation);
        break;
    case WebSiteOutcome::Failed:
    case WebSiteOutcome::Cancelled:
        m_label[0]->setText(QStringLiteral("Aborted"));
        m_label[1]->setText(QStringLiteral("Aborted"));
        m_bar->setBarColor(255);
        m_bar->setText(QStringLiteral("Aborted"));
        if (m_outcome == WebSiteOutcome::Failed)
            msgBox(why + QStringLiteral("\nThe previous web site was left as it was."), MsgButtons::Ok,
                   MsgIcon::Critical);
        break;
    }
    m_close->setEnabled(true);
    m_cancel->setEnabled(false);
    // Skipped files matter only for a site that now exists, whereas folders that could not be
    // removed are listed after any run that had a builder.
    if (m_buildOk && m_builder)
        tellSkipped(m_builder->log());
    if (const QStringList unremoved = m_builder ? m_builder->unremovedFolders() : QStringList(); !unremoved.isEmpty())
        msgBox(unremoved.join(QLatin1Char('\n')), MsgButtons::Ok, MsgIcon::Exclamation);
}

void frmWebPages::tellSkipped(const QStringList &log)
{
    if (log.isEmpty())
        return;
    // Keeps the message box to a readable height: a log of 23 entries shows 20 lines and then "...
    // and 3 more."
    constexpr qsizetype Shown = 20;
    QString text = QStringLiteral("These files were not published:\n\n") + log.mid(0, Shown).join(QLatin1Char('\n'));
    if (log.size() > Shown)
        text += QStringLiteral("\n... and %1 more.").arg(log.size() - Shown);
    msgBox(text, MsgButtons::Ok, MsgIcon::Information);
}

// With a builder at work this only asks it to stop; the thread returns in its own time and poll()
// then calls finish(). Before the second tick there is neither thread nor poll timer, so the
// method stops Timer1 and calls finish() itself.
void frmWebPages::cmdCancel_Click()
{
    m_cancelled = true;
    if (m_builder)
        m_builder->cancel();
    m_close->setEnabled(true);
    if (!m_builder && m_ticks < 2) {
        m_timer1->stop();
        m_outcome = WebSiteOutcome::Cancelled;
        finish();
    }
}

// Stops both timers first, so that no build starts and no poll runs meanwhile, then asks the
// builder to stop and blocks the window until the thread has returned. finish() is not called. It
// may be called again: a joined thread is no longer joinable.
void frmWebPages::stopRun()
{
    m_timer1->stop();
    m_poll->stop();
    if (m_builder)
        m_builder->cancel();
    if (m_thread.joinable())
        m_thread.join();
}

void frmWebPages::cmdClose_Click()
{
    if (running()) {
        // The window goes only once the writers have stopped.
        m_cancelled = true;
        stopRun();
        // A run broken off by Close must not open the site, whatever the builder still managed to
        // do.
        m_buildOk = false;
    }
    m_timer2->stop();
    if (m_buildOk && m_builder) {
        hide();
        ShellOpen(m_builder->siteFolder() + QStringLiteral("/Index.htm"));
    }
    accept();
}

void frmWebPages::reject()
{
    // Waits for the worker before the window closes. Unlike Close, this way out never opens the
    // site.
    stopRun();
    PlacedDialog::reject();
}

void frmWebPages::keyPressEvent(QKeyEvent *event)
{
    if (!swallowedEscape(event))
        PlacedDialog::keyPressEvent(event);
}

} // namespace vl
