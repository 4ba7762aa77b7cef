/*
 * Runs a disc search by text or by CD scan and lets the user copy or import what it finds. A
 * search copies the control values into a job for a worker thread; when the thread finishes, the
 * outcome comes back to the window's thread, is kept in m_results and fills the disc list.
 * Clicking a disc looks up its tracks there by the row's tag, and copying and importing then read
 * the visible controls. A set m_worker means a search is running and bars a second one. The worker
 * has to be stopped before the window goes away.
 */
#include "cdlookup/ui/frmfreedb.h"

#include "cdlookup/clsfreedb.h"
#include "cdlookup/discimport.h"
#include "cdlookup/scancdlookup.h"
#include "cdlookup/trackcopy.h"
#include "cdlookup/websitesearch.h"
#include "core/configfile.h"
#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/launchers.h"
#include "core/ui/headerband.h"
#include "core/ui/listviewhelpers.h"
#include "core/ui/splitter.h"
#include "core/windowplacement.h"
#include "core/windowrefresh.h"
#include "platform/devices/icdrom.h"
#include "platform/desktop/iinteractive.h"
#include "platform/desktop/shell.h"
#include "platform/values/twips.h"
#include "core/ui/cprogressbar.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QThread>
#include <QTreeWidget>

#include <algorithm>

namespace vl {

namespace {

// Limit of 4 MiB for one reply, set on the client of each page request of the string search.
constexpr qint64 kMaxPageBytes = 4 * 1024 * 1024;

// Common set-up of the disc and the track list. The last section is not stretched, because
// fitColumns decides which column takes the spare width, and the headers are clickable because a
// click on them sorts.
QTreeWidget *makeList(QWidget *parent, const QString &name, const QStringList &headers)
{
    auto *lv = new QTreeWidget(parent);
    lv->setObjectName(name);
    lv->setColumnCount(int(headers.size()));
    lv->setHeaderLabels(headers);
    lv->setRootIsDecorated(false);
    lv->setUniformRowHeights(true);
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv->setSelectionBehavior(QAbstractItemView::SelectRows);
    lv->setFrameShape(QFrame::Box);
    lv->setLineWidth(1);
    lv->setIconSize(QSize(16, 16));
    lv->header()->setSectionsClickable(true);
    lv->header()->setStretchLastSection(false);
    return lv;
}

// Sized to contents, but the stretch column gives way (or grows) so that the list's width is used and no
// column ends up out of sight, also behind the vertical scroll bar that a long list is about to show.
void fitColumns(QTreeWidget &lv, int stretch)
{
    LvAutoSizeColumns(lv);
    int others = 0;
    for (int c = 0; c < lv.columnCount(); ++c)
        others += c == stretch ? 0 : lv.columnWidth(c);
    // The size the viewport has without scroll bars, so the result does not depend on whether a
    // bar is showing at the moment.
    const QSize most = lv.maximumViewportSize();
    int width = most.width();
    const int rows = lv.topLevelItemCount();
    // The height of row 0 stands for all, since the rows are uniform. With 30 rows of 20 px in a
    // height of 400 px, 600 > 400, so the width of the scroll bar is taken off.
    if (rows > 0 && qint64(rows) * lv.sizeHintForRow(0) > most.height())
        width -= lv.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lv.verticalScrollBar());
    // With 300 px of width and 120 px of other columns the stretch column gets 180 px. It keeps at
    // least 600 twips, so in a very narrow pane the columns can be wider than the list.
    lv.setColumnWidth(stretch, std::max(width - others, twipsToPx(600)));
}

// Lays the list into its pane with the inset and flat border the panes have.
class ListPane : public QFrame
{
public:
    ListPane(QWidget *parent, const QString &name) : QFrame(parent)
    {
        setObjectName(name);
        setFrameShape(QFrame::NoFrame);
    }
    // Set by buildControls once the list exists; resizeEvent does nothing while it is null.
    QTreeWidget *list = nullptr;
    int stretch = 0; // the column that gives way to the list's width

protected:
    void resizeEvent(QResizeEvent *) override
    {
        if (!list)
            return;
        // An inset of 30 twips on each side, hence 60 off the width and the height. Columns are
        // refitted only when there are rows, so an empty list keeps its column widths.
        list->setGeometry(twipsToPx(30), twipsToPx(30), width() - twipsToPx(60), height() - twipsToPx(60));
        if (list->topLevelItemCount() > 0)
            fitColumns(*list, stretch);
    }
};

// The header picture is a link to the CDDB host.
class LinkFilter : public QObject
{
public:
    LinkFilter(QObject *parent, std::function<void()> onClick) : QObject(parent), m_onClick(std::move(onClick)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Acts on the release and consumes it; other events, the press included, take their normal
        // way.
        if (event->type() == QEvent::MouseButtonRelease) {
            m_onClick();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onClick;
};

} // namespace

frmFreeDB::frmFreeDB(QWidget *owner) : PlacedDialog(owner, QStringLiteral("frmFreeDB"), true)
{
    // The size has to be fixed before buildControls, which computes the layout from width() and
    // height().
    makeFixed(9300, 7650);
    setHelpTopic(HelpContext::FreeDbSearch);
    buildControls();
}

frmFreeDB::~frmFreeDB()
{
    // Covers a window destroyed without done(); after done() there is no worker left and the call
    // returns at once.
    stopSearch();
}

QString frmFreeDB::SiteRootSetting()
{
    if (ConfigFile.isEmpty())
        return {};
    QString root = ReadIni(QStringLiteral("Misc"), QStringLiteral("FreeDBSite"), ConfigFile).trimmed();
    const QUrl url(root, QUrl::StrictMode);
    // A bare host name without a scheme parses as a path, has no host and is rejected. QUrl gives
    // the scheme in lower case, so one written in capitals passes. A rejected value counts as not
    // set, which makes onLoad disable the string tab.
    if (root.isEmpty() || !url.isValid() || url.host().isEmpty()
        || (url.scheme() != QStringLiteral("http") && url.scheme() != QStringLiteral("https")))
        return {};
    if (!root.endsWith(u'/'))
        root += u'/';
    return root;
}

// Creates the controls from top to bottom and connects them. Lengths are given in twips and
// converted, apart from a few pixel sizes such as the icon's. Handlers use controls created
// further down, so nothing here may trigger them before the end.
void frmFreeDB::buildControls()
{
    const int w = width();
    m_band = new HeaderBand(this);
    m_band->setObjectName(QStringLiteral("PicForm"));
    m_band->setGeometry(0, 0, w, twipsToPx(900));
    m_band->setTextLefts(1800, 2100);
    m_band->image()->setObjectName(QStringLiteral("ImageForm"));
    m_band->image()->setToolTip(QStringLiteral("FreeDB site"));
    m_band->image()->setCursor(Qt::PointingHandCursor);
    m_band->image()->installEventFilter(new LinkFilter(this, [this] { openSiteHome(); }));

    const int left = twipsToPx(120);
    const int inner = w - 2 * left;
    m_tsChoose = new QTabBar(this);
    m_tsChoose->setObjectName(QStringLiteral("TsChoose"));
    m_tsChoose->addTab(QStringLiteral("String"));
    m_tsChoose->addTab(QStringLiteral("CD scan"));
    m_tsChoose->setTabToolTip(0, QStringLiteral("Query FreeDB by string"));
    m_tsChoose->setTabToolTip(1, QStringLiteral("Query FreeDB by CD scan"));
    m_tsChoose->setDrawBase(false);
    m_tsChoose->move(left, twipsToPx(990));
    m_tsChoose->adjustSize();
    // The index is -1 for a click beside the tabs. Tabs count from 0 and modes from 1, hence i +
    // 1.
    connect(m_tsChoose, &QTabBar::tabBarClicked, this, [this](int i) {
        if (i >= 0 && m_tsChoose->isTabEnabled(i))
            TsChoose_Click(i + 1);
    });

    const QRect panel(left, m_tsChoose->geometry().bottom(), inner - twipsToPx(1500), twipsToPx(990));
    // Both panels take the same rectangle and ShowMode shows one of them. Index 0 of m_picChoose
    // stays unused, so that the indices equal the mode numbers.
    for (int i = 1; i <= 2; ++i) {
        auto *p = new QFrame(this);
        p->setObjectName(QStringLiteral("picChoose(%1)").arg(i));
        p->setFrameShape(QFrame::StyledPanel);
        p->setGeometry(panel);
        m_picChoose[i] = p;
    }
    QWidget *p1 = m_picChoose[1];
    m_optKey[0] = new QRadioButton(QStringLiteral("Keyword:"), p1);
    m_optKey[1] = new QRadioButton(QStringLiteral("Disc-ID:"), p1);
    for (int i = 0; i < 2; ++i) {
        m_optKey[i]->setObjectName(QStringLiteral("OptKey(%1)").arg(i));
        m_optKey[i]->setGeometry(twipsToPx(120), twipsToPx(120 + i * 420), twipsToPx(1200), twipsToPx(300));
        connect(m_optKey[i], &QRadioButton::clicked, this, [this, i] { OptKey_Click(i); });
    }
    m_txtSearch = new QLineEdit(p1);
    m_txtSearch->setObjectName(QStringLiteral("txtSearch"));
    m_txtSearch->setGeometry(twipsToPx(1380), twipsToPx(105), panel.width() - twipsToPx(1500), twipsToPx(330));
    connect(m_txtSearch, &QLineEdit::textChanged, this, [this] { UpdateSearchButton(); });
    // Enter follows the state of the Search button, so the conditions of UpdateSearchButton hold
    // for both ways to start.
    connect(m_txtSearch, &QLineEdit::returnPressed, this, [this] {
        if (!m_txtSearch->text().isEmpty() && m_cmdSearch->isEnabled())
            cmdSearch_Click();
    });
    m_check1 = new QCheckBox(QStringLiteral("Title"), p1);
    m_check1->setObjectName(QStringLiteral("Check1"));
    m_check1->setChecked(true);
    m_check1->setGeometry(twipsToPx(1380), twipsToPx(540), twipsToPx(1000), twipsToPx(300));
    m_check2 = new QCheckBox(QStringLiteral("Artist"), p1);
    m_check2->setObjectName(QStringLiteral("Check2"));
    m_check2->setGeometry(twipsToPx(2460), twipsToPx(540), twipsToPx(1000), twipsToPx(300));
    connect(m_check1, &QCheckBox::clicked, this, [this] { UpdateSearchButton(); });
    connect(m_check2, &QCheckBox::clicked, this, [this] { UpdateSearchButton(); });

    QWidget *p2 = m_picChoose[2];
    auto *imgDrive = new QLabel(p2);
    imgDrive->setObjectName(QStringLiteral("imgDrive"));
    imgDrive->setPixmap(IconRegistry::icon(ImageList::IL32, QStringLiteral("FreeDB")).pixmap(32, 32));
    imgDrive->setGeometry(twipsToPx(120), twipsToPx(240), 32, 32);
    m_cboDrives = new QComboBox(p2);
    m_cboDrives->setObjectName(QStringLiteral("cboDrives"));
    m_cboDrives->setGeometry(twipsToPx(840), twipsToPx(300), panel.width() - twipsToPx(2460), twipsToPx(330));
    // Adding the first item and resetting the index emit this signal too, so it is ignored while
    // RefreshDriveList fills the box; the Refresh button updates the search button afterwards.
    connect(m_cboDrives, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_fillingDrives)
            UpdateSearchButton();
    });
    m_cmdDrivesRefresh = new QPushButton(QStringLiteral("Refresh"), p2);
    m_cmdDrivesRefresh->setObjectName(QStringLiteral("cmdDrivesRefresh"));
    m_cmdDrivesRefresh->setGeometry(panel.width() - twipsToPx(1500), twipsToPx(285), twipsToPx(1380), twipsToPx(360));
    connect(m_cmdDrivesRefresh, &QPushButton::clicked, this, [this] {
        RefreshDriveList();
        UpdateSearchButton();
    });

    m_cmdSearch = new QPushButton(QStringLiteral("Search"), this);
    m_cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    m_cmdSearch->setEnabled(false);
    m_cmdSearch->setGeometry(left + inner - twipsToPx(1380), panel.top() + twipsToPx(90), twipsToPx(1380),
                             twipsToPx(390));
    connect(m_cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });

    // The bottom strip and the status line are measured from the lower edge of the window; the
    // splitter gets the height that remains between them and the panel.
    const int bottomTop = height() - twipsToPx(1170);
    const int statusTop = bottomTop - twipsToPx(330);
    m_split = new Splitter(this, 0);
    m_split->setObjectName(QStringLiteral("picToSplit"));
    m_split->setGeometry(left, panel.bottom() + twipsToPx(120), inner, statusTop - panel.bottom() - twipsToPx(180));
    auto *paneA = new ListPane(m_split, QStringLiteral("FrameA"));
    auto *paneB = new ListPane(m_split, QStringLiteral("FrameB"));
    m_frameA = paneA;
    m_frameB = paneB;
    m_lva = makeList(paneA, QStringLiteral("LVA"), {QStringLiteral("Title")});
    m_lva->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lvb = makeList(paneB, QStringLiteral("LVB"),
                     {QStringLiteral("Track"), QStringLiteral("Title"), QStringLiteral("Length")});
    m_lvb->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lvb->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    // The panes lay out nothing until they know their list. In the track list the title, column 1,
    // takes the spare width; the disc list keeps the default column 0.
    paneA->list = m_lva;
    paneB->list = m_lvb;
    paneB->stretch = 1;
    m_split->setPanes(paneA, paneB);
    connect(m_lva, &QTreeWidget::itemClicked, this, [this] { LVA_Click(); });
    connect(m_lva, &QTreeWidget::itemActivated, this, [this] { LVA_Click(); });
    connect(m_lva->header(), &QHeaderView::sectionClicked, this, [this](int c) { SortLvColumn(*m_lva, c); });
    connect(m_lvb->header(), &QHeaderView::sectionClicked, this, [this](int c) { SortLvColumn(*m_lvb, c); });

    m_lblStatus = new QLabel(this);
    m_lblStatus->setObjectName(QStringLiteral("lblStatus"));
    m_lblStatus->setGeometry(left, statusTop, inner, twipsToPx(300));
    m_lblStatus->setTextFormat(Qt::PlainText);
    // Covers the place of the status line. It is shown only during a search, so progress and
    // outcome take turns in the same strip.
    m_progress = new cProgressBar(this);
    m_progress->setObjectName(QStringLiteral("picProgress"));
    m_progress->setGeometry(left, statusTop - twipsToPx(15), inner, twipsToPx(330));
    m_progress->setMin(0);
    m_progress->setMax(100);
    m_progress->setShowText(true);
    m_progress->setXpStyle(true);
    m_progress->setSegments(false);
    m_progress->hide();

    m_picBottom = new QWidget(this);
    m_picBottom->setObjectName(QStringLiteral("picBottom"));
    m_picBottom->setGeometry(0, bottomTop, w, height() - bottomTop);
    auto *line = new QFrame(m_picBottom);
    line->setObjectName(QStringLiteral("LineSep(0)"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(twipsToPx(60), 0, w - twipsToPx(180), 2);
    auto *lblTitle = new QLabel(QStringLiteral("Title:"), m_picBottom);
    lblTitle->setGeometry(left, twipsToPx(180), twipsToPx(600), twipsToPx(300));
    m_txtTitle = new QLineEdit(m_picBottom);
    m_txtTitle->setObjectName(QStringLiteral("txtTitle"));
    m_txtTitle->setGeometry(left + twipsToPx(660), twipsToPx(150), twipsToPx(5100), twipsToPx(330));
    // Runs for changes by code as well as by hand, so clearing or filling the title is enough to
    // settle the Import button. m_cmdImport is created further down, so no title may be set before
    // that.
    connect(m_txtTitle, &QLineEdit::textChanged, this, [this] {
        EnableImport();
        if (!m_txtTitle->text().isEmpty())
            m_txtTitle->setToolTip(m_txtTitle->text());
    });
    auto *lblId = new QLabel(QStringLiteral("Disc-ID:"), m_picBottom);
    lblId->setGeometry(left + twipsToPx(5940), twipsToPx(180), twipsToPx(780), twipsToPx(300));
    m_txtId = new QLineEdit(m_picBottom);
    m_txtId->setObjectName(QStringLiteral("txtId"));
    m_txtId->setGeometry(left + twipsToPx(6720), twipsToPx(150), inner - twipsToPx(6720), twipsToPx(330));

    const int buttonsTop = twipsToPx(630);
    auto button = [&](const QString &caption, const QString &name, int x) {
        auto *b = new QPushButton(caption, m_picBottom);
        b->setObjectName(name);
        b->setGeometry(x, buttonsTop, twipsToPx(1380), twipsToPx(390));
        return b;
    };
    m_cmdCopy = button(QStringLiteral("Copy tracks"), QStringLiteral("cmdCopy"), left);
    m_cmdCopy->setToolTip(QStringLiteral("Copy the track-list to the clipboard"));
    m_cmdImport = button(QStringLiteral("Import"), QStringLiteral("cmdImport"), left + twipsToPx(1500));
    m_cmdImport->setEnabled(false);
    m_cmdHelp = button(QStringLiteral("Help"), QStringLiteral("cmdHelp"), left + inner - twipsToPx(2880));
    m_cmdClose = button(QStringLiteral("Close"), QStringLiteral("cmdClose"), left + inner - twipsToPx(1380));
    connect(m_cmdCopy, &QPushButton::clicked, this, [this] { cmdCopy_Click(); });
    connect(m_cmdImport, &QPushButton::clicked, this, [this] { cmdImport_Click(); });
    connect(m_cmdHelp, &QPushButton::clicked, this, [this] { sendHelpKey(); });
    connect(m_cmdClose, &QPushButton::clicked, this, [this] { close(); });
}

void frmFreeDB::onLoad()
{
    setWindowIcon(IconRegistry::icon(ImageList::IL16, QStringLiteral("FreeDB")));
    setWindowTitle(QStringLiteral("  FreeDB search"));
    // The hints must be filled before the first ShowMode, which puts the one for its mode on the
    // band.
    m_modeHelp[1] = QStringLiteral("Search by string: Please insert your serach string or the FreeDB Disc-ID.");
    m_modeHelp[2] = QStringLiteral("Search by CD-scan: Please insert the audio CD in the drive.");
    m_band->setIconKey(QStringLiteral("FreeDB"));
    m_band->setTitle(windowTitle().trimmed());
    m_band->setHint(m_modeHelp[1]);

    m_siteRoot = SiteRootSetting();
    // Set before LoadSplitters, the counterpart of SaveSplitters in done(), so that 40 does not
    // overwrite a loaded position.
    m_split->setSplitterPos(40);
    LoadSplitters(this);

    m_optKey[0]->setChecked(true);
    // setChecked does not emit clicked, so the handler is called directly to put the Title and
    // Artist boxes in the right state.
    OptKey_Click(0);
    ShowMode(1);
    // The string search builds on the site root, so without one the window starts in scan mode and
    // that tab stays closed.
    if (m_siteRoot.isEmpty()) {
        // No public site is known to serve the search pages; the address is the user's to set.
        m_tsChoose->setTabEnabled(0, false);
        m_tsChoose->setTabToolTip(0, QStringLiteral("Searching by string needs the address of a FreeDB web site "
                                                    "(setting FreeDBSite of section Misc)"));
        // Moving the tab by code does not emit tabBarClicked, so the mode flag and the panel are
        // set by hand.
        m_tsChoose->setCurrentIndex(1);
        m_scanMode = true;
        ShowMode(2);
    }
    UpdateSearchButton();
}

void frmFreeDB::keyPressEvent(QKeyEvent *event)
{
    // Esc does not close the window as it would a plain dialog; it raises the flag that the
    // running job tests. The job ends by itself and the normal finish handler restores the
    // controls.
    if (event->key() == Qt::Key_Escape) {
        *m_cancel = true;
        event->accept();
        return;
    }
    PlacedDialog::keyPressEvent(event);
}

void frmFreeDB::done(int result)
{
    // Has to come before the base class ends the dialog, because the finish handler works on this
    // window's controls.
    stopSearch();
    SaveSplitters(this);
    PlacedDialog::done(result);
}

void frmFreeDB::stopSearch()
{
    // Nothing to stop when no search is running. Otherwise the call blocks the window's thread
    // until the job has noticed the flag and returned.
    if (!m_worker)
        return;
    *m_cancel = true;
    // The order matters: the disconnect takes out the finish handler, which would delete the
    // worker too, and the wait lets the thread end, since destroying a QThread that still runs
    // aborts the program.
    QObject::disconnect(m_worker, nullptr, this, nullptr);
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
}

void frmFreeDB::ShowMode(int mode)
{
    // Takes 1 for the string search or 2 for the CD scan. It sets m_activeMode, which picks the
    // job, but not m_scanMode, which picks the rule for the Search button; a caller that switches
    // modes has to set that one itself.
    for (int i = 1; i <= 2; ++i)
        m_picChoose[i]->setVisible(i == mode);
    m_picChoose[mode]->raise();
    m_activeMode = mode;
    m_band->setHint(m_modeHelp[mode]);
}

void frmFreeDB::TsChoose_Click(int index)
{
    if (index == m_activeMode)
        return;
    m_scanMode = index == 2;
    ShowMode(index);
    UpdateSearchButton();
}

void frmFreeDB::OptKey_Click(int index)
{
    m_check1->setEnabled(index == 0);
    m_check2->setEnabled(index == 0);
    // Under Disc-ID only the text counts, so the button follows the choice at once.
    UpdateSearchButton();
    m_txtSearch->setFocus();
}

void frmFreeDB::RefreshDriveList()
{
    m_fillingDrives = true;
    m_cboDrives->clear();
    // The drive seam, not the mounted volumes: an audio CD is never mounted and has no volume label.
    for (const CdRomDrive &d : cdRom().drives()) {
        QString label = d.label;
        // UpdateSearchButton searches the shown text for "Audio CD", so any other label is
        // replaced by one that does not contain it. A drive /dev/sr0 with the label "Audio CD" is
        // shown as "/dev/sr0 (Audio CD)".
        if (!label.contains(QStringLiteral("Audio CD"), Qt::CaseInsensitive))
            label = QStringLiteral("NOT Audio");
        m_cboDrives->addItem((d.mountPoint.isEmpty() ? d.device : d.mountPoint) + QStringLiteral(" (") + label + u')');
    }
    // Adding items selected the first one. With the index at -1 the current text is empty, so
    // Search stays disabled until the user picks a drive.
    m_cboDrives->setCurrentIndex(-1);
    m_fillingDrives = false;
}

void frmFreeDB::UpdateSearchButton()
{
    // A scan needs a drive marked as audio, keywords need a text and at least one of the two
    // boxes, a disc id needs just a text. Text made of blanks does not count. Code that changes
    // one of these inputs without a connected signal has to call this method.
    if (m_scanMode)
        m_cmdSearch->setEnabled(m_cboDrives->currentText().contains(QStringLiteral("Audio CD"), Qt::CaseInsensitive));
    else if (m_optKey[0]->isChecked())
        m_cmdSearch->setEnabled(!m_txtSearch->text().trimmed().isEmpty()
                                && (m_check1->isChecked() || m_check2->isChecked()));
    else
        m_cmdSearch->setEnabled(!m_txtSearch->text().trimmed().isEmpty());
}

void frmFreeDB::SetSearchControlsEnabled(bool enabled)
{
    // Search can simply be switched on again after a run, because the inputs its state depends on
    // are locked meanwhile. The bottom strip includes Close, so during a search Esc or closing the
    // window itself is the way out.
    for (QWidget *wdg : std::initializer_list<QWidget *>{m_cmdSearch, m_tsChoose, m_picChoose[1], m_picChoose[2], m_lva,
                                                         m_lvb, m_picBottom})
        wdg->setEnabled(enabled);
}

void frmFreeDB::showProgress(int percent, const QString &text)
{
    m_progress->setValue(percent);
    m_progress->setText(text);
}

void frmFreeDB::cmdSearch_Click()
{
    // One search at a time; m_worker becomes null again in the finish handler or in stopSearch.
    if (m_worker)
        return;
    // The flag is shared with the job, so it stays alive as long as either side needs it. A new
    // one is needed because an Esc pressed while idle has already set the old one.
    m_cancel = std::make_shared<std::atomic_bool>(false);
    m_lva->clear();
    m_lvb->clear();
    // Also disables Import through textChanged. Enabling the bottom strip later does not undo
    // that, as Qt keeps a child's own disabled state.
    m_txtTitle->clear();
    m_txtId->clear();
    SetSearchControlsEnabled(false);
    m_lva->headerItem()->setText(0, QStringLiteral("Title"));
    m_results = {};
    m_lblStatus->clear();
    m_lblStatus->setToolTip(QString());
    m_progress->show();
    m_progress->raise();
    showProgress(0, kQueryingText);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // The controls that had the focus are disabled now; with the focus on the window, Esc reaches
    // keyPressEvent.
    setFocus();

    // Progress comes from the worker thread and is shown on this one.
    SearchProgressSink progress = [this](int percent, const QString &text) {
        // With this as the context object, calls still queued when the window is destroyed are
        // dropped.
        QMetaObject::invokeMethod(
            this, [this, percent, text] { showProgress(percent, text); }, Qt::QueuedConnection);
    };
    // The job writes it before the thread finishes and the handler reads it afterwards, so it
    // needs no lock.
    auto outcome = std::make_shared<DiscResults>();
    const HttpClient::CancelToken cancel = m_cancel;
    std::function<DiscResults()> job;
    if (m_activeMode == 1) {
        // The control values are copied here, because widgets may be used only on the GUI thread
        // and the job runs on another.
        const WebSearchArgs args{m_siteRoot, m_txtSearch->text(), m_optKey[1]->isChecked()};
        job = [args, cancel, progress] {
            // Makes an HttpClient for each page on the worker thread itself; they share the cancel
            // flag, so one Esc reaches whichever request is under way.
            PageFetcher fetch = [cancel](const QUrl &url) {
                HttpClient http;
                http.setCancelToken(cancel);
                http.setMaxReplyBytes(kMaxPageBytes);
                return http.get(url);
            };
            return SearchWebSite(args, fetch, *cancel, progress);
        };
    } else {
        clsFreeDb client;
        client.FreeDbServer(MiscSettings.FreeDB);
        // Quiet, so that a failure comes back in the status of the results.
        client.setQuiet(true);
        client.setCancelToken(cancel);
        // The whole shown text goes to GetMediaTOC, label included, so the format built in
        // RefreshDriveList matters beyond the display.
        const QString drive = m_cboDrives->currentText();
        // The job owns a copy of the client; mutable is needed because ScanCdLookup takes it by
        // non-const reference.
        job = [client, drive, cancel, progress]() mutable { return ScanCdLookup(client, drive, *cancel, progress); };
    }
    m_worker = QThread::create([job, outcome] { *outcome = job(); });
    // Connected before start(), so the end of a quick job is not missed. The handler runs on the
    // window's thread, as this is the receiver, and clears m_worker first, so searching() is
    // already false when the results are shown.
    connect(m_worker, &QThread::finished, this, [this, outcome] {
        m_worker->deleteLater();
        m_worker = nullptr;
        searchDone(*outcome);
    });
    m_worker->start();
}

void frmFreeDB::searchDone(const DiscResults &results)
{
    // Kept for LVA_Click, which finds the tracks and the id of a clicked disc in it.
    m_results = results;
    const QIcon cd = IconRegistry::icon(ImageList::IL16, QStringLiteral("CD"));
    for (const DiscRow &d : std::as_const(m_results.rsDiscs)) {
        auto *item = new QTreeWidgetItem(m_lva, {d.Title});
        item->setIcon(0, cd);
        // A row without a tag reads back as an empty text, which LVA_Click converts to 0, the same
        // number.
        if (d.Tag != 0)
            item->setData(0, LvTagRole, QString::number(d.Tag));
    }
    // Leaves the id of a scanned disc in the search field, ready for a search by Disc-ID. The
    // change also runs UpdateSearchButton, but SetSearchControlsEnabled below has the last word.
    if (!m_results.scannedId.isEmpty())
        m_txtSearch->setText(m_results.scannedId);
    fitColumns(*m_lva, 0);
    // A cancelled scan arrives here too, with no rows and an empty status, so the line stays
    // blank.
    m_lblStatus->setText(m_results.status);
    // The line is as wide as the window; a longer outcome is read whole by pointing at it.
    m_lblStatus->setToolTip(m_results.status);

    SetSearchControlsEnabled(true);
    // Qt keeps override cursors on a stack; this takes off the one that cmdSearch_Click set.
    QApplication::restoreOverrideCursor();
    m_progress->hide();
}

void frmFreeDB::LVA_Click()
{
    // A click can also remove the selection, and first() below needs one.
    if (!LvHasSelection(*m_lva))
        return;
    m_lvb->clear();
    QTreeWidgetItem *row = m_lva->selectedItems().first();
    const qint64 id = row->data(0, LvTagRole).toString().toLongLong();
    const QIcon play = IconRegistry::icon(ImageList::IL16, QStringLiteral("Play"));
    for (const DiscTrackRow &t : m_results.tracksOf(id)) {
        auto *item = new QTreeWidgetItem(m_lvb, {QString::number(t.TrackNbr), t.TrackName, t.TrackLen});
        item->setIcon(0, play);
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    if (const DiscRow *disc = m_results.discOf(id))
        m_txtId->setText(disc->DiscId);
    // Settles Import through textChanged: a disc with an empty title, as a scan gives for an
    // unknown one, leaves it disabled until the user types a title.
    m_txtTitle->setText(row->text(0));
    fitColumns(*m_lvb, 1);
}

void frmFreeDB::EnableImport()
{
    // Matches cmdImport_Click, which passes the title on trimmed, so blanks alone cannot be
    // imported as a title.
    m_cmdImport->setEnabled(!m_txtTitle->text().trimmed().isEmpty());
}

void frmFreeDB::cmdCopy_Click()
{
    // Read from the list and not from m_results, so the copy follows the order the user has sorted
    // the rows into.
    QList<ShownTrack> rows;
    for (int i = 0; i < m_lvb->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = m_lvb->topLevelItem(i);
        rows.append({it->text(0), it->text(1), it->text(2)});
    }
    // Returns before the clipboard is cleared, so its content survives when there are no tracks.
    if (rows.isEmpty())
        return;
    const bool chosen = LvHasSelection(*m_lva);
    const QString disc = chosen ? m_lva->selectedItems().first()->text(0) : QString();
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(CopyTracksText(disc, chosen, rows));
}

void frmFreeDB::cmdImport_Click()
{
    // Nothing has been changed up to this point, so a declined form leaves the window as it was.
    const ImportRecWebResult answer = OpenNewFormImportRecWeb(true, m_txtTitle->text().trimmed());
    if (!answer.RetBool)
        return;
    DiscImport disc;
    disc.recId = answer.RetId;
    disc.title = answer.Title;
    disc.discNbr = answer.DiscNbr;
    disc.discTot = answer.DiscTot;
    // The id comes from the editable field and the tracks from the list as shown, so a correction
    // typed into the id is imported and the tracks keep their displayed order.
    disc.discId = m_txtId->text();
    for (int i = 0; i < m_lvb->topLevelItemCount(); ++i)
        disc.tracks.append({m_lvb->topLevelItem(i)->text(1), m_lvb->topLevelItem(i)->text(2)});
    m_txtTitle->setText(answer.Title);
    // Action 1 without a record id ends here; the title from the form has already been taken over
    // into the window.
    if (answer.Action == 1 && answer.RetId == 0)
        return;
    if (!Cn)
        return;

    const DiscImportOutcome out = ImportDisc(*Cn, answer.Action, disc);
    if (!out.ok) {
        msgBox(out.error, MsgButtons::Ok, MsgIcon::Exclamation, ProgramTitle());
        return;
    }
    // Reached only after a successful import. From here on the id reported by ImportDisc counts,
    // not the one from the form; it is also what gets stored as the last import.
    RefreshMainList(3, out.recId);
    msgBox(QStringLiteral("The disc has been imported successfully"), MsgButtons::Ok, MsgIcon::None, ProgramTitle());
    // Action 0 opens the card of the record, while other actions refresh a card already open.
    if (answer.Action == 0)
        OpenCard(out.recId, QStringLiteral("Rec"));
    else
        RefreshOpenCard(QStringLiteral("Rec"), out.recId);
    WriteIni(QStringLiteral("LastValues"), QStringLiteral("WebImportLastId"), QString::number(out.recId), ConfigFile);
}

void frmFreeDB::openSiteHome()
{
    // The link leads to the CDDB server that the CD scan queries, not to m_siteRoot. The setting
    // is taken as a bare host name, so scheme and final slash are added here.
    const QString host = MiscSettings.FreeDB.trimmed();
    if (!host.isEmpty())
        ShellOpen(QStringLiteral("http://") + host + u'/');
}

void openFreeDB(QWidget *owner)
{
    // Lives on the stack for the modal run, so its destructor has stopped any search before this
    // function returns.
    frmFreeDB window(owner);
    window.runModal();
}

} // namespace vl
