#include "card/ui/frmitem.h"

#include "card/recordingcontents.h"
#include "card/recordingrows.h"
#include "card/relationrows.h"
#include "card/ui/cardlistview.h"
#include "card/ui/cardparts.h"
#include "card/ui/cardwidgets.h"
#include "core/cardkeys.h"
#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/imainwindow.h"
#include "core/itemkind.h"
#include "core/launchers.h"
#include "core/ui/help.h"
#include "core/ui/splitter.h"
#include "core/ui/windowhelpers.h"
#include "core/windowrefresh.h"
#include "items/cmit.h"
#include "items/ui/frmnewrelations.h"
#include "platform/twips.h"

#include <QFile>
#include <QHeaderView>
#include <QImageReader>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTextBrowser>

#include <exception>
#include <functional>

namespace vl {

namespace {

// The twips of the window's design.
constexpr int HeaderHeight = 1700;
constexpr int ShownPanelWidth = 4000;
constexpr int StatusBarHeight = 300;
constexpr int RightStripWidth = 180;
constexpr int TabStripHeight = 360;
constexpr int LogoSquare = 1800;
constexpr int SpecsHeight = 1550;
// The split view's share for the upper pane when the item remembers none (or one outside 1-99).
constexpr int DefaultRecSplitterPos = 50;
// Larger logo files are not read: the logo keeps what it showed.
constexpr qint64 MaxLogoBytes = 8 * 1024 * 1024;
constexpr int MaxLogoSide = 4000;

// Host index of each panel (the tab order differs from the hosts' own).
constexpr std::array<int, CardPanelCount> HostOfPanel = {0, 4, 5, 3, 1, 2, 6};

const QColor CaptionBlue = QColor(0xC0, 0xC0, 0xFF); // &H00FFC0C0

int px(int twips)
{
    return twipsToPx(twips);
}

QString indexed(const char *name, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

// A load or layout step that fails is skipped; the next one runs.
void step(const std::function<void()> &f)
{
    try {
        f();
    } catch (const std::exception &) {
    }
}

QFont cardFont(const char *family, double points, bool underline = false)
{
    QFont f{QString::fromLatin1(family)};
    f.setPointSizeF(points);
    f.setUnderline(underline);
    return f;
}

QLabel *plainLabel(QWidget *parent, const QString &name, const QString &text = {})
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    return l;
}

void setGeometryTwips(QWidget *w, int left, int top, int width, int height)
{
    if (w && width >= 0 && height >= 0)
        w->setGeometry(px(left), px(top), px(width), px(height));
}

} // namespace

frmItem::frmItem(qint32 id, const QString &tipo, QWidget *parent)
    : MdiChild(QStringLiteral("frmItem"), QStringLiteral("Item"), parent)
    , m_id(id)
    , m_tipo(tipo)
    , m_kind(cardKindFromCode(tipo))
{
    setHelpContextId(this, HelpContext::CardWindow);
    buildControls();
}

frmItem::~frmItem() = default;

// ---- Controls ----

void frmItem::buildControls()
{
    m_picUp = new CardBand(this);
    m_picUp->setObjectName(QStringLiteral("picUp"));
    m_labelUp = new CardLabel(m_picUp);
    m_labelUp->setObjectName(QStringLiteral("LabelUp"));
    m_labelUp->setFont(cardFont("Tahoma", 15.75));
    m_labelRecSubTitle = plainLabel(m_picUp, QStringLiteral("LabelRecSubTitle"));
    m_labelRecSubTitle->setFont(cardFont("Tahoma", 8.25));
    m_labelClass = plainLabel(m_picUp, QStringLiteral("LabelClass"));
    m_labelClass->setFont(cardFont("Verdana", 8.25));
    m_labelClass->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_labelClass->setWordWrap(true);
    m_picShow = new QWidget(m_picUp);
    m_picShow->setObjectName(QStringLiteral("picShow"));
    for (int i = 0; i < CardPanelCount; ++i) {
        m_shape[size_t(i)] = new TabShape(m_picShow);
        m_shape[size_t(i)]->setObjectName(indexed("Shape", i));
        auto *l = new CardLabel(m_picShow);
        l->setObjectName(indexed("lblShow", i));
        l->setFont(cardFont("Tahoma", 8.25));
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        l->setText(cardPanelCaption(CardPanel(i)));
        l->setCursor(Qt::PointingHandCursor);
        connect(l, &CardLabel::clicked, this, [this, i] { lblShow_Click(qint16(i)); });
        m_lblShow[size_t(i)] = l;
    }
    connect(m_picUp, &CardBand::doubleClicked, this, [this] {
        step([this] {
            if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
                FitFormToMdi(*sub);
        });
    });
    connect(m_picUp, &CardBand::rightPressed, this, [] {
        if (IMainWindow *mw = mainWindow())
            step([mw] { mw->ShowCardPopup(CardMenu::Window); });
    });
    connect(m_labelUp, &CardLabel::doubleClicked, this, [this] { ModificaItem(); });
    connect(m_labelUp, &CardLabel::rightPressed, this, [] {
        if (IMainWindow *mw = mainWindow())
            step([mw] { mw->ShowCardPopup(CardMenu::Show); });
    });

    m_statusBar = new QWidget(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_labelBar = new CardLabel(m_statusBar);
    m_labelBar->setObjectName(QStringLiteral("LabelBar"));
    m_labelBar->setFont(cardFont("Tahoma", 8.25, true));
    m_labelBar->setText(QStringLiteral("Hide panel"));
    m_labelBar->setCursor(Qt::PointingHandCursor);
    setGeometryTwips(m_labelBar, 180, 60, 975, 195);
    connect(m_labelBar, &CardLabel::clicked, this, [this] { toggleSidePanel(); });

    m_picBar = new QWidget(this);
    m_picBar->setObjectName(QStringLiteral("PicBar"));
    m_lblImageName = plainLabel(m_picBar, QStringLiteral("lblImageName"));
    m_lblImageName->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_lblImageName->setWordWrap(true);
    m_imageBar = new QLabel(m_picBar);
    m_imageBar->setObjectName(QStringLiteral("ImageBar"));
    m_imageBar->setAlignment(Qt::AlignCenter);

    m_lblRight = plainLabel(this, QStringLiteral("lblRight"));

    m_hosts = new QStackedWidget(this);
    m_hosts->setObjectName(QStringLiteral("picArr"));
    const std::array<const char *, CardPanelCount> captionNames = {"lblCardTitle", "Label5", "Label6", nullptr,
                                                                   "Label1", "Label3", "Label7"};
    const std::array<const char *, CardPanelCount> captionTexts = {"", "  Media files", "  Web links", nullptr,
                                                                   "", "", "  Relationships"};
    const std::array<CardList, CardPanelCount> hostList = {CardList::LV1, CardList::LV5, CardList::LV6,
                                                           CardList::LV1, CardList::LV1, CardList::LV3,
                                                           CardList::LV7};
    for (int h = 0; h < CardPanelCount; ++h) {
        auto *host = new QWidget(m_hosts);
        host->setObjectName(indexed("picArr", h));
        m_picArr[size_t(h)] = host;
        auto *border = plainLabel(host, indexed("shapeArr", h));
        border->setFrameShape(QFrame::Box);
        border->setFrameShadow(QFrame::Plain);
        m_shapeArr[size_t(h)] = border;
        if (captionNames[size_t(h)]) {
            CardLabel *caption = new CardLabel(host);
            caption->setObjectName(QString::fromLatin1(captionNames[size_t(h)]));
            caption->setFont(cardFont("Verdana", 9));
            caption->setText(QString::fromLatin1(captionTexts[size_t(h)]));
            caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            m_hostCaption[size_t(h)] = caption;
        }
        if (h == 0) {
            m_lblCardTitle = static_cast<CardLabel *>(m_hostCaption[0]);
            m_vbartb1 = new QTextBrowser(host);
            m_vbartb1->setObjectName(QStringLiteral("VBARTB1"));
            m_vbartb1->setOpenLinks(false);
            m_vbartb1->viewport()->installEventFilter(this);
            connect(m_lblCardTitle, &CardLabel::doubleClicked, this, [this] {
                if (!m_lblCardTitle->text().trimmed().isEmpty())
                    step([this] { runCardCommand(CardCommandCall{CardCommand::Rename_Doc}); });
            });
        } else if (h != 3) {
            const CardList which = hostList[size_t(h)];
            auto *lv = new CardListView(host);
            m_lists[size_t(which)] = lv;
        }
        m_hosts->addWidget(host);
        host->installEventFilter(this);
    }
    const std::array<const char *, CardListCount> listNames = {"LV1", "LV3", "LV5", "LV6", "LV7",
                                                               "LvRec(0)", "LvRec(1)", "LvRec(2)", "LvRec(3)"};

    // The recording split view.
    m_picToSplit = new Splitter(m_picArr[3], 1);
    m_picToSplit->setObjectName(QStringLiteral("picToSplit"));
    m_picUp3 = new QWidget;
    m_picUp3->setObjectName(QStringLiteral("picUp3"));
    m_picBottom3 = new QWidget;
    m_picBottom3->setObjectName(QStringLiteral("picBottom3"));
    m_picToSplit->setPanes(m_picUp3, m_picBottom3);
    m_picToSplit->setSplitterPos(DefaultRecSplitterPos);
    m_picUp3->installEventFilter(this);
    m_picBottom3->installEventFilter(this);
    m_imgLabel = new QLabel(m_picUp3);
    m_imgLabel->setObjectName(QStringLiteral("imgLabel"));
    m_imgLabel->setScaledContents(true);
    const std::array<const char *, 2> lvCaptions = {"   Recording specifications", "   Artists on recording"};
    for (int i = 0; i < 2; ++i) {
        m_lblLv[size_t(i)] = plainLabel(m_picUp3, indexed("lblLv", i), QString::fromLatin1(lvCaptions[size_t(i)]));
        m_lblLv[size_t(i)]->setFont(cardFont("Verdana", 9));
        m_lists[size_t(CardList::LvRec0) + size_t(i)] = new CardListView(m_picUp3);
    }
    m_picLv = new QWidget(m_picBottom3);
    m_picLv->setObjectName(QStringLiteral("picLv"));
    const std::array<const char *, 2> recTabs = {"Works", "Tracks"};
    for (int i = 0; i < 2; ++i) {
        m_shapeRec[size_t(i)] = new TabShape(m_picLv);
        m_shapeRec[size_t(i)]->setObjectName(indexed("ShapeRec", i));
        setGeometryTwips(m_shapeRec[size_t(i)], 60 + i * 1260, 60, CardTabWidth, CardTabHeight);
        auto *l = new CardLabel(m_picLv);
        l->setObjectName(indexed("lblShapeRec", i));
        l->setFont(cardFont("Tahoma", 8.25));
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        l->setText(QString::fromLatin1(recTabs[size_t(i)]));
        l->setCursor(Qt::PointingHandCursor);
        connect(l, &CardLabel::clicked, this, [this, i] { lblShapeRec_Click(qint16(i)); });
        m_lblShapeRec[size_t(i)] = l;
    }
    m_recLists = new QStackedWidget(m_picBottom3);
    m_recLists->setObjectName(QStringLiteral("LvRecStack"));
    for (int i = 2; i < 4; ++i) {
        auto *lv = new CardListView(m_recLists);
        m_lists[size_t(CardList::LvRec0) + size_t(i)] = lv;
        m_recLists->addWidget(lv);
    }

    for (int k = 0; k < CardListCount; ++k) {
        CardListView *lv = m_lists[size_t(k)];
        const auto which = CardList(k);
        lv->setObjectName(QString::fromLatin1(listNames[size_t(k)]));
        connect(lv, &CardListView::keyCommand, this, [this, which](int key) { listKey(which, key); });
        connect(lv, &CardListView::rowDoubleClicked, this, [this, which] { listDoubleClick(which); });
        connect(lv, &CardListView::rightButtonPressed, this, [this, which] { listRightButton(which); });
    }
}

// ---- Opening ----

void frmItem::progress(int value)
{
    step([value] { ShowLoadingProgress(value); });
}

void frmItem::onLoad()
{
    step([] { ShowLoadingProgress(0, 10); });
    m_panel = true;
    m_panelWidth = ShownPanelWidth;
    progress(1);
    step([this] { PrepareCardLayout(); });
    setFormTag(CardKey(m_id, m_tipo));
    step([this] { setWindowIcon(IconRegistry::icon(ImageList::IL16, KindToListKey(m_tipo))); });
    // The parts come before the loads that ask them.
    if (m_kind)
        m_parts = makeCardParts(*this);
    step([this] { ArrangeTabs(); });
    step([this] { LeggiColoriForm(); });
    step([this] { LoadItemData(); });
    progress(2);
    step([this] { LoadImages(); });
    progress(3);
    for (auto &part : m_parts)
        step([&part] { part->load(CardLoadStep::Docs); });
    progress(4);
    step([this] { SetListColumns(); });
    progress(5);
    if (m_kind == CardKind::Cps) {
        m_hostCaption[4]->setText(QStringLiteral("  Works"));
        m_hostCaption[5]->setText(QStringLiteral("  On recordings"));
    } else if (m_kind == CardKind::Pfr) {
        m_hostCaption[4]->setText(QStringLiteral("  Perform"));
        m_hostCaption[5]->setText(QStringLiteral("  On recordings"));
    } else if (m_kind == CardKind::Rec) {
        step([this] { LoadRecSpecs(); });
        progress(6);
        step([this] { LoadRecArtists(); });
        progress(7);
        step([this] { LoadRecContents(); });
        progress(8);
        step([this] { LoadRecTracks(); });
        progress(9);
        step([this] { layoutUpperPane(); });
    }
    step([this] { LoadClassificazione(); });
    progress(10);
    if (IMainWindow *mw = mainWindow())
        step([this, mw] { mw->AddWindowTab(m_shortCaption, formTag(), KindToListKey(m_tipo)); });
    step([this] { ShowLastState(); });
    if (m_kind == CardKind::Rec) {
        step([this] { ShowLastRecTab(); });
        const int pos = m_lastStateRecSplitterPos;
        m_picToSplit->setSplitterPos(pos >= 1 && pos <= 99 ? pos : DefaultRecSplitterPos);
    }
    step([] { ShowLoadingProgress(-1); });
    Form_Resize();
}

void frmItem::PrepareCardLayout()
{
    m_lblImageName->setText(QString());
    m_hosts->setCurrentWidget(m_picArr[0]);
    int x = 0;
    for (int i = 0; i < 2; ++i) {
        TabShape *s = m_shapeRec[size_t(i)];
        if (s->isHidden())
            continue;
        s->move(px(x), s->y());
        x = x + CardTabWidth + 45;
        m_lblShapeRec[size_t(i)]->setGeometry(s->x(), s->y() + px(30), s->width(), s->height() - px(30));
    }
}

void frmItem::ArrangeTabs()
{
    // A card of an unknown kind shows the tabs every kind has, as a custom item does.
    for (const CardTab &tab : vl::ArrangeTabs(m_kind.value_or(CardKind::UserDef))) {
        const auto i = size_t(static_cast<int>(tab.panel));
        m_shape[i]->setVisible(tab.visible);
        m_lblShow[i]->setVisible(tab.visible);
        setGeometryTwips(m_shape[i], tab.left, CardTabTop, CardTabWidth, CardTabHeight);
        setGeometryTwips(m_lblShow[i], tab.left, CardTabTop + 30, CardTabWidth, CardTabHeight - 30);
        m_lblShow[i]->raise();
    }
}

void frmItem::SetListColumns()
{
    for (int k = 0; k < CardListCount; ++k) {
        CardListView *lv = m_lists[size_t(k)];
        const CardListSetup setup = vl::SetListColumns(CardList(k));
        ItemListModel *m = lv->listModel();
        m->setColumnCount(int(setup.columns.size()));
        for (int c = 0; c < setup.columns.size(); ++c) {
            const CardListColumn &col = setup.columns.at(c);
            m->setHeaderText(c, col.header);
            if (col.widthTwips > 0)
                lv->setColumnWidth(c, px(col.widthTwips));
        }
        lv->header()->setVisible(setup.headersShown);
        lv->setHeaderSortEnabled(setup.headersShown);
        lv->setSelectionMode(setup.multiSelect ? QAbstractItemView::ExtendedSelection
                                               : QAbstractItemView::SingleSelection);
        lv->header()->setStretchLastSection(false);
        // A list without pictures keeps no room for them.
        if (!setup.smallIcons)
            lv->setIconSize(QSize(0, 0));
    }
    // The single-column lists fill their width (Form_Resize keeps them so).
    list(CardList::LV6)->header()->setStretchLastSection(true);
    list(CardList::LV7)->header()->setStretchLastSection(true);
    list(CardList::LvRec1)->header()->setStretchLastSection(true);
}

// ---- Header and colours ----

CardColors frmItem::colors() const
{
    return vl::LeggiColoriForm(ColorSettings, m_kind.value_or(CardKind::Cps));
}

void frmItem::LeggiColoriForm()
{
    if (!m_kind)
        return;
    const CardColors c = colors();
    for (QWidget *w : {static_cast<QWidget *>(m_picUp), static_cast<QWidget *>(m_labelClass),
                       static_cast<QWidget *>(m_labelRecSubTitle), m_picBar, static_cast<QWidget *>(m_lblRight),
                       m_statusBar, static_cast<QWidget *>(m_lblImageName), m_picShow,
                       static_cast<QWidget *>(m_labelBar)})
        setControlColors(w, c.BC);
    for (QLabel *l : m_hostCaption)
        setControlColors(l, c.HC);
    for (QLabel *l : m_lblLv)
        setControlColors(l, CaptionBlue, Qt::black);
    setControlColors(m_picLv, c.HC);
    for (int i = 0; i < CardPanelCount; ++i) {
        m_shape[size_t(i)]->setFillColor(c.BC);
        setControlColors(m_lblShow[size_t(i)], {}, c.LC);
    }
    for (int i = 0; i < 2; ++i) {
        m_shapeRec[size_t(i)]->setFillColor(c.HC);
        setControlColors(m_lblShapeRec[size_t(i)], {}, c.LC);
    }
    const std::optional<CardPanel> shown = cardPanelFromKey(m_status);
    InvertiColoriLinguette(qint16(shown ? static_cast<int>(*shown) : 0));
    InvertiColoriLinguetteRec(m_lastStateRec);
    for (QWidget *w : {static_cast<QWidget *>(m_labelBar), static_cast<QWidget *>(m_labelUp),
                       static_cast<QWidget *>(m_labelClass), static_cast<QWidget *>(m_labelRecSubTitle),
                       static_cast<QWidget *>(m_lblImageName), static_cast<QWidget *>(m_lblCardTitle)})
        setControlColors(w, {}, c.FC);
    for (QLabel *l : m_hostCaption)
        setControlColors(l, {}, c.FC);
}

void frmItem::LoadItemData()
{
    if (!m_kind || !Cn)
        return;
    const CardHeader h = vl::LoadItemData(*Cn, m_id, *m_kind);
    m_caption = h.caption;
    setWindowTitle(h.caption);
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->setWindowTitle(h.caption);
    m_labelUp->setText(h.labelUp);
    m_labelUp->adjustSize();
    m_shortCaption = h.shortCaption;
    if (m_kind == CardKind::Rec)
        m_labelRecSubTitle->setText(h.recSubTitle);
    if (h.found) {
        m_lastState = h.lastState;
        m_lastStateRec = h.lastStateRec;
        m_lastStateRecSplitterPos = h.lastStateRecSplitterPos;
    }
}

void frmItem::LoadRecData()
{
    if (m_kind == CardKind::Rec)
        LoadItemData();
}

void frmItem::LoadClassificazione()
{
    if (!m_kind || !Cn)
        return;
    m_labelClass->setText(vl::LoadClassificazione(*Cn, m_id, *m_kind));
}

// ---- Layout ----

void frmItem::resizeEvent(QResizeEvent *event)
{
    MdiChild::resizeEvent(event);
    Form_Resize();
}

void frmItem::changeEvent(QEvent *event)
{
    MdiChild::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
}

void frmItem::Form_Resize()
{
    const QWidget *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    if ((frame && frame->isMinimized()) || isMinimized())
        return;
    const int w = pxToTwips(width());
    const int h = pxToTwips(height());
    const int tabsLeft = m_panelWidth > 0 ? m_panelWidth : 60;
    step([&] { setGeometryTwips(m_picUp, 0, 0, w, HeaderHeight); });
    step([&] { m_labelUp->move(px(300), px(200)); });
    step([&] { setGeometryTwips(m_labelRecSubTitle, 600, 600, w, 300); });
    step([&] { setGeometryTwips(m_labelClass, 300, 900, w - 600, 600); });
    const int tabsWidth = 7 * (CardTabWidth + 45) + 60;
    step([&] { setGeometryTwips(m_picShow, tabsLeft, HeaderHeight - TabStripHeight, tabsWidth, TabStripHeight); });
    const int top = HeaderHeight + 50;
    const int bodyHeight = h - top - StatusBarHeight;
    step([&] { setGeometryTwips(m_statusBar, 0, h - StatusBarHeight, w, StatusBarHeight); });
    step([&] { setGeometryTwips(m_lblRight, w - RightStripWidth, top, RightStripWidth, bodyHeight); });
    step([&] { setGeometryTwips(m_picBar, 0, top, m_panelWidth, bodyHeight); });
    m_picBar->setVisible(m_panelWidth > 0);
    step([&] {
        setGeometryTwips(m_lblImageName, 60, 60, m_panelWidth - 120, 600);
        setGeometryTwips(m_imageBar, 60, 700, m_panelWidth - 120, bodyHeight - 760);
    });
    if (m_panelWidth > 0)
        for (auto &part : m_parts)
            step([&part] { part->sidePanelResized(); });
    step([&] {
        setGeometryTwips(m_hosts, m_panelWidth + 30, top, w - m_panelWidth - 30 - RightStripWidth, bodyHeight);
        // The hosts behind the one in front are kept up to date as well.
        for (QWidget *host : m_picArr)
            host->resize(m_hosts->size());
    });
}

bool frmItem::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        for (int h = 0; h < CardPanelCount; ++h)
            if (watched == m_picArr[size_t(h)])
                step([this, h] { layoutHost(h); });
        if (watched == m_picUp3)
            step([this] { layoutUpperPane(); });
        if (watched == m_picBottom3)
            step([this] { layoutLowerPane(); });
    } else if (event->type() == QEvent::MouseButtonPress && watched == m_vbartb1->viewport()) {
        if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            IMainWindow *mw = mainWindow();
            RunCardPopup(*this, [mw] {
                if (mw) {
                    mw->EnableMnuCard();
                    mw->ShowCardPopup(CardMenu::CardDoc);
                }
            }, {CardCommand::New_Doc, CardCommand::Edit_Doc});
            return true;
        }
    }
    return MdiChild::eventFilter(watched, event);
}

void frmItem::layoutHost(int host)
{
    QWidget *h = m_picArr[size_t(host)];
    const int w = pxToTwips(h->width());
    const int ht = pxToTwips(h->height());
    setGeometryTwips(m_shapeArr[size_t(host)], 0, 0, w - 20, ht - 20);
    if (host == 3) {
        setGeometryTwips(m_picToSplit, 30, 30, w - 60, ht - 60);
        return;
    }
    QLabel *caption = m_hostCaption[size_t(host)];
    setGeometryTwips(caption, 30, 30, w - 60, 300);
    const int y = 300 + 30;
    QWidget *content = host == 0 ? static_cast<QWidget *>(m_vbartb1) : nullptr;
    if (!content)
        for (CardListView *lv : m_lists)
            if (lv->parentWidget() == h)
                content = lv;
    setGeometryTwips(content, 30, y, w - 60, ht - y - 60);
    m_shapeArr[size_t(host)]->lower();
}

void frmItem::layoutUpperPane()
{
    const int w = pxToTwips(m_picUp3->width());
    const int h = pxToTwips(m_picUp3->height());
    setGeometryTwips(m_lblLv[0], LogoSquare, 0, w - LogoSquare, 300);
    int y = 300;
    CardListView *specs = list(CardList::LvRec0);
    setGeometryTwips(specs, LogoSquare, y, w - LogoSquare, SpecsHeight);
    specs->setColumnWidth(1, std::max(0, specs->width() - specs->columnWidth(0) - px(300)));
    y += SpecsHeight;
    setGeometryTwips(m_lblLv[1], 0, y, w, 300);
    y += 300;
    setGeometryTwips(list(CardList::LvRec1), 0, y, w, h - y - 30);
}

void frmItem::layoutLowerPane()
{
    const int w = pxToTwips(m_picBottom3->width());
    const int h = pxToTwips(m_picBottom3->height());
    setGeometryTwips(m_picLv, 0, 0, w, 300);
    const int y = 300 + 100;
    setGeometryTwips(m_recLists, 0, y, w, h - y);
    for (int i = 0; i < m_recLists->count(); ++i)
        m_recLists->widget(i)->resize(m_recLists->size());
}

void frmItem::toggleSidePanel()
{
    if (m_labelBar->text() == QLatin1String("Hide panel")) {
        m_panel = false;
        m_panelWidth = 0;
        Form_Resize();
        m_labelBar->setText(QStringLiteral("Show panel"));
    } else {
        m_panel = true;
        m_panelWidth = ShownPanelWidth;
        // The part that keeps the picture redraws it for the panel's new size.
        Form_Resize();
        m_labelBar->setText(QStringLiteral("Hide panel"));
    }
}

// ---- Tabs and the remembered panel ----

void frmItem::InvertiColoriLinguette(qint16 index)
{
    if (!m_kind)
        return;
    const CardColors c = colors();
    for (int i = 0; i < CardPanelCount; ++i) {
        const bool active = i == index && !m_lblShow[size_t(i)]->isHidden();
        m_shape[size_t(i)]->setFillColor(active ? c.LC : c.BC);
        setControlColors(m_lblShow[size_t(i)], {}, active ? c.BC : c.LC);
    }
}

void frmItem::InvertiColoriLinguetteRec(qint16 index)
{
    const CardColors rec = vl::LeggiColoriForm(ColorSettings, CardKind::Rec);
    for (int i = 0; i < 2; ++i) {
        const bool active = i == index && !m_lblShapeRec[size_t(i)]->isHidden();
        m_shapeRec[size_t(i)]->setFillColor(active ? rec.LC : rec.HC);
        setControlColors(m_lblShapeRec[size_t(i)], {}, active ? rec.HC : rec.LC);
    }
}

void frmItem::lblShow_Click(qint16 index)
{
    const std::optional<CardPanel> panel = cardPanelFromIndex(index);
    if (!panel)
        return;
    step([this, index] { InvertiColoriLinguette(index); });
    // The Show handlers act on the active child: this card, once the main window knows it as such.
    IMainWindow *mw = mainWindow();
    if (mw && mw->activeChild() && mw->activeChild() == form())
        step([mw, panel] { mw->ShowPanel(*panel); });
    else
        SwitchCardPanel(*this, *panel);
}

void frmItem::lblShapeRec_Click(qint16 index)
{
    step([this, index] { InvertiColoriLinguetteRec(index); });
    if (index == 0 || index == 1)
        m_recLists->setCurrentIndex(index);
    m_lastStateRec = index;
}

void frmItem::showPanel(CardPanel panel)
{
    m_hosts->setCurrentWidget(m_picArr[size_t(HostOfPanel[size_t(static_cast<int>(panel))])]);
    m_status = cardPanelKey(panel);
}

void frmItem::loadPanel(CardPanel panel)
{
    bool filled = false;
    for (auto &part : m_parts)
        if (!filled)
            step([&] { filled = part->fillPanel(panel); });
    if (!filled && m_kind && Cn) {
        if (panel == CardPanel::Rec) {
            ItemListModel *m = list(CardList::LV3)->listModel();
            const QList<ItemListRow> rows = RecordingRows(*Cn, m_id, *m_kind);
            // A fill with rows shows them in the query's order, whatever a header click sorted before.
            if (!rows.isEmpty())
                m->clearSort();
            m->setRows(rows);
            m->setHeaderText(0, RecordingsHeader(rows.size()));
        } else if (panel == CardPanel::Rel) {
            ItemListModel *m = list(CardList::LV7)->listModel();
            QList<ItemListRow> rows;
            step([&] { rows = RelationRows(*Cn, m_id, *m_kind); });
            m->setRows(rows);
            m->setHeaderText(0, RelationsHeader(m->rowCount()));
        }
    }
    showPanel(panel);
}

void frmItem::ShowLastState()
{
    IMainWindow *mw = mainWindow();
    if (mw)
        step([mw] { mw->UncheckMnuShow(); });
    // A panel the kind has no tab for (or a value outside 0-6) opens the documents.
    const CardPanel panel = panelForKind(m_kind.value_or(CardKind::UserDef), m_lastState);
    InvertiColoriLinguette(qint16(static_cast<int>(panel)));
    step([this, panel] { loadPanel(panel); });
    if (mw)
        step([mw] { mw->CheckMnuShow(); });
}

void frmItem::ShowLastRecTab()
{
    const qint16 tab = m_lastStateRec == 1 ? 1 : 0;
    InvertiColoriLinguetteRec(m_lastStateRec);
    m_recLists->setCurrentIndex(tab);
}

void frmItem::SaveLastState()
{
    if (!m_kind || !Cn)
        return;
    vl::SaveLastState(*Cn, m_id, *m_kind, m_status, m_lastStateRec, m_picToSplit->SplitterPos());
}

// ---- Panels ----

QWidget *frmItem::panelHost(CardPanel panel)
{
    return m_picArr[size_t(HostOfPanel[size_t(static_cast<int>(panel))])];
}

void frmItem::setNavigation(const CardNavigation &nav)
{
    m_nav = nav;
}

bool frmItem::Save_Descr(const QTextDocument &text)
{
    (void)text;
    return false;
}

bool frmItem::Save_Doc(bool bNewDoc, const QString &sTitle, const QTextDocument &text)
{
    for (auto &part : m_parts)
        if (auto *target = dynamic_cast<IRtbSaveTarget *>(part.get()))
            return target->Save_Doc(bNewDoc, sTitle, text);
    return false;
}

void frmItem::LoadImages()
{
    for (auto &part : m_parts)
        step([&part] { part->load(CardLoadStep::Images); });
}

void frmItem::LoadCompositions()
{
    for (auto &part : m_parts)
        if (part->fillPanel(CardPanel::Comp))
            return;
}

void frmItem::LoadRecordings()
{
    loadPanel(CardPanel::Rec);
}

void frmItem::LoadRelations()
{
    loadPanel(CardPanel::Rel);
}

void frmItem::LoadRecSpecs()
{
    if (!Cn)
        return;
    const RecSpecs specs = RecSpecsInLv(*Cn, m_id);
    if (!specs.found)
        return;
    list(CardList::LvRec0)->listModel()->setRows(specs.rows);
    list(CardList::LvRec0)->resizeColumnToContents(0);
    layoutUpperPane();
    if (specs.labelId > 0)
        showLabelLogo(specs.labelId);
}

void frmItem::LoadRecArtists()
{
    if (Cn)
        list(CardList::LvRec1)->listModel()->setRows(RecArtistsInLv(*Cn, m_id));
}

void frmItem::LoadRecContents()
{
    if (!Cn)
        return;
    CardListView *lv = list(CardList::LvRec2);
    lv->listModel()->setRows(RecContentsInLv(*Cn, m_id));
    lv->autoSizeColumns();
    lv->setColumnWidth(0, px(400));
}

void frmItem::LoadRecTracks()
{
    if (!Cn)
        return;
    CardListView *lv = list(CardList::LvRec3);
    lv->listModel()->setRows(RecTracksInLv(*Cn, m_id, false));
    lv->autoSizeColumns();
    lv->setColumnWidth(0, px(400));
}

void frmItem::RefreshRecordingContents()
{
    LoadRecData();
    LoadRecSpecs();
    LoadRecArtists();
    LoadRecContents();
    LoadRecTracks();
}

void frmItem::showLabelLogo(qint32 labelId)
{
    const QString path = LabelLogoFile(DataFolders.Labels, labelId);
    QFile file(path);
    if (path.isEmpty() || !file.exists() || file.size() > MaxLogoBytes)
        return;
    // Read by content, whatever the file's name says; a file that is no picture keeps the previous logo.
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > MaxLogoSide || size.height() > MaxLogoSide)
        return;
    const QImage image = reader.read();
    if (image.isNull())
        return;
    m_logo = QPixmap::fromImage(image);
    FitLabelLogo();
}

void frmItem::FitLabelLogo()
{
    const LogoRect r = vl::FitLabelLogo(pxToTwips(m_logo.width()), pxToTwips(m_logo.height()));
    m_imgLabel->setPixmap(m_logo);
    m_imgLabel->setGeometry(twipsToPx(r.left), twipsToPx(r.top), twipsToPx(r.width), twipsToPx(r.height));
}

bool frmItem::CountArtists() const
{
    const ItemListModel *m = list(CardList::LvRec1)->listModel();
    QList<ItemListRow> rows;
    for (int r = 0; r < m->rowCount(); ++r)
        rows << m->row(r);
    return vl::CountArtists(rows);
}

void frmItem::GoToArtistCard()
{
    const QString tag = list(CardList::LvRec1)->selectedTag();
    if (!tag.isEmpty())
        OpenCard(qint32(KeyNumber(tag)), TipoFromKey(tag));
}

void frmItem::GoToRelationCard()
{
    const QString tag = list(CardList::LV7)->selectedTag();
    if (!tag.isEmpty())
        OpenCard(qint32(KeyNumber(tag)), TipoFromKey(tag));
}

void frmItem::Manage_Relations()
{
    frmNewRelations dialog(QWidget::window() != this ? QWidget::window() : nullptr);
    dialog.Id = m_id;
    dialog.Tipo = m_tipo;
    dialog.Nome = m_caption.trimmed();
    dialog.runModal();
    if (dialog.RetBool)
        LoadRelations();
}

void frmItem::ModificaItem()
{
    const qint16 kind = ItemKind::fromCardKind(m_tipo);
    if (kind == 0)
        return;
    step([this, kind] { CMIT().ModificaItem(kind, m_id, QString()); });
}

// ---- Lists ----

void frmItem::listKey(CardList which, int key)
{
    CardListView *lv = list(which);
    const bool rows = lv->count() > 0;
    std::optional<CardCommand> command;
    switch (which) {
    case CardList::LV1:
        if (!rows)
            return;
        command = key == Qt::Key_Return ? CardCommand::ShowWorkAsCard
                  : key == Qt::Key_F2   ? CardCommand::Edit_Work
                                        : CardCommand::Remove_Work;
        break;
    case CardList::LV3:
        if (key != Qt::Key_Delete && lv->hasSelection())
            OpenCard(lv->selectedTag().toInt(), QStringLiteral("Rec"));
        return;
    case CardList::LV5:
    case CardList::LV6: {
        // Enter opens; F2 edits a row, or adds to an empty list; Delete removes rows.
        using C = CardCommand;
        const bool media = which == CardList::LV5;
        if (key == Qt::Key_Return)
            command = media ? C::OpenMediaFile : C::OpenWeb;
        else if (key == Qt::Key_F2)
            command = rows ? (media ? C::Update_Media : C::Edit_Web) : (media ? C::ImportMediaFromFile : C::New_Web);
        else if (rows)
            command = media ? C::Remove_Media : C::Remove_Web;
        break;
    }
    case CardList::LV7:
        if (key == Qt::Key_Return)
            command = CardCommand::GoToRelationCard;
        else if (key == Qt::Key_F2)
            command = CardCommand::Manage_Relations;
        break;
    default: // the recording contents lists
        if (key != Qt::Key_Delete)
            command = CardCommand::ModificaItem;
    }
    if (command)
        step([this, command] { runCardCommand(CardCommandCall{*command}); });
}

void frmItem::listDoubleClick(CardList which)
{
    switch (which) {
    case CardList::LV1:
    case CardList::LV7:
    case CardList::LV5:
    case CardList::LV6:
        listKey(which, Qt::Key_Return);
        break;
    default: // LV3 and the recording contents lists: as F2
        listKey(which, Qt::Key_F2);
    }
}

void frmItem::listRightButton(CardList which)
{
    IMainWindow *mw = mainWindow();
    if (!mw)
        return;
    CardMenu menu = CardMenu::CardRecContents;
    switch (which) {
    case CardList::LV1: {
        RunCardPopup(*this, [mw] {
            mw->EnableMnuCard();
            mw->ShowCardPopup(CardMenu::CardComp);
        }, {CardCommand::Manage_Catalog, CardCommand::Edit_Work, CardCommand::New_Work});
        return;
    }
    case CardList::LV3: menu = CardMenu::CardRec; break;
    case CardList::LV5: menu = CardMenu::CardMedia; break;
    case CardList::LV6: menu = CardMenu::CardWeb; break;
    case CardList::LV7: menu = CardMenu::CardRel; break;
    default: break;
    }
    step([mw, menu] {
        mw->EnableMnuCard();
        mw->ShowCardPopup(menu);
    });
}

// ---- The main window's commands ----

bool frmItem::runCardCommand(const CardCommandCall &call)
{
    if (runOwnCommand(call))
        return true;
    for (auto &part : m_parts)
        if (part->runCardCommand(call))
            return true;
    return false;
}

bool frmItem::runOwnCommand(const CardCommandCall &call)
{
    switch (call.command) {
    case CardCommand::InvertiColoriLinguette: InvertiColoriLinguette(call.index); return true;
    case CardCommand::SetStatus:
        if (const auto panel = cardPanelFromIndex(call.index))
            showPanel(*panel);
        return true;
    case CardCommand::SwitchToCompositions: loadPanel(CardPanel::Comp); return true;
    case CardCommand::LoadCompositions: LoadCompositions(); return true;
    case CardCommand::LoadRecordings: LoadRecordings(); return true;
    case CardCommand::LoadMedia: loadPanel(CardPanel::Media); return true;
    case CardCommand::LoadWeb: loadPanel(CardPanel::Web); return true;
    case CardCommand::LoadRelations: LoadRelations(); return true;
    case CardCommand::ModificaItem: ModificaItem(); return true;
    case CardCommand::GoToArtistCard: GoToArtistCard(); return true;
    case CardCommand::RefreshRecordingContents: RefreshRecordingContents(); return true;
    case CardCommand::Manage_Relations: Manage_Relations(); return true;
    case CardCommand::GoToRelationCard: GoToRelationCard(); return true;
    default: return false;
    }
}

CardState frmItem::cardState() const
{
    CardState s;
    s.name = objectName();
    s.Tag = formTag();
    s.Status = m_status;
    s.Panel = m_panel;
    if (const QWidget *focus = focusWidget()) {
        const QString name = focus->objectName();
        const int open = name.indexOf(QLatin1Char('('));
        s.activeControlName = open < 0 ? name : name.left(open);
        s.activeControlIndex = open < 0 ? 0 : qint16(name.mid(open + 1).chopped(1).toInt());
    }
    s.lv1Count = list(CardList::LV1)->count();
    s.lv3Count = list(CardList::LV3)->count();
    s.lv5Count = list(CardList::LV5)->count();
    s.lv6Count = list(CardList::LV6)->count();
    s.lv7Count = list(CardList::LV7)->count();
    s.lvRec1Count = list(CardList::LvRec1)->count();
    const CardListView *works = list(CardList::LV1);
    if (works->hasSelection()) {
        const QModelIndexList sel = works->selectionModel()->selectedRows();
        const ItemListRow &row = works->listModel()->row(sel.first().row());
        s.hasSelectedWork = true;
        s.selectedWorkTag = row.tagText();
        s.selectedWorkText = row.text(0);
        s.selectedWorkInCollection = row.text(6) == QLatin1String("*");
    }
    s.selectedRecordingTag = list(CardList::LV3)->selectedTag();
    s.ShortCaption = m_shortCaption;
    for (const auto &part : m_parts)
        part->addToState(s);
    return s;
}

// ---- Activation and closing ----

void frmItem::onActivated()
{
    IMainWindow *mw = mainWindow();
    if (!mw)
        return;
    step([mw] { mw->CheckMnuShow(); });
    step([mw] { mw->EnableTbrsCard(); });
    step([this, mw] {
        mw->ManageImagesDocsTextBox(m_nav.imagePos, m_nav.docPos, m_nav.back1, m_nav.forward1, m_nav.back2,
                                    m_nav.forward2);
    });
    step([this, mw] { mw->AttivaTab(formTag()); });
}

void frmItem::onDeactivated()
{
    if (IMainWindow *mw = mainWindow())
        step([mw] { mw->DisableAllTbrButtons(); });
}

void frmItem::onClosing()
{
    for (auto &part : m_parts)
        step([&part] { part->closing(); });
    IMainWindow *mw = mainWindow();
    if (mw) {
        step([mw] { mw->DisableAllTbrButtons(); });
        step([this, mw] { mw->RimuoviTab(formTag()); });
    }
    step([this] { SaveLastState(); });
}

} // namespace vl
