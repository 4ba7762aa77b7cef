/*
 * Shows record counts and data folder figures in two lists stacked in one dialog, one visible at a
 * time. The menu is built from a table and its commands are bound by object name; m_page remembers
 * the page shown, and both the refresh and the report go by it. Record counts are taken anew
 * whenever their page is shown, while folder figures are read once per window and again only on a
 * refresh. The constructor creates the widgets, and onLoad() then dresses the menu and fills the
 * first page.
 */
#include "maintenance/ui/frmstat.h"

#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/reports.h"
#include "core/ui/headerband.h"
#include "core/ui/popmenu.h"
#include "core/ui/waitcursor.h"
#include "maintenance/statistics.h"
#include "platform/values/twips.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vl {

namespace {

// In twips, like the other sizes here. The width serves as minimum and maximum, so the user can
// change only the height.
constexpr int FixedWidth = 7065;
constexpr int MinHeight = 4680;

// One menu entry. The constructor makes the action from it, and SetupMenus() later adds the icon
// and help text.
struct StatMenuItem
{
    // Object name of the action. The constructor's handlers and the PopMenu settings find the
    // entry by it, so a rename here needs the same rename in the on() calls.
    const char *name;
    const char *caption; // "-": a separator
    const char *icon;
    const char *help;
};

constexpr StatMenuItem MenuItems[] = {
    {"mnuStatDb", "Database records", "Database", "Database statistics"},
    {"mnuStatFiles", "Data files", "Folders", "Data files statistics"},
    {"Sep0", "-", "", ""},
    {"mnuStatRefresh", "Refresh", "Refresh", "Refresh statistics"},
    {"Sep1", "-", "", ""},
    {"mnuStatReport", "Make Report", "Report", "Make report"},
    {"Sep2", "-", "", ""},
    {"mnuStatHelp", "Help", "Help", "Help"},
    {"Sep3", "-", "", ""},
    {"mnuStatClose", "Close", "Exit", "Close the form"},
};

// Appends a row. A default QColor is invalid and leaves the list's own colour in place; bold
// affects the caption alone.
QTreeWidgetItem *addRow(QTreeWidget &lv, const QString &caption, const QString &icon, const QString &value,
                        const QColor &captionColor = {}, const QColor &valueColor = {}, bool bold = false)
{
    // Passing the list as parent both appends the item and gives the list ownership, so clear()
    // deletes it.
    auto *it = new QTreeWidgetItem(&lv, {caption, value});
    if (!icon.isEmpty())
        it->setIcon(0, IconRegistry::icon(ImageList::IL16, icon));
    it->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    if (captionColor.isValid())
        it->setForeground(0, captionColor);
    if (valueColor.isValid())
        it->setForeground(1, valueColor);
    if (bold) {
        QFont f = lv.font();
        f.setBold(true);
        it->setFont(0, f);
    }
    return it;
}

} // namespace

frmStat::frmStat(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmStat"), false)
{
    setWindowTitle(QStringLiteral(" Statistics"));
    setWindowIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("Stat")));
    setMinimumSize(twipsToPx(FixedWidth), twipsToPx(MinHeight));
    setMaximumWidth(twipsToPx(FixedWidth));
    resize(twipsToPx(FixedWidth), twipsToPx(6000));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("MenuBar"));
    layout->setMenuBar(m_menuBar);
    QMenu *menu = m_menuBar->addMenu(QStringLiteral("Statistics"));
    menu->setObjectName(QStringLiteral("mnuStat"));
    for (const StatMenuItem &m : MenuItems) {
        QAction *a = QString::fromLatin1(m.caption) == QLatin1String("-")
                       ? menu->addSeparator()
                       : menu->addAction(QString::fromLatin1(m.caption));
        a->setObjectName(QString::fromLatin1(m.name));
    }
    giveShortcutLetters(menu);
    // findChild() searches the whole subtree by name, so this works only after the loop above has
    // created and named the actions.
    const auto on = [this](const char *name, auto slot) {
        connect(findChild<QAction *>(QString::fromLatin1(name)), &QAction::triggered, this, slot);
    };
    on("mnuStatDb", [this] { showDatabasePage(); });
    on("mnuStatFiles", [this] { showDataFilesPage(); });
    on("mnuStatRefresh", [this] { refresh(); });
    on("mnuStatReport", [this] { MakeStatReport(); });
    on("mnuStatHelp", [this] { sendHelpKey(); });
    on("mnuStatClose", [this] { reject(); });
    m_pop = new PopMenu(this);

    m_band = new HeaderBand(this);
    m_band->setObjectName(QStringLiteral("PicForm"));
    layout->addWidget(m_band);
    // This widget has no layout of its own: both frames lie over each other in it, and
    // layoutControls() places them by hand.
    auto *pages = new QWidget(this);
    layout->addWidget(pages, 1);
    for (int i = 0; i < 2; ++i) {
        m_frame.at(size_t(i)) = new QFrame(pages);
        m_frame.at(size_t(i))->setObjectName(QStringLiteral("Frame(%1)").arg(i));
        auto *lv = new QTreeWidget(m_frame.at(size_t(i)));
        lv->setObjectName(QStringLiteral("LV(%1)").arg(i));
        lv->setColumnCount(2);
        lv->setHeaderLabels({QString(), QString()}); // a reported column has no caption either
        lv->setHeaderHidden(true);
        lv->setRootIsDecorated(false);
        lv->setSelectionBehavior(QAbstractItemView::SelectRows);
        lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
        lv->setIconSize(QSize(16, 16));
        lv->setUniformRowHeights(true);
        m_lv.at(size_t(i)) = lv;
    }
    // Fixed once for the data files list; the columns of the database list follow the window width
    // in layoutControls().
    m_lv[1]->setColumnWidth(0, twipsToPx(2500));
    m_lv[1]->setColumnWidth(1, twipsToPx(2100));
    m_sb = new QStatusBar(this);
    m_sb->setObjectName(QStringLiteral("SB"));
    m_sb->setSizeGripEnabled(false);
    layout->addWidget(m_sb);
    connect(m_pop, &PopMenu::MenuSelect, this,
            [this](const QString &name, int, bool closed) { showMenuHelp(m_sb, *m_pop, name, closed); });
    setHelpTopic(HelpContext::Statistics);
}

void frmStat::onLoad()
{
    SetupMenus();
    showDatabasePage();
    layoutControls();
}

void frmStat::SetupMenus()
{
    m_pop->setOfficeXPStyle(MiscSettings.Menu != 0);
    m_pop->setFontName(QStringLiteral("Verdana"));
    m_pop->AttachForm(this);
    for (const StatMenuItem &m : MenuItems) {
        // Separators have neither an icon nor a help text to set.
        if (QString::fromLatin1(m.caption) == QLatin1String("-"))
            continue;
        const QString name = QString::fromLatin1(m.name);
        // The registry's index is passed on less one: 1 becomes 0, and 0 becomes -1.
        m_pop->setItemImage(name, IconRegistry::index(ImageList::IL16, QString::fromLatin1(m.icon)) - 1);
        m_pop->setItemHelpText(name, QString::fromLatin1(m.help));
    }
}

void frmStat::setBand(const QString &icon, const QString &title, const QString &hint)
{
    m_band->setIconKey(icon);
    m_band->setTitle(title);
    m_band->setHint(hint);
}

void frmStat::showDatabasePage()
{
    DatabaseStatistics();
    m_frame[0]->raise();
    m_frame[0]->show();
    m_frame[1]->hide();
    m_page = QStringLiteral("0");
    setBand(QStringLiteral("Database"), QStringLiteral("Database records"),
            QStringLiteral("Detailed statistics of the database records."));
}

// Reads the folders at the first visit only; later visits show the figures already in the list.
void frmStat::showDataFilesPage()
{
    DataFilesStatistics();
    m_frame[1]->raise();
    m_frame[1]->show();
    m_frame[0]->hide();
    m_page = QStringLiteral("1");
    setBand(QStringLiteral("Folders"), QStringLiteral("Data files"),
            QStringLiteral("Detailed statistics of the collection files."));
}

void frmStat::refresh()
{
    if (m_page == QLatin1String("0")) {
        DatabaseStatistics();
    } else {
        // Without this flag DataFilesStatistics() would return at once, the figures having been
        // read before. It resets the flag itself, so one refresh forces one reading.
        m_forceDataFiles = true;
        DataFilesStatistics();
    }
}

void frmStat::DatabaseStatistics()
{
    QTreeWidget &lv = *m_lv[0];
    // Hidden while it is refilled, so the rows are not painted one by one.
    lv.setVisible(false);
    lv.clear();
    // Without an open database the list holds just the blank row added below.
    if (Cn) {
        // A row without a count gets an empty value, which differs from a count of zero, shown as
        // 0.
        for (const Stat::CountRow &r : Stat::databaseRows(*Cn))
            addRow(lv, r.caption, r.icon, r.count ? QString::number(*r.count) : QString());
    }
    addRow(lv, QString(), QString(), QString());
    lv.setVisible(true);
}

void frmStat::DataFilesStatistics()
{
    if (m_dataFilesDone && !m_forceDataFiles)
        return;
    m_dataFilesDone = true;
    m_forceDataFiles = false;
    QTreeWidget &lv = *m_lv[1];
    lv.clear();
    lv.setVisible(false);
    // Lives until the function returns, so it spans the reading of all three folders.
    WaitCursorGuard wait;
    const QColor orange(192, 64, 0);
    const QColor blue(0, 0, 255);
    const QColor purple(192, 0, 192);
    const QColor red(255, 0, 0);
    // For each folder: its caption, its icon key and its path.
    const std::array<std::array<QString, 3>, 3> folders = {{
        {QStringLiteral("Images"), QStringLiteral("Images"), DataFolders.Images},
        {QStringLiteral("Documents"), QStringLiteral("Doc"), DataFolders.Documents},
        {QStringLiteral("Labels"), QStringLiteral("Label"), DataFolders.Labels},
    }};
    for (const auto &f : folders) {
        // A heading row: bold caption and no value, with the folder's five figures below it.
        addRow(lv, f[0], f[1], QString(), {}, {}, true);
        const Stat::FolderFigures fig = Stat::readFolderFigures(f[2]);
        addRow(lv, QStringLiteral("   Files"), QString(), QString::number(fig.files));
        addRow(lv, QStringLiteral("   Folder size (MB)"), QString(), Stat::megabytes(fig.bytes), orange, orange);
        addRow(lv, QStringLiteral("   Capacity (MB)"), QString(), Stat::megabytes(fig.totalBytes));
        // Used space is capacity less free space and has nothing to do with the folder size: with
        // 500 MB in total and 120 MB free it is 380 MB, however little the folder holds.
        addRow(lv, QStringLiteral("   Used space (MB)"), QString(), Stat::megabytes(fig.totalBytes - fig.freeBytes),
               blue, blue);
        // The figure as shown: a free space that rounds to 0.00 is red.
        const QString free = Stat::megabytes(fig.freeBytes);
        addRow(lv, QStringLiteral("   Free space (MB)"), QString(), free, purple,
               QLocale().toDouble(free) > 0 ? purple : red);
    }
    lv.setVisible(true);
}

void frmStat::MakeStatReport()
{
    // The report takes the rows of the list as they stand, without counting again.
    const int p = m_page == QLatin1String("1") ? 1 : 0;
    ListReport(QStringLiteral("Statistics"), {p == 0 ? QStringLiteral("Database") : QStringLiteral("Data files")},
               *m_lv.at(size_t(p))->model());
}

void frmStat::resizeEvent(QResizeEvent *event)
{
    PlacedDialog::resizeEvent(event);
    layoutControls();
}

void frmStat::layoutControls()
{
    // Both frames have the same parent, so either one leads to the area to fill.
    QWidget *pages = m_frame[0]->parentWidget();
    // The frame keeps 100 twips free on each side, hence 200. Inside it the list keeps 30 on each
    // side, hence 60, and 130 above plus 40 below, hence 170.
    const int w = pages->width() - twipsToPx(200);
    for (size_t i = 0; i < 2; ++i) {
        m_frame.at(i)->setGeometry(twipsToPx(100), 0, w, pages->height());
        m_lv.at(i)->setGeometry(twipsToPx(30), twipsToPx(130), w - twipsToPx(60), pages->height() - twipsToPx(170));
    }
    // The caption column leaves 1300 twips and the value column takes 900 of them, so 400 remain
    // free at the right.
    m_lv[0]->setColumnWidth(0, m_lv[0]->width() - twipsToPx(1300));
    m_lv[0]->setColumnWidth(1, twipsToPx(900));
}

} // namespace vl
