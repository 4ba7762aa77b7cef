#include "card/ui/frmitem.h"

#include "card/ui/cardlistview.h"
#include "card/ui/cardparts.h"
#include "card/ui/cardwidgets.h"
#include "card/ui/frmitemparts.h"
#include "core/cardkeys.h"
#include "core/configfile.h"
#include "core/globals.h"
#include "core/helpcontexts.h"
#include "core/iconregistry.h"
#include "core/imainwindow.h"
#include "core/ui/help.h"
#include "core/ui/splitter.h"
#include "core/ui/windowhelpers.h"
#include "core/windowplacement.h"
#include "core/windowrefresh.h"

#include <QHeaderView>
#include <QMdiSubWindow>
#include <QStackedWidget>

// The card window: opening, header and colours, activation and closing.

namespace vl {

using namespace cardwin;

frmItem::frmItem(qint32 id, const QString &tipo, QWidget *parent)
    : MdiChild(QStringLiteral("frmItem"), QStringLiteral("frmItem"), parent)
    , m_id(id)
    , m_tipo(tipo)
    , m_kind(cardKindFromCode(tipo))
{
    setHelpContextId(this, HelpContext::CardWindow);
    buildControls();
}

frmItem::~frmItem() = default;

// ---- Opening ----

void frmItem::progress(int value)
{
    skipFailingStep([value] { ShowLoadingProgress(value); });
}

void frmItem::onLoad()
{
    skipFailingStep([this] { placeFromFormerKey(); });
    skipFailingStep([] { ShowLoadingProgress(0, 10); });
    m_panel = true;
    m_panelWidth = ShownPanelWidth;
    progress(1);
    skipFailingStep([this] { PrepareCardLayout(); });
    setFormTag(CardKey(m_id, m_tipo));
    skipFailingStep([this] { setWindowIcon(IconRegistry::icon(ImageList::IL16, KindToListKey(m_tipo))); });
    skipFailingStep([this] { ArrangeTabs(); });
    skipFailingStep([this] { LeggiColoriForm(); });
    skipFailingStep([this] { LoadItemData(); });
    // The parts come after the header, whose captions they copy, and before the loads that ask them.
    if (m_kind)
        m_parts = makeCardParts(*this);
    progress(2);
    skipFailingStep([this] { LoadImages(); });
    progress(3);
    for (auto &part : m_parts)
        skipFailingStep([&part] { part->load(CardLoadStep::Docs); });
    progress(4);
    skipFailingStep([this] { SetListColumns(); });
    progress(5);
    if (m_kind == CardKind::Cps) {
        m_hostCaption[4]->setText(QStringLiteral("  Works"));
        m_hostCaption[5]->setText(QStringLiteral("  On recordings"));
    } else if (m_kind == CardKind::Pfr) {
        m_hostCaption[4]->setText(QStringLiteral("  Perform"));
        m_hostCaption[5]->setText(QStringLiteral("  On recordings"));
    } else if (m_kind == CardKind::Rec) {
        skipFailingStep([this] { LoadRecSpecs(); });
        progress(6);
        skipFailingStep([this] { LoadRecArtists(); });
        progress(7);
        skipFailingStep([this] { LoadRecContents(); });
        progress(8);
        skipFailingStep([this] { LoadRecTracks(); });
        progress(9);
        skipFailingStep([this] { layoutUpperPane(); });
    }
    skipFailingStep([this] { LoadClassificazione(); });
    progress(10);
    if (IMainWindow *mw = mainWindow())
        skipFailingStep([this, mw] { mw->AddWindowTab(m_shortCaption, formTag(), KindToListKey(m_tipo)); });
    skipFailingStep([this] { ShowLastState(); });
    if (m_kind == CardKind::Rec) {
        skipFailingStep([this] { ShowLastRecTab(); });
        const int pos = m_lastStateRecSplitterPos;
        m_picToSplit->setSplitterPos(pos >= 1 && pos <= 99 ? pos : DefaultRecSplitterPos);
    }
    skipFailingStep([] { ShowLoadingProgress(-1); });
    Form_Resize();
}

void frmItem::placeFromFormerKey()
{
    // Cards kept their placement under "Item" before; a configuration file with only that one keeps it.
    if (!ReadIni(QStringLiteral("Forms"), placementKey(), ConfigFile).isEmpty())
        return;
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    LoadFormPlacement(sub ? static_cast<QWidget *>(sub) : this, QStringLiteral("Item"), false);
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
        setControlColors(l, c.HC, c.FC);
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

// ---- Activation and closing ----

void frmItem::onActivated()
{
    IMainWindow *mw = mainWindow();
    if (!mw)
        return;
    skipFailingStep([mw] { mw->CheckMnuShow(); });
    skipFailingStep([mw] { mw->EnableTbrsCard(); });
    skipFailingStep([this, mw] {
        mw->ManageImagesDocsTextBox(m_nav.imagePos, m_nav.docPos, m_nav.back1, m_nav.forward1, m_nav.back2,
                                    m_nav.forward2);
    });
    skipFailingStep([this, mw] { mw->AttivaTab(formTag()); });
}

void frmItem::onDeactivated()
{
    if (IMainWindow *mw = mainWindow())
        skipFailingStep([mw] { mw->DisableAllTbrButtons(); });
}

void frmItem::onClosing()
{
    for (auto &part : m_parts)
        skipFailingStep([&part] { part->closing(); });
    IMainWindow *mw = mainWindow();
    if (mw) {
        skipFailingStep([mw] { mw->DisableAllTbrButtons(); });
        skipFailingStep([this, mw] { mw->RimuoviTab(formTag()); });
    }
    skipFailingStep([this] { SaveLastState(); });
}

} // namespace vl
