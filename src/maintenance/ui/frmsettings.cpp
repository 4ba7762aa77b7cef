#include "maintenance/ui/frmsettings.h"
#include "maintenance/ui/settingswidgets.h"

#include "cdlookup/ui/frmfreedbservers.h"
#include "core/configfile.h"
#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/imainwindow.h"
#include "core/launchers.h"
#include "core/shareddata.h"
#include "core/ui/headerband.h"
#include "core/ui/windowhelpers.h"
#include "core/windowplacement.h"
#include "core/windowrefresh.h"
#include "html/ui/reportdialogs.h"
#include "maintenance/modre.h"
#include "platform/filefolders.h"
#include "platform/iinteractive.h"
#include "platform/programfolder.h"
#include "platform/shell.h"
#include "platform/twips.h"
#include "winutil/clscommondialog.h"
#include "winutil/modxpcolors.h"
#include "winutil/olecolor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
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

using namespace settingsui;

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

const QColor Red = colorFromRgbValue(255);

// The cells each Default button restores.
QList<int> defaultGroup(int group)
{
    if (group >= 0 && group < 4)
        return {group * 4, group * 4 + 1, group * 4 + 2, group * 4 + 3};
    if (group >= 4 && group < 8)
        return {group + 12};
    return {};
}

void showColour(QLabel *sw, qint32 colour)
{
    QPalette p = sw->palette();
    p.setColor(QPalette::Window, colorFromRgbValue(colour));
    sw->setPalette(p);
    sw->setProperty("colour", colour);
    sw->setToolTip(ColorDescription(colour));
}

qint32 swatchColour(const QLabel *sw)
{
    return sw->property("colour").toInt();
}

// "14pt (Default)" counts as 14.
qint32 entrySize(const QComboBox *box)
{
    return box->currentIndex() < 0 ? 0 : qint32(LeadingNumber(box->currentText()));
}

int sizeIndex(const QComboBox *box, qint32 size)
{
    for (int i = 0; i < box->count(); ++i)
        if (LeadingNumber(box->itemText(i)) == size)
            return i;
    return -1;
}

} // namespace

QStringList ColorGridKeys()
{
    return {QStringLiteral("CpsBC"),   QStringLiteral("CpsFC"), QStringLiteral("CpsHC"), QStringLiteral("CpsLC"),
            QStringLiteral("PfrBC"),   QStringLiteral("PfrFC"), QStringLiteral("PfrHC"), QStringLiteral("PfrLC"),
            QStringLiteral("RecBC"),   QStringLiteral("RecFC"), QStringLiteral("RecHC"), QStringLiteral("RecLC"),
            QStringLiteral("CusBC"),   QStringLiteral("CusFC"), QStringLiteral("CusHC"), QStringLiteral("CusLC"),
            QStringLiteral("MdiBack"), QStringLiteral("WksFC"), QStringLiteral("WkcFC"), QStringLiteral("WkcBC")};
}

frmSettings::frmSettings(QWidget *owner)
    : PlacedDialog(owner, QStringLiteral("frmSettings"), true)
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

// ---- change tracking

void frmSettings::UpdateApplyButton()
{
    if (m_isLoading)
        return;
    m_cmdApply->setEnabled(ColorsChanged() || FoldersChanged() || ProxyChanged() || MaintenanceChanged() ||
                           MiscChanged() || WebBuilderChanged());
}

bool frmSettings::Apply()
{
    // A port the network layer could not use is refused before anything is written.
    if (ProxyChanged() && !ProxyPortValid(m_txtProxy[1]->text())) {
        msgBox(QStringLiteral("The proxy port must be a whole number from 1 to 65535."), MsgButtons::Ok,
               MsgIcon::Exclamation);
        return false;
    }
    QStringList failed;
    if (ColorsChanged()) {
        if (WriteColorSettings())
            m_loadedColors = m_cells;
        else
            failed << QStringLiteral("Colors");
    }
    if (FoldersChanged()) {
        const FolderValues v = folderValues();
        if (WriteDataFolders(v)) {
            ReadDataFolders();
            m_foldersRef = v;
        } else {
            failed << QStringLiteral("Data folders");
        }
    }
    if (ProxyChanged()) {
        const ProxyValues v = proxyValues();
        if (WriteProxySettings(v)) {
            ReadProxySettings();
            m_proxyRef = v;
        } else {
            failed << QStringLiteral("Proxy settings");
        }
    }
    if (MaintenanceChanged()) {
        const MaintenanceValues v = maintenanceValues();
        if (WriteMaintenanceSettings(v)) {
            ReadMaintenanceSettings();
            m_maintenanceRef = v;
        } else {
            failed << QStringLiteral("Maintenance");
        }
    }
    if (MiscChanged()) {
        const MiscValues v = miscValues();
        if (WriteMiscSettings(v)) {
            reloadKeyNames();
            m_miscRef = v;
        } else {
            failed << QStringLiteral("Misc");
        }
    }
    if (WebBuilderChanged()) {
        if (WriteReportSettings(reportValues())) {
            ReadReportSettings();
            m_webRef = webBuilderState();
        } else {
            failed << QStringLiteral("Reports");
        }
    }
    if (!failed.isEmpty()) {
        msgBox(QStringLiteral("These settings could not be saved: ") + failed.join(QStringLiteral(", ")) +
                   QStringLiteral(".\nCheck that the settings file can be written and that no value holds a "
                                  "line break."),
               MsgButtons::Ok, MsgIcon::Exclamation);
        UpdateApplyButton();
        return false;
    }
    m_cmdApply->setEnabled(false);
    return true;
}

void frmSettings::RestoreStoredColors()
{
    ReadColorSettings();
    RecolorOpenWindows();
    if (IMainWindow *mw = mainWindow())
        mw->setBackgroundColor(ColorSettings.MdiBack);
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

// ---- Colors

void frmSettings::setCell(int index, qint32 colour)
{
    m_cells[std::size_t(index)] = colour;
    showColour(m_lblColor[std::size_t(index)], colour);
}

void frmSettings::LoadColorsTab()
{
    const QStringList keys = ColorGridKeys();
    for (int i = 0; i < 20; ++i)
        setCell(i, *ColorField(ColorSettings, keys.at(i)));
    m_loadedColors = m_cells;
}

bool frmSettings::ColorsChanged() const
{
    return m_cells != m_loadedColors;
}

void frmSettings::GridToColorSettings()
{
    const QStringList keys = ColorGridKeys();
    for (int i = 0; i < 20; ++i)
        *ColorField(ColorSettings, keys.at(i)) = m_cells[std::size_t(i)];
    UpdateApplyButton();
}

qint32 frmSettings::chooseColor(qint32 start, bool htmlPicker)
{
    if (htmlPicker)
        return PickHtmlColor(parentWidget(), start);
    clsCommonDialog dlg;
    dlg.Parent = this;
    dlg.Flags = 1;
    dlg.Color = start;
    dlg.ShowColor();
    return qint32(dlg.Color);
}

void frmSettings::PickGridColor(int index)
{
    if (index < 0 || index >= 20)
        return;
    const qint32 start = m_cells[std::size_t(index)];
    const qint32 chosen = chooseColor(start, m_checkColor1->isChecked());
    if (chosen == start)
        return;
    setCell(index, chosen);
    GridToColorSettings();
    if (index == 16) {
        if (IMainWindow *mw = mainWindow())
            mw->setBackgroundColor(chosen);
    } else if (index != 17) {
        RecolorOpenWindows();
    }
}

void frmSettings::RestoreDefaultColors(int group)
{
    const QList<int> cells = defaultGroup(group);
    if (cells.isEmpty())
        return;
    const QStringList keys = ColorGridKeys();
    for (int i : cells) {
        qint32 colour = 0;
        if (ReadDefaultColor(keys.at(i), colour))
            setCell(i, colour);
    }
    GridToColorSettings();
    if (group == 4) {
        if (IMainWindow *mw = mainWindow())
            mw->setBackgroundColor(m_cells[16]);
    } else if (group != 5) {
        RecolorOpenWindows();
    }
}

// ---- Folders

FolderValues frmSettings::folderValues() const
{
    return {m_txtFolder[0]->text(), m_txtFolder[1]->text(), m_txtFolder[2]->text()};
}

void frmSettings::LoadFoldersTab()
{
    const FolderValues v = LoadFolderValues();
    m_txtFolder[0]->setText(v.images);
    m_txtFolder[1]->setText(v.documents);
    m_txtFolder[2]->setText(v.labels);
    m_txtDbFile->setText(DataFolders.Database);
    for (QLineEdit *box : m_txtFolder)
        setTextColor(box, FolderExists(box->text()) ? DarkBlue : Red);
    m_foldersRef = folderValues();
}

bool frmSettings::FoldersChanged() const
{
    return folderValues() != m_foldersRef;
}

void frmSettings::ChooseDataFolder(int index)
{
    const QString name = DataFolderName(index);
    QString path;
    if (!BrowseForFolder(QStringLiteral("Please locate ") + name + QStringLiteral(" folder"), path))
        return;
    const QString accepted = AcceptDataFolder(index, path);
    if (accepted.isEmpty()) {
        msgBox(QStringLiteral("Invalid folder!"), MsgButtons::Ok, MsgIcon::Critical);
        return;
    }
    QLineEdit *box = m_txtFolder[std::size_t(index)];
    box->setText(accepted);
    setTextColor(box, DarkBlue);
    UpdateApplyButton();
}

// ---- Maintenance

MaintenanceValues frmSettings::maintenanceValues() const
{
    return {m_check[0]->isChecked() ? 1 : 0, m_check[1]->isChecked() ? 1 : 0, m_check[2]->isChecked() ? 1 : 0,
            m_txtLocation->text()};
}

void frmSettings::LoadMaintenanceTab()
{
    const MaintenanceValues v = LoadMaintenanceValues();
    m_check[0]->setChecked(v.compact == 1);
    m_check[1]->setChecked(v.backup == 1);
    m_check[2]->setChecked(v.copyDb == 1);
    m_txtLocation->setText(v.destFolder);
    m_txtLocation->setVisible(m_check[2]->isChecked());
    m_cmdLocation->setVisible(m_check[2]->isChecked());
    m_maintenanceRef = maintenanceValues();
}

bool frmSettings::MaintenanceChanged() const
{
    return maintenanceValues() != m_maintenanceRef;
}

void frmSettings::chooseDestination()
{
    QString path;
    if (!BrowseForFolder(QStringLiteral("Please choose the destination folder"), path))
        return;
    // The exit maintenance refuses the database's own folder however it is named; so does the choice.
    if (IsDatabaseFolder(path, DataFolders.Database)) {
        msgBox(QStringLiteral("Backup folder and current database folder cannot be the same!"), MsgButtons::Ok,
               MsgIcon::Exclamation);
        return;
    }
    m_txtLocation->setText(path);
}

// ---- Proxy

ProxyValues frmSettings::proxyValues() const
{
    return {m_chkProxy->isChecked() ? 1 : 0, m_txtProxy[0]->text(), m_txtProxy[1]->text(), m_txtProxy[2]->text(),
            m_txtProxy[3]->text()};
}

void frmSettings::LoadProxyTab()
{
    const ProxyValues v = LoadProxyValues();
    m_chkProxy->setChecked(v.enabled != 0);
    m_txtProxy[0]->setText(v.address);
    m_txtProxy[1]->setText(v.port);
    m_txtProxy[2]->setText(v.user);
    m_txtProxy[3]->setText(v.password);
    m_proxyRef = proxyValues();
}

bool frmSettings::ProxyChanged() const
{
    return proxyValues() != m_proxyRef;
}

void frmSettings::chkProxyClick()
{
    const bool on = m_chkProxy->isChecked();
    for (int i = 0; i < 4; ++i) {
        m_lblProxy[std::size_t(i)]->setEnabled(on);
        m_txtProxy[std::size_t(i)]->setEnabled(on);
        setBoxBackground(m_txtProxy[std::size_t(i)],
                         on ? colorFromRgbValue(16777215) : palette().color(QPalette::Button));
    }
    UpdateApplyButton();
}

// ---- Misc

MiscValues frmSettings::miscValues() const
{
    return {m_txtFreeDb->text(), m_checkMenu->isChecked() ? 1 : 0, m_cboKeys->currentIndex() + 1,
            m_checkBold->isChecked() ? 1 : 0};
}

void frmSettings::LoadMiscTab()
{
    const MiscValues v = LoadMiscValues();
    m_txtFreeDb->setText(v.freeDb);
    m_checkMenu->setChecked(v.menu != 0);
    m_cboKeys->setCurrentIndex(v.wKey >= 1 && v.wKey <= m_cboKeys->count() ? v.wKey - 1 : -1);
    m_checkBold->setChecked(v.workInBold != 0);
    m_miscRef = miscValues();
}

bool frmSettings::MiscChanged() const
{
    return miscValues() != m_miscRef;
}

void frmSettings::ChooseFreeDbServer()
{
    const QString host = chooseServerHost ? chooseServerHost() : QString();
    if (!host.isEmpty())
        m_txtFreeDb->setText(host);
}

void frmSettings::reloadKeyNames()
{
    ReadMiscSettings();
    if (Cn)
        WKeyNames = LoadWKeys(*Cn, MiscSettings.WKey, ProgramFolder::file(QStringLiteral("WKeys.dat")));
}

void frmSettings::editKeys()
{
    const qint32 language = m_cboKeys->currentIndex() + 1;
    if (language < 1)
        return;
    // Saved names of the language in force show at once; the list's unapplied choice waits for Apply.
    if (OpenNewFormKeys(language) && language == MiscSettings.WKey)
        reloadKeyNames();
}

// ---- Html

frmSettings::WebBuilderState frmSettings::webBuilderState() const
{
    return {swatchColour(m_repBack),
            swatchColour(m_repText),
            m_txtRepImage->text(),
            m_txtOutputDir->text(),
            m_txtMainPageTitle->text(),
            m_cboHeader->currentIndex(),
            m_cboText->currentIndex(),
            m_cboTextType->currentIndex(),
            m_checkSignature->isChecked() ? 1 : 0};
}

ReportValues frmSettings::reportValues() const
{
    ReportValues v;
    v.backgroundColor = swatchColour(m_repBack);
    v.backgroundImage = m_txtRepImage->text();
    v.textFontColor = swatchColour(m_repText);
    v.headerFontSize = entrySize(m_cboHeader);
    v.textFontSize = entrySize(m_cboText);
    v.textFontType = m_cboTextType->currentIndex() < 0 ? QString() : m_cboTextType->currentText();
    v.outputDir = m_txtOutputDir->text();
    v.mainPageTitle = m_txtMainPageTitle->text();
    v.signature = m_checkSignature->isChecked() ? 1 : 0;
    return v;
}

void frmSettings::LoadWebBuilderTab()
{
    showColour(m_repBack, ReportSettings.BackgroundColor);
    m_txtRepImage->setText(ReportSettings.BackgroundImage);
    showColour(m_repText, ReportSettings.TextFontColor);
    m_txtOutputDir->setText(ReportSettings.OutputDir);
    m_txtMainPageTitle->setText(ReportSettings.MainPageTitle);
    m_checkSignature->setChecked(ReportSettings.Signature != 0);
    m_cboHeader->setCurrentIndex(sizeIndex(m_cboHeader, ReportSettings.HeaderFontSize));
    m_cboText->setCurrentIndex(sizeIndex(m_cboText, ReportSettings.TextFontSize));
    // Outline fonts stand for the TrueType families of the pages' readers.
    QStringList families;
    for (const QString &family : QFontDatabase::families())
        if (QFontDatabase::isSmoothlyScalable(family) && !QFontDatabase::isPrivateFamily(family))
            families << family;
    families.sort();
    families.removeDuplicates();
    m_cboTextType->addItems(families);
    m_cboTextType->setCurrentIndex(families.indexOf(ReportSettings.TextFontType));
    // A list whose stored value matched no entry counts as unchanged while nothing is chosen in it.
    m_webRef = webBuilderState();
}

bool frmSettings::WebBuilderChanged() const
{
    return webBuilderState() != m_webRef;
}

void frmSettings::chooseSwatchColor(QLabel *sw)
{
    const qint32 start = swatchColour(sw);
    const qint32 chosen = chooseColor(start, m_checkColor2->isChecked());
    if (chosen == start)
        return;
    showColour(sw, chosen);
    UpdateApplyButton();
}

void frmSettings::chooseBackgroundImage()
{
    FileDialogRequest r;
    r.mode = FileDialogRequest::Mode::Open;
    r.title = QStringLiteral("Select background image");
    r.filter = QStringLiteral("Images (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif");
    r.initialDir = GetLastDir(QStringLiteral("BackImage"));
    const FileDialogResult result = interactive().fileDialog(r);
    if (!result.accepted || result.files.isEmpty() || result.files.first().isEmpty())
        return;
    const QString file = result.files.first();
    m_txtRepImage->setText(BackgroundImageText(file));
    SetLastDir(QStringLiteral("BackImage"), file);
    UpdateApplyButton();
}

void frmSettings::chooseOutputDir()
{
    QString path;
    if (BrowseForFolder(QStringLiteral("Please locate the output directory"), path))
        m_txtOutputDir->setText(OutputFolderFor(path));
}

void openSettings(QWidget *owner, qint32 tabToShow)
{
    frmSettings dlg(owner);
    dlg.TabToShow = qint16(tabToShow);
    dlg.runModal();
}

} // namespace vl
