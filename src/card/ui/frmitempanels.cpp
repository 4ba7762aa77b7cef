/*
 * Connects the card's calls to its panels, mostly by passing them on to m_panels or its recording
 * view. ShowLastState and SaveLastState belong together: one reopens the remembered panel at the
 * end of loading, the other stores the current one on closing. The recording loads do nothing
 * without a database connection.
 */
#include "card/ui/frmitem.h"

#include "card/ui/cardheadertabs.h"
#include "card/ui/cardpanelhosts.h"
#include "card/ui/cardrecordingview.h"
#include "core/failingstep.h"
#include "core/globals.h"
#include "core/imainwindow.h"
#include "core/itemkind.h"
#include "core/ui/splitter.h"
#include "items/cmit.h"
#include "items/ui/frmnewrelations.h"
#include "items/ui/programitems.h"

// The card window's panels: the one it remembers, the parts' loads and the recording card's contents.

namespace vl {

// ---- The remembered panel ----

QString frmItem::Status() const
{
    return m_panels->Status();
}

qint16 frmItem::LastStateRec() const
{
    return m_panels->recording().LastStateRec();
}

void frmItem::ShowLastState()
{
    // UncheckMnuShow runs before the panel changes and CheckMnuShow after it, so the second call
    // meets the card with its new panel.
    IMainWindow *mw = mainWindow();
    if (mw)
        skipFailingStep([mw] { mw->UncheckMnuShow(); });
    // A panel the kind has no tab for (or a value outside 0-6) opens the documents.
    const CardPanel panel = panelForKind(m_kind.value_or(CardKind::UserDef), m_lastState);
    // A card without a kind was treated as UserDef when the panel was chosen. The header is
    // switched before the panel is loaded, and both use the same corrected value, not m_lastState
    // itself.
    m_header->InvertiColoriLinguette(qint16(static_cast<int>(panel)));
    skipFailingStep([this, panel] { m_panels->loadPanel(panel); });
    if (mw)
        skipFailingStep([mw] { mw->CheckMnuShow(); });
}

void frmItem::SaveLastState()
{
    if (!m_kind || !Cn)
        return;
    // The recording tab and splitter position are passed for every kind, not just for recordings.
    // The vl:: prefix picks the free function, which the member would otherwise hide.
    vl::SaveLastState(*Cn, m_id, *m_kind, m_panels->Status(), m_panels->recording().LastStateRec(),
                      m_panels->recording().splitter()->SplitterPos());
}

// ---- Panels ----

QWidget *frmItem::panelHost(CardPanel panel)
{
    return m_panels->panelHost(panel);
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
    return m_panels->Save_Doc(bNewDoc, sTitle, text);
}

void frmItem::LoadImages()
{
    m_panels->loadParts(CardLoadStep::Images);
}

void frmItem::LoadCompositions()
{
    m_panels->LoadCompositions();
}

void frmItem::LoadRecordings()
{
    m_panels->loadPanel(CardPanel::Rec);
}

void frmItem::LoadRelations()
{
    m_panels->loadPanel(CardPanel::Rel);
}

void frmItem::Manage_Relations()
{
    // A card that is its own top-level window gives the dialog no parent; inside the main window,
    // that window becomes the parent.
    frmNewRelations dialog(QWidget::window() != this ? QWidget::window() : nullptr);
    dialog.Id = m_id;
    dialog.Tipo = m_tipo;
    dialog.Nome = m_caption.trimmed();
    dialog.runModal();
    // Read after the modal run has ended; the relations are loaded again only if the dialog set
    // it.
    if (dialog.RetBool)
        LoadRelations();
}

void frmItem::ModificaItem()
{
    const qint16 kind = ItemKind::fromCardKind(m_tipo);
    // 0 stands for a card code without an item kind, and then there is nothing to edit.
    if (kind == 0)
        return;
    skipFailingStep([this, kind] { ProgramItems().ModificaItem(kind, m_id, QString()); });
}

// ---- The recording's contents ----

void frmItem::LoadRecSpecs()
{
    if (Cn)
        m_panels->recording().LoadRecSpecs(*Cn, m_id);
}

void frmItem::LoadRecArtists()
{
    if (Cn)
        m_panels->recording().LoadRecArtists(*Cn, m_id);
}

void frmItem::LoadRecContents()
{
    if (Cn)
        m_panels->recording().LoadRecContents(*Cn, m_id);
}

void frmItem::LoadRecTracks()
{
    if (Cn)
        m_panels->recording().LoadRecTracks(*Cn, m_id);
}

void frmItem::RefreshRecordingContents()
{
    // Repeats the recording loads in the order onLoad uses, header data first. LoadRecData checks
    // that the card is a recording; the four calls after it check only the connection.
    LoadRecData();
    LoadRecSpecs();
    LoadRecArtists();
    LoadRecContents();
    LoadRecTracks();
}

bool frmItem::CountArtists() const
{
    return m_panels->recording().CountArtists();
}

} // namespace vl
