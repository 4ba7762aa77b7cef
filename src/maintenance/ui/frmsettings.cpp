// The settings dialog's frame: the header band, the tab strip and the buttons; each tab's loading and
// choosers live in a file of their own (frmsettingscolors.cpp ... frmsettingshtml.cpp), Apply in
// frmsettingsapply.cpp, the pages' layout in frmsettingspages.cpp.
#include "maintenance/ui/frmsettings.h"

#include "cdlookup/ui/frmfreedbservers.h"
#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/ui/headerband.h"
#include "core/ui/windowhelpers.h"
#include "core/windowrefresh.h"
#include "platform/twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace vl {

namespace {

struct TabInfo
{
    const char *caption;
    const char *title;
    const char *hint;
    const char *image;
    qint32 help;
};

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
constexpr int TabCount = 6;

} // namespace

frmSettings::frmSettings(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmSettings"), true)
{
    setWindowTitle(QStringLiteral(" Settings"));
    setWindowIcon(QIcon());
    chooseServerHost = [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        frmFreeDbServers servers(parentWidget());
        QApplication::restoreOverrideCursor();
        if (!servers.Success())
            return QString();
        servers.runModal();
        return servers.NomeServer();
    };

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
    for (int n = 1; n <= TabCount; ++n) {
        auto *page = new QWidget(pageFrame);
        page->setObjectName(QStringLiteral("picArr(%1)").arg(n));
        pageGrid->addWidget(page, 0, 0);
        page->hide();
        m_pages << page;
    }
    body->addWidget(pageFrame, 1);
    outer->addLayout(body, 1);

    buildColorsPage(m_pages[0]);
    buildFoldersPage(m_pages[1]);
    buildMaintenancePage(m_pages[2]);
    buildProxyPage(m_pages[3]);
    buildMiscPage(m_pages[4]);
    buildWebBuilderPage(m_pages[5]);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(twipsToPx(100), twipsToPx(100), twipsToPx(100), 0);
    buttons->addStretch(1);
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

    connect(m_ts, &QTabBar::currentChanged, this, [this](int i) { ShowTab(i + 1); });
    connect(ok, &QPushButton::clicked, this, [this] {
        if (m_cmdApply->isEnabled() && !Apply())
            return; // what could not be saved stays on screen
        m_closingByButton = true;
        accept();
    });
    connect(close, &QPushButton::clicked, this, [this] {
        if (ColorsChanged())
            RestoreStoredColors();
        m_closingByButton = true;
        reject();
    });
    connect(m_cmdApply, &QPushButton::clicked, this, [this] { Apply(); });
    connect(help, &QPushButton::clicked, this, [this] { sendHelpKey(); });

    resize(twipsToPx(7800), twipsToPx(6600));
}

void frmSettings::onLoad()
{
    m_isLoading = true;
    m_cboHeader->addItems(HeaderFontSizes());
    m_cboText->addItems(BodyFontSizes());
    m_cboKeys->addItems(KeyLanguages());
    LoadColorsTab();
    LoadFoldersTab();
    LoadProxyTab();
    LoadMaintenanceTab();
    LoadMiscTab();
    LoadWebBuilderTab();
    chkProxyClick();
    const int first = TabToShow >= 1 && TabToShow <= TabCount ? TabToShow : 1;
    if (m_ts->currentIndex() == first - 1)
        ShowTab(first);
    else
        m_ts->setCurrentIndex(first - 1);
    const QStringList images = {QStringLiteral("Compact"), QStringLiteral("Backup"), QStringLiteral("DbCopy")};
    for (int i = 0; i < 3; ++i)
        m_img[std::size_t(i)]->setPixmap(IconRegistry::picture(ImageList::IL16, images.at(i)));
    m_checkColor1->setChecked(RuntimeSettings.HtmlColor1 != 0);
    m_checkColor2->setChecked(RuntimeSettings.HtmlColor2 != 0);
    m_isLoading = false;
    m_cmdApply->setEnabled(false);
}

void frmSettings::ShowTab(int n)
{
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

void frmSettings::done(int result)
{
    if (!m_closingByButton && m_cmdApply->isEnabled() && ColorsChanged())
        RestoreStoredColors();
    m_closingByButton = false;
    SetStatusText(QString());
    PlacedDialog::done(result);
}

bool frmSettings::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick)
        for (int i = 0; i < 20; ++i)
            if (watched == m_lblColor[std::size_t(i)]) {
                PickGridColor(i);
                return true;
            }
    if (watched == m_txtProxy[1] && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        if (!text.isEmpty() && NumericKeyOnly(text.at(0).unicode()))
            return true;
    }
    return PlacedDialog::eventFilter(watched, event);
}

void openSettings(QWidget *owner, qint32 tabToShow)
{
    frmSettings dlg(owner);
    dlg.TabToShow = qint16(tabToShow);
    dlg.runModal();
}

} // namespace vl
