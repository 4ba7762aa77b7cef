/*
 * Runs an editor window in which one tab at a time can hold unsaved changes. A page's edited
 * signal reaches MarkChanged(), which sets the Apply and Cancel buttons; switchRefused() reads
 * those same buttons, so they double as the record of unsaved work and lock the other tabs.
 * Apply() stores the current page in a transaction, then reloads pages that show the same data and
 * refreshes an open card. A page change runs the currentChanged handler, which prepares the new
 * page and records its number. m_loading keeps reloads from counting as edits.
 */
#include "recording/ui/frmrec.h"

#include "core/cardkeys.h"
#include "core/cardpanel.h"
#include "core/cardcommands.h"
#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/icardwindow.h"
#include "core/imainwindow.h"
#include "core/iwindowregistry.h"
#include "core/launchers.h"
#include "core/ui/headerband.h"
#include "core/ui/savechangesquestion.h"
#include "core/windowrefresh.h"
#include "items/savefailure.h"
#include "items/ui/charmapbutton.h"
#include "platform/database/connection.h"
#include "platform/desktop/iinteractive.h"
#include "platform/database/transaction.h"
#include "recording/recrowdata.h"
#include "recording/ui/recartistspage.h"
#include "recording/ui/recchooser.h"
#include "recording/ui/reclayout.h"
#include "recording/ui/recdetailspage.h"
#include "recording/ui/rectrackspage.h"
#include "recording/ui/recworkdetailspage.h"
#include "recording/ui/recworkspage.h"
#include "recording/ui/recworkschooser.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QWheelEvent>

#include <algorithm>
#include <functional>

namespace vl {

namespace {

// Sizes in twips. The chooser spans x = 7680 to 11895, so widening the window from 7700 to 12000
// uncovers it without moving a control.
constexpr int ClosedWidth = 7700;
constexpr int OpenWidth = 12000;
constexpr int ClientHeight = 6000;

// The tab strip asks before it changes: a refused switch never shows the other page.
class GuardedTabBar : public QTabBar
{
public:
    // Returns true when the page may change. Left empty, refused() gives false and the bar acts as
    // a plain QTabBar.
    std::function<bool()> allowSwitch;

protected:
    bool refused() const { return allowSwitch && !allowSwitch(); }
    void mousePressEvent(QMouseEvent *e) override
    {
        // A press on the current tab or beside the tabs (tabAt() gives -1) changes no page, so it
        // passes without asking.
        const int i = tabAt(e->position().toPoint());
        if (i >= 0 && i != currentIndex() && refused())
            return;
        QTabBar::mousePressEvent(e);
    }
    void keyPressEvent(QKeyEvent *e) override
    {
        if (refused()
            && (e->key() == Qt::Key_Left || e->key() == Qt::Key_Right || e->key() == Qt::Key_Home
                || e->key() == Qt::Key_End))
            return;
        QTabBar::keyPressEvent(e);
    }
    void wheelEvent(QWheelEvent *e) override
    {
        if (refused())
            return;
        QTabBar::wheelEvent(e);
    }
};

class RecTabWidget : public QTabWidget
{
public:
    // Qt wants setTabBar() called before the first addTab(), and the method is protected, hence
    // the subclass. The tab widget takes ownership of the bar.
    explicit RecTabWidget(QWidget *parent) : QTabWidget(parent), bar(new GuardedTabBar) { setTabBar(bar); }
    GuardedTabBar *bar;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        // Ctrl+Tab and Ctrl+PageUp/Down switch pages here, past the tab bar.
        if ((e->modifiers() & Qt::ControlModifier) && bar->allowSwitch && !bar->allowSwitch())
            return;
        QTabWidget::keyPressEvent(e);
    }
};

struct TabHeader
{
    const char *icon;
    const char *title;
    const char *hint;
};

// Indexed by tab number minus one, so the rows must keep the order of m_pages and of the captions
// in the constructor.
constexpr std::array<TabHeader, 5> headers = {{
    {"Recordings", "Manage recording specifications", "At least you must insert the recording title."},
    {"Artists", "Add / Remove artists on recording",
     "In order to insert works, at least one composer and one performer are required."},
    {"Work", "Add / Remove works on recording",
     "Select the composer, choose / add a work and add related performers / personages."},
    {"Pers", "Work Details", "Add/Rem Performers/Personages to/from the selected work."},
    {"Track", "Recording tracks", "Manage the tracks of the recording."},
}};

} // namespace

frmRec::frmRec(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmRec"), true)
{
    makeFixed(ClosedWidth, ClientHeight);
    m_band = new HeaderBand(this);
    m_band->setObjectName(QStringLiteral("PicForm"));
    m_band->setHintWraps(true);

    auto *ts = new RecTabWidget(this);
    ts->setObjectName(QStringLiteral("TS"));
    // switchRefused() reads m_apply and m_cancel, which are created further down, so nothing may
    // ask the guard before then.
    ts->bar->allowSwitch = [this] { return !switchRefused(); };
    m_ts = ts;
    placeTw(m_ts, 100, 800, 7400, 4650);

    m_specs = new RecSpecsPage(*this, m_ts);
    m_artists = new RecArtistsPage(*this, m_ts);
    m_tracks = new RecTracksPage(*this, m_ts);
    m_works = new RecWorksPage(*this, m_ts);
    m_details = new RecWorkDetailsPage(*this, m_ts);
    // This order fixes the tab numbers 1 to 5 that Apply(), RefreshRecCard() and the headers table
    // rely on. It differs from the order of creation above.
    m_pages = {m_specs, m_artists, m_works, m_details, m_tracks};
    const std::array<const char *, 5> captions = {"Specifications", "Artists", "Works", "Work details", "Tracks"};
    for (int i = 0; i < 5; ++i) {
        RecTabPage *p = m_pages[size_t(i)];
        p->setObjectName(QStringLiteral("Frame(%1)").arg(i + 1));
        m_ts->addTab(p, QString::fromLatin1(captions[size_t(i)]));
        connect(p, &RecTabPage::edited, this, [this] { MarkChanged(); });
    }
    m_check1 = m_specs->findChild<QCheckBox *>(QStringLiteral("Check1"));

    m_chooser = new RecChooser(*this, this);
    placeTw(m_chooser, 7680, 840, 4215, 4995);
    connect(m_chooser, &RecChooser::chosen, m_specs, &RecSpecsPage::takeChosen);
    // The kind, not the current tab, decides which page receives the rows; kinds other than these
    // two go to the work details.
    connect(m_chooser, &RecChooser::chosenRows, this,
            [this](const QString &kind, const QList<QTreeWidgetItem *> &rows) {
                if (kind == QLatin1String("Cps") || kind == QLatin1String("Pfr"))
                    m_artists->addChosen(kind, rows);
                else
                    m_details->addChosen(kind, rows);
            });
    connect(m_chooser, &RecChooser::worksChosen, this, [this] {
        m_works->AddChosenWorks();
        m_works->updateControls();
        MarkChanged();
    });
    connect(m_chooser, &RecChooser::checksChanged, this, [this] { m_artists->checksChanged(); });

    auto *chars = new CharMapButton(this);
    chars->setObjectName(QStringLiteral("cmdChar"));
    placeTw(chars, 150, 5560, 2000, 300);

    const std::array<std::pair<const char *, const char *>, 4> buttons = {
        {{"cmdApply", "Apply"}, {"cmdCancel", "Cancel"}, {"cmdClose", "Close"}, {"cmdHelp", "Help"}}};
    std::array<QPushButton *, 4> b{};
    for (size_t k = 0; k < buttons.size(); ++k) {
        b[k] = new QPushButton(QString::fromLatin1(buttons[k].second), this);
        b[k]->setObjectName(QString::fromLatin1(buttons[k].first));
        b[k]->setAutoDefault(false);
        // Steps of 1040 from 3380 put the last button at 6500 to 7490, inside the closed width of
        // 7700.
        placeTw(b[k], 3380 + int(k) * 1040, 5520, 990, 360);
    }
    m_apply = b[0];
    m_cancel = b[1];
    m_apply->setEnabled(false);
    m_cancel->setEnabled(false);
    connect(m_apply, &QPushButton::clicked, this, [this] { Apply(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { Cancel(); });
    connect(b[2], &QPushButton::clicked, this, [this] { reject(); });
    connect(b[3], &QPushButton::clicked, this, [this] { sendHelpKey(); });
    // Connected after the addTab() calls, so the change to index 0 caused by the first of them
    // does not run this on a half-built window.
    connect(m_ts, &QTabWidget::currentChanged, this, [this](int index) {
        const int t = index + 1;
        if (t == m_currentTab)
            return;
        // Clears a red left by the Artists tab; SelectTab() below sets it again when tab 2 lacks
        // artists.
        m_band->hint()->setStyleSheet(QString());
        m_chooser->setNewEnabled(true);
        setChooserOpen(false);
        m_chooser->showButtonsForTab(t);
        // During enterTab() m_currentTab still holds the tab being left; updateControls() waits
        // until SelectTab() has stored the new number.
        page(t)->enterTab();
        SelectTab(t);
        page(t)->updateControls();
    });
    setHelpTopic(HelpContext::RecordingEditor);
}

frmRec::~frmRec() = default;

RecTabPage *frmRec::page(int tab) const
{
    // Out-of-range numbers are pulled in, not rejected: 0 gives the first page, 9 the fifth.
    return m_pages[size_t(std::clamp(tab, 1, 5) - 1)];
}

QTreeWidget &frmRec::composersList() const
{
    return m_artists->composers();
}

QList<std::pair<QString, qint32>> frmRec::composerEntries() const
{
    return m_artists->composerEntries();
}

QList<std::pair<QString, qint32>> frmRec::performerEntries() const
{
    return m_artists->performerEntries();
}

bool frmRec::hasArtists() const
{
    return m_artists->hasArtists();
}

bool frmRec::hasWorks() const
{
    return m_works->hasWorks();
}

void frmRec::setHintRed(bool red)
{
    if (m_currentTab == 2)
        m_band->hint()->setStyleSheet(red ? QStringLiteral("color: rgb(255, 0, 0);") : QString());
}

void frmRec::showWorkDetails(qint64 compOnRecId)
{
    // Tested before the work is handed over, so a refused switch leaves no pending work behind.
    // The id is set before selectTab() because the page change calls enterTab() at once.
    if (switchRefused())
        return;
    m_details->setPendingWork(compOnRecId);
    selectTab(4);
}

qint32 frmRec::unitCount() const
{
    return m_specs->storedUnits();
}

bool frmRec::isChooserOpen() const
{
    // No flag is kept: the width tells. Both sides use the same conversion, so a closed window
    // compares equal and gives false.
    return width() > twipsToPx(ClosedWidth);
}

void frmRec::setChooserOpen(bool open)
{
    setFixedWidth(twipsToPx(open ? OpenWidth : ClosedWidth));
}

void frmRec::onLoad()
{
    setChooserOpen(false);
    setWindowTitle(Id != 0 ? QStringLiteral(" Edit recording") : QStringLiteral(" New recording"));
    m_loading = true;
    m_currentTab = 1;
    ShowLoadingProgress(0, 9);
    m_check1->setChecked(RuntimeSettings.ShowRec != 0);
    m_check1->setVisible(ShowCheck);
    m_band->setIconKey(QString::fromLatin1(headers[0].icon));
    m_band->setTitle(QString::fromLatin1(headers[0].title));
    m_band->setHint(QString::fromLatin1(headers[0].hint));
    m_chooser->showButtonsForTab(1);
    // A page that cannot load leaves the others to load: the window always opens.
    int step = 0;
    for (RecTabPage *p : m_pages) {
        try {
            p->loadTab();
        } catch (const std::exception &) {
        }
        // Integer division makes the five steps report 1, 3, 5, 7 and 9 of 9; a page that failed
        // to load counts too.
        ShowLoadingProgress(++step * 9 / 5);
    }
    m_loading = false;
    // A separate pass, because a page can ask this window about another page's lists, for example
    // through hasArtists().
    for (RecTabPage *p : m_pages)
        p->updateControls();
    m_specs->focusTitle();
    ShowLoadingProgress(-1);
}

bool frmRec::switchRefused() const
{
    // The Id test holds a new recording on its first tab until Apply() has given it an id.
    return m_apply->isEnabled() || m_cancel->isEnabled() || Id == 0;
}

bool frmRec::selectTab(int tab)
{
    // Asking for the tab already shown succeeds even with unsaved changes. A switch made by code
    // does not go through the tab bar's event handlers, so the refusal is tested here as well.
    if (tab == m_currentTab)
        return true;
    if (tab < 1 || tab > 5 || switchRefused())
        return false;
    m_ts->setCurrentIndex(tab - 1);
    return true;
}

// The bookkeeping half of a switch, called once the page is already showing. It neither tests the
// guard nor changes the page; selectTab() does both.
void frmRec::SelectTab(int tab)
{
    m_currentTab = tab;
    const TabHeader &h = headers[size_t(tab - 1)];
    m_band->setIconKey(QString::fromLatin1(h.icon));
    m_band->setTitle(QString::fromLatin1(h.title));
    m_band->setHint(QString::fromLatin1(h.hint));
    if (tab == 2 && !m_artists->hasArtists())
        m_band->hint()->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    setHelpTopic(HelpContext::RecordingEditor + tab);
}

void frmRec::MarkChanged()
{
    if (m_loading)
        return;
    RecTabPage *p = page(m_currentTab);
    const bool apply = p->canApply();
    m_apply->setEnabled(apply);
    // Cancel stays on while the tab differs even when Apply cannot store it (an emptied title): the switch
    // guard then keeps the typed values from being left behind and reloaded away.
    m_cancel->setEnabled(apply || p->holdsCancel() || p->tabChanged());
    p->updateControls();
}

bool frmRec::applyEnabled() const
{
    return m_apply->isEnabled();
}

bool frmRec::Apply()
{
    RecTabPage *p = page(m_currentTab);
    // A page may refuse without a reason; Apply() then returns false without a message.
    if (!p->canApply()) {
        const QString why = p->refusal();
        if (!why.isEmpty())
            msgBox(why, MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    const bool wasNew = Id == 0;
    // The page works on a copy, so a failed save leaves Id as it was, still 0 for a new recording.
    qint32 recId = Id;
    try {
        Transaction t(*Cn);
        p->applyTab(*Cn, recId);
        // Follows applyTab(), which supplies the id of a new recording, and shares its transaction
        // so that the stamp and the data are committed together.
        RecRowData::TouchModDate(*Cn, recId);
        t.commit();
    } catch (const std::exception &e) {
        // Nothing landed: the page keeps what was typed and Apply stays on for another try.
        ReportSaveFailure(e);
        return false;
    }
    Id = recId;
    if (m_currentTab == 1)
        MustRefresh = true;
    // The save is committed by now, so a reload that throws is ignored and Apply() still reports
    // success. m_loading keeps refilled fields from turning the buttons back on.
    m_loading = true;
    try {
        p->afterApply();
        // The stamp shows on the first tab, whichever tab was applied.
        m_specs->loadTab();
        // The other pages that show what this one wrote.
        if (m_currentTab == 2) {
            m_works->loadTab();
            m_details->loadTab();
            m_chooser->worksPage().reset(m_artists->composerEntries());
        } else if (m_currentTab == 3) {
            m_details->loadTab();
        } else if (m_currentTab == 4) {
            m_works->loadTab();
        }
    } catch (const std::exception &) {
    }
    m_loading = false;
    m_apply->setEnabled(false);
    m_cancel->setEnabled(false);
    p->updateControls();
    // The tracks reload has its own try block, so a failure still clears m_loading and still
    // reaches warnHiddenDiscs().
    if (m_currentTab == 1) {
        try {
            m_loading = true;
            m_tracks->loadTab();
            m_loading = false;
        } catch (const std::exception &) {
            m_loading = false;
        }
        m_tracks->warnHiddenDiscs();
        // A first save returns here whether or not the box is ticked, skipping RefreshRecCard().
        // The switch guard ensures that a new recording is saved from tab 1.
        if (wasNew) {
            if (m_check1->isChecked()) {
                ShowNewRecCard(Id);
                m_check1->hide();
            }
            return true;
        }
    }
    RefreshRecCard(m_currentTab);
    return true;
}

void frmRec::Cancel()
{
    RecTabPage *p = page(m_currentTab);
    m_loading = true;
    try {
        p->cancelTab();
    } catch (const std::exception &) {
    }
    m_loading = false;
    // On tabs 3 to 5 the chooser stays as it is.
    if (m_currentTab <= 2)
        setChooserOpen(false);
    m_apply->setEnabled(false);
    m_cancel->setEnabled(false);
    p->updateControls();
}

void frmRec::RefreshRecCard(int tab)
{
    IFormWindow *w = FindFormByTag(QStringLiteral("frmItem"), CardKey(Id, QStringLiteral("Rec")));
    if (!w)
        return;
    w->setUpdatesSuspended(true);
    if (ICardWindow *card = w->cardWindow()) {
        // Chosen by the tab just applied: artists also reload the contents, tabs 3 and 4 share one
        // load, and tab 5 takes the default.
        QList<void (ICardWindow::*)()> loads;
        switch (tab) {
        case 1:
            loads = {&ICardWindow::LoadRecData, &ICardWindow::LoadRecSpecs};
            break;
        case 2:
            loads = {&ICardWindow::LoadRecArtists, &ICardWindow::LoadRecContents};
            break;
        case 3:
        case 4:
            loads = {&ICardWindow::LoadRecContents};
            break;
        default:
            loads = {&ICardWindow::LoadRecTracks};
            break;
        }
        // Each load has its own try block, so a failure neither skips the next load nor leaves the
        // window's updates suspended.
        for (auto load : loads) {
            try {
                (card->*load)();
            } catch (const std::exception &) {
            }
        }
    }
    w->setUpdatesSuspended(false);
    w->bringToFront();
}

void frmRec::ShowNewRecCard(qint32 newId)
{
    OpenCard(newId, QStringLiteral("Rec"));
    // The card is looked up again by its key; if it is not found, target is null and the panel
    // switch is skipped.
    IFormWindow *w = FindFormByTag(QStringLiteral("frmItem"), CardKey(newId, QStringLiteral("Rec")));
    if (ICardCommandTarget *target = w ? w->commandTarget() : nullptr)
        SwitchCardPanel(*target, CardPanel::RecContents);
}

bool frmRec::closeCheck()
{
    // Only the current tab can hold changes (the switch guard). One that Apply cannot store is asked about
    // when the page can say why, so that Yes explains the refusal; the tracks' add mode before any Set has
    // no reason to give and closes without a question.
    RecTabPage *p = page(m_currentTab);
    if (m_apply->isEnabled() || (p->tabChanged() && !p->refusal().isEmpty())) {
        if (!AskToSaveChanges(QStringLiteral("Do you want to save the changes?"), QStringLiteral("Unload form"),
                              MsgIcon::Question, [this] { return Apply(); }))
            return false;
    }
    // Reached when the close goes ahead, so a refused close changes neither the setting nor the
    // chooser. onLoad() reads the setting back for the next window.
    RuntimeSettings.ShowRec = m_check1->isChecked() ? 1 : 0;
    setChooserOpen(false);
    return true;
}

void frmRec::done(int result)
{
    // Qt's accept() and reject() both end in done(). The flag makes a second call that arrives
    // while the question is on screen return without asking again.
    if (m_closing)
        return;
    m_closing = true;
    const bool close = closeCheck();
    m_closing = false;
    if (close)
        PlacedDialog::done(result);
}

} // namespace vl
