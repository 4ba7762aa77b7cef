/*
 * Takes the card window from opening through activation to closing. Opening runs in a fixed order:
 * placement, header and colours, the item's own data, the parts, the loads for its kind, and last
 * the remembered panel. LoadItemData supplies the captions and remembered state that later steps
 * use, and the form tag ties the window to its tab in the main window. Without a kind or a
 * database connection, the steps that need them return early and the window still opens.
 */
#include "card/ui/frmitem.h"

#include "card/ui/cardheadertabs.h"
#include "card/ui/cardpanelhosts.h"
#include "card/ui/cardrecordingview.h"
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

#include <QMdiSubWindow>
#include <QStackedWidget>

// The card window: opening, header and colours, activation and closing.

namespace vl {

using namespace cardwin;

namespace {

void progress(int value)
{
    skipFailingStep([value] { ShowLoadingProgress(value); });
}

} // namespace

frmItem::frmItem(qint32 id, const QString &tipo, QWidget *parent)
    : MdiChild(QStringLiteral("frmItem"), QStringLiteral("frmItem"), parent), m_id(id), m_tipo(tipo),
      m_kind(cardKindFromCode(tipo))
{
    setHelpContextId(this, HelpContext::CardWindow);
    // Comes after the initialisers because the header and the panels are built from m_id and
    // m_kind.
    buildControls();
}

// Defined here, where CardHeaderTabs and CardPanelHosts are complete types; the header only
// declares them, and their unique_ptr members cannot be destroyed there.
frmItem::~frmItem() = default;

// ---- Opening ----

void frmItem::onLoad()
{
    skipFailingStep([this] { placeFromFormerKey(); });
    skipFailingStep([] { ShowLoadingProgress(0, 10); });
    // Agrees with the "Hide panel" text buildControls gives the label, from which toggleSidePanel
    // tells the current state.
    m_panel = true;
    m_panelWidth = ShownPanelWidth;
    progress(1);
    skipFailingStep([this] {
        m_lblImageName->setText(QString());
        m_panels->stack()->setCurrentIndex(0);
        m_panels->recording().PrepareTabs();
    });
    // Must be set before AddWindowTab below; onActivated and onClosing find the same tab again by
    // this tag.
    setFormTag(CardKey(m_id, m_tipo));
    skipFailingStep([this] { setWindowIcon(IconRegistry::icon(ImageList::IL16, KindToListKey(m_tipo))); });
    skipFailingStep([this] { m_header->ArrangeTabs(); });
    skipFailingStep([this] { LeggiColoriForm(); });
    // Fills m_shortCaption, m_lastState and m_lastStateRecSplitterPos, which the window tab,
    // ShowLastState and the splitter need further down.
    skipFailingStep([this] { LoadItemData(); });
    // The parts come after the header, whose captions they copy, and before the loads that ask them.
    if (m_kind)
        m_panels->makeParts();
    progress(2);
    skipFailingStep([this] { LoadImages(); });
    progress(3);
    m_panels->loadParts(CardLoadStep::Docs);
    progress(4);
    skipFailingStep([this] { m_panels->SetListColumns(); });
    progress(5);
    // Progress steps 6 to 9 belong to recordings alone; for other kinds the count goes from 5
    // straight to 10.
    if (m_kind == CardKind::Cps) {
        m_panels->caption(4)->setText(QStringLiteral("  Works"));
        m_panels->caption(5)->setText(QStringLiteral("  On recordings"));
    } else if (m_kind == CardKind::Pfr) {
        m_panels->caption(4)->setText(QStringLiteral("  Perform"));
        m_panels->caption(5)->setText(QStringLiteral("  On recordings"));
    } else if (m_kind == CardKind::Rec) {
        skipFailingStep([this] { LoadRecSpecs(); });
        progress(6);
        skipFailingStep([this] { LoadRecArtists(); });
        progress(7);
        skipFailingStep([this] { LoadRecContents(); });
        progress(8);
        skipFailingStep([this] { LoadRecTracks(); });
        progress(9);
        skipFailingStep([this] { m_panels->recording().layoutUpperPane(); });
    }
    skipFailingStep([this] { LoadClassificazione(); });
    progress(10);
    if (IMainWindow *mw = mainWindow())
        skipFailingStep([this, mw] { mw->AddWindowTab(m_shortCaption, formTag(), KindToListKey(m_tipo)); });
    skipFailingStep([this] { ShowLastState(); });
    if (m_kind == CardKind::Rec) {
        skipFailingStep([this] { m_panels->recording().ShowLastRecTab(); });
        // Positions 1 to 99 are taken as they are and others become the default: 35 stays 35,
        // while 0 (nothing remembered) and 100 both become 50.
        const int pos = m_lastStateRecSplitterPos;
        m_panels->recording().splitter()->setSplitterPos(pos >= 1 && pos <= 99 ? pos : DefaultRecSplitterPos);
    }
    skipFailingStep([] { ShowLoadingProgress(-1); });
    // Lays the window out once more with the loaded contents, as no resize event need follow the
    // loading.
    Form_Resize();
}

void frmItem::placeFromFormerKey()
{
    // Cards kept their placement under "Item" before; a configuration file with only that one keeps it.
    if (!ReadIni(QStringLiteral("Forms"), placementKey(), ConfigFile).isEmpty())
        return;
    // Inside an MDI area the sub-window is what has a position on screen; a card outside one is
    // placed itself.
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    LoadFormPlacement(sub ? static_cast<QWidget *>(sub) : this, QStringLiteral("Item"), false);
}

// ---- Header and colours ----

void frmItem::LeggiColoriForm()
{
    if (!m_kind)
        return;
    const CardColors c = vl::LeggiColoriForm(ColorSettings, *m_kind);
    // Only the background is passed, so the default invalid text colour leaves the text of these
    // controls alone.
    for (QWidget *w : {m_picBar, static_cast<QWidget *>(m_lblRight), m_statusBar,
                       static_cast<QWidget *>(m_lblImageName), static_cast<QWidget *>(m_labelBar)})
        setControlColors(w, c.BC);
    m_header->setColors(c);
    m_panels->setColors(c);
    const std::optional<CardPanel> shown = cardPanelFromKey(m_panels->Status());
    // A status that names no panel falls back to tab 0.
    m_header->InvertiColoriLinguette(qint16(shown ? static_cast<int>(*shown) : 0));
    m_panels->recording().InvertiColoriLinguetteRec(m_panels->recording().LastStateRec());
    // Second pass for the text alone: the empty background colour keeps what the first loop set.
    // The image name and the panel label are the only ones of those five to get it.
    for (QWidget *w : {static_cast<QWidget *>(m_labelBar), static_cast<QWidget *>(m_lblImageName)})
        setControlColors(w, {}, c.FC);
}

void frmItem::LoadItemData()
{
    if (!m_kind || !Cn)
        return;
    const CardHeader h = vl::LoadItemData(*Cn, m_id, *m_kind);
    // Kept beside the window title because Manage_Relations passes it to its dialog.
    m_caption = h.caption;
    setWindowTitle(h.caption);
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->setWindowTitle(h.caption);
    m_header->labelUp()->setText(h.labelUp);
    // The label has to grow or shrink with its text, since setText alone does not resize a widget
    // placed without a layout.
    m_header->labelUp()->adjustSize();
    m_shortCaption = h.shortCaption;
    if (m_kind == CardKind::Rec)
        m_header->labelRecSubTitle()->setText(h.recSubTitle);
    // The captions are set either way, but the remembered state is replaced only by a record that
    // exists; otherwise the card keeps the values it had, which are 0 for m_lastState and the
    // splitter on a first load.
    if (h.found) {
        m_lastState = h.lastState;
        m_panels->recording().setLastStateRec(h.lastStateRec);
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
    // The vl:: prefix is needed here, because inside the class the member of the same name hides
    // the free function.
    m_header->labelClass()->setText(vl::LoadClassificazione(*Cn, m_id, *m_kind));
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
        // m_nav is what setNavigation last stored for this card, so the main window gets this
        // card's positions and not those of the card active before.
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
    // The panels hear of the closing first, but must stay usable: SaveLastState below still reads
    // the shown panel, the recording tab and the splitter from them.
    m_panels->closing();
    IMainWindow *mw = mainWindow();
    if (mw) {
        skipFailingStep([mw] { mw->DisableAllTbrButtons(); });
        skipFailingStep([this, mw] { mw->RimuoviTab(formTag()); });
    }
    skipFailingStep([this] { SaveLastState(); });
}

} // namespace vl
