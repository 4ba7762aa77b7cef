#include "card/ui/frmitem.h"

#include "card/recordingrows.h"
#include "card/relationrows.h"
#include "card/ui/cardlistview.h"
#include "card/ui/cardwidgets.h"
#include "card/ui/frmitemparts.h"
#include "core/globals.h"
#include "core/imainwindow.h"
#include "core/ui/splitter.h"

#include <QStackedWidget>

// The card window's tabs, the panel it shows and the one it remembers.

namespace vl {

using namespace cardwin;

namespace {

// Host index of each panel (the tab order differs from the hosts' own).
constexpr std::array<int, CardPanelCount> HostOfPanel = {0, 4, 5, 3, 1, 2, 6};

} // namespace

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
    skipFailingStep([this, index] { InvertiColoriLinguette(index); });
    // The Show handlers act on the active child: this card, once the main window knows it as such.
    IMainWindow *mw = mainWindow();
    if (mw && mw->activeChild() && mw->activeChild() == form())
        skipFailingStep([mw, panel] { mw->ShowPanel(*panel); });
    else
        SwitchCardPanel(*this, *panel);
}

void frmItem::lblShapeRec_Click(qint16 index)
{
    skipFailingStep([this, index] { InvertiColoriLinguetteRec(index); });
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
            skipFailingStep([&] { filled = part->fillPanel(panel); });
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
            skipFailingStep([&] { rows = RelationRows(*Cn, m_id, *m_kind); });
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
        skipFailingStep([mw] { mw->UncheckMnuShow(); });
    // A panel the kind has no tab for (or a value outside 0-6) opens the documents.
    const CardPanel panel = panelForKind(m_kind.value_or(CardKind::UserDef), m_lastState);
    InvertiColoriLinguette(qint16(static_cast<int>(panel)));
    skipFailingStep([this, panel] { loadPanel(panel); });
    if (mw)
        skipFailingStep([mw] { mw->CheckMnuShow(); });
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
        skipFailingStep([&part] { part->load(CardLoadStep::Images); });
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

} // namespace vl
