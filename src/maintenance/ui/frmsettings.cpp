// The settings dialog's frame: the header band, the tab strip with a page a tab, the buttons and Apply.
#include "maintenance/ui/frmsettings.h"

#include "core/configfile.h"
#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/ui/headerband.h"
#include "core/windowrefresh.h"
#include "maintenance/ui/settingscolorspage.h"
#include "maintenance/ui/settingsfolderspage.h"
#include "maintenance/ui/settingshtmlpage.h"
#include "maintenance/ui/settingsmaintenancepage.h"
#include "maintenance/ui/settingsmiscpage.h"
#include "maintenance/ui/settingsproxypage.h"
#include "platform/desktop/iinteractive.h"
#include "platform/values/twips.h"

#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace vl {

namespace {

// What the header band, the tab strip and the help key show for one tab.
struct TabInfo
{
    const char *caption;
    const char *title;
    const char *hint;
    const char *image;
    qint32 help;
};

// The order must match m_pages. Tabs are numbered from 1 outside this table, so tab 4 is entry 3,
// Proxy.
const TabInfo tabs[] = {
    {"Colors", "Colors", "Double-click on color to change it.", "Colors", HelpContext::SettingsColors},
    {"Folders", "Path of application data folders", "See the help to perform the operation.", "Folders",
     HelpContext::SettingsFolders},
    {"Maintenance", "Security behaviour", "Leave these options checked (highly recommended).", "Maintenance",
     HelpContext::SettingsMaintenance},
    {"Proxy", "Proxy parameters", "Set the proxy parameters for the internet-related options.", "Proxy",
     HelpContext::SettingsProxy},
    {"Misc", "Other settings", "Various settings.", "Misc", HelpContext::SettingsMisc},
    {"Html", "Html pages parameters", "Set the parameters for the html pages.", "WebBuilder",
     HelpContext::SettingsHtml},
};
// Must equal the number of entries above and of pages in m_pages, as the loops and range checks
// rely on it.
constexpr int TabCount = 6;

} // namespace

frmSettings::frmSettings(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmSettings"), true)
{
    setWindowTitle(QStringLiteral(" Settings"));
    setWindowIcon(QIcon());

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, twipsToPx(100));
    m_band = new HeaderBand(this);
    m_band->setObjectName(QStringLiteral("PicForm"));
    m_band->title()->setObjectName(QStringLiteral("LabelForm(0)"));
    m_band->hint()->setObjectName(QStringLiteral("LabelForm(1)"));
    m_band->image()->setObjectName(QStringLiteral("ImageForm"));
    outer->addWidget(m_band);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(twipsToPx(100), twipsToPx(100), twipsToPx(100), 0);
    body->setSpacing(0);
    m_ts = new QTabBar(this);
    m_ts->setObjectName(QStringLiteral("TS"));
    m_ts->setDrawBase(true);
    for (const TabInfo &t : tabs)
        m_ts->addTab(QString::fromLatin1(t.caption));
    body->addWidget(m_ts);
    auto *pageFrame = new QFrame(this);
    pageFrame->setFrameShape(QFrame::StyledPanel);
    auto *pageGrid = new QGridLayout(pageFrame);
    pageGrid->setContentsMargins(twipsToPx(150), twipsToPx(150), twipsToPx(150), twipsToPx(150));
    m_colors = new SettingsColorsPage(pageFrame);
    auto *folders = new SettingsFoldersPage(pageFrame);
    auto *maintenance = new SettingsMaintenancePage(pageFrame);
    auto *proxy = new SettingsProxyPage(pageFrame);
    m_misc = new SettingsMiscPage(pageFrame);
    m_html = new SettingsHtmlPage(pageFrame);
    // Two orders of the same six pages: this one follows the tabs, while m_applyOrder, with the
    // proxy before the maintenance, governs loading, checking and saving. A new page has to go
    // into both.
    m_pages = {m_colors, folders, maintenance, proxy, m_misc, m_html};
    m_applyOrder = {m_colors, folders, proxy, maintenance, m_misc, m_html};
    for (int n = 1; n <= TabCount; ++n) {
        SettingsPage *page = m_pages[n - 1];
        page->setObjectName(QStringLiteral("picArr(%1)").arg(n));
        // All pages share one grid cell and start hidden; ShowTab() reveals one of them.
        pageGrid->addWidget(page, 0, 0);
        page->hide();
        connect(page, &SettingsPage::edited, this, [this] { UpdateApplyButton(); });
    }
    body->addWidget(pageFrame, 1);
    outer->addLayout(body, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(twipsToPx(100), twipsToPx(100), twipsToPx(100), 0);
    buttons->addStretch(1);
    // Buttons appear from left to right in the order of these calls.
    const auto button = [&](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setMinimumWidth(twipsToPx(1125));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    QPushButton *ok = button("cmdOk", QStringLiteral("OK"));
    QPushButton *close = button("cmdClose", QStringLiteral("Close"));
    m_cmdApply = button("cmdApply", QStringLiteral("Apply"));
    QPushButton *help = button("cmdHelp", QStringLiteral("Help"));
    m_cmdApply->setEnabled(false);
    outer->addLayout(buttons);

    // Connected after the tabs were added, so the index change from adding the first one is not
    // heard. Tab indexes start at 0 and ShowTab() at 1.
    connect(m_ts, &QTabBar::currentChanged, this, [this](int i) { ShowTab(i + 1); });
    connect(ok, &QPushButton::clicked, this, [this] {
        // With nothing changed, OK closes without writing.
        if (m_cmdApply->isEnabled() && !Apply())
            return; // what could not be saved stays on screen
        m_closingByButton = true;
        accept();
    });
    connect(close, &QPushButton::clicked, this, [this] {
        // Only the colours have to be put back; unsaved edits of the other pages go with the
        // dialog. The flag then tells done() that the closing has been dealt with.
        if (m_colors->isChanged())
            m_colors->restoreStored();
        m_closingByButton = true;
        reject();
    });
    connect(m_cmdApply, &QPushButton::clicked, this, [this] { Apply(); });
    connect(help, &QPushButton::clicked, this, [this] { sendHelpKey(); });

    resize(twipsToPx(7800), twipsToPx(6600));
}

void frmSettings::onLoad()
{
    // Filling the pages can emit edited, which must not count as a change by the user.
    m_isLoading = true;
    for (SettingsPage *page : m_applyOrder)
        page->load();
    // A number outside 1 to 6 opens the first tab: both 0 and 9 give 1.
    const int first = TabToShow >= 1 && TabToShow <= TabCount ? TabToShow : 1;
    // The tab bar already stands at index 0, and setting the same index emits no signal. The first
    // tab must therefore be shown directly, or no page would be visible.
    if (m_ts->currentIndex() == first - 1)
        ShowTab(first);
    else
        m_ts->setCurrentIndex(first - 1);
    m_isLoading = false;
    m_cmdApply->setEnabled(false);
}

void frmSettings::ShowTab(int n)
{
    // A tab bar without a current tab reports -1, which arrives here as 0. All pages are hidden
    // then, and the band and help topic stay as they were.
    if (n < 1 || n > TabCount) {
        for (QWidget *p : m_pages)
            p->hide();
        return;
    }
    for (int i = 0; i < m_pages.size(); ++i) {
        m_pages[i]->setVisible(i == n - 1);
        if (i == n - 1)
            m_pages[i]->raise();
    }
    const TabInfo &t = tabs[n - 1];
    m_band->setTitle(QString::fromLatin1(t.title));
    m_band->setHint(QString::fromLatin1(t.hint));
    m_band->setIconKey(QString::fromLatin1(t.image));
    setHelpTopic(t.help);
    m_shownTab = n;
}

void frmSettings::UpdateApplyButton()
{
    if (m_isLoading)
        return;
    // Asks all pages, not just the one that sent the signal, so Apply stays on while another page
    // still has changes.
    m_cmdApply->setEnabled(
        std::any_of(m_pages.cbegin(), m_pages.cend(), [](const SettingsPage *p) { return p->isChanged(); }));
}

bool frmSettings::Apply()
{
    // A value the program could not use is refused before anything is written.
    for (const SettingsPage *page : m_applyOrder) {
        // Only changed pages are asked, so an unusable value that was stored earlier does not
        // block saving elsewhere.
        const QString refusal = page->isChanged() ? page->refusal() : QString();
        if (!refusal.isEmpty()) {
            msgBox(refusal, MsgButtons::Ok, MsgIcon::Exclamation);
            return false;
        }
    }
    QStringList failed;
    // A page that fails does not stop the next ones. What the others wrote stays saved, and the
    // message names only the failed sections.
    for (SettingsPage *page : m_applyOrder)
        if (page->isChanged() && !page->apply())
            failed << page->sectionName();
    if (!failed.isEmpty()) {
        // With a known reason the message gives the file and that reason; an empty one leads to
        // the general advice.
        const QString why = ConfigFileWriteFailure();
        msgBox(QStringLiteral("These settings could not be saved: ") + failed.join(QStringLiteral(", "))
                   + (why.isEmpty() ? QStringLiteral(".\nCheck that the settings file can be written and that no value "
                                                     "holds a line break.")
                                    : QStringLiteral(".\nThe settings file %1 cannot be written: %2.")
                                          .arg(QDir::toNativeSeparators(ConfigFile), why)),
               MsgButtons::Ok, MsgIcon::Exclamation);
        // Some pages may have been saved, so the button is worked out again from what still counts
        // as changed.
        UpdateApplyButton();
        return false;
    }
    m_cmdApply->setEnabled(false);
    return true;
}

void frmSettings::done(int result)
{
    // Covers a closing by Escape or the title bar, which passes neither button handler: unsaved
    // colours are put back here. After OK or Close the flag skips this.
    if (!m_closingByButton && m_cmdApply->isEnabled() && m_colors->isChanged())
        m_colors->restoreStored();
    // Reset so that a later showing of the same dialog starts afresh.
    m_closingByButton = false;
    SetStatusText(QString());
    PlacedDialog::done(result);
}

void openSettings(QWidget *owner, qint32 tabToShow)
{
    frmSettings dlg(owner);
    // Has to be set before runModal(), because onLoad() reads it to choose the first page.
    dlg.TabToShow = qint16(tabToShow);
    dlg.runModal();
}

} // namespace vl
