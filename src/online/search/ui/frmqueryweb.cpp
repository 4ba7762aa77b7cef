#include "online/search/ui/frmqueryweb.h"

#include "core/configfile.h"
#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/launchers.h"
#include "core/listrow.h"
#include "core/referencelist.h"
#include "core/ui/frmcoverpreview.h"
#include "core/ui/headerband.h"
#include "core/ui/listviewhelpers.h"
#include "core/ui/windowhelpers.h"
#include "core/windowrefresh.h"
#include "online/search/importmatching.h"
#include "online/search/webimport.h"
#include "online/search/searchrules.h"
#include "online/search/ui/frmquerywebtransfer.h"
#include "online/search/ui/querywebsearch.h"
#include "platform/httpfetch.h"
#include "platform/shell.h"
#include "platform/twips.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>

namespace vl {

namespace {

const QColor kBlue(0, 0, 255);
const QColor kDarkRed(128, 0, 0);
constexpr int kTabRowTwips = 330;
constexpr qint64 kCoverMaxBytes = 8 * 1024 * 1024;
constexpr int kCoverTimeoutMs = 20000;

void place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(twipsToPx(left), twipsToPx(top), twipsToPx(width), twipsToPx(height));
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption, int l, int t, int w, int h)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    place(b, l, t, w, h);
    return b;
}

QLabel *label(QWidget *parent, const QString &caption, int l, int t, int w, int h, const QString &name = {})
{
    auto *lbl = new QLabel(caption, parent);
    if (!name.isEmpty())
        lbl->setObjectName(name);
    place(lbl, l, t, w, h);
    // Captions keep their place but may need more room than the design's narrower font took.
    if (!caption.isEmpty() && lbl->sizeHint().width() > lbl->width())
        lbl->resize(lbl->sizeHint().width(), lbl->height());
    return lbl;
}

// Tabs as narrow as their captions, as the design's tab strips drew them.
void compactTabs(QTabBar *bar)
{
    bar->setStyleSheet(QStringLiteral(
        "QTabBar::tab { padding: 3px 6px; margin-top: 2px; margin-right: 1px; border: 1px solid palette(mid);"
        " border-bottom: none; border-top-left-radius: 3px; border-top-right-radius: 3px;"
        " background: palette(button); }"
        "QTabBar::tab:selected { margin-top: 0px; background: palette(window); }"
        "QTabBar::tab:disabled { color: palette(mid); }"));
    bar->setUsesScrollButtons(false);
    bar->setElideMode(Qt::ElideNone);
}

// A control on a tab row, ending at the strip's right edge.
void alignRight(QWidget *w, int rightTwips)
{
    w->adjustSize();
    w->move(twipsToPx(rightTwips) - w->width() - twipsToPx(60), w->y());
}

QTreeWidget *list(QWidget *parent, const QString &name, const QStringList &columns, bool multi)
{
    auto *lv = new QTreeWidget(parent);
    lv->setObjectName(name);
    lv->setRootIsDecorated(false);
    lv->setUniformRowHeights(true);
    lv->setAllColumnsShowFocus(true);
    lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lv->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    lv->setColumnCount(int(columns.size()));
    lv->setHeaderLabels(columns);
    lv->header()->setStretchLastSection(false);
    lv->header()->setSectionsMovable(false);
    return lv;
}

// Column widths in twips; a negative width is the list's width less that much.
void sizeColumns(QTreeWidget *lv, const QList<int> &widths)
{
    const int listTwips = pxToTwips(lv->width());
    for (int c = 0; c < widths.size(); ++c)
        lv->setColumnWidth(c, twipsToPx(widths[c] < 0 ? listTwips + widths[c] : widths[c]));
}

// The one-pixel frame of a list: a label behind it.
void frameOf(QWidget *control, const QString &labelName)
{
    auto *lbl = control->parentWidget()->findChild<QLabel *>(labelName, Qt::FindDirectChildrenOnly);
    if (!lbl) {
        lbl = new QLabel(control->parentWidget());
        lbl->setObjectName(labelName);
    }
    DrawFlatBorder(*control, *lbl);
    lbl->lower();
}

// An etched rule across a page at height y (twips), in two lines 17 twips apart.
void etched(QWidget *page, const QString &upper, const QString &lower, int y)
{
    const int sw = pxToTwips(page->width());
    for (int i = 0; i < 2; ++i) {
        const QString name = i == 0 ? upper : lower;
        auto *line = page->findChild<QFrame *>(name, Qt::FindDirectChildrenOnly);
        if (!line)
            line = OnePixelLine(page, name, i == 0 ? QPalette::Mid : QPalette::Light);
        line->setGeometry(twipsToPx(60), twipsToPx(y + i * 17), twipsToPx(sw - 180), 1);
    }
}

QTreeWidgetItem *addRow(QTreeWidget *lv, const QStringList &texts, bool checkable)
{
    auto *it = new QTreeWidgetItem(lv, texts);
    if (checkable) {
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(0, Qt::Unchecked);
    }
    return it;
}

bool checked(const QTreeWidgetItem *it)
{
    return it->checkState(0) == Qt::Checked;
}

void setAllChecked(QTreeWidget *lv, bool on)
{
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        lv->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

void setRole(QTreeWidgetItem *it, const QString &role)
{
    it->setData(0, LvIconKeyRole, role);
    it->setIcon(0, role.isEmpty() ? QIcon() : IconRegistry::icon(ImageList::IL16, role));
}

QString roleOf(const QTreeWidgetItem *it)
{
    return it->data(0, LvIconKeyRole).toString();
}

void setRowColour(QTreeWidgetItem *it, const QColor &colour)
{
    it->setForeground(0, colour);
    it->setForeground(1, colour);
}

// Every row's value cleared, unchecked and untagged; the captions stay.
void ClearDataRows(QTreeWidget *lv)
{
    for (int i = 0; i < lv->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = lv->topLevelItem(i);
        it->setText(1, QString());
        if (it->flags() & Qt::ItemIsUserCheckable)
            it->setCheckState(0, Qt::Unchecked);
        it->setData(0, LvTagRole, QVariant());
        it->setForeground(1, QBrush());
    }
}

void AddDataRows(QTreeWidget *lv, bool checkable)
{
    for (const QString &caption : DataRowCaptions())
        addRow(lv, {caption, QString()}, checkable);
}

void setNumericTag(QTreeWidgetItem *it, qint32 id)
{
    it->setData(0, LvTagRole, id);
}

qint32 numericTag(const QTreeWidgetItem *it)
{
    return it->data(0, LvTagRole).toInt();
}

} // namespace

frmQueryWeb::frmQueryWeb(QWidget *owner)
    : PlacedDialog(owner, QStringLiteral("frmQueryWeb"), true), m_search(std::make_unique<QueryWebSearch>())
{
    makeFixed(11760, 7095);
    setHelpTopic(HelpContext::QueryWeb);
    buildControls();
}

frmQueryWeb::~frmQueryWeb() = default;

void frmQueryWeb::buildControls()
{
    m_band = new HeaderBand(this);
    m_band->setObjectName(QStringLiteral("PicForm"));
    place(m_band, 0, 0, 11760, 700);

    label(this, QStringLiteral("Search by:"), 120, 840, 795, 195, QStringLiteral("Label6"));
    m_tsChoose = new QTabBar(this);
    m_tsChoose->setObjectName(QStringLiteral("TsChoose"));
    m_tsChoose->addTab(QStringLiteral("Keywords"));
    m_tsChoose->addTab(QStringLiteral("Barcode"));
    m_tsChoose->setDrawBase(false);
    compactTabs(m_tsChoose);
    place(m_tsChoose, 1000, 780, 2235, 375);

    for (int i = 0; i < 2; ++i) {
        m_picChoose[i] = new QWidget(this);
        m_picChoose[i]->setObjectName(QStringLiteral("picChoose(%1)").arg(i + 1));
        place(m_picChoose[i], 3350, 780, 4155, 375);
    }
    label(m_picChoose[0], QStringLiteral("Title:"), 120, 50, 360, 195, QStringLiteral("Label1"));
    label(m_picChoose[0], QStringLiteral("Artist:"), 2160, 45, 450, 195, QStringLiteral("Label2"));
    label(m_picChoose[1], QStringLiteral("Barcode:"), 120, 50, 645, 195, QStringLiteral("Label3"));
    const int boxes[3][3] = {{540, 1515, 0}, {2640, 1515, 0}, {1000, 1635, 1}};
    for (int i = 0; i < 3; ++i) {
        m_txtArr[i] = new QLineEdit(m_picChoose[boxes[i][2]]);
        m_txtArr[i]->setObjectName(QStringLiteral("txtArr(%1)").arg(i));
        place(m_txtArr[i], boxes[i][0], 0, boxes[i][1], 315);
        m_txtArr[i]->installEventFilter(this);
        connect(m_txtArr[i], &QLineEdit::textChanged, this, [this, i] { txtArr_Change(i); });
    }
    m_txtArr[2]->setMaxLength(13);

    for (int i = 0; i < 2; ++i) {
        m_picButtons[i] = new QWidget(this);
        m_picButtons[i]->setObjectName(QStringLiteral("picButtons(%1)").arg(i + 1));
    }
    place(m_picButtons[0], 7620, 720, 4095, 495);
    m_cmdStartSearch = button(m_picButtons[0], QStringLiteral("cmdStartSearch"), QStringLiteral("Start"), 60, 60, 1065, 315);
    m_cmdNewSearch = button(m_picButtons[0], QStringLiteral("cmdNewSearch"), QStringLiteral("New"), 1140, 60, 645, 315);
    m_cmdHelp = button(m_picButtons[0], QStringLiteral("cmdHelp"), QStringLiteral("Help"), 1800, 60, 1065, 315);
    m_cmdClose = button(m_picButtons[0], QStringLiteral("cmdClose"), QStringLiteral("Close"), 2880, 60, 1065, 315);

    auto *sep0 = OnePixelLine(this, QStringLiteral("LineSep(0)"), QPalette::Mid);
    auto *sep1 = OnePixelLine(this, QStringLiteral("LineSep(1)"), QPalette::Light);
    sep0->setGeometry(twipsToPx(60), twipsToPx(1150), twipsToPx(11760 - 180), 1);
    sep1->setGeometry(twipsToPx(60), twipsToPx(1167), twipsToPx(11760 - 180), 1);

    const struct
    {
        const char *caption;
        QColor back;
        int left, width;
    } tops[] = {{" Web search", QColor(0, 128, 0), 60, 3800},
                {" Selected recording data", QColor(128, 0, 0), 3960, 3795},
                {"To be imported ", QColor(0, 0, 255), 7860, 3795}};
    for (int i = 0; i < 3; ++i) {
        auto *top = label(this, QString::fromLatin1(tops[i].caption), tops[i].left, 1260, tops[i].width, 315,
                          QStringLiteral("lblTop(%1)").arg(i));
        top->setAutoFillBackground(true);
        QPalette pal = top->palette();
        pal.setColor(QPalette::Window, tops[i].back);
        pal.setColor(QPalette::WindowText, Qt::white);
        top->setPalette(pal);
        top->setFont(dialogFont(9.75));
        if (i == 2)
            top->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    // The tab strips: a tab row over a stack of pages.
    auto strip = [this](const QString &name, const QStringList &tabs, int left, QStackedWidget *&stack) {
        auto *bar = new QTabBar(this);
        bar->setObjectName(name);
        for (const QString &t : tabs)
            bar->addTab(t);
        bar->setExpanding(false);
        compactTabs(bar);
        place(bar, left, 1600, 3800, kTabRowTwips);
        stack = new QStackedWidget(this);
        stack->setObjectName(name + QStringLiteral("Pages"));
        stack->setFrameShape(QFrame::StyledPanel);
        place(stack, left, 1600 + kTabRowTwips, 3795, 5115 - kTabRowTwips);
        return bar;
    };
    m_tsSites = strip(QStringLiteral("TsSites"), {QStringLiteral("Sites"), QStringLiteral("Results"), QStringLiteral("Logs")},
                      60, m_stSites);
    m_tsData = strip(QStringLiteral("TsData"),
                     {QStringLiteral("Specifications"), QStringLiteral("Artists"), QStringLiteral("Tracks")}, 3960, m_stData);
    m_tsImport = strip(QStringLiteral("TsImport"),
                       {QStringLiteral("Specifications"), QStringLiteral("Artists"), QStringLiteral("Tracks"),
                        QStringLiteral("Cover")},
                       7860, m_stImport);
    // The import buttons stay visible below the import pages.
    m_stImport->setFixedHeight(m_stImport->height() - twipsToPx(450));
    for (int i = 0; i < 3; ++i) {
        m_picSites[i] = makeTabPage(m_stSites, QStringLiteral("picSites(%1)").arg(i + 1));
        m_picData[i] = makeTabPage(m_stData, QStringLiteral("picData(%1)").arg(i + 1));
    }
    for (int i = 0; i < 4; ++i)
        m_picImport[i] = makeTabPage(m_stImport, QStringLiteral("picImport(%1)").arg(i + 1));

    m_checkAll = new QCheckBox(QStringLiteral("Check all"), this);
    m_checkAll->setObjectName(QStringLiteral("CheckAll"));
    place(m_checkAll, 2520, 1650, 1275, 255);
    alignRight(m_checkAll, 60 + 3800);
    m_picGoto = new QWidget(this);
    m_picGoto->setObjectName(QStringLiteral("picGoto"));
    place(m_picGoto, 2400, 1620, 1335, 255);
    auto *imgGoto = label(m_picGoto, QString(), 0, 0, 240, 240, QStringLiteral("imgGoto"));
    imgGoto->setPixmap(IconRegistry::picture(ImageList::IL16, QStringLiteral("Browser")));
    m_cmdGoto = label(m_picGoto, QStringLiteral("Go to page"), 300, 30, 795, 195, QStringLiteral("cmdGoto"));
    QFont link = dialogFont();
    link.setUnderline(true);
    m_cmdGoto->setFont(link);
    m_cmdGoto->setStyleSheet(QStringLiteral("color: rgb(8, 27, 204)"));
    m_cmdGoto->setCursor(Qt::PointingHandCursor);
    m_cmdGoto->adjustSize();
    alignRight(m_picGoto, 60 + 3800);
    m_cmdGoto->installEventFilter(this);
    m_checkSynchro = new QCheckBox(QStringLiteral("Synchronize"), this);
    m_checkSynchro->setObjectName(QStringLiteral("CheckSynchro"));
    m_checkSynchro->setToolTip(QStringLiteral("Synchronize selected with capitalized "));
    // It shares the heading of the selected data: the tab row has no room for it in this font.
    place(m_checkSynchro, 6540, 1290, 1275, 255);
    alignRight(m_checkSynchro, 3960 + 3795);
    QPalette onHeading = m_checkSynchro->palette();
    onHeading.setColor(QPalette::WindowText, Qt::white);
    m_checkSynchro->setPalette(onHeading);

    place(m_picButtons[1], 7920, 6195, 3675, 500);
    m_cmdClearData = button(m_picButtons[1], QStringLiteral("cmdClearData"), QStringLiteral("Clear"), 0, 90, 855, 345);
    m_cmdDeleteData = button(m_picButtons[1], QStringLiteral("cmdDeleteData"), QStringLiteral("Delete"), 900, 90, 855, 345);
    m_cmdImport = button(m_picButtons[1], QStringLiteral("cmdImport"), QStringLiteral("Import"), 2520, 90, 1095, 345);

    m_sb = new QStatusBar(this);
    m_sb->setObjectName(QStringLiteral("SB"));
    m_sb->setSizeGripEnabled(false);
    m_sbPanel = new QLabel(m_sb);
    m_sbPanel->setObjectName(QStringLiteral("SBPanel1"));
    m_sb->addWidget(m_sbPanel, 1);
    place(m_sb, 0, 6780, 11760, 315);

    // Sites, results, log
    m_lvSites = list(m_picSites[0], QStringLiteral("LVSites"), {QString()}, false);
    m_lvSites->setHeaderHidden(true);
    m_tv = new QTreeWidget(m_picSites[1]);
    m_tv->setObjectName(QStringLiteral("TV"));
    m_tv->setHeaderHidden(true);
    m_tv->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tv->setIconSize(QSize(16, 16));
    m_tv->viewport()->setMouseTracking(true);
    m_tv->viewport()->installEventFilter(this);
    m_rtb = new QPlainTextEdit(m_picSites[2]);
    m_rtb->setObjectName(QStringLiteral("RTB"));
    m_rtb->setReadOnly(true);
    m_rtb->setLineWrapMode(QPlainTextEdit::NoWrap);

    // Preview: specifications
    QWidget *p1 = m_picData[0];
    m_lvDataPrev = list(p1, QStringLiteral("LvDataPrev"), {QStringLiteral("Data"), QStringLiteral("Value")}, false);
    m_txtDataPrev = new QLineEdit(p1);
    m_txtDataPrev->setObjectName(QStringLiteral("txtDataPrev"));
    place(m_txtDataPrev, 1320, 2880, 1550, 315);
    m_txtDataPrev->installEventFilter(this);
    m_cmdDataPrevSet = button(p1, QStringLiteral("cmdDataPrevSet"), QStringLiteral("Set"), 0, 2880, 675, 315);
    m_cmdDataPrevSet->setToolTip(QStringLiteral("Apply the changes"));
    auto *shape = new QFrame(p1);
    shape->setObjectName(QStringLiteral("ShapeCover"));
    shape->setFrameShape(QFrame::Box);
    shape->setAutoFillBackground(true);
    shape->setBackgroundRole(QPalette::Base);
    place(shape, 60, 2880, 1200, 1200);
    m_imgCover = label(p1, QString(), 120, 2940, 1095, 1095, QStringLiteral("imgCover"));
    m_imgCover->setScaledContents(true);
    m_imgCover->installEventFilter(this);
    m_cmdDataSelect = button(p1, QStringLiteral("cmdDataSelect"), QStringLiteral("Select all"), 0, 0, 1155, 345);
    m_cmdCapitalize[0] = button(p1, QStringLiteral("cmdCapitalize(1)"), QStringLiteral("Keep specs"), 0, 0, 2145, 345);

    // Preview: artists
    QWidget *p2 = m_picData[1];
    m_lvArtistPrev = list(p2, QStringLiteral("LvArtistPrev"), {QStringLiteral("Last Name"), QStringLiteral("First Name")}, true);
    label(p2, QStringLiteral("Last Name:"), 60, 2100, 810, 195, QStringLiteral("Label4"));
    label(p2, QStringLiteral("First Name:"), 1480, 2100, 825, 195, QStringLiteral("Label5"));
    for (int i = 0; i < 2; ++i) {
        m_txtArtistPrev[i] = new QLineEdit(p2);
        m_txtArtistPrev[i]->setObjectName(QStringLiteral("txtArtistPrev(%1)").arg(i));
        place(m_txtArtistPrev[i], i == 0 ? 60 : 1480, 2340, 1380, 315);
        m_txtArtistPrev[i]->installEventFilter(this);
    }
    m_cmdArtistPrevSet = button(p2, QStringLiteral("cmdArtistPrevSet"), QStringLiteral("Set"), 0, 2340, 675, 315);
    auto *shapeArtist = label(p2, QStringLiteral(" Selected items: "), 120, 2700, 1155, 195, QStringLiteral("lblShapeArtist"));
    shapeArtist->setAutoFillBackground(true);
    m_checkSwap = new QCheckBox(QStringLiteral("Swap"), p2);
    m_checkSwap->setObjectName(QStringLiteral("CheckSwap"));
    place(m_checkSwap, 840, 3030, 855, 255);
    m_cmdArtistSplit = button(p2, QStringLiteral("cmdArtistSplit"), QStringLiteral("Split"), 1800, 3000, 675, 315);
    m_cmdArtistRemove = button(p2, QStringLiteral("cmdArtistRemove"), QStringLiteral("Remove"), 2520, 3000, 975, 315);
    label(p2, QString(), 1485, 3390, 240, 240, QStringLiteral("imgCps"))
        ->setPixmap(IconRegistry::picture(ImageList::IL16, QStringLiteral("c")));
    m_cmdArtistSetCps = button(p2, QStringLiteral("cmdArtistSetCps"), QStringLiteral("Set as composers"), 1800, 3360, 1695, 315);
    label(p2, QString(), 1485, 3750, 240, 240, QStringLiteral("imgPfr"))
        ->setPixmap(IconRegistry::picture(ImageList::IL16, QStringLiteral("p")));
    m_cmdArtistSetPfr = button(p2, QStringLiteral("cmdArtistSetPfr"), QStringLiteral("Set as performers"), 1800, 3720, 1695, 315);
    m_cmdArtistSelect = button(p2, QStringLiteral("cmdArtistSelect"), QStringLiteral("Select all"), 0, 0, 1155, 345);
    m_cmdCapitalize[1] = button(p2, QStringLiteral("cmdCapitalize(2)"), QStringLiteral("Keep artists"), 0, 0, 2145, 345);

    // Preview: tracks
    QWidget *p3 = m_picData[2];
    m_lvTracksPrev = list(p3, QStringLiteral("LvTracksPrev"), {QStringLiteral("#"), QStringLiteral("Title"), QStringLiteral("Time")},
                          false);
    m_txtTracksPrev = new QLineEdit(p3);
    m_txtTracksPrev->setObjectName(QStringLiteral("txtTracksPrev"));
    place(m_txtTracksPrev, 60, 3720, 2835, 315);
    m_txtTracksPrev->installEventFilter(this);
    m_cmdTracksPrevSet = button(p3, QStringLiteral("cmdTracksPrevSet"), QStringLiteral("Set"), 0, 3720, 675, 315);
    m_cmdCapitalize[2] = button(p3, QStringLiteral("cmdCapitalize(3)"), QStringLiteral("Keep tracks"), 0, 0, 2145, 345);

    // What is to be imported
    m_lvData = list(m_picImport[0], QStringLiteral("LvData"), {QStringLiteral("Data"), QStringLiteral("Value")}, false);
    m_lvArtist = list(m_picImport[1], QStringLiteral("LvArtist"), {QStringLiteral("Last Name"), QStringLiteral("First Name")}, true);
    m_lvTracks = list(m_picImport[2], QStringLiteral("LvTracks"), {QStringLiteral("#"), QStringLiteral("Title"), QStringLiteral("Time")},
                      false);
    // The kept tracks hide their selection without the focus; the other lists go on showing it.
    QPalette tracksPal = m_lvTracks->palette();
    tracksPal.setColor(QPalette::Inactive, QPalette::Highlight, tracksPal.color(QPalette::Base));
    tracksPal.setColor(QPalette::Inactive, QPalette::HighlightedText, tracksPal.color(QPalette::Text));
    m_lvTracks->setPalette(tracksPal);
    auto *shapeLarge = new QFrame(m_picImport[3]);
    shapeLarge->setObjectName(QStringLiteral("ShapeCoverLarge"));
    shapeLarge->setFrameShape(QFrame::Box);
    m_imgCoverLarge = label(m_picImport[3], QString(), 0, 0, 3200, 3200, QStringLiteral("imgCoverLarge"));
    m_imgCoverLarge->setScaledContents(true);
    m_imgCoverLarge->installEventFilter(this);
    m_lvArtist->viewport()->setMouseTracking(true);
    m_lvArtist->viewport()->installEventFilter(this);
    m_lvData->viewport()->setMouseTracking(true);
    m_lvData->viewport()->installEventFilter(this);

    // Handlers
    connect(m_tsChoose, &QTabBar::currentChanged, this, [this](int i) { TsChoose_Click(i + 1); });
    connect(m_tsSites, &QTabBar::currentChanged, this, [this](int i) { ShowSitesPanel(i + 1); });
    connect(m_tsData, &QTabBar::currentChanged, this, [this](int i) { ShowDataPanel(i + 1); });
    connect(m_tsImport, &QTabBar::currentChanged, this, [this](int i) { ShowImportPanel(i + 1); });
    connect(m_checkAll, &QCheckBox::clicked, this, [this] { CheckAll_Click(); });
    connect(m_checkSynchro, &QCheckBox::toggled, this, [this](bool on) { m_synchroTabs = on; });
    connect(m_lvSites, &QTreeWidget::itemChanged, this, [this] {
        if (!m_suppressEvents)
            UpdateStartButton();
    });
    connect(m_cmdStartSearch, &QPushButton::clicked, this, [this] { cmdStartSearch_Click(); });
    connect(m_cmdNewSearch, &QPushButton::clicked, this, [this] { cmdNewSearch_Click(); });
    connect(m_cmdHelp, &QPushButton::clicked, this, [this] { sendHelpKey(); });
    connect(m_cmdClose, &QPushButton::clicked, this, [this] { close(); });
    connect(m_cmdClearData, &QPushButton::clicked, this, [this] { cmdClearData_Click(); });
    connect(m_cmdDeleteData, &QPushButton::clicked, this, [this] { cmdDeleteData_Click(); });
        connect(m_cmdImport, &QPushButton::clicked, this, [this] { cmdImport_Click(); });
    connect(m_tv, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) { TV_NodeClick(node); });

    connect(m_lvDataPrev, &QTreeWidget::itemClicked, this, [this] { LvDataPrev_Click(); });
    connect(m_lvDataPrev, &QTreeWidget::itemChanged, this, [this] { UpdateKeepButton(1); });
    connect(m_cmdDataPrevSet, &QPushButton::clicked, this, [this] { cmdDataPrevSet_Click(); });
    connect(m_cmdDataSelect, &QPushButton::clicked, this, [this] { SelectToggle(m_cmdDataSelect, m_lvDataPrev); });
    connect(m_lvArtistPrev, &QTreeWidget::itemClicked, this, [this] { LvArtistPrev_Click(); });
    connect(m_lvArtistPrev, &QTreeWidget::itemChanged, this, [this] { UpdateKeepButton(2); });
    connect(m_lvArtistPrev, &QTreeWidget::itemSelectionChanged, this, [this, shapeArtist] {
        shapeArtist->setText(QStringLiteral(" Selected items: %1").arg(m_lvArtistPrev->selectedItems().size()));
    });
    connect(m_cmdArtistPrevSet, &QPushButton::clicked, this, [this] { cmdArtistPrevSet_Click(); });
    connect(m_cmdArtistSplit, &QPushButton::clicked, this, [this] { SplitArtistNames(); });
    connect(m_cmdArtistSetCps, &QPushButton::clicked, this, [this] { SetArtistRole(QStringLiteral("c")); });
    connect(m_cmdArtistSetPfr, &QPushButton::clicked, this, [this] { SetArtistRole(QStringLiteral("p")); });
    connect(m_cmdArtistRemove, &QPushButton::clicked, this, [this] { cmdArtistRemove_Click(); });
    connect(m_cmdArtistSelect, &QPushButton::clicked, this, [this] { SelectToggle(m_cmdArtistSelect, m_lvArtistPrev); });
    connect(m_lvTracksPrev, &QTreeWidget::itemClicked, this, [this] { LvTracksPrev_Click(); });
    connect(m_cmdTracksPrevSet, &QPushButton::clicked, this, [this] { cmdTracksPrevSet_Click(); });
    for (int i = 0; i < 3; ++i)
        connect(m_cmdCapitalize[i], &QPushButton::clicked, this, [this] { cmdCapitalize_Click(m_shownDataTab); });
    connect(m_lvArtist, &QTreeWidget::itemDoubleClicked, this, [this] { LvArtist_DblClick(); });
    connect(m_lvData, &QTreeWidget::itemDoubleClicked, this, [this] { LvData_DblClick(); });
}

QWidget *frmQueryWeb::makeTabPage(QStackedWidget *stack, const QString &name)
{
    auto *page = new QWidget;
    page->setObjectName(name);
    stack->addWidget(page);
    return page;
}

void frmQueryWeb::SetupControls()
{
    // Pages take their strip's client area; each lays out its contents from its own size.
    for (QStackedWidget *stack : {m_stSites, m_stData, m_stImport}) {
        const QRect inner = stack->contentsRect();
        for (int i = 0; i < stack->count(); ++i)
            stack->widget(i)->resize(inner.size());
    }
    auto fill = [](QWidget *control, const QWidget *page) {
        const int sw = pxToTwips(page->width());
        const int sh = pxToTwips(page->height());
        if (sw > 120 && sh > 120)
            place(control, 60, 60, sw - 120, sh - 120);
    };
    fill(m_lvSites, m_picSites[0]);
    frameOf(m_lvSites, QStringLiteral("lblLvSites"));
    fill(m_tv, m_picSites[1]);
    frameOf(m_tv, QStringLiteral("lblTv"));
    fill(m_rtb, m_picSites[2]);
    frameOf(m_rtb, QStringLiteral("lblRTB"));
    fill(m_lvData, m_picImport[0]);
    frameOf(m_lvData, QStringLiteral("lblLvData"));
    fill(m_lvArtist, m_picImport[1]);
    frameOf(m_lvArtist, QStringLiteral("lblLvArtist"));
    fill(m_lvTracks, m_picImport[2]);
    frameOf(m_lvTracks, QStringLiteral("lblLvTracks"));
    {
        QWidget *page = m_picImport[3];
        auto *shapeLarge = page->findChild<QFrame *>(QStringLiteral("ShapeCoverLarge"));
        if (auto *frameLabel = m_picImport[2]->findChild<QLabel *>(QStringLiteral("lblLvTracks")))
            shapeLarge->setGeometry(frameLabel->geometry());
        const int sw = pxToTwips(page->width());
        const int sh = pxToTwips(page->height());
        place(m_imgCoverLarge, (sw - 3200) / 2, (sh - 3200) / 2, 3200, 3200);
    }

    // Preview pages: list on top, editors, then the buttons at the foot.
    auto foot = [](QWidget *page, QPushButton *keep, QPushButton *select, const QString &l0, const QString &l1) {
        const int sw = pxToTwips(page->width());
        const int sh = pxToTwips(page->height());
        etched(page, l0, l1, sh - 550);
        place(keep, sw - 2145 - 60, sh - 400, 2145, 345);
        if (select)
            place(select, 60, sh - 400, 1155, 345);
    };
    auto rightOf = [](QPushButton *b, const QWidget *page) {
        b->move(twipsToPx(pxToTwips(page->width()) - pxToTwips(b->width()) - 60), b->y());
    };
    place(m_lvDataPrev, 60, 60, pxToTwips(m_picData[0]->width()) - 120, 2700);
    frameOf(m_lvDataPrev, QStringLiteral("lblDataPrev"));
    foot(m_picData[0], m_cmdCapitalize[0], m_cmdDataSelect, QStringLiteral("LineData1(0)"), QStringLiteral("LineData1(1)"));
    rightOf(m_cmdDataPrevSet, m_picData[0]);
    m_txtDataPrev->setGeometry(m_txtDataPrev->x(), m_txtDataPrev->y(),
                               m_cmdDataPrevSet->x() - m_txtDataPrev->x() - twipsToPx(60), m_txtDataPrev->height());

    place(m_lvArtistPrev, 60, 60, pxToTwips(m_picData[1]->width()) - 120, 2000);
    frameOf(m_lvArtistPrev, QStringLiteral("lblArtistPrev"));
    foot(m_picData[1], m_cmdCapitalize[1], m_cmdArtistSelect, QStringLiteral("LineData2(0)"), QStringLiteral("LineData2(1)"));
    etched(m_picData[1], QStringLiteral("LineData2(2)"), QStringLiteral("LineData2(3)"), 2800);
    m_picData[1]->findChild<QLabel *>(QStringLiteral("lblShapeArtist"))->raise();
    rightOf(m_cmdArtistPrevSet, m_picData[1]);

    place(m_lvTracksPrev, 60, 60, pxToTwips(m_picData[2]->width()) - 120, 3500);
    frameOf(m_lvTracksPrev, QStringLiteral("lblTracksPrev"));
    foot(m_picData[2], m_cmdCapitalize[2], nullptr, QStringLiteral("LineData3(0)"), QStringLiteral("LineData3(1)"));
    rightOf(m_cmdTracksPrevSet, m_picData[2]);
    m_txtTracksPrev->setGeometry(m_txtTracksPrev->x(), m_txtTracksPrev->y(),
                                 m_cmdTracksPrevSet->x() - m_txtTracksPrev->x() - twipsToPx(60), m_txtTracksPrev->height());

    m_cmdDataSelect->setProperty("Tag", QStringLiteral("0"));
    m_cmdDataSelect->setText(QStringLiteral("Uncheck all"));
    m_cmdArtistSelect->setProperty("Tag", QStringLiteral("0"));
    m_cmdArtistSelect->setText(QStringLiteral("Uncheck all"));

    sizeColumns(m_lvSites, {-600});
    m_tv->setSelectionMode(QAbstractItemView::SingleSelection);
    sizeColumns(m_lvDataPrev, {1400, -1700});
    AddDataRows(m_lvDataPrev, true);
    sizeColumns(m_lvArtistPrev, {1700, -2000});
    sizeColumns(m_lvTracksPrev, {300, -1500, 700});
    sizeColumns(m_lvData, {1400, -1700});
    AddDataRows(m_lvData, false);
    sizeColumns(m_lvArtist, {1700, -2000});
    sizeColumns(m_lvTracks, {300, -1500, 700});
}

void frmQueryWeb::onLoad()
{
    setWindowIcon(IconRegistry::icon(ImageList::IL32, QStringLiteral("Recordings")));
    setWindowTitle(QStringLiteral(" Web import recordings"));
    m_band->setIconKey(QStringLiteral("BatchRec"));
    m_band->setTitle(windowTitle());
    m_band->setHint(QStringLiteral("Import recordings from the well-known classical music websites"));

    ShowLoadingProgress(0, 10);
    m_suppressEvents = true;
    SetupControls();
    ShowLoadingProgress(1, 10);
    FillSiteList();
    ShowLoadingProgress(2, 10);
    m_search->open(ReferenceList::path(ReferenceList::Kind::Composers));
    ShowLoadingProgress(8, 10);
    m_search->attach(*m_tv);
    ShowLoadingProgress(9, 10);

    m_tsSites->setCurrentIndex(0);
    ShowSitesPanel(1);
    m_tsData->setCurrentIndex(0);
    ShowDataPanel(1);
    m_tsImport->setCurrentIndex(0);
    ShowImportPanel(1);
    ShowLoadingProgress(10, 10);
    m_suppressEvents = false;

    bool ok = false;
    const int synchro = ReadIni(QStringLiteral("Checks"), QStringLiteral("Synchro"), ConfigFile).trimmed().toInt(&ok);
    m_checkSynchro->setChecked(ok && synchro != 0);
    m_synchroTabs = m_checkSynchro->isChecked();

    const int type = SearchTypeFromSetting(ReadIni(QStringLiteral("Runtime"), QStringLiteral("QueryWebType"), ConfigFile));
    {
        const QSignalBlocker block(m_tsChoose);
        m_tsChoose->setCurrentIndex(type - 1);
    }
    TsChoose_Click(type);
    UpdateKeepButton(1);
    UpdateKeepButton(2);
    UpdateKeepButton(3);
    ShowLoadingProgress(-1);
    m_txtArr[m_barcodeMode ? 2 : 0]->setFocus();
}

// ---- sites and criteria ----

void frmQueryWeb::FillSiteList()
{
    for (const QueryWebSearch::SiteRow &site : m_search->sites()) {
        QTreeWidgetItem *it = addRow(m_lvSites, {site.caption}, true);
        it->setData(0, LvTagRole, site.key);
        if (!site.unavailable.isEmpty()) {
            // Its stored mark stays; it only cannot take part now.
            it->setDisabled(true);
            it->setToolTip(0, site.unavailable);
        }
    }
    RestoreSiteChecks();
}

void frmQueryWeb::RestoreSiteChecks()
{
    const auto marks = ParseSiteChecks(ReadIni(QStringLiteral("Checks"), QStringLiteral("Sites"), ConfigFile),
                                       m_lvSites->topLevelItemCount());
    for (int k = 0; k < marks.size(); ++k)
        if (marks[k])
            m_lvSites->topLevelItem(k)->setCheckState(0, *marks[k] ? Qt::Checked : Qt::Unchecked);
}

QList<bool> frmQueryWeb::siteChecks() const
{
    QList<bool> marks;
    for (int i = 0; i < m_lvSites->topLevelItemCount(); ++i)
        marks << checked(m_lvSites->topLevelItem(i));
    return marks;
}

void frmQueryWeb::SaveSiteChecks()
{
    WriteIni(QStringLiteral("Checks"), QStringLiteral("Sites"), FormatSiteChecks(siteChecks()), ConfigFile);
}

void frmQueryWeb::CheckAll_Click()
{
    const bool on = m_checkAll->isChecked();
    {
        const QSignalBlocker block(m_lvSites);
        setAllChecked(m_lvSites, on);
    }
    m_checkAll->setText(m_checkAll->text() == QLatin1String("Check all") ? QStringLiteral("Uncheck all")
                                                                         : QStringLiteral("Check all"));
    UpdateStartButton();
}

void frmQueryWeb::TsChoose_Click(int tab)
{
    if (tab == m_searchType)
        return;
    m_searchType = tab;
    m_barcodeMode = tab == 2;
    m_picChoose[0]->setVisible(tab == 1);
    m_picChoose[1]->setVisible(tab == 2);
    SetSearchMode(tab);
    UpdateStartButton();
}

void frmQueryWeb::SetSearchMode(int tab)
{
    const bool was = m_suppressEvents;
    m_suppressEvents = true;
    const bool barcode = tab == 2;
    m_txtArr[2]->setEnabled(barcode);
    m_txtArr[0]->setEnabled(!barcode);
    m_txtArr[1]->setEnabled(!barcode);
    m_barcodeMode = barcode;
    m_suppressEvents = was;
}

void frmQueryWeb::UpdateStartButton()
{
    bool any = false;
    for (int i = 0; i < m_lvSites->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = m_lvSites->topLevelItem(i);
        any = any || (checked(it) && !it->isDisabled());
    }
    bool criteria = false;
    if (m_searchType == 2)
        criteria = BarcodeReady(m_txtArr[2]->text().trimmed());
    else
        criteria = !m_txtArr[0]->text().trimmed().isEmpty() || !m_txtArr[1]->text().trimmed().isEmpty();
    m_cmdStartSearch->setEnabled(any && criteria && !m_searchRunning);
}

void frmQueryWeb::txtArr_Change(int index)
{
    if (m_suppressEvents)
        return;
    if (index == 2)
        m_txtArr[2]->setStyleSheet(QString());
    UpdateStartButton();
}

void frmQueryWeb::cmdStartSearch_Click()
{
    if (m_barcodeMode && !IsValidBarcode(m_txtArr[2]->text().trimmed())) {
        m_cmdStartSearch->setEnabled(false);
        m_txtArr[2]->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0)"));
        return;
    }
    if (m_searchRunning || m_detailQueryRunning)
        return;
    ClearSearchResults();
    {
        const QSignalBlocker block(m_tsSites);
        m_tsSites->setCurrentIndex(1);
    }
    ShowSitesPanel(2);
    AddSiteRoots();
    ShowSearchProgress();
}

void frmQueryWeb::ClearSearchResults()
{
    m_search->cancelDetail();
    m_tv->clear();
    m_detailNode = nullptr;
    ClearPreview();
    m_rtb->clear();
    m_search->clearResults();
    m_cmdCapitalize[0]->setEnabled(false);
    UpdateKeepButton(3);
}

void frmQueryWeb::AddSiteRoots()
{
    m_tv->clear();
    for (int i = 0; i < m_lvSites->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = m_lvSites->topLevelItem(i);
        if (!checked(row) || row->isDisabled())
            continue;
        auto *root = new QTreeWidgetItem(m_tv, {row->text(0)});
        root->setIcon(0, IconRegistry::icon(ImageList::IL16, QStringLiteral("FreeDB")));
        root->setData(0, LvIconKeyRole, QStringLiteral("FreeDB"));
        root->setData(0, LvTagRole, row->data(0, LvTagRole));
    }
}

void frmQueryWeb::ShowSearchProgress()
{
    QList<bool> taking;
    for (int i = 0; i < m_lvSites->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = m_lvSites->topLevelItem(i);
        taking << (checked(row) && !row->isDisabled());
    }
    m_search->resetState();
    const QString criteria = m_barcodeMode ? m_txtArr[2]->text().trimmed()
                                           : (m_txtArr[0]->text().trimmed() + QLatin1Char(' ') + m_txtArr[1]->text().trimmed()).trimmed();
    m_searchRunning = true;
    m_cmdStartSearch->setText(QStringLiteral("Stop"));
    {
        frmQueryWebTransfer progress(this, m_search->state(), this);
        progress.setCheckedSites(taking);
        progress.setCriteria(criteria);
        progress.runModal();
    }
    m_searchRunning = false;
    m_cmdStartSearch->setText(QStringLiteral("Start"));
    UpdateStartButton();
}

void frmQueryWeb::Web_StartSearch()
{
    QueryWebSearch::Criteria c;
    c.title = m_txtArr[0]->text().trimmed();
    c.artist = m_txtArr[1]->text().trimmed();
    c.barcode = m_txtArr[2]->text().trimmed();
    c.barcodeSearch = m_barcodeMode;
    QList<bool> taking;
    for (int i = 0; i < m_lvSites->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = m_lvSites->topLevelItem(i);
        taking << (checked(row) && !row->isDisabled());
    }
    m_search->start(c, taking);
}

void frmQueryWeb::Web_StopSearch()
{
    m_search->stop();
}

int frmQueryWeb::FoundNodeCount() const
{
    int n = 0;
    for (int i = 0; i < m_tv->topLevelItemCount(); ++i)
        n += m_tv->topLevelItem(i)->childCount();
    return n;
}

void frmQueryWeb::setLogText(const QString &text)
{
    m_rtb->setPlainText(text);
}

void frmQueryWeb::cmdNewSearch_Click()
{
    ClearSearchResults();
    ClearDataRows(m_lvData);
    m_lvArtist->clear();
    m_lvTracks->clear();
    m_coverLarge = QImage();
    m_imgCoverLarge->clear();
    m_imgCoverLarge->setToolTip(QString());
    for (QLineEdit *box : m_txtArr)
        box->clear();
}

void frmQueryWeb::cmdClearData_Click()
{
    switch (m_shownImportTab) {
    case 1:
        ClearDataRows(m_lvData);
        break;
    case 2:
        m_lvArtist->clear();
        break;
    case 3:
        m_lvTracks->clear();
        break;
    case 4:
        m_coverLarge = QImage();
        m_imgCoverLarge->setToolTip(QString());
        m_imgCoverLarge->clear();
        break;
    default:
        break;
    }
}

void frmQueryWeb::cmdDeleteData_Click()
{
    for (int i = m_lvArtist->topLevelItemCount() - 1; i >= 0; --i)
        if (m_lvArtist->topLevelItem(i)->isSelected())
            delete m_lvArtist->takeTopLevelItem(i);
}

void frmQueryWeb::cmdGoto_Click()
{
    QTreeWidgetItem *node = m_tv->currentItem();
    if (!node)
        return;
    const QString key = node->data(0, QueryWebSearch::NodeKeyRole).toString();
    if (!key.isEmpty())
        ShellOpen(key);
}

void frmQueryWeb::ShowSitesPanel(int tab)
{
    if (tab == m_shownSitesTab)
        return;
    m_shownSitesTab = tab;
    m_stSites->setCurrentIndex(tab - 1);
    m_checkAll->setVisible(tab == 1);
    m_picGoto->setVisible(tab == 2);
    m_checkAll->raise();
    m_picGoto->raise();
}

void frmQueryWeb::ShowDataPanel(int tab)
{
    if (tab == m_shownDataTab)
        return;
    m_shownDataTab = tab;
    m_stData->setCurrentIndex(tab - 1);
    m_checkSynchro->raise();
    if (m_synchroTabs && !m_syncingTabs) {
        m_syncingTabs = true;
        m_tsImport->setCurrentIndex(tab - 1);
        m_syncingTabs = false;
    }
}

void frmQueryWeb::ShowImportPanel(int tab)
{
    if (tab == m_shownImportTab)
        return;
    m_shownImportTab = tab;
    m_stImport->setCurrentIndex(tab - 1);
    m_cmdDeleteData->setVisible(tab == 2);
    if (m_synchroTabs && !m_syncingTabs) {
        m_syncingTabs = true;
        m_tsData->setCurrentIndex(tab == 4 ? 0 : tab - 1);
        m_syncingTabs = false;
    }
}

// ---- result tree and details ----

void frmQueryWeb::TV_NodeClick(QTreeWidgetItem *node)
{
    if (!node || !node->parent() || m_detailQueryRunning)
        return;
    m_detailQueryRunning = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    EnableSearchInputs(false);
    ClearPreview();

    const QVariant tag = node->data(0, LvTagRole);
    if (tag.typeId() == QMetaType::Int) {
        ShowItem(tag.toInt());
        FinishNodeClick();
        return;
    }
    // Details still to be fetched: the address becomes the page the link opens.
    const QString address = tag.toString();
    const QString site = node->parent()->data(0, LvTagRole).toString();
    node->setData(0, QueryWebSearch::NodeKeyRole, address);
    m_detailNode = node;
    const bool started = m_search->queryDetail(site, address, [this, node](std::optional<qint32> itemId, const QString &image, bool aborted) {
        m_sbPanel->clear();
        if (node != m_detailNode) // the tree was cleared meanwhile
            return;
        m_detailNode = nullptr;
        if (itemId) {
            node->setData(0, LvTagRole, *itemId);
            node->setData(0, LvIconKeyRole, image);
            node->setIcon(0, IconRegistry::icon(ImageList::IL16, image));
            ShowItem(*itemId);
        } else if (!aborted) {
            m_sbPanel->setText(QStringLiteral("No details could be read from this page."));
        }
        FinishNodeClick();
    });
    if (started)
        m_sbPanel->setText(QStringLiteral("Retrieving data....Press ESC to Abort"));
    else {
        m_detailNode = nullptr;
        FinishNodeClick();
    }
}

void frmQueryWeb::FinishNodeClick()
{
    UpdateKeepButton(1);
    UpdateKeepButton(3);
    EnableSearchInputs(true);
    QApplication::restoreOverrideCursor();
    m_detailQueryRunning = false;
}

void frmQueryWeb::ClearPreview()
{
    ClearDataRows(m_lvDataPrev);
    m_lvArtistPrev->clear();
    m_cmdCapitalize[1]->setEnabled(false);
    m_lvTracksPrev->clear();
    if (m_coverReply)
        m_coverReply->abort();
    m_cover = QImage();
    m_coverTip.clear();
    m_imgCover->clear();
    m_imgCover->setToolTip(QString());
    m_txtDataPrev->clear();
    m_txtArtistPrev[0]->clear();
    m_txtArtistPrev[1]->clear();
    m_txtTracksPrev->clear();
    m_sbPanel->clear();
}

void frmQueryWeb::EnableSearchInputs(bool enabled)
{
    const QList<QWidget *> inputs{m_tsChoose,      m_tsSites,       m_tsData,        m_tsImport,  m_stSites,
                                  m_stData,        m_stImport,      m_picChoose[0],  m_picChoose[1], m_picButtons[0],
                                  m_picButtons[1], m_checkAll,      m_picGoto,       m_checkSynchro};
    for (QWidget *w : inputs)
        w->setEnabled(enabled);
}

void frmQueryWeb::ShowItem(qint32 itemId)
{
    ShowItemData(itemId);
    ShowItemArtists(itemId);
    ShowItemTracks(itemId);
}

void frmQueryWeb::ShowItemData(qint32 itemId)
{
    const auto preview = m_search->preview(itemId);
    if (!preview)
        return;
    const QStringList values{preview->title, preview->support, preview->label, preview->prodNbr,
                             preview->units, preview->price, preview->releaseDate, preview->barcode};
    for (int r = 0; r < values.size(); ++r)
        m_lvDataPrev->topLevelItem(r)->setText(1, values[r]);
    const bool hasCover = !preview->imageUrl.isEmpty();
    m_lvDataPrev->topLevelItem(RowImage - 1)->setText(1, hasCover ? QStringLiteral("Yes") : QStringLiteral("No"));
    setAllChecked(m_lvDataPrev, true);
    m_cmdDataSelect->setText(QStringLiteral("Uncheck all"));
    m_cmdDataSelect->setProperty("Tag", QStringLiteral("0"));
    m_lvDataPrev->topLevelItem(RowImage - 1)->setCheckState(0, hasCover ? Qt::Checked : Qt::Unchecked);
    if (hasCover)
        DownloadCover(preview->imageUrl);
}

void frmQueryWeb::ShowItemArtists(qint32 itemId)
{
    const auto preview = m_search->preview(itemId);
    if (preview)
        for (const QString &name : preview->artists)
            addRow(m_lvArtistPrev, {name, QString()}, true);
    setAllChecked(m_lvArtistPrev, true);
    m_cmdArtistSelect->setText(QStringLiteral("Uncheck all"));
    m_cmdArtistSelect->setProperty("Tag", QStringLiteral("0"));
    UpdateKeepButton(2);
}

void frmQueryWeb::ShowItemTracks(qint32 itemId)
{
    const auto preview = m_search->preview(itemId);
    if (!preview)
        return;
    QFont bold = m_lvTracksPrev->font();
    bold.setBold(true);
    for (const QueryWebSearch::PreviewTrack &t : preview->tracks) {
        if (t.header) {
            auto *it = addRow(m_lvTracksPrev, {QString(), QStringLiteral("DISC %1").arg(t.disc), QString()}, false);
            it->setFont(1, bold);
            it->setForeground(1, kBlue);
        } else {
            auto *it = addRow(m_lvTracksPrev, {t.number, t.name, t.time}, false);
            setNumericTag(it, t.disc);
        }
    }
}

void frmQueryWeb::DownloadCover(const QString &address)
{
    // Only web addresses; the picture stays in memory and is read by its content.
    const QUrl url(address);
    if (!IsWebAddress(url))
        return;
    if (!m_net)
        m_net = new QNetworkAccessManager(this);
    m_sbPanel->setText(QStringLiteral("Retieving cover..."));
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(kCoverTimeoutMs);
    QNetworkReply *reply = m_net->get(request);
    m_coverReply = reply;
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kCoverMaxBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { coverArrived(reply); });
}

void frmQueryWeb::coverArrived(QNetworkReply *reply)
{
    reply->deleteLater();
    if (reply != m_coverReply)
        return;
    m_coverReply = nullptr;
    if (m_sbPanel->text() == QLatin1String("Retieving cover..."))
        m_sbPanel->clear();
    if (reply->error() != QNetworkReply::NoError)
        return;
    const QByteArray bytes = reply->read(kCoverMaxBytes + 1);
    if (bytes.size() > kCoverMaxBytes)
        return;
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(64); // megabytes: no decompression bomb
    const QImage picture = reader.read();
    if (picture.isNull())
        return;
    m_cover = picture;
    m_imgCover->setPixmap(QPixmap::fromImage(picture));
    m_coverTip = CoverInfoText(bytes.size(), picture.width(), picture.height());
    m_imgCover->setToolTip(m_coverTip);
}

// ---- preview editing ----

void frmQueryWeb::UpdateKeepButton(int which)
{
    switch (which) {
    case 1:
        m_cmdCapitalize[0]->setEnabled(LvCheckedCount(*m_lvDataPrev));
        break;
    case 2: {
        QList<ArtistMark> rows;
        for (int i = 0; i < m_lvArtistPrev->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *it = m_lvArtistPrev->topLevelItem(i);
            rows << ArtistMark{checked(it), roleOf(it)};
        }
        m_cmdCapitalize[1]->setEnabled(KeepArtistsEnabled(rows));
        break;
    }
    case 3:
        m_cmdCapitalize[2]->setEnabled(m_lvTracksPrev->topLevelItemCount() > 0);
        break;
    default:
        break;
    }
}

void frmQueryWeb::SelectToggle(QPushButton *button, QTreeWidget *lv)
{
    if (lv->topLevelItemCount() == 0)
        return;
    const QSignalBlocker block(lv);
    if (button->property("Tag").toString() == QLatin1String("0")) {
        button->setText(QStringLiteral("Check all"));
        setAllChecked(lv, false);
        button->setProperty("Tag", QStringLiteral("1"));
    } else {
        button->setText(QStringLiteral("Uncheck all"));
        setAllChecked(lv, true);
        button->setProperty("Tag", QStringLiteral("0"));
    }
    lv->viewport()->update();
}

void frmQueryWeb::LvDataPrev_Click()
{
    m_txtDataPrev->clear();
    const QTreeWidgetItem *it = m_lvDataPrev->currentItem();
    if (it && it->text(0) != QLatin1String("Image:"))
        m_txtDataPrev->setText(it->text(1));
}

void frmQueryWeb::cmdDataPrevSet_Click()
{
    QTreeWidgetItem *it = m_lvDataPrev->currentItem();
    if (!it) {
        m_txtDataPrev->clear();
        return;
    }
    if (it->text(0) == QLatin1String("Image:"))
        return;
    QString value = m_txtDataPrev->text().trimmed();
    const int row = m_lvDataPrev->indexOfTopLevelItem(it) + 1;
    if (row == RowUnits && value.isEmpty())
        value = QStringLiteral("1");
    it->setText(1, value);
    UpdateKeepButton(1);
    m_txtDataPrev->clear();
}

void frmQueryWeb::LvArtistPrev_Click()
{
    const QTreeWidgetItem *it = m_lvArtistPrev->currentItem();
    if (!it)
        return;
    m_txtArtistPrev[0]->setText(it->text(0));
    m_txtArtistPrev[1]->setText(it->text(1));
}

void frmQueryWeb::cmdArtistPrevSet_Click()
{
    if (QTreeWidgetItem *it = m_lvArtistPrev->currentItem(); it && it->isSelected()) {
        it->setText(0, m_txtArtistPrev[0]->text().trimmed());
        it->setText(1, m_txtArtistPrev[1]->text().trimmed());
    }
    m_txtArtistPrev[0]->clear();
    m_txtArtistPrev[1]->clear();
}

void frmQueryWeb::SplitArtistNames()
{
    for (int i = 0; i < m_lvArtistPrev->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = m_lvArtistPrev->topLevelItem(i);
        if (!it->isSelected())
            continue;
        if (const auto split = SplitArtistName(it->text(0), m_checkSwap->isChecked())) {
            it->setText(0, split->last);
            it->setText(1, split->first);
        }
    }
}

void frmQueryWeb::SetArtistRole(const QString &role)
{
    for (QTreeWidgetItem *it : m_lvArtistPrev->selectedItems())
        setRole(it, role);
    UpdateKeepButton(2);
}

void frmQueryWeb::cmdArtistRemove_Click()
{
    for (int i = m_lvArtistPrev->topLevelItemCount() - 1; i >= 0; --i)
        if (m_lvArtistPrev->topLevelItem(i)->isSelected())
            delete m_lvArtistPrev->takeTopLevelItem(i);
}

void frmQueryWeb::LvTracksPrev_Click()
{
    m_txtTracksPrev->clear();
    const QTreeWidgetItem *it = m_lvTracksPrev->currentItem();
    const bool editable = it && numericTag(it) != 0;
    m_cmdTracksPrevSet->setEnabled(editable);
    if (editable)
        m_txtTracksPrev->setText(it->text(1));
}

void frmQueryWeb::cmdTracksPrevSet_Click()
{
    if (QTreeWidgetItem *it = m_lvTracksPrev->currentItem())
        it->setText(1, m_txtTracksPrev->text().trimmed());
    m_txtTracksPrev->clear();
}

void frmQueryWeb::ShowCoverPreview(const QImage &picture)
{
    if (picture.isNull())
        return;
    frmCoverPreview preview(this);
    preview.objPicture = picture;
    preview.run();
}

// ---- keeping and matching ----

void frmQueryWeb::cmdCapitalize_Click(int index)
{
    switch (index) {
    case 1:
        KeepSpecs();
        break;
    case 2:
        KeepArtists();
        break;
    case 3:
        KeepTracks();
        break;
    default:
        break;
    }
}

void frmQueryWeb::KeepSpecs()
{
    for (int r = 0; r < m_lvDataPrev->topLevelItemCount() && r < m_lvData->topLevelItemCount(); ++r)
        if (checked(m_lvDataPrev->topLevelItem(r)))
            m_lvData->topLevelItem(r)->setText(1, m_lvDataPrev->topLevelItem(r)->text(1));
    if (checked(m_lvDataPrev->topLevelItem(RowImage - 1))) {
        m_coverLarge = m_cover;
        if (m_cover.isNull())
            m_imgCoverLarge->clear();
        else
            m_imgCoverLarge->setPixmap(QPixmap::fromImage(m_cover));
        m_imgCoverLarge->setToolTip(m_coverTip);
    }
    MatchLabel();
    MatchSupport();
}

void frmQueryWeb::MatchLabel()
{
    QTreeWidgetItem *row = m_lvData->topLevelItem(RowLabel - 1);
    const qint32 id = Cn ? FindLabelId(*Cn, row->text(1)) : 0;
    setNumericTag(row, id);
    if (id > 0)
        row->setForeground(1, kBlue);
}

void frmQueryWeb::MatchSupport()
{
    QTreeWidgetItem *row = m_lvData->topLevelItem(RowSupport - 1);
    const qint32 id = Cn ? FindSupportId(*Cn, row->text(1)) : 0;
    setNumericTag(row, id);
    if (id > 0)
        row->setForeground(1, kBlue);
}

bool frmQueryWeb::IsArtistListed(const QString &last, const QString &first) const
{
    for (int i = 0; i < m_lvArtist->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = m_lvArtist->topLevelItem(i);
        if (it->text(0) == last && it->text(1) == first)
            return true;
    }
    return false;
}

void frmQueryWeb::KeepArtists()
{
    for (int i = 0; i < m_lvArtistPrev->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *prev = m_lvArtistPrev->topLevelItem(i);
        if (!checked(prev) || IsArtistListed(prev->text(0), prev->text(1)))
            continue;
        auto *it = addRow(m_lvArtist, {prev->text(0), prev->text(1)}, false);
        setRole(it, roleOf(prev));
    }
    MatchArtists();
}

void frmQueryWeb::MatchArtists()
{
    if (!Cn)
        return;
    for (int i = 0; i < m_lvArtist->topLevelItemCount(); ++i) {
        QTreeWidgetItem *it = m_lvArtist->topLevelItem(i);
        const QString role = roleOf(it);
        const QString last = it->text(0);
        const QString first = it->text(1);
        if (role == QLatin1String("c")) {
            if (const qint32 id = FindComposerId(*Cn, last, first)) {
                setRowColour(it, kBlue);
                setNumericTag(it, id);
                // A catalogue match replaces an earlier reference-list one.
                it->setData(1, LvCellTagRole, QVariant());
            } else if (const qint32 ref = m_search->refList().find(last, first)) {
                setRowColour(it, kDarkRed);
                setNumericTag(it, ref);
                it->setData(1, LvCellTagRole, QStringLiteral("VRC"));
            }
        } else if (role == QLatin1String("p")) {
            if (const qint32 id = FindPerformerId(*Cn, last, first)) {
                setRowColour(it, kBlue);
                setNumericTag(it, id);
            }
        }
    }
}

void frmQueryWeb::KeepTracks()
{
    if (m_lvTracksPrev->topLevelItemCount() == 0)
        return;
    m_lvTracks->clear();
    for (int i = 0; i < m_lvTracksPrev->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *prev = m_lvTracksPrev->topLevelItem(i);
        auto *it = addRow(m_lvTracks, {prev->text(0), prev->text(1), prev->text(2)}, false);
        setNumericTag(it, numericTag(prev));
        it->setFont(1, prev->font(1));
    }
}

void frmQueryWeb::LvArtist_DblClick()
{
    QTreeWidgetItem *it = m_lvArtist->currentItem();
    if (!it)
        return;
    const QString kind = roleOf(it) == QLatin1String("c") ? QStringLiteral("Cps") : QStringLiteral("Pfr");
    const ChooseItemResult chosen = OpenNewFormChooseItem(kind);
    if (chosen.Id <= 0)
        return;
    setNumericTag(it, chosen.Id);
    it->setText(0, chosen.RetValue1);
    it->setText(1, chosen.RetValue2);
    setRowColour(it, kBlue);
    it->setData(1, LvCellTagRole, QVariant());
}

void frmQueryWeb::LvData_DblClick()
{
    QTreeWidgetItem *it = m_lvData->currentItem();
    if (!it)
        return;
    const int row = m_lvData->indexOfTopLevelItem(it) + 1;
    if (row == RowTitle) {
        RenameImportTitle();
    } else if (row == RowSupport || row == RowLabel) {
        const ChooseItemResult chosen = OpenNewFormChooseItem(row == RowSupport ? QStringLiteral("Support") : QStringLiteral("Label"));
        if (chosen.Id > 0) {
            it->setText(1, chosen.RetValue1);
            it->setForeground(1, kBlue);
            setNumericTag(it, chosen.Id);
        }
    }
}

void frmQueryWeb::RenameImportTitle()
{
    const QString title = OpenNewFormInputBox(QStringLiteral("Recordings"), QStringLiteral("  Rename recording"),
                                              QStringLiteral("Recording title"), 250,
                                              m_lvData->topLevelItem(RowTitle - 1)->text(1), QStringLiteral("Recordings"),
                                              QStringLiteral("Change the title of the recording"), false);
    if (!title.isEmpty())
        m_lvData->topLevelItem(RowTitle - 1)->setText(1, title);
}

// ---- import ----

void frmQueryWeb::cmdImport_Click()
{
    if (!Cn)
        return;
    WebImportData data;
    auto value = [this](int row) { return m_lvData->topLevelItem(row - 1)->text(1); };
    data.title = value(RowTitle);
    data.support = value(RowSupport);
    data.supportId = numericTag(m_lvData->topLevelItem(RowSupport - 1));
    data.label = value(RowLabel);
    data.labelId = numericTag(m_lvData->topLevelItem(RowLabel - 1));
    data.prodNbr = value(RowProdNbr);
    data.units = value(RowUnits);
    data.price = value(RowPrice);
    data.relDate = value(RowReleaseDate);
    data.barcode = value(RowBarcode);
    data.image = value(RowImage);
    data.cover = m_coverLarge;
    for (int i = 0; i < m_lvArtist->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = m_lvArtist->topLevelItem(i);
        data.artists << WebImportArtist{it->text(0), it->text(1), roleOf(it), numericTag(it),
                                        it->data(1, LvCellTagRole).toString() == QLatin1String("VRC")};
    }
    for (int i = 0; i < m_lvTracks->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = m_lvTracks->topLevelItem(i);
        data.tracks << WebImportTrack{it->text(0), it->text(1), it->text(2), numericTag(it)};
    }

    const WebImportResult result = WebImportCommand(
        *Cn, WebImportPlaces{DataFolders.Images, ReferenceList::path(ReferenceList::Kind::Composers)}, data);

    // Rows created by the import now name their catalogue rows, so a repeated import links them.
    setNumericTag(m_lvData->topLevelItem(RowSupport - 1), data.supportId);
    setNumericTag(m_lvData->topLevelItem(RowLabel - 1), data.labelId);
    for (int i = 0; i < m_lvArtist->topLevelItemCount() && i < data.artists.size(); ++i) {
        QTreeWidgetItem *it = m_lvArtist->topLevelItem(i);
        setNumericTag(it, data.artists[i].id);
        if (!data.artists[i].fromReferenceList)
            it->setData(1, LvCellTagRole, QVariant());
    }
    if (result.newSearch)
        cmdNewSearch_Click();
}

// ---- keys, mouse, closing ----

void frmQueryWeb::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Esc never closes this window; during a detail query it ends that query only.
        if (m_detailQueryRunning)
            m_search->cancelDetail();
        event->accept();
        return;
    }
    PlacedDialog::keyPressEvent(event);
}

bool frmQueryWeb::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QPushButton *target = nullptr;
            if (watched == m_txtDataPrev)
                target = m_cmdDataPrevSet;
            else if (watched == m_txtArtistPrev[0] || watched == m_txtArtistPrev[1])
                target = m_cmdArtistPrevSet;
            else if (watched == m_txtTracksPrev)
                target = m_cmdTracksPrevSet;
            else if (watched == m_txtArr[0] || watched == m_txtArr[1] || watched == m_txtArr[2])
                target = m_cmdStartSearch;
            if (target) {
                if (target->isEnabled())
                    target->click();
                return true;
            }
        }
    } else if (event->type() == QEvent::MouseMove) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (watched == m_tv->viewport()) {
            if (QTreeWidgetItem *node = m_tv->itemAt(me->position().toPoint()))
                m_tv->setToolTip(node->text(0));
        } else if (watched == m_lvArtist->viewport()) {
            if (m_lvArtist->topLevelItemCount() > 0)
                m_lvArtist->setToolTip(QStringLiteral("Double-click to set the exact name"));
        } else if (watched == m_lvData->viewport()) {
            QTreeWidgetItem *it = m_lvData->currentItem();
            const int row = it && it->isSelected() ? m_lvData->indexOfTopLevelItem(it) + 1 : 0;
            m_lvData->setToolTip(row == 1   ? QStringLiteral("DoubleClick to change the title")
                                 : row == 2 ? QStringLiteral("DoubleClick to get an existing support")
                                 : row == 3 ? QStringLiteral("DoubleClick to get an existing label")
                                            : QString());
        }
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == m_imgCover) {
            ShowCoverPreview(m_cover);
            return true;
        }
        if (watched == m_imgCoverLarge) {
            ShowCoverPreview(m_coverLarge);
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease && watched == m_cmdGoto) {
        cmdGoto_Click();
        return true;
    }
    return PlacedDialog::eventFilter(watched, event);
}

void frmQueryWeb::SaveSettings()
{
    WriteIni(QStringLiteral("Runtime"), QStringLiteral("QueryWebType"), QString::number(m_searchType), ConfigFile);
    WriteIni(QStringLiteral("Checks"), QStringLiteral("Synchro"), m_checkSynchro->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
             ConfigFile);
    SaveSiteChecks();
}

void frmQueryWeb::closeEvent(QCloseEvent *event)
{
    if (m_detailQueryRunning)
        m_search->cancelDetail();
    PlacedDialog::closeEvent(event);
}

void frmQueryWeb::done(int result)
{
    m_search->cancelDetail();
    m_search->stop();
    if (m_coverReply)
        m_coverReply->abort();
    SaveSettings();
    PlacedDialog::done(result);
}

void openQueryWeb(QWidget *owner)
{
    frmQueryWeb window(owner);
    window.runModal();
}

} // namespace vl
