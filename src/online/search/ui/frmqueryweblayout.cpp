#include "online/search/ui/frmqueryweb.h"

#include "core/iconregistry.h"
#include "core/ui/headerband.h"
#include "core/ui/listviewhelpers.h"
#include "core/ui/windowhelpers.h"
#include "online/search/ui/frmquerywebrows.h"
#include "platform/twips.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTreeWidget>
#include <algorithm>

namespace vl {

using namespace querywebrows;

namespace {

constexpr int kTabRowTwips = 330;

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

// Widens a list's caption column to its longest caption, taking the room from the value column.
void fitCaptionColumn(QTreeWidget *lv)
{
    const int extra = static_cast<const QAbstractItemView *>(lv)->sizeHintForColumn(0) - lv->columnWidth(0);
    if (extra <= 0)
        return;
    lv->setColumnWidth(0, lv->columnWidth(0) + extra);
    lv->setColumnWidth(1, std::max(0, lv->columnWidth(1) - extra));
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

} // namespace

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
        // A little smaller than the design's, so that the selected data's caption leaves room for its check box.
        top->setFont(dialogFont(9));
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
    // Check boxes and this font take more room than the design's captions had.
    fitCaptionColumn(m_lvDataPrev);
    sizeColumns(m_lvArtistPrev, {1700, -2000});
    sizeColumns(m_lvTracksPrev, {300, -1500, 700});
    sizeColumns(m_lvData, {1400, -1700});
    AddDataRows(m_lvData, false);
    fitCaptionColumn(m_lvData);
    sizeColumns(m_lvArtist, {1700, -2000});
    sizeColumns(m_lvTracks, {300, -1500, 700});
}

} // namespace vl
