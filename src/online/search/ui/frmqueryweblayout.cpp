/*
 * Builds the search window's controls in code, at fixed positions given in twips, and connects
 * their signals to the window's handlers. The window has a search bar on top and three columns
 * below it, each a tab row over a stack of pages: sites and results, the selected recording, and
 * what is to be imported. The pages of the last two are handed to the preview and import
 * collaborators, which fill them. buildControls() has to run before SetupControls(), which sizes
 * the pages and then fits their contents to them. The search object must exist before either, as
 * both collaborators take a reference to it.
 */
#include "online/search/ui/frmqueryweb.h"

#include "core/iconregistry.h"
#include "core/ui/headerband.h"
#include "core/ui/windowhelpers.h"
#include "online/search/ui/querywebcontrols.h"
#include "online/search/ui/querywebimportlists.h"
#include "online/search/ui/querywebpreview.h"
#include "platform/values/twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTreeWidget>

namespace vl {

using namespace querywebcontrols;

namespace {

// Height of a tab row; the page stack starts this far below the row's top and is shorter by the
// same amount.
constexpr int kTabRowTwips = 330;

// Tabs as narrow as their captions, as the design's tab strips drew them.
void compactTabs(QTabBar *bar)
{
    // The selected tab drops the 2px top margin of the others, so it stands slightly higher and
    // takes the window's colour.
    bar->setStyleSheet(QStringLiteral(
        "QTabBar::tab { padding: 3px 6px; margin-top: 2px; margin-right: 1px; border: 1px solid palette(mid);"
        " border-bottom: none; border-top-left-radius: 3px; border-top-right-radius: 3px;"
        " background: palette(button); }"
        "QTabBar::tab:selected { margin-top: 0px; background: palette(window); }"
        "QTabBar::tab:disabled { color: palette(mid); }"));
    // With scroll buttons and eliding both off, captions are shown whole and no arrows take room
    // from the narrow row.
    bar->setUsesScrollButtons(false);
    bar->setElideMode(Qt::ElideNone);
}

// A control on a tab row, ending at the strip's right edge.
void alignRight(QWidget *w, int rightTwips)
{
    // The width has to fit the caption in the current font before the left edge can be worked out
    // from it. Only x changes, so y stays as place() set it. A right edge of 3860 twips puts the
    // control's end at 3800, 60 short of the strip's edge.
    w->adjustSize();
    w->move(twipsToPx(rightTwips) - w->width() - twipsToPx(60), w->y());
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

    // Both criteria panels take the same rectangle: the first holds title and artist, the second
    // the barcode. Object names count from 1, the array from 0.
    for (int i = 0; i < 2; ++i) {
        m_picChoose[i] = new QWidget(this);
        m_picChoose[i]->setObjectName(QStringLiteral("picChoose(%1)").arg(i + 1));
        place(m_picChoose[i], 3350, 780, 4155, 375);
    }
    label(m_picChoose[0], QStringLiteral("Title:"), 120, 50, 360, 195, QStringLiteral("Label1"));
    label(m_picChoose[0], QStringLiteral("Artist:"), 2160, 45, 450, 195, QStringLiteral("Label2"));
    label(m_picChoose[1], QStringLiteral("Barcode:"), 120, 50, 645, 195, QStringLiteral("Label3"));
    // Left edge, width and panel index of each text box. The third row, {1000, 1635, 1}, puts
    // m_txtArr[2] on the barcode panel; the other two go on the keyword panel.
    const int boxes[3][3] = {{540, 1515, 0}, {2640, 1515, 0}, {1000, 1635, 1}};
    for (int i = 0; i < 3; ++i) {
        m_txtArr[i] = new QLineEdit(m_picChoose[boxes[i][2]]);
        m_txtArr[i]->setObjectName(QStringLiteral("txtArr(%1)").arg(i));
        place(m_txtArr[i], boxes[i][0], 0, boxes[i][1], 315);
        m_txtArr[i]->installEventFilter(this);
        // i is captured by value, so each box reports its own index after the loop has ended.
        connect(m_txtArr[i], &QLineEdit::textChanged, this, [this, i] { txtArr_Change(i); });
    }
    // Longer input, typed or pasted, is cut at 13 characters.
    m_txtArr[2]->setMaxLength(13);

    for (int i = 0; i < 2; ++i) {
        m_picButtons[i] = new QWidget(this);
        m_picButtons[i]->setObjectName(QStringLiteral("picButtons(%1)").arg(i + 1));
    }
    place(m_picButtons[0], 7620, 720, 4095, 495);
    m_cmdStartSearch =
        button(m_picButtons[0], QStringLiteral("cmdStartSearch"), QStringLiteral("Start"), 60, 60, 1065, 315);
    m_cmdNewSearch = button(m_picButtons[0], QStringLiteral("cmdNewSearch"), QStringLiteral("New"), 1140, 60, 645, 315);
    m_cmdHelp = button(m_picButtons[0], QStringLiteral("cmdHelp"), QStringLiteral("Help"), 1800, 60, 1065, 315);
    m_cmdClose = button(m_picButtons[0], QStringLiteral("cmdClose"), QStringLiteral("Close"), 2880, 60, 1065, 315);

    // A darker line with a light one 17 twips below it looks like an engraved groove. Their height
    // is one real pixel, not a twips value.
    auto *sep0 = OnePixelLine(this, QStringLiteral("LineSep(0)"), QPalette::Mid);
    auto *sep1 = OnePixelLine(this, QStringLiteral("LineSep(1)"), QPalette::Light);
    sep0->setGeometry(twipsToPx(60), twipsToPx(1150), twipsToPx(11760 - 180), 1);
    sep1->setGeometry(twipsToPx(60), twipsToPx(1167), twipsToPx(11760 - 180), 1);

    // The spaces in the captions keep the text off the edge it is aligned to: leading for the
    // first two, trailing for the third, which is right-aligned.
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
        // A child widget does not paint its palette's window colour by itself; without this the
        // white caption would stand on the plain window background.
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
        // Tabs keep their own width instead of stretching over the row, which leaves space at the
        // right for the controls placed there.
        bar->setExpanding(false);
        compactTabs(bar);
        place(bar, left, 1600, 3800, kTabRowTwips);
        stack = new QStackedWidget(this);
        stack->setObjectName(name + QStringLiteral("Pages"));
        stack->setFrameShape(QFrame::StyledPanel);
        // The stack starts at 1600 + 330 = 1930 and is 5115 - 330 = 4785 high, so it ends at 6715,
        // just above the status bar at 6780.
        place(stack, left, 1600 + kTabRowTwips, 3795, 5115 - kTabRowTwips);
        return bar;
    };
    m_tsSites = strip(QStringLiteral("TsSites"),
                      {QStringLiteral("Sites"), QStringLiteral("Results"), QStringLiteral("Logs")}, 60, m_stSites);
    m_tsData =
        strip(QStringLiteral("TsData"),
              {QStringLiteral("Specifications"), QStringLiteral("Artists"), QStringLiteral("Tracks")}, 3960, m_stData);
    m_tsImport = strip(QStringLiteral("TsImport"),
                       {QStringLiteral("Specifications"), QStringLiteral("Artists"), QStringLiteral("Tracks"),
                        QStringLiteral("Cover")},
                       7860, m_stImport);
    // The import buttons stay visible below the import pages.
    m_stImport->setFixedHeight(m_stImport->height() - twipsToPx(450));
    // Pages are added in tab order, so a page's index in the stack equals that of its tab.
    for (int i = 0; i < 3; ++i) {
        m_picSites[i] = makeTabPage(m_stSites, QStringLiteral("picSites(%1)").arg(i + 1));
        m_picData[i] = makeTabPage(m_stData, QStringLiteral("picData(%1)").arg(i + 1));
    }
    for (int i = 0; i < 4; ++i)
        m_picImport[i] = makeTabPage(m_stImport, QStringLiteral("picImport(%1)").arg(i + 1));

    // Created after the tab bar, so it lies on top of it; the bar's rectangle covers the same row.
    m_checkAll = new QCheckBox(QStringLiteral("Check all"), this);
    m_checkAll->setObjectName(QStringLiteral("CheckAll"));
    place(m_checkAll, 2520, 1650, 1275, 255);
    // Replaces the left edge and width given just above; only the vertical position is kept from
    // them.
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
    // The label needs its final font and size before the next step, because picGoto has no layout
    // and adjustSize() sizes it from its children.
    m_cmdGoto->adjustSize();
    alignRight(m_picGoto, 60 + 3800);
    // QLabel has no clicked signal, so the window has to see the mouse events through its
    // eventFilter().
    m_cmdGoto->installEventFilter(this);
    m_checkSynchro = new QCheckBox(QStringLiteral("Synchronize"), this);
    m_checkSynchro->setObjectName(QStringLiteral("CheckSynchro"));
    m_checkSynchro->setToolTip(QStringLiteral("Synchronize selected with capitalized "));
    // It shares the heading of the selected data: the tab row has no room for it in this font.
    place(m_checkSynchro, 6540, 1290, 1275, 255);
    alignRight(m_checkSynchro, 3960 + 3795);
    // The check box lies on the dark red heading, where the default text colour would be hard to
    // read.
    QPalette onHeading = m_checkSynchro->palette();
    onHeading.setColor(QPalette::WindowText, Qt::white);
    m_checkSynchro->setPalette(onHeading);

    // The buttons sit 90 twips down in this panel, at 6285. The import stack, shortened by 450,
    // ends at 6715 - 450 = 6265, so it stays clear of them.
    place(m_picButtons[1], 7920, 6195, 3675, 500);
    m_cmdClearData = button(m_picButtons[1], QStringLiteral("cmdClearData"), QStringLiteral("Clear"), 0, 90, 855, 345);
    m_cmdDeleteData =
        button(m_picButtons[1], QStringLiteral("cmdDeleteData"), QStringLiteral("Delete"), 900, 90, 855, 345);
    m_cmdImport = button(m_picButtons[1], QStringLiteral("cmdImport"), QStringLiteral("Import"), 2520, 90, 1095, 345);

    m_sb = new QStatusBar(this);
    m_sb->setObjectName(QStringLiteral("SB"));
    m_sb->setSizeGripEnabled(false);
    m_sbPanel = new QLabel(m_sb);
    m_sbPanel->setObjectName(QStringLiteral("SBPanel1"));
    // Stretch 1 lets the panel fill the status bar, so long messages have the full width.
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
    // Without tracking, move events would arrive only while a button is held. Tracking and filter
    // are set on the viewport because a scroll area's mouse events go there and not to the tree
    // itself.
    m_tv->viewport()->setMouseTracking(true);
    m_tv->viewport()->installEventFilter(this);
    m_rtb = new QPlainTextEdit(m_picSites[2]);
    m_rtb->setObjectName(QStringLiteral("RTB"));
    m_rtb->setReadOnly(true);
    // Log lines stay on one line each and scroll sideways.
    m_rtb->setLineWrapMode(QPlainTextEdit::NoWrap);

    // Both collaborators get references, so the status panel and the pages must already be built,
    // and m_search must be set before buildControls() is called.
    m_preview =
        std::make_unique<QueryWebPreview>(*this, *m_search, *m_sbPanel, m_picData[0], m_picData[1], m_picData[2]);
    m_import = std::make_unique<QueryWebImportLists>(*this, *m_search, m_picImport[0], m_picImport[1], m_picImport[2],
                                                     m_picImport[3]);

    // Handlers
    connect(m_tsChoose, &QTabBar::currentChanged, this, [this](int i) { TsChoose_Click(i + 1); });
    connect(m_tsSites, &QTabBar::currentChanged, this, [this](int i) { ShowSitesPanel(i + 1); });
    connect(m_tsData, &QTabBar::currentChanged, this, [this](int i) { ShowDataPanel(i + 1); });
    connect(m_tsImport, &QTabBar::currentChanged, this, [this](int i) { ShowImportPanel(i + 1); });
    // clicked reports only the user's action, so setting the box from code does not run the
    // handler. The next line uses toggled, which also follows changes from code and so keeps
    // m_synchroTabs equal to the box.
    connect(m_checkAll, &QCheckBox::clicked, this, [this] { CheckAll_Click(); });
    connect(m_checkSynchro, &QCheckBox::toggled, this, [this](bool on) { m_synchroTabs = on; });
    // itemChanged also fires when code fills the list or sets check marks; m_suppressEvents keeps
    // the start button from being updated for each of those.
    connect(m_lvSites, &QTreeWidget::itemChanged, this, [this] {
        if (!m_suppressEvents)
            UpdateStartButton();
    });
    connect(m_cmdStartSearch, &QPushButton::clicked, this, [this] { cmdStartSearch_Click(); });
    connect(m_cmdNewSearch, &QPushButton::clicked, this, [this] { cmdNewSearch_Click(); });
    connect(m_cmdHelp, &QPushButton::clicked, this, [this] { sendHelpKey(); });
    connect(m_cmdClose, &QPushButton::clicked, this, [this] { close(); });
    // The tab number is read at the click, not when connecting, so the page shown at that moment
    // is the one cleared.
    connect(m_cmdClearData, &QPushButton::clicked, this, [this] { m_import->cmdClearData_Click(m_shownImportTab); });
    connect(m_cmdDeleteData, &QPushButton::clicked, this, [this] { m_import->cmdDeleteData_Click(); });
    // The import lists report through their return value whether a new search should follow; the
    // window itself starts it.
    connect(m_cmdImport, &QPushButton::clicked, this, [this] {
        if (m_import->cmdImport_Click())
            cmdNewSearch_Click();
    });
    connect(m_tv, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) { TV_NodeClick(node); });

    for (int i = 0; i < 3; ++i)
        connect(m_preview->keepButton(i), &QPushButton::clicked, this, [this] { cmdCapitalize_Click(m_shownDataTab); });
}

QWidget *frmQueryWeb::makeTabPage(QStackedWidget *stack, const QString &name)
{
    // Made without a parent, since addWidget() gives the page to the stack, which then owns and
    // deletes it.
    auto *page = new QWidget;
    page->setObjectName(name);
    stack->addWidget(page);
    return page;
}

void frmQueryWeb::SetupControls()
{
    // Pages take their strip's client area; each lays out its contents from its own size.
    for (QStackedWidget *stack : {m_stSites, m_stData, m_stImport}) {
        // contentsRect() leaves out the stack's styled frame. Pages are resized by hand because
        // one that is not current may not have its final size yet, and the steps below measure it.
        const QRect inner = stack->contentsRect();
        for (int i = 0; i < stack->count(); ++i)
            stack->widget(i)->resize(inner.size());
    }
    fillPage(m_lvSites, m_picSites[0]);
    frameOf(m_lvSites, QStringLiteral("lblLvSites"));
    fillPage(m_tv, m_picSites[1]);
    frameOf(m_tv, QStringLiteral("lblTv"));
    fillPage(m_rtb, m_picSites[2]);
    frameOf(m_rtb, QStringLiteral("lblRTB"));
    // Comes after the resizing, as the collaborators' controls stand on the same pages.
    m_import->layout();
    m_preview->layout();

    sizeColumns(m_lvSites, {-600});
    m_tv->setSelectionMode(QAbstractItemView::SingleSelection);
}

} // namespace vl
